/*
 * Drives the MIC page over a value tree in memory, with no device attached. A test builds a MicTab
 * for a product id, moves a control or writes a property, and then checks the other side: the
 * tree, the sliders, the layout or the events logged. Results that come through the message loop
 * are awaited with eventually(); the others are checked at once. The interface scale, slider
 * kinds, connected model and analytics are shared by the whole process, so the fixture sets or
 * clears what the tests touch most, and tests that replace handlers or settings undo that
 * themselves.
 */
#include "MicTestSupport.h"

#include "pages/mic/RAVIXRatioSlider.h"
#include "lighting/tests/RecordingDeviceImage.h"
#include "pages/mic/ValueEntrySliders.h"

#include "library/LibraryAlerts.h"
#include "testing/ValueBoxes.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TextFit.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <juce_analytics/juce_analytics.h>

#include <gtest/gtest.h>

// The MIC tab driven through its controls and the model; what it writes is read back from
// "dspTree" and "micProfileUI".
namespace
{
const auto& micPageEnvironment = programEnvironment<LookTestEnvironment>();

using namespace kelva::dice;

// Keeps what reaches the analytics singleton; the events go to a list the test holds.
struct CapturingDestination : juce::AnalyticsDestination
{
    explicit CapturingDestination (std::shared_ptr<juce::StringArray> sink) : events (std::move (sink)) {}
    // Flattens an event to "name|property|value", so that a test can compare it as one string. A
    // parameter the event lacks leaves its place empty.
    void logEvent (const AnalyticsEvent& event) override
    {
        events->add (event.name + "|" + event.parameters["property"] + "|" + event.parameters["value"]);
    }
    // Shared with the test because the analytics singleton owns the destination; the list stays
    // readable after the destination is deleted.
    std::shared_ptr<juce::StringArray> events;
};

class MicPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Some tests leave another scale behind, so each one starts by setting it to 1.
        uiScale = 1.0f;
        ValueEntrySliders::registerKinds();
    }

    void TearDown() override
    {
        // Deletes the destinations along with the singleton, so the next test starts without any.
        juce::Analytics::deleteInstance();
        // The dialog test's maker refers to a local counter of that test and must not be called
        // after it.
        MicConfig::setGainSetupPanelMaker (nullptr);
        ValueEntrySliders::unregisterKinds();
    }

    // Collects from this call on; what was logged before is not in the list. The singleton takes
    // ownership of the destination.
    std::shared_ptr<juce::StringArray> captureAnalytics()
    {
        auto events = std::make_shared<juce::StringArray>();
        juce::Analytics::getInstance()->addDestination (new CapturingDestination (events));
        return events;
    }

    static juce::StringArray bandTitles (EQComponent& equaliser)
    {
        juce::StringArray titles;
        for (auto* band : equaliser.getBandSliders())
            titles.add (band->getTitleLabel().getText());
        return titles;
    }

    // Sets the model first, so that listeners woken by the property already find the new one. The
    // property write notifies them only if the id differs from the stored one.
    static void setConnectedDevice (MicTab& tab, int productId)
    {
        setConnectedModel (productId);
        tab.root->getOrCreateChildWithName ("AppTree", nullptr).setProperty ("ConnectedDeviceID", productId, nullptr);
    }
};
} // namespace

TEST_F (MicPage, FollowsTheConnectedModel)
{
    MicTab tab (kProductIdFull);
    auto& page = tab.page();
    auto& equaliser = page.getEqualiser();
    ASSERT_EQ (equaliser.getBandSliders().size(), 10);
    EXPECT_TRUE (page.getDeEsser().isVisible());
    // Kept to show that a switch to the Mini and back ends at the same width.
    const int fullWidth = page.getPreferredWidth();

    setConnectedDevice (tab, kProductIdMini);
    EXPECT_EQ (equaliser.getBandSliders().size(), 6);
    EXPECT_FALSE (page.getDeEsser().isVisible());
    EXPECT_LT (page.getPreferredWidth(), fullWidth);
    // The titles come from the stored frequencies and not from the property names: the band named
    // 3KHZ reads 4.5KHz.
    EXPECT_EQ (bandTitles (equaliser).joinIntoString (" "), "90Hz 160Hz 480Hz 1.5KHz 4.5KHz 7.8KHz");

    // The same id again keeps the bands that are there.
    auto* firstBand = equaliser.getBandSliders()[0];
    // Sends the notification although the value is unchanged, which a plain property write would
    // not do.
    tab.root->getChildWithName ("AppTree").sendPropertyChangeMessage ("ConnectedDeviceID");
    EXPECT_EQ (equaliser.getBandSliders()[0], firstBand);

    setConnectedDevice (tab, kProductIdFull);
    EXPECT_EQ (equaliser.getBandSliders().size(), 10);
    EXPECT_TRUE (page.getDeEsser().isVisible());
    EXPECT_EQ (page.getPreferredWidth(), fullWidth);
}

