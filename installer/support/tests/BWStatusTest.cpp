/*
 * Checks how status codes turn into names, both through the formatter and through the separate
 * lookup tables. Formatting tries several sources in a fixed order and always prints eight
 * hexadecimal digits, followed by the name found or "unknown". The direct lookups show what each
 * table holds by itself, which explains the order seen in the formatted text.
 */
#include "installer/support/BWFormat.h"
#include "installer/support/BWStatus.h"

#include <gtest/gtest.h>

#include <string>

using namespace brenwick;

TEST(BWStatus, TextFormFollowsTheLookupOrder)
{
    // A code's own name beats the facility rule: 0x80070005 prints E_ACCESSDENIED, while
    // 0x80070002 has no such name and falls back to its low 16 bits, Windows error 2. Zero prints
    // as ERROR_SUCCESS although the own list also names it.
    const struct
    {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, "0x00000000(ERROR_SUCCESS)"},
        {0xEE000046, "0xEE000046(BWSTATUS_INVALID_TYPE)"},
        {0xEE002001, "0xEE002001(BWSTATUS_INVALID_COMMAND_LINE)"},
        {0xEE002002, "0xEE002002(BWSTATUS_INSUFFICIENT_ACCESS_RIGHTS_TO_TEMP)"},
        {5, "0x00000005(ERROR_ACCESS_DENIED)"},
        {0x80070005, "0x80070005(E_ACCESSDENIED)"},
        {0x80070002, "0x80070002(ERROR_FILE_NOT_FOUND)"}, // facility 7, low 16 bits
        {0xC0070002, "0xC0070002(ERROR_FILE_NOT_FOUND)"},
        {0xC0000005, "0xC0000005(STATUS_ACCESS_VIOLATION)"},
        {0x103, "0x00000103(ERROR_NO_MORE_ITEMS)"}, // both public lists: the Windows error wins
        {0xE0010002, "0xE0010002(unknown)"},
        {0xEF000004, "0xEF000004(BWSTATUS_USBD_STATUS_STALL_PID)"},
        {0xAF000900, "0xAF000900(BWSTATUS_USBD_STATUS_ERROR_SHORT_TRANSFER)"},
        {0xE0020001, "0xE0020001(BWSTATUS_CR_DEFAULT)"},
        {0xE002003B, "0xE002003B(BWSTATUS_CR_INVALID_STRUCTURE_SIZE)"},
        {0xE002003C, "0xE002003C(BWSTATUS_NUM_CR_RESULTS)"},
        {0xEE000121, "0xEE000121(BWSTATUS_I2C_NO_ACK)"},
        {0xEE000001, "0xEE000001(BWSTATUS_FAILED)"},
        {0x80004005, "0x80004005(E_FAIL)"},
        {0xDEADBEEF, "0xDEADBEEF(unknown)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.text, BWFormat("{}", BWSTATUS(c.code)));
        // Widening the expected text character by character works because all these names are
        // ASCII.
        EXPECT_EQ(BWWString(c.text, c.text + std::string(c.text).size()), BWFormat(BW_WIDE("{}"), BWSTATUS(c.code)));
    }
}

TEST(BWStatus, GeneratedTablesFollowThePublicLists)
{
    EXPECT_STREQ("ERROR_SUCCESS", BWWin32ErrorName(0));
    EXPECT_STREQ("ERROR_FILE_NOT_FOUND", BWWin32ErrorName(2));
    EXPECT_STREQ("ERROR_MORE_DATA", BWWin32ErrorName(234));
    EXPECT_EQ(nullptr, BWWin32ErrorName(0x80070002)); // only the facility rule finds it
    EXPECT_STREQ("STATUS_PENDING", BWNtStatusName(0x103));
    EXPECT_EQ(nullptr, BWNtStatusName(0));
    EXPECT_EQ(nullptr, BWStatusName(0xEE00000C)); // a gap in the own list
    EXPECT_STREQ("BWSTATUS_SUCCESS", BWStatusName(0));
    // Names with other prefixes are not in the lists.
    EXPECT_EQ(nullptr, BWWin32ErrorName(258)); // WAIT_TIMEOUT
}

TEST(BWStatus, CarriesCodesAsPlainNumbers)
{
    const BWSTATUS fromWindows = 2u;
    EXPECT_EQ(2u, static_cast<uint32_t>(fromWindows));
    EXPECT_TRUE(BWSTATUS_NO_MEMORY == 0xEE000020u);
    // The errno value sits in the low bits above 0xE0010000; the cases above show that such a code
    // prints as unknown.
    EXPECT_EQ(0xE0010002u, static_cast<uint32_t>(BWStatusFromErrno(2)));
}
