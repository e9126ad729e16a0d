/*
 * Tests the font globals and the single shared instance behind each look's getInstance. The font
 * tests switch the language and check typeface names, heights and drawn outlines. The instance
 * tests ask for looks repeatedly, from inside a constructor and from several threads, and compare
 * the pointers that come back. Fonts, looks and the deletion counters are process-wide, so what
 * one test leaves behind is visible to the next. The shutdown test must therefore stay last: once
 * it has run, the accessors give null and the other instance tests would fail.
 */
#include "ui/lookandfeel/AlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AnalyticsAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/DialogWindowLookAndFeel.h"
#include "ui/lookandfeel/EQBassFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQBassSliderLookAndFeel.h"
#include "ui/lookandfeel/EQMidFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQMidSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleSliderLookAndFeel.h"
#include "ui/lookandfeel/EncoderLookAndFeel.h"
#include "ui/lookandfeel/FaderLookAndFeel.h"
#include "ui/lookandfeel/FileTreeLookAndFeel.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LeftAlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/LinkButtonLookAndFeel.h"
#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"
#include "ui/lookandfeel/RAVIXComboBoxLookAndFeel.h"
#include "ui/lookandfeel/RAVIXTextEditorLookAndFeel.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/RavixLookAndFeelMicProfiles.h"
#include "ui/lookandfeel/RoutingToggleLookAndFeel.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/SubmixButtonLookAndFeel.h"
#include "ui/lookandfeel/SubmixSliderLookAndFeel_V1.h"
#include "ui/lookandfeel/TabButtonBarLookAndFeel.h"
#include "ui/lookandfeel/TooltipLookAndFeel.h"

#include "testing/JuceTestEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Every look's accessor, so one table drives the checks.
std::vector<std::function<juce::LookAndFeel*()>> allLooks()
{
    // The table holds functions, not pointers, so building it creates no look. Each call asks
    // afresh, which lets the same table expect real instances before shutdown and null after it.
    return {
        [] {
        return RavixLookAndFeel::getInstance();
        },
        [] {
        return LinkButtonLookAndFeel::getInstance();
    },
        [] { return SubmixButtonLookAndFeel::getInstance(); }, [] { return DialogWindowLookAndFeel::getInstance(); },
        [] { return PopUpMenuLookAndFeel::getInstance(); }, [] { return RAVIXComboBoxLookAndFeel::getInstance(); },
        [] { return RAVIXTextEditorLookAndFeel::getInstance(); }, [] { return TooltipLookAndFeel::getInstance(); },
        [] { return TabButtonBarLookAndFeel::getInstance(); }, [] { return FileTreeLookAndFeel::getInstance(); },
        [] { return RavixLookAndFeelMicProfiles::getInstance(); },
        [] { return GlobalDrawableButtonLookAndFeel::getInstance(); },
        [] { return RoutingToggleLookAndFeel::getInstance(); },
        [] { return AnalyticsAdvancedToggleLookAndFeel::getInstance(); },
        [] { return AlternateAdvancedToggleLookAndFeel::getInstance(); },
        [] { return LeftAlternateAdvancedToggleLookAndFeel::getInstance(); },
        [] { return SettingsFaderLookAndFeel::getInstance(); },
        [] { return SubmixSliderLookAndFeel_V1::getInstance(); }, [] { return FaderLookAndFeel::getInstance(); },
        [] { return EncoderLookAndFeel::getInstance(); }, [] { return EQBassSliderLookAndFeel::getInstance(); },
        [] { return EQMidSliderLookAndFeel::getInstance(); }, [] { return EQTrebleSliderLookAndFeel::getInstance(); },
        [] { return EQBassFineTuneSliderLookAndFeel::getInstance(); },
        [] { return EQMidFineTuneSliderLookAndFeel::getInstance(); },
        [] { return EQTrebleFineTuneSliderLookAndFeel::getInstance(); },
        };
}

// The counters live outside the probes because they are read after the probes have been destroyed.
int deletions = 0;
int derivedDeletions = 0;
bool askedDuringConstruction = false;
// Starts at a non-null address, so a null found here later can only have been written by the
// probe's constructor.
void* seenDuringConstruction = &deletions;

