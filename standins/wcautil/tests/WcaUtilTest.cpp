/*
 * Checks how the custom-action helpers log and finish, against a scripted installer session. Tests
 * open an action with WcaInitialize, write lines, then compare the session's log, its open handles
 * or the code from WcaFinalize. The helpers keep their state outside the test objects, so an
 * action left open would carry over into the next test.
 */
#include "standins/wcautil/testing/FakeMsi.h"
#include "standins/wcautil/WcaUtil.h"

#include <gtest/gtest.h>

namespace
{
class WcaUtilTest : public ::testing::Test
{
protected:
    // A failed ASSERT leaves the test body early, and some tests end with the action open; it is
    // closed here while msi still exists.
    void TearDown() override
    {
        if (WcaIsInitialized())
            WcaFinalize(0);
    }
    FakeMsi msi;
};

TEST_F(WcaUtilTest, LinesCarryTheLogNameAndReachTheLogUnchanged)
{
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaExamineImplicitUninstallation"), 0);
    WcaLog(LOGMSG_STANDARD, "%s", "Path 'C:\\a [1] {b} 100%s [ProductName] x]'");
    WcaLogError(static_cast<int32_t>(0xEE000010), "%s", "Missing installer ID.");
    msi.setProperty("ProductName", MsiText("Ravix"));
    ASSERT_EQ(msi.logLines().size(), 2u);
    EXPECT_EQ(msi.logLines()[0], "CaExamineImplicitUninstallation:  Path 'C:\\a [1] {b} 100%s [ProductName] x]'");
    EXPECT_EQ(msi.logLines()[1], "CaExamineImplicitUninstallation:  Error 0xee000010: Missing installer ID.");
}

TEST_F(WcaUtilTest, InitializeRejectsLongLogNamesAndMissingHandles)
{
    // The name used in the first test has 31 characters and is accepted; the added X makes 32, one
    // too many.
    EXPECT_LT(WcaInitialize(FakeMsi::kInstall, "CaExamineImplicitUninstallationX"), 0);
    EXPECT_LT(WcaInitialize(0, "CaCheckPlatform"), 0);
    EXPECT_FALSE(WcaIsInitialized());
}

TEST_F(WcaUtilTest, NothingIsLoggedOutsideAnAction)
{
    WcaLog(LOGMSG_STANDARD, "%s", "before");
    WcaLogError(1, "%s", "before");
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaCheckPlatform"), 0);
    WcaFinalize(0);
    WcaLogError(1, "%s", "after");
    EXPECT_TRUE(msi.logLines().empty());
}

TEST_F(WcaUtilTest, VerboseLinesOnlyWhenTheInstallationLogsVerbosely)
{
    struct Case
    {
        std::string logVerbose, msiLogging;
        bool deferred;
        bool written;
    };
    // LOGVERBOSE or a v in MsiLogging turns verbose lines on; "iwe" has none. The last case sets
    // both yet expects nothing, because a deferred action cannot read these properties. Expecting
    // one line, not two, also shows that the trace line is dropped.
    for (const Case& c : {Case{"", "", false, false}, Case{"1", "", false, true}, Case{"", "voicewarmupx", false, true},
                          Case{"", "iwe", false, false}, Case{"1", "v", true, false}})
    {
        FakeMsi session;
        session.setProperty("LOGVERBOSE", MsiText(c.logVerbose));
        session.setProperty("MsiLogging", MsiText(c.msiLogging));
        session.scheduled = c.deferred;
        ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaExecuteTask"), 0);
        WcaLog(LOGMSG_VERBOSE, "%s", "detail");
        WcaLog(LOGMSG_TRACEONLY, "%s", "trace");
        WcaFinalize(0);
        EXPECT_EQ(session.logLines().size(), c.written ? 1u : 0u);
    }
}

TEST_F(WcaUtilTest, ACancelAnsweredToALineTurnsTheResultIntoUserExit)
{
    // A cancel may arrive as the button's code or as the installer's user-exit code; both must
    // override the 0 given to WcaFinalize.
    for (int32_t answer : {msi::kIdCancel, static_cast<int32_t>(msi::kInstallUserExit)})
    {
        msi.answer = [answer](int32_t, const std::string& text) { return text.find("cancel me") != std::string::npos ? answer : 0; };
        ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaExecuteTask"), 0);
        WcaLog(LOGMSG_STANDARD, "%s", "cancel me");
        EXPECT_EQ(WcaFinalize(0), msi::kInstallUserExit);
    }
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaExecuteTask"), 0);
    EXPECT_EQ(WcaFinalize(1603), 1603u); // the cancel belonged to the earlier action
}

TEST_F(WcaUtilTest, FinalizeReleasesEveryHandle)
{
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaCheckPlatform"), 0);
    WcaLog(LOGMSG_STANDARD, "%s", "line");
    EXPECT_EQ(msi.openHandles(), 1); // the active database
    EXPECT_EQ(WcaFinalize(3), 3u);
    EXPECT_EQ(msi.openHandles(), 0);
}

TEST_F(WcaUtilTest, OverlongTextIsCutNotOverrun)
{
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaCheckPlatform"), 0);
    WcaLog(LOGMSG_STANDARD, "%s", std::string(5000, 'x').c_str());
    // The limit covers the whole line, log name included, less one place for the terminating null.
    ASSERT_EQ(msi.logLines().size(), 1u);
    EXPECT_EQ(msi.logLines()[0].size(), static_cast<size_t>(kWcaLogBufferSize - 1));
}
} // namespace
