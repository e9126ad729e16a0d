/*
 * Drives the frame around a custom action against a scripted session: merging result codes, ending
 * an action, checking its mode, catching exceptions and reading properties. The Finalize tests
 * open the library with WcaInitialize and then call Finalize directly, which closes it, so a
 * further call needs a new WcaInitialize. The action tests hand CustomAction::Run a set of traits
 * and a lambda as body, and Run does the opening and closing. The state that links successive
 * actions is BWICA_PROP_STATUS_CODE, so the tests read it back beside the return code and the log.
 */
#include "installer/customactions/CustomAction.h"
#include "installer/customactions/Finalize.h"
#include "FrameTestSupport.h"
#include "installer/customactions/Properties.h"
#include "installer/customactions/ResultCodes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bwica::testing
{
namespace
{
using ::testing::ElementsAre;

// Zero gives way to whatever comes, restart code 1 can rise to 2 but 2 does not fall back, and an
// error replaces a restart code and then stays. The codes 1, 2, 3 and 4 in that order therefore
// end as 3. The cancel code 1001 does not replace a restart code, but is itself replaced by 2.
TEST(ResultCodes, MergeKeepsTheFirstErrorAndLetsRestartsGrow)
{
    struct Case
    {
        uint32_t stored, code, merged;
    };
    for (const Case& c : {Case{0, 3, 3}, Case{0, 0, 0}, Case{0, 1001, 1001}, Case{1, 0, 1}, Case{1, 2, 2}, Case{1, 1001, 1},
                          Case{1, 3, 3}, Case{2, 1, 2}, Case{2, 3, 3}, Case{2, 1001, 2}, Case{1001, 0, 1001}, Case{1001, 2, 2},
                          Case{1001, 1001, 1001}, Case{3, 0, 3}, Case{3, 4, 3}, Case{4, 1, 4}, Case{1003, 0, 1003}, Case{21, 2, 21}})
        EXPECT_EQ(MergeResultCode(c.stored, c.code), c.merged) << c.stored << " with " << c.code;
}

// A code whose top bit is clear keeps its low 16 bits and gets 0x8007 in front: 1603 is 0x643 and
// becomes 0x80070643. Zero stays zero, and a value that already has the top bit set passes
// unchanged.
TEST(ResultCodes, HResultFormCarriesPositiveCodesInFacilitySeven)
{
    EXPECT_EQ(HResultForm(0).value, 0u);
    EXPECT_EQ(HResultForm(5).value, 0x80070005u);
    EXPECT_EQ(HResultForm(1603).value, 0x80070643u);
    // Shows the loss of the upper half: 0x1234 is dropped and 0x5678 remains.
    EXPECT_EQ(HResultForm(0x12345678).value, 0x80075678u);
    EXPECT_EQ(HResultForm(0x80070002).value, 0x80070002u);
    EXPECT_EQ(HResultForm(0xEE000010).value, 0xEE000010u);
}

// Calls Finalize without a surrounding action, with a real folder for the marker file.
class FinalizeTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        directory = std::filesystem::temp_directory_path() / ("ravix-finalize-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an interrupted run could still hold a marker and make a test pass
        // wrongly.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(directory);
        FrameTest::TearDown();
    }
    // Ends with a separator. The test with a missing folder passes a path without one, and its
    // error line shows that the separator is then added.
    MsiString Directory() const { return Text(directory.string() + "/"); }
    bool markerExists() const { return std::filesystem::exists(directory / "SkipRemainingSetup.dat"); }

    std::filesystem::path directory;
};

// The return value depends on the code of this action alone, so an earlier failure stored as 3
// does not fail an action that ends with 0. The property carries the running result on: stored 1
// with code 1001 returns 1602 but stays 1.
TEST_F(FinalizeTest, ResultFollowsTheCodePassedWhileThePropertyKeepsTheMergedCode)
{
    struct Case
    {
        const char* stored;
        uint32_t code;
        uint32_t result;
        const char* storedAfter;
    };
    // The stored text is read as a number, with leading blanks and a 0x prefix allowed, and is not
    // rewritten when the merge changes nothing, so "  0x3" keeps its form. Text that is empty or
    // no number fails the action and is left as it was.
    for (const Case& c : {Case{"0", 0, 0, "0"}, Case{"0", 1, 0, "1"}, Case{"0", 2, 0, "2"}, Case{"0", 3, 1603, "3"},
                          Case{"3", 0, 0, "3"}, Case{"1", 1001, 1602, "1"}, Case{"1001", 2, 0, "2"}, Case{"0", 4, 1603, "4"},
                          Case{"  0x3", 0, 0, "  0x3"}, Case{"", 0, 1603, ""}, Case{"zero", 0, 1603, "zero"}})
    {
        msi.setProperty("BWICA_PROP_STATUS_CODE", Text(c.stored));
        // The first case uses the library opened by SetUp; later ones must open it again, since
        // Finalize has closed it.
        if (!WcaIsInitialized())
            ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
        EXPECT_EQ(Finalize(FakeMsi::kInstall, false, c.code), c.result) << "stored '" << c.stored << "', code " << c.code;
        EXPECT_EQ(statusCode(), c.storedAfter) << "stored '" << c.stored << "', code " << c.code;
    }
}

// Deferred actions have no access to session properties. The exact list of two log lines shows
// that no read took place, and the unusable stored text survives because nothing is written back.
TEST_F(FinalizeTest, DeferredReadsNoPropertyAndWritesNone)
{
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("garbage"));
    EXPECT_EQ(Finalize(FakeMsi::kInstall, true, 3), 1603u);
    EXPECT_EQ(statusCode(), "garbage");
    EXPECT_THAT(log(), ElementsAre("Finalize [ statusCode = 3", "Finalize ]"));
}

