/*
 * Pins the exact texts of the error classes and the results of the helpers beside them: status
 * texts, the DCP checksum, the mutex name and the UTF-8 conversion. These are plain calls on fixed
 * input, with no device, bus or driver. An error puts its class name before its text, and the DCP
 * errors take that text from the same status wording that dcpStatusText is tested for.
 */
#include "device/transport/Device.h"
#include "device/transport/Error.h"
#include "device/transport/TUsbDevice.h"
#include "device/transport/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelva::dice;

TEST (ErrorFamily, MessagesCarryClassPrefix)
{
    struct Case
    {
        // A copy, since what() points into a temporary error that is gone once the table is built.
        std::string what;
        std::string expected;
    };
    const Case cases[] = {
        { Error ("cannot open physdev: device mutex already held").what(),
          "dice::Error: cannot open physdev: device mutex already held" },
        { RuntimeError ("no bus device at that index").what(), "dice::RuntimeError: no bus device at that index" },
        { DeviceAccessError ("dcp header not received").what(), "dice::DeviceAccessError: dcp header not received" },
        { DeviceRuntimeError ("x").what(), "dice::DeviceRuntimeError: x" },
        { DeviceDataError ("getting system info").what(), "dice::DeviceDataError: getting system info" },
        { BusError ("opening device").what(), "dice::BusError: opening device" },
        { InternalError ("x").what(), "dice::InternalError: x" },
        { DriverError ("loading driver: ").what(), "dice::DriverError: loading driver: " },
        { WindowsError ("wait failed", 0).what(), "dice::WindowsError: wait failed: " },
        { DCPError (2).what(), "dice::DCPError: DCP timeout" },
        { DCPError (16).what(), "dice::DCPError: unknown error" },
        { DCPError (-1).what(), "dice::DCPError: unknown error" },
        { DeviceDCPError (3).what(), "dice::DeviceDCPError: DCP invalid command sequence" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.what, c.expected);
}

TEST (ErrorFamily, DcpStatusTexts)
{
    EXPECT_EQ (dcpStatusText (0), "DCP success");
    EXPECT_EQ (dcpStatusText (6), "DCP max transfer size exceeded");
    EXPECT_EQ (dcpStatusText (11), "device is not attached");
    EXPECT_EQ (dcpStatusText (15), "more data received than expected");
    // 15 still has a text of its own and 16 is past the end. The table above shows the same
    // fallback for -1, so a negative status must not be used as an index.
    EXPECT_EQ (dcpStatusText (16), "unknown error");
}

TEST (ErrorFamily, DeviceStatusIsCaughtAsDcpErrorWithItsStatus)
{
    try
    {
        throw DeviceDCPError (3);
    }
    catch (const DCPError& e)
    {
        // Caught by reference to the base, the error keeps its status and the prefix of the class
        // that was thrown.
        EXPECT_EQ (e.status(), 3);
        EXPECT_STREQ (e.what(), "dice::DeviceDCPError: DCP invalid command sequence");
    }
    const WindowsError windows ("wait failed", 5);
    EXPECT_EQ (windows.code(), 5u);
    // The words for code 5 come from the system and vary, so the test asks only that the text
    // starts with the prefix and that something follows it.
    EXPECT_EQ (std::string (windows.what()).rfind ("dice::WindowsError: wait failed: ", 0), 0u);
    EXPECT_GT (std::string (windows.what()).size(), std::string ("dice::WindowsError: wait failed: ").size());
}

TEST (DcpCrc32, KnownVectors)
{
    struct Case
    {
        std::string data;
        uint32_t crc;
    };
    // These are not the values of the common CRC-32, which gives 0xCBF43926 for "123456789", so a
    // library routine cannot simply take its place. Empty data gives 0.
    const Case cases[] = {
        { "", 0x00000000u },
        { "abc", 0xCA6598D0u },
        { "123456789", 0x2DFD2D88u },
        { "The quick brown fox jumps over the lazy dog", 0xB9C60808u },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dcp_crc32 (reinterpret_cast<const uint8_t*> (c.data.data()), static_cast<uint32_t> (c.data.size())),
                   c.crc)
            << c.data;
}

TEST (DeviceMutexName, SeparatorsOfTheInstanceIdBecomeDots)
{
    // Backslash, ampersand and slash are replaced in the id only: the backslash after Global must
    // stay, as Windows reads it as the namespace shared by all sessions. Underscores are kept.
    EXPECT_EQ (toUtf8 (TUsbDevice::mutexName (u"USB\\VID_3A7D&PID_0010/5&2a\\X")),
               "Global\\KELVA.Dice.Mutex.USB.VID_3A7D.PID_0010.5.2a.X");
}

TEST (TextConversion, RoundTripsUtf16)
{
    // The characters take one, two, three and four bytes in UTF-8, and the last one is a surrogate
    // pair in UTF-16.
    const std::u16string text = u"Ger\u00e4t \u2013 \U0001F3B5";
    EXPECT_EQ (fromUtf8 (toUtf8 (text)), text);
    // Half a surrogate pair has no UTF-8 form and becomes U+FFFD, so such text does not survive
    // the round trip.
    EXPECT_EQ (toUtf8 (std::u16string (1, u'\xD800')), "\xEF\xBF\xBD");
}