TEST_F (MicPage, FineTuneOnTheMiniShowsTheBandNames)
{
    auto model = makeMicModel();
    // Moves one band off its usual 4.5KHz before the page is built, so a title taken from a fixed
    // list instead of the model would show up.
    model->getChildWithName (Ids::dspTree).setProperty ("MIC_MINI_EQ_3KHZ_F", 4200.0, nullptr);
    MicTab tab (kProductIdMini, model);
    auto events = captureAnalytics();
    auto& equaliser = tab.page().getEqualiser();
    EXPECT_EQ (bandTitles (equaliser).joinIntoString (" "), "90Hz 160Hz 480Hz 1.5KHz 4.2KHz 7.8KHz");

    equaliser.getFineTuneToggle().setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (eventually ([&] { return equaliser.getFineTuneBands().size() == 6; }));
    juce::StringArray shown;
    // Reads the text each slider would display, so the check covers the formatting as well as the
    // value.
    for (auto* band : equaliser.getFineTuneBands())
        shown.add (band->getFrequencySlider().getTextFromValue (band->getFrequencySlider().getValue()));
    EXPECT_EQ (shown.joinIntoString (" "), "90Hz 160Hz 480Hz 1.5KHz 4.2KHz 7.8KHz");
    EXPECT_TRUE ((bool) tab.profileUI()[Ids::eqFineTuneEnabled]);
    ASSERT_TRUE (eventually ([&] { return events->size() == 1; }));
    EXPECT_EQ ((*events)[0], "Mic DSP Parameter|Mic EQ Advanced|false");

    // Written from the model's side this time; the view follows at once, so no wait is needed.
    tab.profileUI().setProperty (Ids::eqFineTuneEnabled, false, nullptr);
    EXPECT_EQ (equaliser.getFineTuneBands().size(), 0);
    EXPECT_EQ (bandTitles (equaliser).joinIntoString (" "), "90Hz 160Hz 480Hz 1.5KHz 4.2KHz 7.8KHz");
    // The plain band sliders are back after fine tune, and their titles must have their tooltips
    // again.
    for (auto* band : equaliser.getBandSliders())
        EXPECT_FALSE (band->getTitleLabel().getTooltip().isEmpty());
}

TEST_F (MicPage, CompressorToggleLogsStoresAndShowsTheAdvancedSliders)
{
    MicTab tab (kProductIdFull);
    auto& page = tab.page();
    auto& compressor = page.getCompressor();
    // Without a destination of its own the event goes nowhere.
    compressor.getAdvancedToggle().setToggleState (true, juce::sendNotificationSync);
    // Ends at off, so that the captured switch below is a real change and gives exactly one event.
    compressor.getAdvancedToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE ((bool) tab.profileUI()[Ids::compAdvanced]);

    auto events = captureAnalytics();
    const int narrow = page.getPreferredWidth();
    compressor.getAdvancedToggle().setToggleState (true, juce::sendNotificationSync);
    ASSERT_EQ (events->size(), 1);
    EXPECT_EQ ((*events)[0], "Mic DSP Parameter|Mic Comp Advanced|true");
    EXPECT_TRUE ((bool) tab.profileUI()[Ids::compAdvanced]);
    EXPECT_GT (page.getPreferredWidth(), narrow);

    const std::pair<const char*, double> shown[] { { "MIC_COMP_THRESHOLD", -18 },
                                                   { "MIC_COMP_RATIO", 7 },
                                                   { "MIC_COMP_ATTACK", 4 },
                                                   { "MIC_COMP_RELEASE", 12 },
                                                   { "MIC_COMP_MAKEUPGAIN", 6 } };
    for (const auto& [name, value] : shown)
    {
        auto* slider = compressor.findSlider (name);
        ASSERT_NE (slider, nullptr) << name;
        EXPECT_TRUE (slider->isVisible()) << name;
        EXPECT_EQ (slider->getSlider().getValue(), value) << name;
    }
    // The slider's value is a position on a scale, not the ratio itself: position 7 reads as
    // 2.5:1.
    EXPECT_EQ (compressor.findSlider ("MIC_COMP_RATIO")->getSlider().getTextFromValue (7), "2.5:1");
}

