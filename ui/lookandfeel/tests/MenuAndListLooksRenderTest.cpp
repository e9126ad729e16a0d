/*
 * Checks how menus, combo boxes, text editors, tooltips, tabs and file rows are drawn, by calling
 * the looks directly or rendering small components. Drawing a tab or a file row takes a live
 * component, which TabFixture and RowFixture supply with the lifetimes in the right order. The
 * file rows take part of their appearance from UserSettings, so those tests store a value, draw,
 * and remove the value again. The looks are shared too, and a test that changes one puts the old
 * content back.
 */
#include "LookTestSupport.h"

#include "ui/lookandfeel/FileTreeDropTarget.h"
#include "ui/lookandfeel/FileTreeLookAndFeel.h"
#include "ui/lookandfeel/LookColours.h"
#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"
#include "ui/lookandfeel/RAVIXComboBoxLookAndFeel.h"
#include "ui/lookandfeel/RAVIXTextEditorLookAndFeel.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/RavixLookAndFeelMicProfiles.h"
#include "ui/lookandfeel/TabButtonBarLookAndFeel.h"
#include "ui/lookandfeel/TooltipLookAndFeel.h"
#include "core/SettingKeys.h"

TEST (MenuLooks, PopupMenuItems)
{
    auto* look = PopUpMenuLookAndFeel::getInstance();
    // An orange that differs from the accent, so text in the item's own colour can be told from
    // the fill.
    const juce::Colour own (0xffff8000);

    const auto background = draw (100, 40, [&] (juce::Graphics& g) { look->drawPopupMenuBackground (g, 100, 40); });
    EXPECT_PIXEL (background, 50, 20, LookColours::darkField);

    // A ticked, highlighted item: accent fill, its own text colour, no tick drawn at the right.
    const auto highlighted = draw (200, 30, [&] (juce::Graphics& g) {
        // The flags after the area are separator, active, highlighted, ticked and submenu. The
        // item therefore has a tick, a submenu and a shortcut, all of which could put something at
        // the right.
        look->drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, true, true, true, "Item", "Ctrl+X", nullptr, &own);
    });
    EXPECT_PIXEL (highlighted, 195, 2, LookColours::accent);
    EXPECT_TRUE (areaContains (highlighted, { 5, 5, 40, 20 }, own, 30));
    // The right part, from x = 120 to 200, must stay free of the text colour, which rules out a
    // tick, an arrow or the shortcut in it.
    EXPECT_FALSE (areaContains (highlighted, { 120, 0, 80, 30 }, own, 30));

    const auto separator = draw (100, 20, [&] (juce::Graphics& g) {
        look->drawPopupMenuItem (g, { 0, 0, 100, 20 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    // A half-pixel line at y = (0 + 6) / 2.
    EXPECT_GT (pixel (separator, 50, 3).getAlpha(), 0);
    EXPECT_EQ (pixel (separator, 50, 1).getAlpha(), 0);
    EXPECT_EQ (pixel (separator, 50, 12).getAlpha(), 0);
    EXPECT_FLOAT_EQ (look->getPopupMenuFont().getHeight(), 15.0f);
}

TEST (MenuLooks, ComboBoxAndItsMenu)
{
    auto* look = RAVIXComboBoxLookAndFeel::getInstance();
    WithLook<juce::ComboBox> box (look);
    box.setBounds (0, 0, 200, 30);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);

    const auto enabled = render (box);
    EXPECT_PIXEL (enabled, 5, 5, LookColours::darkField);
    EXPECT_PIXEL (enabled, 189, 13, juce::Colours::white); // inside the arrow
    EXPECT_PIXEL (enabled, 189, 22, LookColours::darkField); // below it

    box.setEnabled (false);
    const auto disabled = render (box);
    // The disabled arrow is drawn at a fifth of its opacity, so the expected colour is white mixed
    // into the field at 0.2.
    EXPECT_PIXEL (disabled, 189, 13, LookColours::darkField.interpolatedWith (juce::Colours::white, 0.2f));

    // ComboBox::resized() has the look place the text label, so calling it runs the layout that is
    // checked next.
    box.resized();
    // An assertion, because the next line would use a null pointer if the label were absent.
    ASSERT_EQ (box.getNumChildComponents(), 1);
    // The label keeps 1 pixel of margin, so it is 30 - 2 = 28 high. It ends at x = 1 + 185 = 186
    // and leaves the last 14 pixels to the arrow, which was sampled at x = 189.
    EXPECT_EQ (box.getChildComponent (0)->getBounds(), juce::Rectangle<int> (1, 1, 185, 28));

    const juce::Colour own (0xffff8000);
    const auto item = draw (200, 30, [&] (juce::Graphics& g) {
        look->drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, true, false, false, "Item", {}, nullptr, &own);
    });
    EXPECT_PIXEL (item, 2, 2, LookColours::accent);
    EXPECT_TRUE (areaContains (item, { 80, 5, 40, 20 }, LookColours::panel, 10));
    // Unlike the popup menu look above, this one ignores the item's own colour and writes a
    // highlighted item in the panel colour.
    EXPECT_FALSE (areaContains (item, { 0, 0, 200, 30 }, own, 30));

    // 21 × 1.5 is 31.5 and becomes 32, while the 22.5 of the button font becomes 22. Both fit
    // rounding a half to the even number, so a change of rounding method would show up here.
    for (auto [scale, height] : { std::pair { 1.0f, 21.0f }, std::pair { 1.5f, 32.0f } })
    {
        ScopedUiScale scaled (scale);
        EXPECT_FLOAT_EQ (look->getComboBoxFont (box).getHeight(), height);
    }
}

TEST (MenuLooks, TextEditorScrollbarAndCaret)
{
    auto* look = RAVIXTextEditorLookAndFeel::getInstance();
    juce::ScrollBar bar (true);

    for (auto [over, colour] :
         { std::pair { false, juce::Colour (0xffd7d7d7) }, std::pair { true, juce::Colour (0xffdfdfdf) } })
    {
        const auto image = draw (12, 200, [&] (juce::Graphics& g) {
            // The thumb starts at 50 and is 60 long, so it covers rows 50 to 110. Row 80 is its
            // middle and row 20 lies well above it.
            look->drawScrollbar (g, bar, 0, 0, 12, 200, true, 50, 60, over, false);
        });
        EXPECT_PIXEL (image, 6, 80, colour);
        EXPECT_EQ (pixel (image, 6, 20).getAlpha(), 0); // no track
        EXPECT_EQ (pixel (image, 0, 80).getAlpha(), 0); // 1 pixel in from the side
    }

    juce::TextEditor editor;
    // The caller owns the caret, and the editor is declared first so that it outlives the caret
    // that refers to it.
    std::unique_ptr<juce::CaretComponent> caret (look->createCaretComponent (&editor));
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), LookColours::accent);

    // It blinks only while its editor has the focus (without an editor it always shows).
    auto* focused = dynamic_cast<FocusedCaret*> (caret.get());
    ASSERT_NE (focused, nullptr);
    focused->setCaretPosition ({ 5, 2, 8, 14 });
    // The editor was not given the keyboard focus, so the caret must be hidden as well as still.
    EXPECT_FALSE (focused->isBlinking());
    EXPECT_FALSE (focused->isVisible());
    // The caret takes position and height from the rectangle it is given but narrows the width
    // from 8 to 2.
    EXPECT_EQ (focused->getBounds(), juce::Rectangle<int> (5, 2, 2, 14));
    FocusedCaret free (nullptr);
    free.setCaretPosition ({ 5, 2, 8, 14 });
    EXPECT_TRUE (free.isBlinking());
    EXPECT_TRUE (free.isVisible());
}