// The request to skip overrides the return value, so code 3 yields 259 and not 1603, but the 3 is
// still stored for the actions that evaluate it later.
TEST_F(FinalizeTest, SkipLeavesTheMarkerAndReturnsNoMoreItemsWhateverTheCode)
{
    EXPECT_EQ(Finalize(FakeMsi::kInstall, false, 3, true, Directory()), 259u);
    EXPECT_TRUE(markerExists());
    EXPECT_EQ(statusCode(), "3");
    EXPECT_TRUE(logged("Finalize [ statusCode = 3, skipRemainingActions = true"));
    EXPECT_TRUE(logged("Skipping remaining actions ..."));

    // An existing marker is emptied, not refused.
    std::ofstream(directory / "SkipRemainingSetup.dat") << "old";
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
    // Runs the same request as deferred, which shows that the marker does not depend on access to
    // properties.
    EXPECT_EQ(Finalize(FakeMsi::kInstall, true, 0, true, Directory()), 259u);
    EXPECT_EQ(std::filesystem::file_size(directory / "SkipRemainingSetup.dat"), 0u);
}

// Without the marker nobody would learn of the skip, so a folder that is not given or does not
// exist turns the request into an error. Finalize creates the file, not the folder.
TEST_F(FinalizeTest, SkipWithoutAUsableDirectoryFails)
{
    EXPECT_EQ(Finalize(FakeMsi::kInstall, false, 0, true, {}), 1603u);
    EXPECT_TRUE(logged("Error 0xee000041: Parameter 'tmpInstDir' required to skip remaining actions."));

    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
    const MsiString missing = Text((directory / "missing").string());
    EXPECT_EQ(Finalize(FakeMsi::kInstall, false, 0, true, missing), 1603u);
    EXPECT_TRUE(logged("Error 0x80070003: CreateFileW '" + (directory / "missing").string() + "\\SkipRemainingSetup.dat' failed with 0x00000003(ERROR_PATH_NOT_FOUND)."));
}

// A result that cannot be stored would be lost for later actions, so the failed write is an error
// in its own right.
TEST_F(FinalizeTest, AFailedWriteOfTheStatusFailsTheAction)
{
    msi.failingSetProperty[Text("BWICA_PROP_STATUS_CODE")] = 1627;
    EXPECT_EQ(Finalize(FakeMsi::kInstall, false, 3), 1603u);
    EXPECT_TRUE(logged("Error 0x8007065b: MsiSetProperty failed with 0x0000065B(ERROR_FUNCTION_FAILED) to set property 'BWICA_PROP_STATUS_CODE'"));
    EXPECT_EQ(statusCode(), "0");
}