// The compressor amount sets threshold and make-up gain together: 5 gives -3 and -4, 45 gives -17
// and 6. Reading and writing are not exact inverses, since a threshold of -18 shows as 45 but 45
// writes -17.
TEST_F (MicPage, CompressorAndGateMacrosWriteTheirParameters)
{
    MicTab tab (kProductIdFull);
    auto& page = tab.page();
    auto dsp = tab.dsp();
    auto& amount = page.getCompressor().findSlider ("MIC_COMP_MACRO")->getSlider();
    EXPECT_EQ (amount.getValue(), 45.0); // from the threshold -18

    amount.setValue (5, juce::sendNotificationSync);
    EXPECT_EQ ((int) dsp[Ids::MIC_COMP_THRESHOLD], -3);
    EXPECT_EQ ((int) dsp[Ids::MIC_COMP_MAKEUPGAIN], -4);
    amount.setValue (45, juce::sendNotificationSync);
    EXPECT_EQ ((int) dsp[Ids::MIC_COMP_THRESHOLD], -17);
    EXPECT_EQ ((int) dsp[Ids::MIC_COMP_MAKEUPGAIN], 6);
    // The slider works in doubles, yet the parameter has to be stored as an integer.
    EXPECT_TRUE (dsp[Ids::MIC_COMP_THRESHOLD].isInt());

    auto& gateAmount = page.getGate().findSlider ("MIC_GATE_MACRO_AMOUNT")->getSlider();
    // Each row holds the slider position, the threshold written and the amount stored. The stored
    // amount fits the whole-number threshold and not the position: 50 writes -30, which is 29 of
    // the 59 steps up from -59, or 49 per cent.
    const std::tuple<double, int, int> gateCases[] { { 0, -59, 0 }, { 2, -58, 2 }, { 50, -30, 49 }, { 100, 0, 100 } };
    for (const auto& [position, threshold, stored] : gateCases)
    {
        gateAmount.setValue (position, juce::sendNotificationSync);
        EXPECT_EQ ((int) dsp[Ids::MIC_GATE_THRESOLD], threshold) << position;
        EXPECT_EQ ((int) dsp[Ids::MIC_GATE_MACRO_AMOUNT], stored) << position;
    }
}

// With the full-size model connected, the macro still writes the Mini's two bass bands besides the
// four full-size ones, so both sets of gains stay in step.
TEST_F (MicPage, BassMacroWritesBothModelsAndMovesTheBands)
{
    MicTab tab (kProductIdFull);
    auto& equaliser = tab.page().getEqualiser();
    // Attached once the page is built, so writes made during construction are not in the log. The
    // comparison below fixes the order of the writes too.
    ModelWriteLog changes (tab.dsp());
    equaliser.getMacroSliders()[0]->getSlider().setValue (5, juce::sendNotificationSync);

    const std::vector<std::string> expected { "dspTree.MIC_EQ_31.5HZ_GAIN=5",    "dspTree.MIC_EQ_63HZ_GAIN=5",
                                              "dspTree.MIC_EQ_125HZ_GAIN=5",     "dspTree.MIC_EQ_250HZ_GAIN=5",
                                              "dspTree.MIC_MINI_EQ_90HZ_GAIN=5", "dspTree.MIC_MINI_EQ_250HZ_GAIN=5" };
    EXPECT_EQ (changes.writes, expected);
    // Compares two truth values: a band stands at 5 exactly when it is one of the first four. This
    // also fails if a higher band was moved.
    for (int band = 0; band < 10; ++band)
        EXPECT_EQ (equaliser.getBandSliders()[band]->getSlider().getValue() == 5.0, band < 4) << band;
}