TEST (MenuLooks, TooltipIsBlackWithWhiteBalancedText)
{
    auto* look = TooltipLookAndFeel::getInstance();
    const auto image = draw (120, 30, [&] (juce::Graphics& g) { look->drawTooltip (g, "Tip", 120, 30); });
    EXPECT_PIXEL (image, 1, 1, juce::Colours::black);
    EXPECT_TRUE (areaContains (image, { 40, 5, 40, 20 }, juce::Colours::white, 30));

    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    // The point lies in the upper left part of the parent with plenty of room, so the tip goes 24
    // to the right of it and 6 below.
    const auto shortTip = look->getTooltipBounds ("Tip", { 100, 100 }, parent);
    EXPECT_EQ (shortTip.getX(), 124);
    EXPECT_EQ (shortTip.getY(), 106);

    // Sixty words make 300 characters, far too many for one line. The text must wrap at 400
    // pixels, with 14 more allowed for the margins, and end up more than twice as high as the
    // one-line tip.
    const auto longTip = look->getTooltipBounds (juce::String::repeatedString ("word ", 60), { 100, 100 }, parent);
    EXPECT_LE (longTip.getWidth(), 400 + 14);
    EXPECT_GT (longTip.getHeight(), shortTip.getHeight() * 2);
}

namespace
{
// A tab bar with the tab look, one tab per caption and one tab in front. Its outline colour is the
// accent, so the tests can find outlines by that colour.
struct TabFixture
{
    explicit TabFixture (std::initializer_list<const char*> captions, int current = 0)
    {
        bar.setLookAndFeel (TabButtonBarLookAndFeel::getInstance());
        // The index -1 appends the tab, so the tabs stand in the order of the captions.
        for (auto* caption : captions)
            bar.addTab (caption, juce::Colour (0xff353937), -1);
        bar.setBounds (0, 0, 800, 40);
        bar.setCurrentTabIndex (current, false);
        bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, LookColours::accent);
    }

