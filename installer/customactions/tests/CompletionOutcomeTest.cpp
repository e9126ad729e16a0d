/*
 * Checks with tables of inputs and expected values how a merged result code is corrected and then
 * turned into a log line, an error flag, a restart request and a final code. One test runs
 * AdjustCompletion alone; the others pass ready-made outcomes to Check, which compares them field
 * by field. In these tables 1 goes with a restart to complete and 2 with a restart to continue.
 * Rows share no state, so they can be added or reordered freely.
 */
#include "installer/customactions/CompletionOutcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bwica
{
namespace
{
TEST(CompletionOutcome, TheMarkerAndAnImplicitUninstallationCorrectTheRestartKind)
{
    // The first four fields are the arguments of AdjustCompletion in call order; the last two are
    // what it must return and write.
    struct Case
    {
        uint32_t merged;
        bool implicit;
        bool dirGiven;
        SkipMarker marker;
        uint32_t expected;
        const char* lineStart; // empty: no line
    };
    // An implicit uninstallation is decided before the marker: 1 becomes 2 even though the marker
    // cannot be tested. Without a folder the marker is ignored, so 1 stays 1. With one, a present
    // marker raises 1 to 2, an absent one lowers 2 to 1, and an untestable one turns 0 or 2 into
    // 3. An error such as 1001 passes through unchanged.
    const std::vector<Case> cases = {
        {1, true, true, SkipMarker::CannotBeTested, 2, "Implicit uninstallation is running"},
        {2, true, false, SkipMarker::Absent, 2, ""},
        {0, true, true, SkipMarker::Absent, 0, ""},
        {3, true, true, SkipMarker::CannotBeTested, 3, ""},
        {2, false, false, SkipMarker::Absent, 2, ""},
        {1, false, false, SkipMarker::CannotBeTested, 1, ""},
        {1, false, true, SkipMarker::Present, 2, "File found that signalizes"},
        {0, false, true, SkipMarker::Present, 0, ""},
        {2, false, true, SkipMarker::Present, 2, ""},
        {2, false, true, SkipMarker::Absent, 1, "No file found that signalizes"},
        {1, false, true, SkipMarker::Absent, 1, ""},
        {1001, false, true, SkipMarker::Absent, 1001, ""},
        {0, false, true, SkipMarker::CannotBeTested, 3, ""},
        {2, false, true, SkipMarker::CannotBeTested, 3, ""},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand so that rows without a line also prove that the function empties the
        // string.
        std::string line = "stale";
        EXPECT_EQ(AdjustCompletion(c.merged, c.implicit, c.dirGiven, c.marker, line), c.expected)
            << c.merged << " " << c.implicit << " " << c.dirGiven << " " << static_cast<int>(c.marker);
        // rfind from position 0 can match only at the start of the line. An empty prefix matches
        // any text, so the next check is needed to catch an unwanted line.
        EXPECT_EQ(line.rfind(c.lineStart, 0), 0u) << line;
        EXPECT_EQ(line.empty(), std::string(c.lineStart).empty()) << line;
    }
}

struct OutcomeCase
{
    // Computed while the table is being built, so the function under test has already run when
    // Check starts.
    ExitOutcome outcome;
    const char* line;
    bool isError;
    uint32_t errorCode;
    RestartMode restart;
    uint32_t result;
};

// Compares each outcome with its row. The trace names the row by its expected line, since all rows
// fail at the same source lines.
void Check(const std::vector<OutcomeCase>& cases)
{
    for (const OutcomeCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.outcome.line, c.line);
        EXPECT_EQ(c.outcome.isError, c.isError);
        // The code is compared just for errors; the 0 in the other rows is a filler and proves
        // nothing.
        if (c.isError)
            EXPECT_EQ(c.outcome.errorCode.value, c.errorCode);
        EXPECT_EQ(c.outcome.restart, c.restart);
        EXPECT_EQ(c.outcome.result, c.result);
    }
}

const char* const kContinue = "Setup was successful up to a certain point. However, a system reboot is required to continue.";

TEST(CompletionOutcome, Success)
{
    // The second argument marks an implicit uninstallation: it asks for no restart, yet the result
    // stays 1 or 2 for the caller. The third marks an uninstallation, where continuing makes no
    // sense: code 2 is reported as an error and becomes a restart at the end with result 1. Codes
    // that are neither 0, 1 nor 2 end as result 0.
    Check({
        {SuccessOutcome(0, true, true), "Setup succeeded for all packages.", false, 0, RestartMode::None, 0},
        {SuccessOutcome(1, false, true), "Setup succeeded for all packages, but reboot is required to complete.", false, 0,
         RestartMode::AtEnd, 1},
        {SuccessOutcome(1, true, false), "Implicit uninstallation succeeded, but a reboot is required to complete.", false, 0,
         RestartMode::None, 1},
        {SuccessOutcome(2, false, false), kContinue, false, 0, RestartMode::Now, 2},
        {SuccessOutcome(2, false, true),
         "Reboot is required to continue. This is unexpected for uninstallation. Therefore we assume it is required to complete.",
         true, 0xEE000001, RestartMode::AtEnd, 1},
        {SuccessOutcome(2, true, true), "Implicit uninstallation succeeded, but a reboot is required to continue.", false, 0,
         RestartMode::None, 2},
        {SuccessOutcome(3, false, false), "Exit code 3 detected in previous results, but errors are ignored at this point.",
         false, 0, RestartMode::None, 0},
        {SuccessOutcome(1001, true, true), "Exit code 1001 detected in previous results, but errors are ignored at this point.",
         false, 0, RestartMode::None, 0},
    });
}

TEST(CompletionOutcome, ErrorAndSuspend)
{
    // After a failure, 1 and 2 are logged as errors but still ask for their restart, while a
    // suspension reports them as normal. The line joined from kContinue lives in a temporary
    // string, which lasts until Check returns; storing this table in a variable first would leave
    // its pointer dangling.
    Check({
        {ErrorOutcome(0), "The installation failed, but the completion result is still success. This case is later handled.",
         false, 0, RestartMode::None, 0},
        {ErrorOutcome(1), "Unexpected result: Setup succeeded for all packages but reboot is required to complete.", true,
         0x80070001, RestartMode::AtEnd, 1},
        {ErrorOutcome(2), (std::string("Unexpected result: ") + kContinue).c_str(), true, 0x80070001, RestartMode::Now, 2},
        {ErrorOutcome(9), "Exit code 9 detected in previous results, but errors are ignored at this point.", false, 0,
         RestartMode::None, 0},
        {SuspendOutcome(0), "Setup succeeded for all packages before suspension.", false, 0, RestartMode::None, 0},
        {SuspendOutcome(1), "Setup succeeded for all packages before suspension but reboot is required to complete.", false, 0,
         RestartMode::AtEnd, 1},
        {SuspendOutcome(2), kContinue, false, 0, RestartMode::Now, 2},
        {SuspendOutcome(1003), "Exit code 1003 detected in previous results, but errors are ignored at this point.", false, 0,
         RestartMode::None, 0},
    });
}
} // namespace
} // namespace bwica