TEST_F (MicPage, MacroPositionsAreTheMeansOfTheBands)
{
    MicTab tab (kProductIdFull);
    auto& page = tab.page();
    auto dsp = tab.dsp();
    // The mean is 15 / 4 = 3.75, and the macro shows it rounded to 4.
    const int fullGains[] { 3, 4, 4, 4 };
    for (int band = 0; band < 4; ++band)
        dsp.setProperty (Ids::micEqGainIds[band], fullGains[band], nullptr);
    // Works out the macro positions again from the gains just written.
    page.updateEqualiserMode();
    EXPECT_EQ (page.getEqualiser().getMacroSliders()[0]->getSlider().getValue(), 4.0);

    // Changes the connected model without touching the tree; updateEqualiserMode() then takes the
    // mean of the Mini's gains.
    setConnectedModel (kProductIdMini);
    // Both means end in a half and are shown as the next whole number: 3 and 4 give 3.5 and show
    // 4, 1 and 2 give 1.5 and show 2.
    for (const auto& [first, second, position] : { std::tuple { 3, 4, 4 }, std::tuple { 1, 2, 2 } })
    {
        dsp.setProperty (Ids::micMiniEqGainIds[0], first, nullptr);
        // One gain is stored as text, which must count in the mean like a number.
        dsp.setProperty (Ids::micMiniEqGainIds[1], juce::String (second), nullptr);
        page.updateEqualiserMode();
        EXPECT_EQ (page.getEqualiser().getMacroSliders()[0]->getSlider().getValue(), (double) position);
    }
}

TEST_F (MicPage, BandsAreSortedByFrequencyWithTheirGains)
{
    auto model = makeMicModel();
    auto dsp = model->getChildWithName (Ids::dspTree);
    // Puts the second band at 200 Hz, above the third at 125 Hz. Building the page swaps the two,
    // and the gains move with their frequencies: 7 ends in the 125HZ slot and -2 in the 63HZ slot.
    dsp.setProperty ("MIC_EQ_63HZ_F", 200.0, nullptr);
    dsp.setProperty ("MIC_EQ_63HZ_GAIN", 7, nullptr);
    dsp.setProperty ("MIC_EQ_125HZ_GAIN", -2, nullptr);
    MicTab tab (kProductIdFull, model);
    // dsp is a handle to the model's own data, so it shows the order the page wrote back.
    EXPECT_EQ ((double) dsp["MIC_EQ_31.5HZ_F"], 31.5);
    EXPECT_EQ ((double) dsp["MIC_EQ_63HZ_F"], 125.0);
    EXPECT_EQ ((double) dsp["MIC_EQ_125HZ_F"], 200.0);
    EXPECT_EQ ((int) dsp["MIC_EQ_63HZ_GAIN"], -2);
    EXPECT_EQ ((int) dsp["MIC_EQ_125HZ_GAIN"], 7);
    EXPECT_EQ (bandTitles (tab.page().getEqualiser()).joinIntoString (" "),
               "31.5Hz 125Hz 200Hz 250Hz 500Hz 1KHz 2KHz 4KHz 8KHz 16KHz");
}

// Band 5 is the 1KHZ band in both views. The type stored depends on the view that wrote it, so the
// type is checked as well as the value.
TEST_F (MicPage, FineTuneSlidersWriteFloatingPointBandSlidersIntegers)
{
    MicTab tab (kProductIdFull);
    auto dsp = tab.dsp();
    auto& equaliser = tab.page().getEqualiser();
    equaliser.getBandSliders()[5]->getSlider().setValue (2, juce::sendNotificationSync);
    EXPECT_TRUE (dsp["MIC_EQ_1KHZ_GAIN"].isInt());
    EXPECT_EQ ((int) dsp["MIC_EQ_1KHZ_GAIN"], 2);

    tab.profileUI().setProperty (Ids::eqFineTuneEnabled, true, nullptr);
    auto& band = *equaliser.getFineTuneBands()[5];
    // The slider works in kilohertz here and the model in hertz: 1.5 is stored as 1500.0.
    band.getFrequencySlider().setValue (1.5, juce::sendNotificationSync);
    // A whole number on purpose: it must be stored as a double even without a fraction.
    band.getGainSlider().setValue (3, juce::sendNotificationSync);
    EXPECT_TRUE (dsp["MIC_EQ_1KHZ_F"].isDouble());
    EXPECT_DOUBLE_EQ ((double) dsp["MIC_EQ_1KHZ_F"], 1500.0);
    EXPECT_TRUE (dsp["MIC_EQ_1KHZ_GAIN"].isDouble());
    EXPECT_EQ ((double) dsp["MIC_EQ_1KHZ_GAIN"], 3.0);
}

