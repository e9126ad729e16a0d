/*
 * Paints sample JUCE components with the looks under test into small tiles, then writes the tiles
 * as PNG files and pastes them side by side into one sheet. samples() returns a table of names
 * with paint callbacks, and the test at the end walks that table. The callbacks build their
 * components off the desktop, give them a look, and paint them through place() or placeWithLook(),
 * or call a drawing method of the look directly. No picture is compared with a stored one: the
 * test's own checks fail on folders and files that cannot be written, so the appearance has to be
 * judged by eye.
 */
#include "LookTestSupport.h"

#include "testing/TestOutputFolder.h"

#include "ui/lookandfeel/AlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AnalyticsAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/DialogWindowLookAndFeel.h"
#include "ui/lookandfeel/EQBassFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQBassSliderLookAndFeel.h"
#include "ui/lookandfeel/EQMidFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQMidSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleSliderLookAndFeel.h"
#include "ui/lookandfeel/FaderLookAndFeel.h"
#include "ui/lookandfeel/FileTreeLookAndFeel.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LeftAlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/LinkButtonLookAndFeel.h"
#include "ui/lookandfeel/LookColours.h"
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

#include "ui/deviceview/Encoder.h"
#include "ui/deviceview/FaderMeter.h"
#include "core/SettingKeys.h"

// One picture per look, and all of them on one sheet, for a person to look at:
// lookandfeel/<look>.png and lookandfeel-gallery.png in the test output folder.
namespace
{
// The tile size sets both the pictures and the grid of the sheet. The coordinates in the samples
// are fixed numbers chosen to fit it, so a smaller tile would cut them off.
constexpr int tileW = 360, tileH = 200;

// One tile of the gallery. The name is drawn as the heading and also becomes the PNG file name, so
// it has to be unique and valid in a path; a second sample with the same name would replace the
// first one's picture.
struct Sample
{
    const char* name;
    // Called with the tile's own coordinates, the origin being its top left corner. A callback
    // that moves the origin or narrows the clip has to restore the state itself.
    std::function<void (juce::Graphics&)> paint;
};

// Paints a component at a place of the tile.
void place (juce::Graphics& g, juce::Component& component, int x, int y)
{
    // Puts the origin and clip back when the function returns, so the next component is again
    // placed from the tile's corner.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (x, y);
    // The origin has to move first, because the local bounds start at (0, 0) and would otherwise
    // clip at the tile's corner. The component must have its size by now, since an empty one clips
    // everything away.
    g.reduceClipRegion (component.getLocalBounds());
    component.paintEntireComponent (g, true);
}

// Lends the look to the component for a single painting. Use it when the component needs no look
// of its own afterwards; samples that paint one component twice, or lay it out with the look, set
// and clear the look themselves.
template <typename ComponentType>
void placeWithLook (juce::Graphics& g, juce::LookAndFeel* look, ComponentType& component, int x, int y)
{
    component.setLookAndFeel (look);
    place (g, component, x, y);
    // Lets go of the look, so that the component holds no reference to it after this call.
    component.setLookAndFeel (nullptr);
}

// Draws a row of 90-pixel buttons that touch each other, the first one switched on. Three captions
// end at x = 10 + 3 * 90 = 280; a fourth would end at 370, past the tile width of 360.
void textButtons (juce::Graphics& g, juce::LookAndFeel* look, const juce::StringArray& captions, bool joined,
                  int y = 30)
{
    // Owns the buttons and deletes them when the row is finished.
    juce::OwnedArray<juce::TextButton> buttons;
    for (int i = 0; i < captions.size(); ++i)
    {
        auto* button = buttons.add (new juce::TextButton (captions[i]));
        button->setBounds (0, 0, 90, 32);
        button->setColour (juce::TextButton::buttonColourId, LookColours::buttonFace);
        button->setColour (juce::TextButton::buttonOnColourId, LookColours::accent);
        button->setColour (juce::ComboBox::outlineColourId, LookColours::accent);
        button->setColour (juce::TextButton::textColourOffId, LookColours::lightText);
        // With three joined captions the first is connected on its right, the second on both sides
        // and the third on its left. A single caption gets no connected edge.
        if (joined)
            button->setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                                       | (i < captions.size() - 1 ? juce::Button::ConnectedOnRight : 0));
        button->setToggleState (i == 0, juce::dontSendNotification);
        placeWithLook (g, look, *button, 10 + i * 90, y);
    }
}