    // The destructor body runs before the bar is destroyed, so the bar no longer points at the
    // look when it goes.
    ~TabFixture() { bar.setLookAndFeel (nullptr); }

    juce::TabbedButtonBar bar { juce::TabbedButtonBar::TabsAtTop };
};
} // namespace

TEST (TabBar, FrontTabOutlineAndTextCaptions)
{
    TabFixture tabs ({ "ALPHA", "BETA" });
    auto* front = tabs.bar.getTabButton (0);
    auto* other = tabs.bar.getTabButton (1);

    for (auto [scale, width] : { std::pair { 1.0f, 156 }, std::pair { 1.5f, 234 } })
    {
        ScopedUiScale scaled (scale);
        // The best width scales exactly, as 156 × 1.5 = 234. It is only asked for here and the
        // tabs are not resized.
        EXPECT_EQ (TabButtonBarLookAndFeel::getInstance()->getTabButtonBestWidth (*front, 40), width);
    }

    // Lays the tabs out again now that the scale guard has ended, so they are rendered at their
    // normal size.
    tabs.bar.resized();
    const auto frontImage = render (*front);
    // The outline runs up the left edge, 2 pixels thick, half of it outside the tab.
    EXPECT_PIXEL (frontImage, 0, 20, LookColours::accent);
    EXPECT_EQ (pixel (frontImage, 2, 20).getAlpha(), 0);
    // Captions without an icon are text in the contrasting colour.
    EXPECT_TRUE (areaContains (frontImage, { 40, 10, 60, 20 }, juce::Colours::white, 40));

    const auto otherImage = render (*other);
    EXPECT_FALSE (areaContains (otherImage, { 0, 0, other->getWidth(), 40 }, LookColours::accent, 10));
    // A tab behind has dimmer text: darker (0.4) divides each channel by 1.4, so white becomes a
    // grey of about 182.
    EXPECT_TRUE (areaContains (otherImage, { 40, 10, 60, 20 }, juce::Colours::white.darker (0.4f), 40));
}

TEST (TabBar, BaseLineRightOfTheFrontTab)
{
    TabFixture tabs ({ "ALPHA", "BETA", "GAMMA" });
    const auto image = draw (800, 40, [&] (juce::Graphics& g) {
        TabButtonBarLookAndFeel::getInstance()->drawTabAreaBehindFrontButton (tabs.bar, g, 800, 40);
    });
    // The base line begins a little before the right edge of the front tab. For a tab 156 wide tw
    // is 140, so column 146 must be empty and column 149 must have the line.
    const int tw = tabs.bar.getTabButton (0)->getWidth() - 16;
    EXPECT_EQ (pixel (image, tw + 6, 39).getAlpha(), 0);
    EXPECT_PIXEL (image, tw + 9, 39, LookColours::accent);
    // The line is thin and sits at the bottom of the bar: row 39 has it, row 37 does not.
    EXPECT_EQ (pixel (image, tw + 9, 37).getAlpha(), 0);

    // With no current tab nothing is drawn.
    tabs.bar.setCurrentTabIndex (-1, false);
    const auto none = draw (800, 40, [&] (juce::Graphics& g) {
        TabButtonBarLookAndFeel::getInstance()->drawTabAreaBehindFrontButton (tabs.bar, g, 800, 40);
    });
    EXPECT_FALSE (areaContains (none, { 0, 39, 800, 1 }, LookColours::accent, 10));
}