// A look of the same build as the real ones, counting its deletions and
// asking for itself while it is being built.
struct ProbeLook : juce::LookAndFeel_V4,
                   juce::DeletedAtShutdown,
                   LookAndFeelSingleton<ProbeLook>
{
    ProbeLook()
    {
        askedDuringConstruction = true;
        // This call re-enters getInstance before the outer call has an object to return. The
        // expected answer is null, not a second construction or a deadlock.
        seenDuringConstruction = ProbeLook::getInstance();
    }
    ~ProbeLook() override { ++deletions; }
};

// A look derived from a look, registered twice for shutdown deletion.
RAVIX_BEGIN_REPEATED_SHUTDOWN_BASE
struct DerivedProbeLook : RavixLookAndFeel,
                          juce::DeletedAtShutdown,
                          LookAndFeelSingleton<DerivedProbeLook>
{
    using LookAndFeelSingleton<DerivedProbeLook>::getInstance;
    // Two shutdown registrations must still lead to one run of this destructor; a second would be
    // a double delete.
    ~DerivedProbeLook() override { ++derivedDeletions; }
};
RAVIX_END_REPEATED_SHUTDOWN_BASE

class Lifecycle : public ::testing::Test
{
protected:
    // Runs once for the suite, not once per test, so looks created in one test are still alive in
    // the following ones.
    static void SetUpTestSuite() { framework.SetUp(); }
    static void TearDownTestSuite() { framework.TearDown(); }

    static inline JuceTestEnvironment framework;
};
} // namespace

TEST_F (Lifecycle, FontsFollowTheLanguageCodeExactly)
{
    setFontsForLanguage ("EN");
    EXPECT_EQ (appRegularFont.getTypefaceName(), "Play");
    EXPECT_EQ (appBoldFont.getTypefaceName(), "Play");
    EXPECT_EQ (appBoldFont.getTypefaceStyle(), "Bold");
    EXPECT_EQ (appRegularFont.getTypefaceStyle(), "Regular");
    EXPECT_GT (appRegularFont.getStringWidthFloat ("Ravix"), 0.0f);

    const auto installed = juce::Font::findAllTypefaceNames();
    // The second family is expected only when it is installed and the first is not. With both
    // installed, or neither, the expected name is "Microsoft YaHei".
    const juce::String cjk = installed.contains ("Microsoft YaHei") || ! installed.contains ("WenQuanYi Micro Hei")
                                 ? "Microsoft YaHei"
                                 : "WenQuanYi Micro Hei";
    for (const char* code : { "ZH", "DEBUG" })
    {
        setFontsForLanguage (code);
        EXPECT_EQ (appRegularFont.getTypefaceName(), cjk) << code;
        EXPECT_EQ (appBoldFont.getTypefaceName(), cjk) << code;
        EXPECT_FLOAT_EQ (appRegularFont.getHeight(), 12.0f) << code;
        // The bold global is a plain face for these codes, unlike "EN", where its style is "Bold".
        EXPECT_FALSE (appBoldFont.isBold()) << code;
    }

    // Codes are matched by exact case: "zh" is as unknown as "FR" or an empty code, and all three
    // fall back to the framework's default typeface.
    for (const char* code : { "zh", "FR", "" })
    {
        setFontsForLanguage (code);
        EXPECT_EQ (appRegularFont.getTypefaceName(), juce::Font().getTypefaceName()) << code;
        EXPECT_EQ (appBoldFont.getTypefaceName(), juce::Font().getTypefaceName()) << code;
    }

    // Drawing code takes copies; the globals keep their height.
    setFontsForLanguage ("EN");
    // Read after switching back to "EN", since the loop above left the fallback fonts in the
    // globals.
    const float height = appRegularFont.getHeight();
    const auto copy = fontWithHeight (appRegularFont, 30.0f, 0.1f);
    EXPECT_FLOAT_EQ (copy.getHeight(), 30.0f);
    EXPECT_FLOAT_EQ (copy.getExtraKerningFactor(), 0.1f);
    EXPECT_FLOAT_EQ (appRegularFont.getHeight(), height);
}