// Uses the size and the off colours of textButtons(), so the two can be compared in one tile. The
// on colour is left out because this button is never switched on.
void disabledButton (juce::Graphics& g, juce::LookAndFeel* look, const juce::String& caption, int x, int y)
{
    juce::TextButton button (caption);
    button.setBounds (0, 0, 90, 32);
    button.setColour (juce::TextButton::buttonColourId, LookColours::buttonFace);
    button.setColour (juce::TextButton::textColourOffId, LookColours::lightText);
    button.setEnabled (false);
    placeWithLook (g, look, button, x, y);
}

// Draws one slider over a range of -12 to 12. A vertical one shows its value in a box below the
// track, which takes 20 pixels from the height of the area; the other styles used here have no
// text box.
void slider (juce::Graphics& g, juce::LookAndFeel* look, juce::Slider::SliderStyle style, juce::Rectangle<int> area,
             double value)
{
    juce::Slider s (style,
                    style == juce::Slider::LinearVertical ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox);
    s.setTextBoxStyle (s.getTextBoxPosition(), false, area.getWidth(), 20);
    // The range has to come before the value: a new slider runs from 0 to 10, and setting -4 at
    // that point would leave it at 0.
    s.setRange (-12.0, 12.0, 0.1);
    s.setValue (value, juce::dontSendNotification);
    s.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    s.setSize (area.getWidth(), area.getHeight());
    placeWithLook (g, look, s, area.getX(), area.getY());
}

// Shows a toggle switched on, one switched off and a disabled one, at y = 30, 70 and 110.
void toggles (juce::Graphics& g, juce::LookAndFeel* look)
{
    juce::ToggleButton on ("Show submixes"), off ("Auto save"), disabled ("Disabled option");
    on.setToggleState (true, juce::dontSendNotification);
    disabled.setEnabled (false);
    int y = 30;
    for (auto* t : { &on, &off, &disabled })
    {
        t->setSize (220, 22);
        placeWithLook (g, look, *t, 10, y);
        y += 40;
    }
}