TEST_F (MicPage, ResetRestoresTheDefaultBands)
{
    MicTab full (kProductIdFull);
    auto& equaliser = full.page().getEqualiser();
    full.dsp().setProperty ("MIC_EQ_500HZ_F", 700.0, nullptr);
    full.profileUI().setProperty (Ids::eqAdvanced, true, nullptr);
    // Calls the handler directly, so the reset is complete on return; triggerClick() would deliver
    // the click later through the message loop.
    equaliser.buttonClicked (&equaliser.getResetButton());
    for (const auto& gain : Ids::micEqGainIds)
        EXPECT_EQ ((int) full.dsp()[gain], 0) << gain.toString();
    EXPECT_EQ ((double) full.dsp()["MIC_EQ_500HZ_F"], 500.0);
    EXPECT_EQ ((double) full.dsp()["MIC_EQ_16KHZ_F"], 16000.0);
    EXPECT_EQ (equaliser.getBandSliders()[4]->getTitleLabel().getText(), "500Hz");

    auto model = makeMicModel();
    // 2200 Hz shows as 2.2 on the fourth fine-tune slider, clearly off the 1.5KHz the reset must
    // bring back.
    model->getChildWithName (Ids::dspTree).setProperty ("MIC_MINI_EQ_1KHZ_F", 2200.0, nullptr);
    MicTab mini (kProductIdMini, model);
    mini.profileUI().setProperty (Ids::eqFineTuneEnabled, true, nullptr);
    mini.profileUI().setProperty (Ids::eqAdvanced, true, nullptr);
    auto& miniEqualiser = mini.page().getEqualiser();
    // The reference is used again after the reset, so the test relies on the reset updating the
    // sliders in place and not making new ones.
    auto& band = miniEqualiser.getFineTuneBands()[3]->getFrequencySlider();
    EXPECT_EQ (band.getValue(), 2.2);
    miniEqualiser.buttonClicked (&miniEqualiser.getResetButton());
    EXPECT_EQ (band.getTextFromValue (band.getValue()), "1.5KHz");
    EXPECT_EQ ((double) mini.dsp()["MIC_MINI_EQ_1KHZ_F"], 1500.0);
}

// A tree stays silent when a property is set to the value it already has. Entering advanced mode
// has to announce the gate parameters anyway, so that listeners hear all of them.
TEST_F (MicPage, GateAdvancedModeAnnouncesItsParametersEvenUnchanged)
{
    MicTab tab (kProductIdFull);
    ModelWriteLog changes (tab.dsp());
    tab.page().updateGateMode (true);
    for (const auto* change :
         { "dspTree.MIC_GATE_THRESOLD=-30", "dspTree.MIC_GATE_ATTEN=70", "dspTree.MIC_GATE_MODE=2" })
        EXPECT_TRUE (wasAnnounced (changes, change)) << change;
    EXPECT_EQ ((int) tab.dsp()[Ids::MIC_GATE_ENABLE], 1);
    EXPECT_EQ ((int) tab.dsp()[Ids::MIC_GATE_MODE], 2);
    EXPECT_TRUE (tab.page().getGate().findSlider ("MIC_GATE_THRESOLD")->isVisible());
}

TEST_F (MicPage, AProfileEqualToTheModelStillAnnouncesEveryProperty)
{
    auto model = makeMicModel();
    auto destination = model->getChildWithName (Ids::dspTree);
    // A real copy is needed, as assigning a ValueTree gives a second handle to the same data and
    // the comparison at the end would prove nothing.
    const auto source = destination.createCopy();
    ModelWriteLog changes (destination);
    AudioSettings::copyTreeProperties (source, destination);
    // Equal counts mean one announcement for each property, with none left out for being
    // unchanged.
    EXPECT_EQ ((int) changes.writes.size(), source.getNumProperties());
    EXPECT_TRUE (destination.isEquivalentTo (source));
}