TEST (TabBar, SideTabsKeepTheFrameworkDrawing)
{
    juce::TabbedButtonBar left (juce::TabbedButtonBar::TabsAtLeft);
    // The framework's own look draws the same button for comparison, so no colours are written
    // down here.
    juce::LookAndFeel_V3 reference;
    left.addTab ("ALPHA", juce::Colour (0xff353937), -1);
    left.setBounds (0, 0, 40, 400);
    auto* button = left.getTabButton (0);
    // The size is set by hand to match the images below, whatever the bar's layout gave the
    // button.
    button->setSize (40, 100);

    const auto ours = draw (40, 100, [&] (juce::Graphics& g) {
        TabButtonBarLookAndFeel::getInstance()->drawTabButton (*button, g, false, false);
    });
    const auto theirs = draw (40, 100, [&] (juce::Graphics& g) { reference.drawTabButton (*button, g, false, false); });
    // Two opposite corners and the centre are compared, as hex text so that a failure shows the
    // colours.
    for (auto p : { juce::Point<int> (1, 1), { 20, 50 }, { 38, 98 } })
        EXPECT_EQ (hex (pixel (ours, p.x, p.y)), hex (pixel (theirs, p.x, p.y)));
}

namespace
{
// A folder list to give the row looks a display component.
struct RowFixture
{
    // Members are built in the order of their declaration, so thread and contents exist before the
    // list takes its reference. They are destroyed in reverse, the list first.
    RowFixture() : list (contents) {}

    // The thread first: the list uses it until the list is gone.
    juce::TimeSliceThread thread { "rows" };
    // There is no file filter, and no folder is ever set, so the list stays empty. The tests pass
    // file and name straight to the look.
    juce::DirectoryContentsList contents { nullptr, thread };
    juce::FileListComponent list;
};

// Builds a path without touching the disk. The files need not exist.
juce::File fileAt (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("rows").getChildFile (name);
}
} // namespace

TEST (FileRows, LastLoadedProfileIsChecked)
{
    RowFixture rows;
    auto* look = RavixLookAndFeel::getInstance();
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Default.ravix");

    // The second name begins with the stored one, so a comparison by prefix would wrongly mark it.
    for (auto [name, checked] : { std::pair { "Default.ravix", true }, std::pair { "Default.ravix.bak", false } })
    {
        const auto image = draw (300, 30, [&] (juce::Graphics& g) {
            look->drawFileBrowserRow (g, 300, 30, fileAt (name), name, nullptr, {}, {}, false, false, 0, rows.list);
        });
        // The mark is 16 pixels square, 16 in from the left and centred in the row at y = (30 -
        // 16) / 2 = 7. The name starts at 48, another 16 after it.
        EXPECT_EQ (areaContains (image, { 16, 7, 16, 16 }, LookColours::accent, 10), checked) << name;
        EXPECT_TRUE (areaContains (image, { 48, 5, 60, 20 }, LookColours::lightText, 10)) << name;
    }

    {
        // At 1.5 the mark is 24 pixels square, 24 in from the left.
        ScopedUiScale scaled (1.5f);
        const auto large = draw (300, 40, [&] (juce::Graphics& g) {
            look->drawFileBrowserRow (g, 300, 40, fileAt ("Default.ravix"), "Default.ravix", nullptr, {}, {}, false,
                                      false, 0, rows.list);
        });
        EXPECT_TRUE (areaContains (large, { 24, 8, 24, 24 }, LookColours::accent, 10));
        // The columns before the mark must be empty. A mark left at x = 16, its place at normal
        // scale, would be caught here.
        EXPECT_FALSE (areaContains (large, { 0, 0, 23, 40 }, LookColours::accent, 10));
    }

    const auto selected = draw (300, 30, [&] (juce::Graphics& g) {
        look->drawFileBrowserRow (g, 300, 30, fileAt ("Other.ravix"), "Other.ravix", nullptr, {}, {}, false, true, 0,
                                  rows.list);
    });
    EXPECT_PIXEL (selected, 2, 2, LookColours::buttonFace);
    // The settings outlive the test, so the key is removed to keep later rows unmarked.
    UserSettings::get().removeValue (SettingKeys::lastLoadedProfile);
}