// Builds the table in the order in which the tiles appear on the sheet. The components are created
// inside the callbacks, so nothing is constructed or painted until the test calls them. Entries
// such as FileRowLooks and EQSliderLooks put several related looks in one tile.
std::vector<Sample> samples()
{
    return {
        { "RavixLookAndFeel",
          [] (juce::Graphics& g) {
        textButtons (g, RavixLookAndFeel::getInstance(), { "SAVE", "LOAD", "EXIT" }, false, 26);
        textButtons (g, RavixLookAndFeel::getInstance(), { "ONE", "TWO", "THREE" }, true, 62);
        disabledButton (g, RavixLookAndFeel::getInstance(), "OFF", 280, 26);
        // The progress bar keeps a reference to this variable, so it is declared first and
        // outlives the bar.
        double progress = 0.6;
        juce::ProgressBar bar (progress);
        bar.setSize (200, 16);
        bar.setColour (juce::ProgressBar::backgroundColourId, LookColours::darkField);
        placeWithLook (g, RavixLookAndFeel::getInstance(), bar, 10, 110);
        // A null layout is enough here, because the bar is painted and never dragged.
        juce::StretchableLayoutResizerBar resizer (nullptr, 0, true);
        resizer.setSize (10, 60);
        placeWithLook (g, RavixLookAndFeel::getInstance(), resizer, 300, 100);
        // The last argument keeps the window off the desktop. It merely supplies the title and
        // state for the title bar, which is drawn by a direct call below.
        juce::DocumentWindow window ("Ravix App", LookColours::panel, juce::DocumentWindow::allButtons, false);
        window.setSize (340, 30);
        g.saveState();
        // The title bar is drawn from (0, 0), so the origin is moved to where it belongs in the
        // tile. The clip keeps it within its 340 by 30 pixels.
        g.setOrigin (10, 160);
        g.reduceClipRegion (0, 0, 340, 30);
        RavixLookAndFeel::getInstance()->drawDocumentWindowTitleBar (window, g, 340, 30, 0, 340, nullptr, false);
        g.restoreState();
         } },
        { "DialogWindowLookAndFeel",
          [] (juce::Graphics& g) {
        juce::DocumentWindow dialog ("Global settings", LookColours::panel, 0, false);
        g.saveState();
        g.setOrigin (10, 40);
        g.reduceClipRegion (0, 0, 340, 30);
        // The title space is 300 wide and ends at x = 310 in the tile, which leaves room for the
        // close button at 320.
        DialogWindowLookAndFeel::getInstance()->drawDocumentWindowTitleBar (dialog, g, 340, 30, 0, 300, nullptr, true);
        g.restoreState();
        // The look hands over a newly created button that the caller has to delete. Normally a
        // window would own it; here the unique_ptr does.
        std::unique_ptr<juce::Button> close (
            DialogWindowLookAndFeel::getInstance()->createDocumentWindowButton (juce::DocumentWindow::closeButton));
        close->setSize (30, 30);
        place (g, *close, 320, 40);
         } },
        { "PopUpMenuLookAndFeel",
          [] (juce::Graphics& g) {
        auto* look = PopUpMenuLookAndFeel::getInstance();
        g.saveState();
        g.reduceClipRegion (10, 30, 200, 160);
        look->drawPopupMenuBackground (g, 200, 160);
        g.restoreState();
        // The loop below picks the row states by index: row 1 is highlighted and row 2, the empty
        // text, is the separator. Reordering the items means changing those tests too.
        const char* items[] = { "Rename", "Duplicate", "", "Delete" };
        for (int i = 0; i < 4; ++i)
        {
            g.saveState();
            // Rows are 34 high, so they start at y = 30, 64, 98 and 132. The clip stops a row from
            // painting over its neighbours.
            g.reduceClipRegion (10, 30 + i * 34, 200, 34);
            look->drawPopupMenuItem (g, { 10, 30 + i * 34, 200, 34 }, i == 2, true, i == 1, false, false, items[i], {},
                                     nullptr, nullptr);
            g.restoreState();
        }
         } },
        { "RAVIXComboBoxLookAndFeel",
          [] (juce::Graphics& g) {
        juce::ComboBox box;
        // Item ids start at 1, because a combo box uses 0 for "nothing selected".
        box.addItem ("Condenser", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setColour (juce::ComboBox::arrowColourId, LookColours::lightText);
        box.setColour (juce::Label::textColourId, LookColours::lightText);
        // Set directly instead of through placeWithLook(), since the same box is painted twice,
        // first enabled and then disabled. It is cleared before the box goes out of scope.
        box.setLookAndFeel (RAVIXComboBoxLookAndFeel::getInstance());
        box.setSize (200, 30);
        place (g, box, 10, 30);
        box.setEnabled (false);
        place (g, box, 10, 80);
        box.setLookAndFeel (nullptr);
        auto* look = RAVIXComboBoxLookAndFeel::getInstance();
        g.saveState();
        g.reduceClipRegion (220, 30, 130, 30);
        // A highlighted menu row drawn beside the box, to compare the menu with the closed state.
        look->drawPopupMenuItem (g, { 220, 30, 130, 30 }, false, true, true, false, false, "Dynamic", {}, nullptr,
                                 nullptr);
        g.restoreState();
         } },
        { "RAVIXTextEditorLookAndFeel",
          [] (juce::Graphics& g) {
        // Supplies the scroll bar object that the call asks for. Position, size and thumb are
        // passed as numbers, so it needs no range or bounds.
        juce::ScrollBar bar (true);
        RAVIXTextEditorLookAndFeel::getInstance()->drawScrollbar (g, bar, 20, 30, 12, 150, true, 60, 50, false, false);
        // The same track with a longer thumb that starts higher up, drawn as if the mouse were
        // over it.
        RAVIXTextEditorLookAndFeel::getInstance()->drawScrollbar (g, bar, 60, 30, 12, 150, true, 30, 80, true, false);
         } },
        { "TooltipLookAndFeel",
          [] (juce::Graphics& g) {
        auto* look = TooltipLookAndFeel::getInstance();
        // The whole tile plays the part of the screen, with the pointer at (10, 10). The text has
        // to match the one drawn below, because the size of the box is worked out from it.
        const auto bounds = look->getTooltipBounds ("Opens the mic set-up so that the gain fits your voice", { 10, 10 },
                                                    { 0, 0, tileW, tileH });
        g.saveState();
        // Moves the tooltip 20 pixels further down, to keep it clear of the heading.
        g.setOrigin (bounds.getX(), bounds.getY() + 20);
        g.reduceClipRegion (0, 0, bounds.getWidth(), bounds.getHeight());
        look->drawTooltip (g, "Opens the mic set-up so that the gain fits your voice", bounds.getWidth(),
                           bounds.getHeight());
        g.restoreState();
         } },
        { "TabButtonBarLookAndFeel",
          [] (juce::Graphics& g) {
        juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
        // JUCE asks the look for the tab widths while it lays out the bar, so the look is in place
        // before the tabs are added and the size is set.
        bar.setLookAndFeel (TabButtonBarLookAndFeel::getInstance());
        bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, LookColours::accent);
        for (auto* caption : { "MIC", "TRANSLATED" })
            bar.addTab (caption, LookColours::panel, -1);
        // Brings the second tab to the front, so the tile shows a back tab on the left of the
        // front one.
        bar.setCurrentTabIndex (1, false);
        bar.setSize (tileW - 20, 44);
        place (g, bar, 10, 60);
        bar.setLookAndFeel (nullptr);
         } },
        { "FileRowLooks",
          [] (juce::Graphics& g) {
        // A file list component cannot be built without a contents list, which in turn needs a
        // thread. The thread is never started and no folder is scanned. The declaration order
        // matters, as each object refers to the one before it.
        juce::TimeSliceThread thread ("rows");
        juce::DirectoryContentsList contents (nullptr, thread);
        juce::FileListComponent list (contents);
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
        // These settings name the first and the fourth row below as the loaded profiles, and mark
        // the mic profile as changed. They have to be stored before the rows are drawn.
        UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Default.ravix");
        UserSettings::get().setValue (SettingKeys::LastLoadedMicProfile, "Condenser.ravixMicProfile");
        UserSettings::get().setValue (SettingKeys::isMicProfileDirty, true);
        // The common base class lets rows of three different looks share one array and one drawing
        // loop.
        struct Row
        {
            juce::LookAndFeel_V4* look;
            const char* name;
            bool selected;
        };
        const Row rows[] = {
            { RavixLookAndFeel::getInstance(), "Default.ravix", false },
            { RavixLookAndFeel::getInstance(), "Streaming.ravix", true },
            { FileTreeLookAndFeel::getInstance(), "Samples", false },
            { RavixLookAndFeelMicProfiles::getInstance(), "Condenser.ravixMicProfile", false },
            { RavixLookAndFeelMicProfiles::getInstance(), "Headset.ravixMicProfile", true },
        };
        for (int i = 0; i < 5; ++i)
        {
            g.saveState();
            g.setOrigin (10, 20 + i * 34);
            g.reduceClipRegion (0, 0, 340, 30);
            // The path is merely put together from the temp folder and the name; no file is
            // created. Icon, size and time are left empty.
            rows[i].look->drawFileBrowserRow (g, 340, 30, folder.getChildFile (rows[i].name), rows[i].name, nullptr, {},
                                              {}, false, rows[i].selected, i, list);
            g.restoreState();
        }
        // Takes the keys out again, so that the settings written for this tile do not reach
        // whatever runs next.
        for (auto* key :
             { SettingKeys::lastLoadedProfile, SettingKeys::LastLoadedMicProfile, SettingKeys::isMicProfileDirty })
            UserSettings::get().removeValue (key);
         } },
        { "LinkButtonLookAndFeel",
          [] (juce::Graphics& g) {
        textButtons (g, LinkButtonLookAndFeel::getInstance(), { "A", "B", "C" }, true);
        textButtons (g, LinkButtonLookAndFeel::getInstance(), { "SOLO" }, false, 90);
         } },
        { "RoutingToggleLookAndFeel",
          [] (juce::Graphics& g) {
        // The cells come out on, off, on, and off while disabled. They start 84 pixels apart, the
        // last one ending at x = 342.
        for (int i = 0; i < 4; ++i)
        {
            juce::ToggleButton cell;
            cell.setSize (80, 40);
            cell.setToggleState (i % 2 == 0, juce::dontSendNotification);
            cell.setEnabled (i < 3);
            placeWithLook (g, RoutingToggleLookAndFeel::getInstance(), cell, 10 + i * 84, 60);
        }
         } },
        { "GlobalDrawableButtonLookAndFeel",
          [] (juce::Graphics& g) {
        // Neither button gets an image, so the tile shows the background and, for the style with a
        // label, the text.
        juce::DrawableButton labelled ("NEW", juce::DrawableButton::ImageAboveTextLabel);
        labelled.setColour (juce::DrawableButton::backgroundColourId, LookColours::titleBar);
        labelled.setSize (120, 120);
        placeWithLook (g, GlobalDrawableButtonLookAndFeel::getInstance(), labelled, 10, 40);
        juce::DrawableButton fitted ("ICON", juce::DrawableButton::ImageFitted);
        fitted.setColour (juce::DrawableButton::backgroundColourId, LookColours::titleBar);
        fitted.setSize (120, 120);
        placeWithLook (g, GlobalDrawableButtonLookAndFeel::getInstance(), fitted, 150, 40);
         } },
        { "AlternateAdvancedToggleLookAndFeel",
          [] (juce::Graphics& g) { toggles (g, AlternateAdvancedToggleLookAndFeel::getInstance()); } },
        { "LeftAlternateAdvancedToggleLookAndFeel",
          [] (juce::Graphics& g) { toggles (g, LeftAlternateAdvancedToggleLookAndFeel::getInstance()); } },
        { "AnalyticsAdvancedToggleLookAndFeel",
          [] (juce::Graphics& g) { toggles (g, AnalyticsAdvancedToggleLookAndFeel::getInstance()); } },
        { "SubmixButtonLookAndFeel",
          [] (juce::Graphics& g) {
        textButtons (g, SubmixButtonLookAndFeel::getInstance(), { "A", "B" }, true);
        textButtons (g, SubmixButtonLookAndFeel::getInstance(), { "A" }, false, 90);
        disabledButton (g, SubmixButtonLookAndFeel::getInstance(), "B", 110, 90);
         } },
        { "SettingsFaderLookAndFeel",
          [] (juce::Graphics& g) {
        // One value above zero and one below, so that the filled part of the track can be seen on
        // either side of the middle.
        slider (g, SettingsFaderLookAndFeel::getInstance(), juce::Slider::LinearVertical, { 10, 25, 70, 170 }, 3.0);
        slider (g, SettingsFaderLookAndFeel::getInstance(), juce::Slider::LinearHorizontal, { 100, 90, 240, 40 }, -4.0);
         } },
        { "SubmixSliderLookAndFeel_V1",
          [] (juce::Graphics& g) {
        slider (g, SubmixSliderLookAndFeel_V1::getInstance(), juce::Slider::LinearVertical, { 10, 25, 70, 170 }, 3.0);
        slider (g, SubmixSliderLookAndFeel_V1::getInstance(), juce::Slider::LinearHorizontal, { 100, 90, 240, 40 },
                -4.0);
         } },
        { "EQSliderLooks",
          [] (juce::Graphics& g) {
        juce::LookAndFeel* plain[] = { EQBassSliderLookAndFeel::getInstance(), EQMidSliderLookAndFeel::getInstance(),
                                       EQTrebleSliderLookAndFeel::getInstance() };
        juce::LookAndFeel* fine[] = { EQBassFineTuneSliderLookAndFeel::getInstance(),
                                      EQMidFineTuneSliderLookAndFeel::getInstance(),
                                      EQTrebleFineTuneSliderLookAndFeel::getInstance() };
        for (int i = 0; i < 3; ++i)
        {
            // The columns start at x = 10, 66 and 122 and hold the values 6, 1 and -4. The last
            // one ends at 178, short of the horizontal sliders at 190.
            slider (g, plain[i], juce::Slider::LinearVertical, { 10 + i * 56, 25, 56, 170 }, 6.0 - 5.0 * i);
            // These values climb from -6 through -1 to 4, the opposite way to the vertical
            // sliders.
            slider (g, fine[i], juce::Slider::LinearHorizontal, { 190, 40 + i * 50, 160, 40 }, -6.0 + 5.0 * i);
        }
         } },
        { "FaderLookAndFeel",
          [] (juce::Graphics& g) {
        // The meter is handed a pointer to this tree, so the tree is declared first and destroyed
        // last.
        juce::ValueTree model ("model");
        FaderMeter meter ("FaderMeter0", &model);
        auto& fader = meter.getSlider();
        fader.setRange (0.0, 1.0);
        fader.setValue (0.7, juce::dontSendNotification);
        fader.setColour (juce::Slider::backgroundColourId, LookColours::darkField);
        fader.setSize (62, 180);
        // Painted with place(), so the fader keeps the look it already has as part of the meter.
        place (g, fader, 10, 15);
        juce::Slider horizontal (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        horizontal.setSize (240, 30);
        placeWithLook (g, FaderLookAndFeel::getInstance(), horizontal, 100, 80);
         } },
        { "EncoderLookAndFeel",
          [] (juce::Graphics& g) {
        // Both encoders are given a pointer to this tree, which therefore has to outlive them.
        juce::ValueTree model ("model");
        Encoder reverb ("reverbEncoder", &model, false), pitch ("pitchEncoder", &model, true);
        // Fills the colour slots 0 to 2 of an encoder. They are passed as packed ARGB numbers,
        // hence getARGB().
        const auto colour = [] (Encoder& encoder, juce::Colour c0, juce::Colour c1, juce::Colour c2) {
            encoder.setEncoderColour (0, c0.getARGB(), false);
            encoder.setEncoderColour (1, c1.getARGB(), false);
            encoder.setEncoderColour (2, c2.getARGB(), false);
        };
        colour (reverb, juce::Colour (0xff303030), LookColours::accent, juce::Colour (0xff202020));
        colour (pitch, juce::Colour (0xffe0a030), juce::Colour (0xff3080e0), juce::Colour (0xff202020));
        reverb.setValue (9.0, juce::dontSendNotification);
        pitch.setValue (-7.0, juce::dontSendNotification);
        for (auto* e : { static_cast<juce::Slider*> (&reverb), static_cast<juce::Slider*> (&pitch) })
            e->setSize (162, 162);
        // At 162 pixels square, the encoders span x = 10 to 172 and 185 to 347, and reach down to
        // y = 192.
        place (g, reverb, 10, 30);
        place (g, pitch, 185, 30);
         } },
        };
}
} // namespace