TEST_F (MicPage, WorksOnTheDefaultKeptInMemoryWhenNoProfileCanBeWritten)
{
    // A plain file stands where the parent folder should be, so the profiles folder below it
    // cannot be created.
    const auto blocker = juce::File::createTempFile ("blocker");
    blocker.replaceWithText ("a file, not a folder");
    UserSettings::get().setValue ("micProfilesPath", blocker.getChildFile ("MicProfiles").getFullPathName());
    // Forgets the last loaded profile, so the page cannot fall back on one that an earlier test
    // left.
    for (const auto* key : { SettingKeys::LastLoadedMicProfile, SettingKeys::LastLoadedMicProfileFullPath })
        UserSettings::get().removeValue (key);
    juce::StringArray alerts;
    // The handler refers to the local list, which is why it is taken off again before the test
    // ends.
    LibraryAlerts::setHandler ([&alerts] (const juce::String& title, const juce::String&) { alerts.add (title); });
    const auto previousWarnings = AppFolders::setWarningHandler ([] (const juce::String&, const juce::String&) {});
    {
        // The inner block ends the page's life before the handlers and the settings are changed
        // back.
        MicTab tab (kProductIdFull);
        const auto profile = tab.manager.getCurrentProfile();
        ASSERT_NE (profile, nullptr);
        EXPECT_TRUE (alerts.contains ("Error Creating MicProfile Object"));
        // Lets the starting messages run first: loading must not mark the profile as changed,
        // while the edit that follows must.
        settle (50);
        EXPECT_FALSE (profile->isDirty());
        tab.page().applyCompressorMacro (45);
        EXPECT_TRUE (profile->isDirty());
        // The edit has reached the profile's own tree and not just the one the page works on.
        EXPECT_EQ (profile->getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_THRESHOLD],
                   tab.dsp()[Ids::MIC_COMP_THRESHOLD]);
    }
    LibraryAlerts::setHandler ({});
    AppFolders::setWarningHandler (previousWarnings);
    UserSettings::get().removeValue ("micProfilesPath");
    blocker.deleteFile();
}

TEST_F (MicPage, ViewportPlacesAndKeepsTheScrollPosition)
{
    MicTab tab (kProductIdFull);
    auto& page = tab.page();
    auto& viewport = page.getViewport();
    // In simple mode the content is narrow and the viewport sits in the middle of the page. Once
    // it is at least 1024 wide, its left edge is expected at 288 instead.
    ASSERT_LT (viewport.getWidth(), 1024);
    EXPECT_EQ (viewport.getBounds().getCentreX(), page.getWidth() / 2);

    tab.profileUI().setProperty (Ids::eqFineTuneEnabled, true, nullptr);
    tab.profileUI().setProperty (Ids::eqAdvanced, true, nullptr);
    tab.profileUI().setProperty (Ids::compAdvanced, true, nullptr);
    // Lays the page out with all three flags set before the viewport is measured.
    tab.config->resized();
    EXPECT_GE (viewport.getWidth(), 1024);
    EXPECT_EQ (viewport.getX(), 288);
    EXPECT_LE (viewport.getWidth(), 1280);
    // Without content wider than the viewport there would be nothing to scroll, and the checks
    // below would mean nothing.
    ASSERT_GT (page.getContent().getWidth(), viewport.getWidth());

    // Asks for a position beyond the end; the viewport limits it, so the right edges of view and
    // content meet.
    viewport.setViewPosition (page.getContent().getWidth(), 0);
    ASSERT_EQ (viewport.getViewArea().getRight(), page.getContent().getWidth());
    // After the resize the strip must still stand at its right end and not jump back.
    tab.config->setSize (1500, 420);
    EXPECT_EQ (viewport.getViewArea().getRight(), page.getContent().getWidth());
}