TEST_F(FinalizeTest, ACancelAnsweredDuringTheActionWins)
{
    // Plays the user who presses Cancel: the session answers the one message that contains
    // "progress" with a cancel and the others with 0.
    msi.answer = [](int32_t, const std::string& text) { return text.find("progress") != std::string::npos ? msi::kIdCancel : 0; };
    WcaLog(LOGMSG_STANDARD, "%s", "progress");
    // The action itself reports success, but the remembered cancel turns it into 1602, the
    // installer's code for a user exit.
    EXPECT_EQ(Finalize(FakeMsi::kInstall, false, 0), 1602u);
}

// A small action over the frame, to drive its steps.
class ActionTest : public FrameTest
{
protected:
    uint32_t run(const CustomActionTraits& traits, const CustomAction::Body& body) { return CustomAction::Run(FakeMsi::kInstall, traits, body); }

    // The HRESULT is what gets logged when the action runs in a mode it does not allow; the one
    // that allows both has 0 there. The last member names the property read in immediate mode, and
    // null means that there is none.
    const CustomActionTraits immediate{"CaCheckPlatform", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
    const CustomActionTraits deferredOnly{"CaInstallSetupInfo", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
    const CustomActionTraits either{"CaCleanupOnExit", RunModes::Either, InitializedLine::Plain, 0, "BWICA_PROP_CLEANUP_ON_EXIT"};
};

TEST_F(ActionTest, EachLineCarriesTheExportNameAndTheHandleIsLoggedInDecimal)
{
    EXPECT_EQ(run(immediate, [](CustomAction&) { return Finish(SetupResult::Success); }), 0u);
    ASSERT_FALSE(msi.logLines().empty());
    EXPECT_EQ(msi.logLines().front(), "CaCheckPlatform:  Initialized. hInstall = 1000.");
}

// Exceptions must not leave the export, so Run turns them into status 3 and a return of 1603. A
// runtime_error is named as such, another standard exception falls back to std::exception, and a
// thrown int has no text, which leaves the line empty after the break.
TEST_F(ActionTest, ExceptionsEndTheActionWithAnErrorAndTheirCleanUp)
{
    struct Case
    {
        std::function<void()> thrower;
        std::string line;
    };
    const std::vector<Case> cases{
        {[] { throw std::runtime_error("disk gone"); }, "Error 0xee000001: Exception (std::runtime_error) occurred.\ndisk gone"},
        {[] { throw std::logic_error("bad state"); }, "Error 0xee000001: Exception (std::exception) occurred.\nbad state"},
        {[] { throw 42; }, "Error 0xee000001: Exception (unknown) occurred.\n"}};
    for (const Case& c : cases)
    {
        // A session of its own gives each case a fresh status and log; the first error would
        // otherwise stick in the property.
        FakeMsi session;
        session.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
        bool cleanedUp = false;
        const uint32_t result = CustomAction::Run(FakeMsi::kInstall, immediate, [&](CustomAction& action) {
            // The clean-up has to be registered before the throw, as the body gets no further
            // chance to do it.
            action.SetExceptionCleanup([&] { cleanedUp = true; });
            c.thrower();
            return Finish(SetupResult::Success);
        });
        EXPECT_EQ(result, 1603u);
        EXPECT_TRUE(cleanedUp);
        EXPECT_EQ(FakeMsi::Narrow(session.property("BWICA_PROP_STATUS_CODE")), "3");
        const std::vector<std::string> lines = session.logLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "CaCheckPlatform:  " + c.line), lines.end()) << c.line;
        // The library must be closed on the exception path as well.
        EXPECT_FALSE(WcaIsInitialized());
    }
}

TEST_F(ActionTest, AnImmediateOnlyActionRefusesToRunDeferred)
{
    msi.scheduled = true;
    bool ran = false;
    EXPECT_EQ(run(immediate, [&](CustomAction&) { ran = true; return Finish(SetupResult::Success); }), 1603u);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(logged("Error 0x80070001: CaCheckPlatform cannot run deferred."));
    EXPECT_EQ(statusCode(), "0"); // finished as deferred: the running result is not touched
}