namespace
{
juce::Path outlineOf (const juce::Font& font, const juce::String& text)
{
    // Lays the text out with its baseline at the origin and turns the glyphs into one path. A font
    // that draws nothing for the text gives an empty path, which the caller tests for.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}
} // namespace

// The Chinese interface font and, natively, a font that lacks Chinese (the Play family, a profile
// named in Chinese) draw its characters, not one box or nothing for every character.
TEST_F (Lifecycle, ChineseTextIsDrawnInTheInstalledCjkFamilyInEveryLanguage)
{
#if JUCE_WINDOWS
    // The Windows build draws a character only in a font that has it: the Play faces draw none.
    const auto codes = { "ZH" };
#else
    const auto codes = { "EN", "ZH" };
#endif
    // The bytes are UTF-8, so they go through fromUTF8; the plain char constructor of juce::String
    // expects ASCII.
    const auto zhong = juce::String::fromUTF8 ("\xe4\xb8\xad"), wen = juce::String::fromUTF8 ("\xe6\x96\x87");
    for (const char* code : codes)
    {
        SCOPED_TRACE (code);
        setFontsForLanguage (code);
        for (const auto& font : { appRegularFont, appBoldFont })
        {
            const auto first = outlineOf (font.withHeight (40.0f), zhong);
            const auto second = outlineOf (font.withHeight (40.0f), wen);
            EXPECT_FALSE (first.isEmpty());
            EXPECT_FALSE (second.isEmpty());
            // Non-empty outlines alone would also pass for a placeholder box. Two different
            // characters drawn as the same box would give equal path strings, and this catches it.
            EXPECT_NE (first.toString(), second.toString()) << "both characters give the same outline";
            // At height 40 the character must advance by more than 20, over half its height, which
            // rules out a zero or sliver width.
            EXPECT_GT (font.withHeight (40.0f).getStringWidthFloat (zhong), 20.0f);
        }
    }
    // Puts the shared fonts back for the tests that follow.
    setFontsForLanguage ("EN");
}

TEST_F (Lifecycle, EachLookExistsOnce)
{
    std::vector<juce::LookAndFeel*> seen;
    for (const auto& look : allLooks())
    {
        auto* first = look();
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (look(), first);
        // Searched before the pointer is added, so a match means two accessors in the table share
        // one instance.
        EXPECT_EQ (std::find (seen.begin(), seen.end(), first), seen.end());
        seen.push_back (first);
    }

    // A look asking for itself while being built gets null and is built once.
    auto* probe = ProbeLook::getInstance();
    EXPECT_TRUE (askedDuringConstruction);
    EXPECT_EQ (seenDuringConstruction, nullptr);
    EXPECT_EQ (ProbeLook::getInstance(), probe);
    EXPECT_NE (DerivedProbeLook::getInstance(), nullptr);
}

TEST_F (Lifecycle, InstancesFromManyThreadsAreTheSame)
{
    // Starts as eight nulls, so a thread that never stored its result fails the comparison below.
    std::atomic<juce::LookAndFeel*> results[8] {};
    // Declared after the results, so the threads are destroyed first and never outlive the slots
    // they refer to.
    juce::OwnedArray<juce::Thread> threads;
    for (int i = 0; i < 8; ++i)
    {
        struct Asker : juce::Thread
        {
            explicit Asker (std::atomic<juce::LookAndFeel*>& r) : juce::Thread ("asker"), result (r) {}
            void run() override { result = TooltipLookAndFeel::getInstance(); }
            std::atomic<juce::LookAndFeel*>& result;
        };
        threads.add (new Asker (results[i]))->startThread();
    }
    // Waits up to 5000 ms for each thread. run() does not check the exit signal, so a started
    // request still completes and stores its pointer.
    for (auto* thread : threads)
        thread->stopThread (5000);

    for (auto& result : results)
        EXPECT_EQ (result.load(), TooltipLookAndFeel::getInstance());
}

// Runs last: it ends the looks' lives as the framework's shutdown does.
TEST_F (Lifecycle, ShutdownDeletesEachLookOnceAndNeverCreatesItAgain)
{
    // Creates both probes if this test runs alone; without them the counts below would stay at 0.
    ASSERT_NE (ProbeLook::getInstance(), nullptr);
    ASSERT_NE (DerivedProbeLook::getInstance(), nullptr);

    juce::DeletedAtShutdown::deleteAll();

    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (derivedDeletions, 1);
    EXPECT_EQ (ProbeLook::getInstance(), nullptr);
    EXPECT_EQ (DerivedProbeLook::getInstance(), nullptr);
    // Checked again because the getInstance calls just above could have built and deleted another
    // probe, which would make the count 2.
    EXPECT_EQ (deletions, 1);

    for (const auto& look : allLooks())
        EXPECT_EQ (look(), nullptr);
}