// The strip ends at its last shown section: no blank column after it and no viewport wider than
// what it shows, on both models and at both scales.
TEST_F (MicPage, ContentIsExactlyAsWideAsItsSections)
{
    for (const float scale : { 1.0f, 1.5f })
        for (const int productId : { kProductIdFull, kProductIdMini })
        {
            SCOPED_TRACE (juce::String (scale) + (productId == kProductIdMini ? " Mini" : " full-size"));
            uiScale = scale;
            MicTab tab (productId);
            setConnectedDevice (tab, productId);
            tab.config->resized();
            auto& page = tab.page();
            // The de-esser is the last section on the full-size model and the compressor on the
            // Mini, where the de-esser is hidden. The cast gives both branches one reference type,
            // so no component is copied.
            const auto& lastSection = page.getDeEsser().isVisible()
                                          ? page.getDeEsser()
                                          : static_cast<juce::Component&> (page.getCompressor());
            EXPECT_EQ (page.getContent().getWidth(), lastSection.getRight());
        }
}

// Every text of the page can be read whole, in simple and in advanced mode with and without fine
// tune: at each scale, on both models and in every built-in language.
TEST_F (MicPage, EveryTextFitsItsPlace)
{
    // Three scales, two models and four combinations of the modes make 24 layouts for each
    // language.
    for (const auto* language : builtInLanguages)
        for (const float scale : { 1.0f, 1.5f, 1.6f })
            for (const int productId : { kProductIdFull, kProductIdMini })
            {
                SCOPED_TRACE (juce::String (language) + " " + juce::String (scale) + "x "
                              + (productId == kProductIdMini ? "Mini" : "full-size"));
                // Language and scale are set before the page is made, so it is built with them
                // from the start.
                ScopedLanguage texts (language);
                uiScale = scale;
                MicTab tab (productId);
                setConnectedDevice (tab, productId);
                for (const bool advanced : { false, true })
                    for (const bool fineTune : { false, true })
                    {
                        tab.profileUI().setProperty (Ids::eqFineTuneEnabled, fineTune, nullptr);
                        // The three advanced flags change together, while fine tune is varied on
                        // its own.
                        for (const auto& flag : { Ids::eqAdvanced, Ids::compAdvanced, Ids::gateAdvanced })
                            tab.profileUI().setProperty (flag, advanced, nullptr);
                        tab.config->resized();
                        // Comparing the joined list with an empty text makes a failure name the
                        // texts that do not fit.
                        EXPECT_EQ (textsThatDoNotFit (tab.page(), 5.0f * uiScale).joinIntoString ("\n"), "")
                            << (advanced ? "advanced" : "simple") << (fineTune ? " fine tune" : "");
                    }
            }
}

// Every text of the page grows with the interface scale when the window is maximised on a large
// screen after the page was built, in simple and in advanced mode, on both models.
TEST_F (MicPage, EveryTextFollowsTheInterfaceScale)
{
    for (const int productId : { kProductIdFull, kProductIdMini })
        for (const bool advanced : { false, true })
        {
            SCOPED_TRACE (juce::String (productId == kProductIdMini ? "Mini" : "full-size")
                          + (advanced ? " advanced" : " simple"));
            uiScale = 1.0f;
            // Built at scale 1 on purpose: the texts must follow a change that comes later, and a
            // page built at 1.6 would not show that.
            MicTab tab (productId);
            setConnectedDevice (tab, productId);
            for (const auto& flag : { Ids::eqAdvanced, Ids::compAdvanced, Ids::gateAdvanced })
                tab.profileUI().setProperty (flag, advanced, nullptr);
            tab.config->resized();
            // The change is passed as a function, so the helper decides when it happens.
            const auto problems = textsThatDoNotFollowTheScale (tab.page(), 1.6f, [&tab] {
                uiScale = 1.6f;
                tab.config->setBounds (0, 0, 2560, 640);
                tab.config->resized();
            });
            uiScale = 1.0f;
            EXPECT_EQ (problems.joinIntoString ("\n"), "");
        }
}