// Unlike the refusal of a deferred run, this one happens in immediate mode, where the status
// property can be written, so the error is recorded as 3.
TEST_F(ActionTest, ADeferredOnlyActionRunningImmediateFailsAndRecordsTheError)
{
    bool ran = false;
    EXPECT_EQ(run(deferredOnly, [&](CustomAction&) { ran = true; return Finish(SetupResult::Success); }), 1603u);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(logged("Error 0x80070001: CaInstallSetupInfo can only run deferred."));
    EXPECT_EQ(statusCode(), "3");
}

TEST_F(ActionTest, AnActionForEitherModeReadsItsPropertyOrCustomActionData)
{
    const MsiString immediateText = Text("K_RMDIR=C:\\imm");
    msi.setProperty("BWICA_PROP_CLEANUP_ON_EXIT", immediateText);
    MsiString seen;
    bool wasDeferred = true;
    const auto body = [&](CustomAction& action) {
        seen = *action.Groups().at(0).Find(Text("K_RMDIR"));
        wasDeferred = action.IsDeferred();
        return Finish(SetupResult::Success);
    };
    EXPECT_EQ(run(either, body), 0u);
    // "K_RMDIR=" has eight characters, so the rest from position 8 is the bare value.
    EXPECT_EQ(seen, immediateText.substr(8));
    EXPECT_FALSE(wasDeferred);

    // The property still holds the old text, so seeing "C:\def" proves that the deferred run took
    // CustomActionData instead.
    msi.setDeferred(Text("K_RMDIR=C:\\def"));
    EXPECT_EQ(run(either, body), 0u);
    EXPECT_EQ(seen, Text("C:\\def"));
    EXPECT_TRUE(wasDeferred);
}

TEST_F(ActionTest, PropertyReadsAreLoggedAndHiddenPropertiesMasked)
{
    msi.setProperty("V_PASS", Text("s3cret"));
    // Contains a printf placeholder and an installer field reference, both of which must reach the
    // log as plain text. The value has 12 characters, and the logged buffer size of 13 includes
    // the terminating zero.
    msi.setProperty("V_PATH", Text("C:\\100%s\\[1]"));
    msi.setProperty("MsiHiddenProperties", Text("OTHER;V_PASS"));
    run(immediate, [](CustomAction& action) {
        MsiString value;
        EXPECT_EQ(GetProperty(action.Install(), "V_PASS", value).value, 0u);
        EXPECT_EQ(value, Text("s3cret"));
        EXPECT_EQ(GetProperty(action.Install(), "V_PATH", value).value, 0u);
        return Finish(SetupResult::Success);
    });
    // The mask has ten stars for a value of six characters, so it does not give away the length.
    EXPECT_TRUE(logged("V_PASS = '**********'"));
    EXPECT_TRUE(logged("bufferSize for V_PATH = 13"));
    EXPECT_TRUE(logged("V_PATH = 'C:\\100%s\\[1]'"));
    for (const std::string& line : log())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// A caller that ignores the error must not go on with the text from before the call, so the value
// is emptied first or on failure.
TEST_F(ActionTest, AFailedPropertyReadEmptiesTheValueAndNamesTheProperty)
{
    msi.failingGetProperty[Text("V_X")] = 6;
    run(immediate, [](CustomAction& action) {
        MsiString value = Text("stale");
        EXPECT_EQ(GetProperty(action.Install(), "V_X", value).value, 0x80070006u);
        EXPECT_TRUE(value.empty());
        return Finish(SetupResult::Success);
    });
    EXPECT_TRUE(logged("Error 0x80070006: GetProperty: MsiGetProperty failed with 0x00000006(ERROR_INVALID_HANDLE) to get buffer size for V_X."));
}
} // namespace
} // namespace bwica::testing

namespace bwica::testing
{
namespace
{
// The first call passes no room for the value and expects to be told that more data exists. Plain
// success yields no usable size, so it is reported as 0x8000FFFF, E_UNEXPECTED, and the old value
// is dropped.
TEST_F(FrameTest, ASizingCallAnsweredWithSuccessIsAnError)
{
    msi.sizingSucceeds = true;
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
    MsiString value = Text("stale");
    EXPECT_EQ(GetProperty(FakeMsi::kInstall, "V_X", value).value, 0x8000FFFFu);
    EXPECT_TRUE(value.empty());
    EXPECT_TRUE(logged("Error 0x8000ffff: GetProperty: MsiGetProperty returned with unexpected success to get buffer size for V_X."));
}
} // namespace
} // namespace bwica::testing