TEST (FileRows, MicProfileRowMarksUnsavedChanges)
{
    RowFixture rows;
    auto* look = RavixLookAndFeelMicProfiles::getInstance();
    const auto file = fileAt ("Condenser.ravixMicProfile");
    // The microphone profile is stored by its full path, while the profile in the test above is
    // stored by its name.
    UserSettings::get().setValue (SettingKeys::LastLoadedMicProfileFullPath, file.getFullPathName());

    // The settings are read when the row is drawn, so the same call gives another picture after
    // the flag below has changed.
    auto rowImage = [&] (bool selected) {
        return draw (300, 30, [&] (juce::Graphics& g) {
            look->drawFileBrowserRow (g, 300, 30, file, file.getFileName(), nullptr, {}, {}, false, selected, 0,
                                      rows.list);
        });
    };

    UserSettings::get().setValue (SettingKeys::isMicProfileDirty, false);
    const auto clean = rowImage (false);
    UserSettings::get().setValue (SettingKeys::isMicProfileDirty, true);
    // Drawn selected so that the same image also shows the selection fill, which is the panel
    // colour in this look.
    const auto dirty = rowImage (true);

    EXPECT_TRUE (areaContains (clean, { 16, 7, 16, 16 }, LookColours::accent, 10));
    EXPECT_PIXEL (dirty, 2, 2, LookColours::panel);

    // "Condenser*" reaches further right than "Condenser".
    auto rightmostText = [] (const juce::Image& image) {
        for (int x = image.getWidth() - 1; x > 48; --x)
            if (areaContains (image, { x, 0, 1, 30 }, LookColours::lightText, 60))
                return x;
        return 0;
    };
    // The margin of 3 pixels makes sure a whole extra character was drawn and not just a shifted
    // edge.
    EXPECT_GT (rightmostText (dirty), rightmostText (clean) + 3);

    for (auto* key : { SettingKeys::LastLoadedMicProfileFullPath, SettingKeys::isMicProfileDirty })
        UserSettings::get().removeValue (key);
}

namespace
{
// Stands in for the tree that knows which folder a drag is over. The look is handed only the list,
// so the list is placed inside this container to make the target reachable from it.
struct DropContainer : juce::Component,
                       FileTreeDropTarget
{
    juce::String getDropTargetFolderPath() const override { return target; }
    juce::String target;
};
} // namespace

TEST (FileRows, TreeRowUnderADragLightsUp)
{
    RowFixture rows;
    DropContainer container;
    container.addAndMakeVisible (rows.list);
    auto* look = FileTreeLookAndFeel::getInstance();
    const auto folder = fileAt ("Folder");

    auto rowImage = [&] {
        return draw (200, 30, [&] (juce::Graphics& g) {
            look->drawFileBrowserRow (g, 200, 30, folder, "Folder", nullptr, {}, {}, true, false, 0, rows.list);
        });
    };

    // The target must match the full path of the row's folder, and the row then gets the accent
    // fill.
    container.target = folder.getFullPathName();
    EXPECT_PIXEL (rowImage(), 2, 2, LookColours::accent);
    container.target = {};
    // With an empty target the row is neither selected nor under a drag, so its background stays
    // transparent.
    EXPECT_EQ (pixel (rowImage(), 2, 2).getAlpha(), 0);

    juce::TreeView tree;
    for (auto [scale, indent] : { std::pair { 1.0f, 24 }, std::pair { 1.5f, 36 } })
    {
        ScopedUiScale scaled (scale);
        EXPECT_EQ (look->getTreeViewIndentSize (tree), indent);
    }
    // The container does not own the list, so the two are separated before they are destroyed.
    container.removeChildComponent (&rows.list);
}

TEST (TabBar, IconCaptionsColouredInFrontGreyBehind)
{
    auto* look = TabButtonBarLookAndFeel::getInstance();
    // Asserted first, since the counts below mean nothing if an icon failed to load.
    ASSERT_TRUE (look->tabIcon ("MIC", true).isValid());
    ASSERT_TRUE (look->tabIcon ("MIC", false).isValid());

    // Index 1 puts MIC in front, so MIXER is the tab behind with the grey icon.
    TabFixture tabs ({ "MIXER", "MIC" }, 1);
    tabs.bar.resized();
    const auto front = render (*tabs.bar.getTabButton (1));
    const auto behind = render (*tabs.bar.getTabButton (0));
    // Counts pixels that are more than half opaque. This finds an icon whatever its colours and
    // skips its faint edges.
    auto opaquePixels = [] (const juce::Image& image, juce::Rectangle<int> area) {
        return countPixels (image, area, [] (juce::Colour colour) { return colour.getAlpha() > 128; });
    };
    // Icons fill the band 10 … 30 of the caption area, nothing above it.
    EXPECT_GT (opaquePixels (behind, { 16, 10, 120, 20 }), 20);
    EXPECT_EQ (opaquePixels (behind, { 16, 2, 120, 6 }), 0);
    EXPECT_GT (opaquePixels (front, { 16, 10, 120, 20 }), 20);

    // A caption with only a grey icon shows it in front as well.
    const auto coloured = look->colouredTabIcons["MIC"];
    look->colouredTabIcons["MIC"] = {};
    EXPECT_GT (opaquePixels (render (*tabs.bar.getTabButton (1)), { 16, 10, 120, 20 }), 20);
    // The icon table belongs to the shared look, so the entry must be put back for later tests.
    look->colouredTabIcons["MIC"] = coloured;
}