TEST_F (MicPage, GainSetupDialogOpensClosesWithEscapeAndIsMadeAnew)
{
    int made = 0;
    // Counts the panels made, which tells a newly built dialog from one that is shown again.
    MicConfig::setGainSetupPanelMaker ([&made] (juce::Component&, std::shared_ptr<juce::ValueTree>) {
        ++made;
        return std::make_unique<juce::Component> ("Window Component");
    });
    MicTab tab (kProductIdFull);
    tab.config->addToDesktop (0);
    auto& setup = tab.page().getMicSetup();
    // The click is delivered through the message loop, so the dialog has to be awaited.
    setup.getButton().triggerClick();
    ASSERT_TRUE (eventually ([&] { return setup.getOpenDialog() != nullptr; }));
    // Turns null when the dialog is deleted, so the wait below can test it without touching a dead
    // window.
    juce::Component::SafePointer<juce::DialogWindow> first (setup.getOpenDialog());
    EXPECT_EQ (first->getName(), "MIC SETUP");
    EXPECT_EQ (first->getContentComponent()->getWidth(), 690);
    EXPECT_TRUE (first->isCurrentlyModal());

    setup.openGainSetup(); // one at a time
    EXPECT_EQ (made, 1);

    // Goes through the base class to call keyPressed() from outside; being virtual, it still
    // reaches the dialog's own handling.
    static_cast<juce::Component*> (first.getComponent())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Waits for both: the window is deleted and the section has let go of it. After that the next
    // call may make a second panel.
    ASSERT_TRUE (eventually ([&] { return first == nullptr && setup.getOpenDialog() == nullptr; }));

    setup.openGainSetup();
    EXPECT_EQ (made, 2);
    EXPECT_NE (setup.getOpenDialog(), nullptr);
    // Destroys the page while the second dialog is still open, which has to work as well.
    tab.config.reset();
}

TEST_F (MicPage, EveryKindHoldsItsSliderOnceRegistered)
{
    // Relies on the kinds from ratio to waveForm having consecutive values.
    for (int kind = SettingsSlider::ratio; kind <= SettingsSlider::waveForm; ++kind)
    {
        SettingsSlider registered ("s", "S", 0, 14, 1, kind, {});
        // With its kind registered, a slider puts 0 into words of its own, while a plain slider
        // shows "0".
        EXPECT_NE (registered.getSlider().getTextFromValue (0), "0") << kind;
    }
    SettingsSlider ratio ("r", "R", 0, 14, 1, SettingsSlider::ratio, {});
    EXPECT_NE (dynamic_cast<RAVIXRatioSlider*> (&ratio.getSlider()), nullptr);

    // TearDown() calls this a second time, so unregisterKinds() has to bear being repeated.
    ValueEntrySliders::unregisterKinds();
    for (int kind = SettingsSlider::ratio; kind <= SettingsSlider::waveForm; ++kind)
    {
        SettingsSlider plain ("s", "S", 0, 14, 1, kind, {});
        EXPECT_EQ (plain.getSlider().getTextFromValue (0), "0") << kind;
    }
}

TEST_F (MicPage, ShowingTheTabClearsThePicturesSelection)
{
    MicTab tab (kProductIdFull);
    RecordingDeviceImage picture;
    // Hidden first, so that showing the tab below is a real change of visibility; the picture is
    // attached in between and hears just that one.
    tab.config->setVisible (false);
    tab.config->setInteractiveDeviceImage (&picture);
    tab.config->setVisible (true);
    EXPECT_EQ (picture.calls.joinIntoString ("|"), "clearSelection|showSelectionMask ");
    // The picture is declared after the tab and destroyed before it, so it is detached while it
    // still exists.
    tab.config->setInteractiveDeviceImage (nullptr);
}

// The framework's tabs send a look-and-feel change to the page that becomes current: its sliders
// keep their value boxes, in either mode of the equaliser.
TEST_F (MicPage, SwitchingToItsTabMakesNoValueBox)
{
    MicTab tab (kProductIdFull);
    auto& page = tab.page();
    page.getEqualiser().setAdvanced (true);
    // A JUCE slider builds its value box again on a look-and-feel change, so a count of 0 shows
    // that the page's sliders avoid this.
    EXPECT_EQ (valueBoxesMadeByTabSwitches (*tab.config), 0);
    tab.profileUI().setProperty (Ids::eqFineTuneEnabled, true, nullptr);
    // Makes sure the fine-tune sliders are there, or the second count would test the same view
    // again.
    ASSERT_EQ (page.getEqualiser().getFineTuneBands().size(), 10);
    EXPECT_EQ (valueBoxesMadeByTabSwitches (*tab.config), 0);
}