// Each sample is drawn, saved and copied to the sheet in turn, and the sheet is saved at the end.
// A failed ASSERT leaves the test at once, so tiles saved before it remain on disk but no sheet is
// written.
TEST (Gallery, WritesOnePicturePerLookAndASheet)
{
    const auto outputDir = juce::File (testOutputFolder().u8string());
    const auto folder = outputDir.getChildFile ("lookandfeel");
    // Succeeds when the folder already exists and creates missing parents, so the output folder is
    // there for the sheet as well.
    ASSERT_TRUE (folder.createDirectory());

    const auto all = samples();
    const int columns = 4;
    // Rounds up, so that a partly filled last row still gets its space: 20 samples give 23 / 4 = 5
    // rows, 21 would give 24 / 4 = 6.
    const int rows = ((int) all.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * tileW, rows * tileH, true);
    juce::Graphics sheetGraphics (sheet);
    // This colour stays visible in the empty places of a last row that is not full.
    sheetGraphics.fillAll (juce::Colour (0xff1b1e1d));

    for (size_t i = 0; i < all.size(); ++i)
    {
        auto tile = draw (
            tileW, tileH,
            [&] (juce::Graphics& g) {
            g.setColour (LookColours::greyText);
            g.setFont (appRegularFont.withHeight (14.0f));
            // The heading takes the strip from y = 4 to 22. The sample is painted after it and
            // covers it where the two overlap.
            g.drawText (all[i].name, 8, 4, tileW - 16, 18, juce::Justification::left);
            all[i].paint (g);
            },
            LookColours::panel);

        juce::PNGImageFormat png;
        const auto file = folder.getChildFile (juce::String (all[i].name) + ".png");
        // A FileOutputStream opened on an existing file writes at its end, so without this a
        // second run would append a picture to the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (png.writeImageToStream (tile, out));

        // Fills the sheet row by row: sample 6 goes to column 2 of row 1, at (720, 200).
        sheetGraphics.drawImageAt (tile, (int) (i % columns) * tileW, (int) (i / columns) * tileH);
    }

    const auto sheetFile = outputDir.getChildFile ("lookandfeel-gallery.png");
    // Removed for the same reason as the tile files: the stream would append to an old sheet.
    sheetFile.deleteFile();
    juce::FileOutputStream out (sheetFile);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}
