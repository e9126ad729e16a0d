/*
 * Builds the settings dialog and writes each change to UserSettings as it is made or confirmed, so
 * there is no apply step. The constructor fills the controls from the stored settings, resized()
 * places them and renews their fonts, and the listener methods sort out their events. A typed
 * folder is confirmed by a question and checked, a browsed one is taken directly; both paths then
 * notify the browsers or, for icons, offer to move the old files. At most one question is open,
 * held in confirmationWindow. Closing the dialog drops it and saves the key mappings.
 */
#include "GlobalSettingsDialog.h"

#include "KeyBindingsFile.h"

#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "library/LibraryFolderMove.h"
#include "ui/lookandfeel/AnalyticsAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/RAVIXComboBoxLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/RAVIXBinaryOptionDialogWindow.h"
#include "ui/panels/ShellDialog.h"

namespace
{
const juce::Colour settingsText { 0xffd7d7d7 };
const juce::Colour settingsDimText { 0xff8c8f8e };
const juce::Colour settingsFieldBackground { 0xff252927 };

struct FolderRowText
{
    const char* label;
    const char* fieldName;
    const char* browseName;
    const char* labelName;
    const char* chooserTitle;
    const char* confirmation;
};

// Indexed by the same number as rows, so the order must match the row constants used in
// buildFolderRows(). A swapped pair would ask about one folder and change another.
const FolderRowText folderRowTexts[] = {
    { "PROFILES PATH", "profileTextPath", "profileBrowse", "profilesPathLabel", "Profile Folder",
      "Are you sure you want to change the Profile Path" },
    { "MIC PROFILES PATH", "micProfilesTextPath", "micProfileBrowse", "micProfilesPathLabel", "Mic Profile Folder",
      "Are you sure you want to change the Mic Profile Path" },
    { "SAMPLES PATH", "sampleTextPath", "sampleBrowse", "samplePathLabel", "Samples Folder",
      "Are you sure you want to change the Sample Path" },
    { "PRESET PATH", "presetTextPath", "presetBrowse", "presetPathLabel", "Preset Folder",
      "Are you sure you want to change the Preset Path" },
    { "ICONS PATH", "iconTextPath", "iconsBrowse", "iconsPathLabel", "Icon Folder",
      "Are you sure you want to change the Icon Path" },
};

juce::Font settingsFont (float points, float kerning)
{
    return appRegularFont.withHeight (scaledPointSize (points)).withExtraKerningFactor (kerning);
}

// Returns a recoloured copy and leaves the source alone. A null source gives null, so callers need
// no check of their own for a missing icon.
std::unique_ptr<juce::Drawable> tinted (const juce::Drawable* source, juce::Colour from, juce::Colour to)
{
    if (source == nullptr)
        return nullptr;
    auto copy = source->createCopy();
    copy->replaceColour (from, to);
    return copy;
}

// A Stream Deck: a rounded body with a grid of six keys.
std::unique_ptr<juce::Drawable> streamDeckSymbol()
{
    juce::Path shape;
    shape.addRoundedRectangle (4.0f, 8.0f, 32.0f, 24.0f, 4.0f);
    juce::Path keys;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            keys.addRoundedRectangle (9.0f + (float) column * 8.0f, 13.0f + (float) row * 8.0f, 6.0f, 6.0f, 1.0f);
    // Even-odd filling turns the keys into holes: a point inside a key lies within two outlines
    // and stays empty. The keys are 6 wide and start at 9, 17 and 25, which leaves 2 of the body
    // between them.
    shape.setUsingNonZeroWinding (false);
    shape.addPath (keys);
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (shape);
    // This must be the grey that the constructor replaces to get the hover and pressed pictures.
    drawable->setFill (settingsDimText);
    auto group = std::make_unique<juce::DrawableComposite>();
    // The composite deletes its children, so ownership passes to it with release().
    group->addAndMakeVisible (drawable.release());
    group->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f));
    return group;
}

juce::String settingsString (const char* key, const juce::String& fallback)
{
    return UserSettings::get().getValue (key, fallback);
}
} // namespace

// The option maps are filled before the boxes that list them, and the PC row and its toggle exist
// before showPcRow() is called. The tree may be invalid, and the listener and the command manager
// may be null.
GlobalSettingsDialog::GlobalSettingsDialog (juce::ValueTree modelRoot, juce::ActionListener* listener,
                                            juce::ApplicationCommandManager* commandManager,
                                            std::unique_ptr<UpdateDialogs> questions)
    : root (std::move (modelRoot)), commands (commandManager), dialogs (std::move (questions))
{
    if (dialogs == nullptr)
        dialogs = std::make_unique<UpdateDialogs>();

    // The key is what gets stored, the value what is shown. A std::map sorts by key, and the item
    // ids follow that order: "Exit" is 1, "Minimize" 2 and "Show" 3.
    exitBehaviourOptions = { { "Exit", translateText ("Exit Always") },
                             { "Minimize", translateText ("Minimize") },
                             { "Show", translateText ("Ask Always") } };
    shutdownProfileOptions[juce::String ("None")] = translateText ("None");

    // Folders that exist are left alone. The profiles folder has to be dealt with before it is
    // listed below.
    for (auto* folder : { &getProfilesFolder, &getSamplesFolder, &getIconsFolder, &getMicProfilesFolder })
        if (const auto dir = folder(); ! dir.isDirectory())
            createFolderOrWarn (dir);

    // The folder the profiles are in, wherever "profilePath" points (its default included).
    for (const auto& item :
         juce::RangedDirectoryIterator (getProfilesFolder(), false, "*.ravix", juce::File::findFiles))
    {
        // The file name with its extension is both the stored and the shown value, and subfolders
        // aren't searched. "None" is sorted in among the names, so A.ravix, None and Z.ravix get
        // the ids 1, 2 and 3.
        const auto name = item.getFile().getFileName();
        shutdownProfileOptions.emplace (name, name);
    }

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarThickness (8);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, settingsText);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, settingsText);
    addAndMakeVisible (viewport);

    buildFolderRows();
    auto& title = addLabel (heading, "programDirectory", translateText ("PROGRAM DIRECTORY"));
    title.setJustificationType (juce::Justification::centred);

    auto& settings = UserSettings::get();
    // The last argument is the state shown while nothing is stored; addToggle() doesn't write it
    // to the settings.
    addToggle (minimizeToggle, "Minimize Application on Startup", SettingKeys::minimizeOnStart, false);
    addToggle (voiceChatToggle, "Voice Chat Mute All Also Mutes Mic To Chat Mic", SettingKeys::voiceChatMuteMutesMic,
               true);
    addToggle (updatesToggle, "Automatically Check for Updates", SettingKeys::AutoCheckForUpdates, true);
    addToggle (snapToggle, "Window's Snap Functionality (Beta)", SettingKeys::SnapFeature, true);
    // Without a Mini this toggle stays null: the placement loop in resized() skips it, and no
    // clicked button compares equal to it.
    if (isMiniSelected())
        addToggle (miniLockToggle, "Lock Fader Positions To Labelled Outputs", SettingKeys::MiniLockFadersToLabels,
                   false);
    addToggle (autoSaveToggle, "Autosave active profile on exit", SettingKeys::autoSave, false);
    addToggle (autoConnectToggle, "Automatically Connect to Stream Deck on Startup",
               SettingKeys::AutoConnectToStreamdeck, true);
    addToggle (twoPcToggle, "Stream Deck on Non-Ravix PC", SettingKeys::StreamdeckUsingTwoPCs, false);

    addLabel (languageLabel, "languageLabel", translateText ("Language") + ":");
    addLabel (exitLabel, "exitLabel", translateText ("On Exit") + ":");
    addLabel (shutdownProfileLabel, "profileOnExitLabel", translateText ("Load profile on app exit") + ":");
    for (auto* box : { &languageBox, &exitBox, &shutdownProfileBox })
    {
        *box = std::make_unique<juce::ComboBox>();
        (*box)->setLookAndFeel (RAVIXComboBoxLookAndFeel::getInstance());
        (*box)->setJustificationType (juce::Justification::centred);
        (*box)->setEditableText (false);
        (*box)->addListener (this);
        content.addAndMakeVisible (**box);
    }
    languageBox->setName ("languageBox");
    exitBox->setName ("exitBehaviourBox");
    shutdownProfileBox->setName ("profileOnExitBox");

    auto* translations = TranslationManager::getInstance();
    // Ids start at 1 because a ComboBox keeps 0 for "nothing selected".
    languageBox->addItemList (translations->getLanguageNames(), 1);
    int id = 1;
    for (const auto& [key, text] : exitBehaviourOptions)
        exitBox->addItem (text, id++);
    id = 1;
    for (const auto& [key, text] : shutdownProfileOptions)
        shutdownProfileBox->addItem (text, id++);
    // Each box stores what it shows once the dialog is up; one showing nothing stores nothing.
    languageBox->setSelectedId (translations->getLanguageIndex (settingsString (SettingKeys::languageCode, "EN")),
                                juce::sendNotificationAsync);
    // With no stored value the fallback "Show" selects id 3, and the notification then writes that
    // default to the settings.
    exitBox->setSelectedId (
        itemIdForStoredValue (exitBehaviourOptions, settingsString (SettingKeys::exitBehaviour, "Show")),
        juce::sendNotificationAsync);
    shutdownProfileBox->setSelectedId (
        itemIdForStoredValue (shutdownProfileOptions, settingsString (SettingKeys::setProfileOnShutdown, "None")),
        juce::sendNotificationAsync);

    auto& deckTitle = addLabel (streamDeckHeading, "streamDeckHeading", translateText ("STREAM DECK"));
    deckTitle.setJustificationType (juce::Justification::centred);
    reconnectButton = std::make_unique<juce::DrawableButton> ("reconnectStreamdeck", juce::DrawableButton::ImageFitted);
    {
        const auto normal = streamDeckSymbol();
        const auto over = tinted (normal.get(), settingsDimText, settingsText);
        const auto down = tinted (normal.get(), settingsDimText, juce::Colour (0xff59b1b6));
        reconnectButton->setImages (normal.get(), over.get(), down.get());
    }
    reconnectButton->setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
    reconnectButton->setColour (juce::DrawableButton::backgroundColourId, settingsFieldBackground);
    reconnectButton->setClickingTogglesState (false);
    reconnectButton->addListener (this);
    content.addAndMakeVisible (*reconnectButton);
    auto& reconnectText = addLabel (reconnectLabel, "reconnectLabel",
                                    translateText ("Connect/Reconnect to Stream Deck App"));
    reconnectText.setJustificationType (juce::Justification::centredLeft);
    reconnectText.setColour (juce::Label::textColourId, settingsDimText);

    auto& pcText = addLabel (pcNameLabel, "pcNameLabel", translateText ("Stream Deck PC:"));
    pcText.setColour (juce::Label::textColourId, settingsDimText);
    pcNameField = std::make_unique<juce::TextEditor> ("pcNameField");
    pcNameField->setMultiLine (false);
    pcNameField->setReturnKeyStartsNewLine (false);
    pcNameField->setJustification (juce::Justification::centred);
    pcNameField->setColour (juce::TextEditor::textColourId, settingsText);
    pcNameField->setColour (juce::TextEditor::backgroundColourId, settingsFieldBackground);
    pcNameField->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    pcNameField->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    pcNameField->setText (settings.getValue (SettingKeys::StreamdeckSecondPCName), false);
    pcNameField->addListener (this);
    // Added hidden; showPcRow() decides from the two-PC toggle whether the field appears.
    content.addChildComponent (*pcNameField);
    showPcRow (twoPcToggle->getToggleState());

    if (listener != nullptr)
        addActionListener (listener);
}

GlobalSettingsDialog::~GlobalSettingsDialog()
{
    // An open question goes with the dialog, unanswered.
    if (auto* open = confirmationWindow.getComponent())
        ShellDialog::discard (open);
    for (auto* box : { languageBox.get(), exitBox.get(), shutdownProfileBox.get() })
        box->setLookAndFeel (nullptr);
    removeAllActionListeners();
    saveKeyMappings();
}

// The setting key doubles as the component name: buttonClicked() stores a plain toggle under its
// name, so renaming one would write to a different setting. The state is set without a
// notification and before the listener is added, so that showing a stored value doesn't write it
// back.
juce::ToggleButton& GlobalSettingsDialog::addToggle (std::unique_ptr<juce::ToggleButton>& toggle,
                                                     const juce::String& text, const char* key, bool defaultValue)
{
    toggle = std::make_unique<juce::ToggleButton> (translateText (text));
    toggle->setName (key);
    toggle->setLookAndFeel (AnalyticsAdvancedToggleLookAndFeel::getInstance());
    toggle->setToggleState (UserSettings::get().getBoolValue (key, defaultValue), juce::dontSendNotification);
    toggle->addListener (this);
    content.addAndMakeVisible (*toggle);
    return *toggle;
}

juce::Label& GlobalSettingsDialog::addLabel (std::unique_ptr<juce::Label>& label, const juce::String& name,
                                             const juce::String& text)
{
    label = std::make_unique<juce::Label> (name, text);
    label->setColour (juce::Label::textColourId, settingsText);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setEditable (false);
    content.addAndMakeVisible (*label);
    return *label;
}

// Works in two passes: first the setting key and folder function of each row, then the widgets,
// which read the current path through that function. All the rows are built even on the Mini,
// where layoutFolderRows() hides those it has no room for.
void GlobalSettingsDialog::buildFolderRows()
{
    rows[profilesRow] = { SettingKeys::profilePath, &getProfilesFolder, {}, {}, {} };
    rows[micProfilesRow] = { "micProfilesPath", &getMicProfilesFolder, {}, {}, {} };
    rows[samplesRow] = { SettingKeys::samplesPath, &getSamplesFolder, {}, {}, {} };
    rows[presetsRow] = { SettingKeys::presetPath, &getPresetsFolder, {}, {}, {} };
    rows[iconsRow] = { SettingKeys::iconPath, &getIconsFolder, {}, {}, {} };

    const auto folderSymbol = LookResources::drawable ("folder_svg");
    // Only black parts of the folder icon are recoloured. The two pictures are made once, and each
    // row's button takes its own copies.
    const auto normal = tinted (folderSymbol.get(), juce::Colours::black, settingsDimText);
    const auto over = tinted (folderSymbol.get(), juce::Colours::black, juce::Colour (0xffacafae));

    for (size_t n = 0; n < rows.size(); ++n)
    {
        auto& row = rows[n];
        const auto& texts = folderRowTexts[n];
        row.label = std::make_unique<juce::Label> (texts.labelName, translateText (texts.label));
        row.label->setJustificationType (juce::Justification::centred);
        row.label->setColour (juce::Label::textColourId, settingsText);
        row.label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff3b413f));
        row.label->setEditable (false);
        content.addAndMakeVisible (*row.label);

        row.field = std::make_unique<FolderPathField> (texts.fieldName);
        row.field->setMultiLine (false);
        row.field->setReturnKeyStartsNewLine (false);
        row.field->setJustification (juce::Justification::centred);
        row.field->setColour (juce::TextEditor::textColourId, settingsText);
        row.field->setColour (juce::TextEditor::backgroundColourId, settingsFieldBackground);
        row.field->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        row.field->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        row.field->setText (row.folder().getFullPathName(), false);
        row.field->addListener (this);
        content.addAndMakeVisible (*row.field);

        row.browse = std::make_unique<juce::DrawableButton> (texts.browseName, juce::DrawableButton::ImageFitted);
        row.browse->setButtonText ("BROWSE");
        row.browse->setImages (normal.get(), over.get());
        row.browse->setClickingTogglesState (false);
        row.browse->setEdgeIndent (0);
        row.browse->addListener (this);
        content.addAndMakeVisible (*row.browse);
    }
}

// Goes by the stored product id of the last connected device, so the answer doesn't need a device
// attached. With nothing stored the id is 0.
bool GlobalSettingsDialog::isMiniSelected()
{
    return UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0) == kelva::dice::kProductIdMini;
}

void GlobalSettingsDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}

void GlobalSettingsDialog::resized()
{
    const bool mini = isMiniSelected();
    if (mini)
    {
        // On the Mini the dialog has one fixed size. setSize() runs resized() again, and that
        // nested call finds the size right and does the layout, so the recursion ends there; the
        // outer call returns to avoid doing the work twice.
        const int width = scaledLength (746), height = scaledLength (500);
        if (getWidth() != width || getHeight() != height)
        {
            // The nested layout of the new size does the rest.
            setSize (width, height);
            return;
        }
    }

    // Setting new bounds can shift the scrolled view, so the position is taken here and put back
    // at the end.
    const auto scroll = viewport.getViewPosition();
    const auto s = [] (float n) { return scaledLength (n); };
    viewport.setBounds (0, 0, juce::roundToInt ((float) getWidth() * uiScale),
                        juce::roundToInt ((float) getHeight() * uiScale));
    content.setBounds (viewport.getBounds());

    heading->setBounds (0, 0, s (746), s (38));
    layoutFolderRows (mini);

    // One size but two positions per component, in unscaled units: the Mini shows fewer folder
    // rows, so what lies below them moves up. The language box, for example, sits at 94, 350 in
    // the full layout and at 90, 259 on the Mini.
    struct Place
    {
        juce::Component* component;
        int fullX, fullY, width, height, miniX, miniY;
    };
    const Place places[] = {
        { minimizeToggle.get(), 24, 270, 250, 22, 24, 139 },
        { voiceChatToggle.get(), 360, 270, 320, 22, 360, 139 },
        { updatesToggle.get(), 24, 310, 250, 22, 24, 179 },
        { snapToggle.get(), 360, 310, 250, 22, 24, 219 },
        { miniLockToggle.get(), 360, 179, 295, 22, 360, 179 },
        { languageLabel.get(), 19, 350, 100, 22, 19, 259 },
        { languageBox.get(), 94, 350, 150, 22, 90, 259 },
        { autoSaveToggle.get(), 360, 350, 250, 22, 360, 219 },
        { exitLabel.get(), 19, 390, 100, 22, 19, 299 },
        { exitBox.get(), 79, 390, 150, 22, 90, 299 },
        { shutdownProfileLabel.get(), 355, 390, 250, 22, 355, 259 },
        { shutdownProfileBox.get(), 500, 390, 160, 22, 500, 259 },
        { reconnectButton.get(), 24, 470, 30, 30, 24, 379 },
        { reconnectLabel.get(), 74, 470, 250, 24, 74, 379 },
        { autoConnectToggle.get(), 360, 470, 335, 22, 360, 379 },
        { twoPcToggle.get(), 24, 510, 250, 22, 24, 419 },
        { pcNameLabel.get(), 19, 540, 250, 22, 19, 449 },
        { pcNameField.get(), 169, 540, 250, 22, 169, 449 },
    };
    for (const auto& place : places)
        if (place.component != nullptr)
            place.component->setBounds (s ((float) (mini ? place.miniX : place.fullX)),
                                        s ((float) (mini ? place.miniY : place.fullY)), s ((float) place.width),
                                        s ((float) place.height));
    // A label placed to reach under the box beside it keeps its text to the room left of the box,
    // where a long translation is narrowed instead of running into the box.
    const std::pair<juce::Label*, juce::Component*> besideBoxes[] = { { languageLabel.get(), languageBox.get() },
                                                                      { exitLabel.get(), exitBox.get() },
                                                                      { shutdownProfileLabel.get(),
                                                                        shutdownProfileBox.get() },
                                                                      { pcNameLabel.get(), pcNameField.get() } };
    // Has to run after the loop above, which sets the full label widths and the box positions. At
    // a scale of 1 the full layout gives the language label min(100, 94 - 4 - 19) = 71 and the
    // exit label min(100, 79 - 4 - 19) = 56.
    for (const auto& [label, box] : besideBoxes)
        label->setSize (juce::jmin (label->getWidth(), box->getX() - s (4) - label->getX()), label->getHeight());
    streamDeckHeading->setBounds (0, s (mini ? 339.0f : 430.0f), getWidth(), s (38));
    languageBox->setVisible (true);
    languageLabel->setVisible (true);

    // Fonts are renewed with each layout, because a change of scale changes their heights too.
    applyFonts();
    viewport.setViewPosition (scroll);
}

// Rows are 38 high and 44 apart: row 0 starts at 40, row 1 at 84 and row 4 at 216, ending at 254
// above the toggles at 270. On the Mini only the two profile rows are shown; they end at 122,
// above its first toggles at 139, so a third row there would need new positions for everything
// below.
void GlobalSettingsDialog::layoutFolderRows (bool mini)
{
    for (size_t n = 0; n < rows.size(); ++n)
    {
        auto& row = rows[n];
        const bool shown = ! mini || n == profilesRow || n == micProfilesRow;
        const float y = 40.0f + 44.0f * (float) n;
        row.label->setBounds (scaledLength (24), scaledLength (y), scaledLength (180), scaledLength (38));
        row.field->setBounds (scaledLength (204), scaledLength (y), scaledLength (520), scaledLength (38));
        row.browse->setBounds (scaledLength (690), scaledLength (y + 7), scaledLength (24), scaledLength (24));
        for (juce::Component* part : { (juce::Component*) row.label.get(), (juce::Component*) row.field.get(),
                                       (juce::Component*) row.browse.get() })
            part->setVisible (shown);
        // Lies over the field's right end, which the text keeps clear of.
        row.browse->toFront (false);
        // Measured from the placed bounds, so field and button must be positioned first. At a
        // scale of 1 the field ends at 724 and the button starts at 690, which gives 34 + 6 = 40.
        row.field->setRightClearance (row.field->getRight() - row.browse->getX() + scaledLength (6));
    }
}

void GlobalSettingsDialog::applyFonts()
{
    heading->setFont (settingsFont (16, 0.1f));
    streamDeckHeading->setFont (settingsFont (14, 0.05f));
    // The framework's default height, following the scale as every other text does.
    for (auto* label : { languageLabel.get(), exitLabel.get(), shutdownProfileLabel.get() })
        label->setFont (appRegularFont.withHeight ((float) scaledLength (appRegularFont.getHeight())));
    reconnectLabel->setFont (settingsFont (11, 0.05f));
    pcNameLabel->setFont (settingsFont (14, 0.05f));
    for (auto& row : rows)
    {
        row.label->setFont (settingsFont (14, 0.05f));
        // setFont() on a TextEditor affects only text inserted later, so the path already in the
        // field needs this call.
        row.field->applyFontToAllText (settingsFont (14, 0.05f));
    }
}

// Goes from the special to the general: browse, reconnect and the toggles with extra work return
// early, and what is left is stored as a plain toggle. A new toggle with a side effect needs its
// own branch before that last step.
void GlobalSettingsDialog::buttonClicked (juce::Button* button)
{
    auto& settings = UserSettings::get();
    for (size_t n = 0; n < rows.size(); ++n)
        if (button == rows[n].browse.get())
            return browseForFolder ((int) n);

    if (button == reconnectButton.get())
    {
        sendActionMessage ("ConnectStreamdeck");
        return;
    }
    if (button == snapToggle.get())
    {
        // A toggle button has already flipped when its listeners are called, so this is the new
        // state. Only switching on asks; a refusal turns the value back to false, which is then
        // both stored and shown.
        bool on = snapToggle->getToggleState();
        if (on)
            on = dialogs->askOkCancel (
                translateText ("Warning"),
                translateText ("Some display resolution and scaling settings, most notably 4K, may have unexpected "
                               "results when dragging/resizing the app"),
                translateText ("Confirm"), translateText ("Cancel"));
        settings.setValue (SettingKeys::SnapFeature, on);
        // Set without a notification, which would otherwise call this listener again.
        snapToggle->setToggleState (on, juce::dontSendNotification);
        return;
    }
    if (button == twoPcToggle.get())
    {
        settings.setValue (SettingKeys::StreamdeckUsingTwoPCs, twoPcToggle->getToggleState());
        showPcRow (twoPcToggle->getToggleState());
        return;
    }
    if (button == miniLockToggle.get())
    {
        const bool on = miniLockToggle->getToggleState();
        settings.setValue (SettingKeys::MiniLockFadersToLabels, on);
        // The mixer tree, when the model has one, gets the value as well, so its listeners learn
        // of the change without reading the settings.
        if (auto mixer = root.getChildWithName (Ids::mixerTree); mixer.isValid())
            mixer.setProperty (SettingKeys::MiniLockFadersToLabels, on, nullptr);
        return;
    }
    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (button))
        settings.setValue (toggle->getName(), toggle->getToggleState());
}

void GlobalSettingsDialog::showPcRow (bool on)
{
    pcNameLabel->setVisible (on);
    pcNameField->setVisible (on);
    pcNameField->setEnabled (on);
}

void GlobalSettingsDialog::textEditorReturnKeyPressed (juce::TextEditor& field)
{
    // Set before the commit, because the question that commitField() may open can take the focus
    // from the field, and that focus loss must not ask a second time.
    returnKeyHandled = true;
    commitField (field);
}

void GlobalSettingsDialog::textEditorFocusLost (juce::TextEditor& field)
{
    // Return already committed the text; the focus loss that follows it adds nothing.
    if (returnKeyHandled)
    {
        returnKeyHandled = false;
        return;
    }
    commitField (field);
}

// The PC name is stored without a question; a folder path goes on to commitFolderText(), which
// asks first.
void GlobalSettingsDialog::commitField (juce::TextEditor& field)
{
    if (&field == pcNameField.get())
    {
        UserSettings::get().setValue (SettingKeys::StreamdeckSecondPCName, field.getText());
        return;
    }
    for (size_t n = 0; n < rows.size(); ++n)
        if (&field == rows[n].field.get())
            return commitFolderText ((int) n);
}

void GlobalSettingsDialog::comboBoxChanged (juce::ComboBox* box)
{
    const auto shown = box->getText();
    // A box that shows nothing keeps the stored value: it may be one no entry shows.
    if (shown.isEmpty())
        return;
    auto& settings = UserSettings::get();
    if (box == exitBox.get() || box == shutdownProfileBox.get())
    {
        const auto& options = box == exitBox.get() ? exitBehaviourOptions : shutdownProfileOptions;
        // Only the shown text is at hand, so the key to store is found by searching for it. Of two
        // entries with the same text the first in key order wins, as it does in
        // itemIdForStoredValue().
        for (const auto& [key, text] : options)
            if (text == shown)
            {
                settings.setValue (
                    box == exitBox.get() ? SettingKeys::exitBehaviour : SettingKeys::setProfileOnShutdown, key);
                return;
            }
        return;
    }
    if (box == languageBox.get())
    {
        // Only the last two characters of the stored code count, so "xx-DE" is taken as "DE". The
        // early return also absorbs the notification sent from the constructor, which would
        // otherwise bring up the restart message when the dialog opens.
        const auto current = settingsString (SettingKeys::languageCode, "EN").getLastCharacters (2);
        const auto chosen = TranslationManager::getInstance()->getLanguageCode (shown);
        if (current == chosen)
            return;
        settings.setValue (SettingKeys::languageCode, chosen);
        dialogs->showMessageAsync (translateText ("Language change will be applied on app restart"), {});
    }
}

// Counts through the map in the order in which the constructor added the items, so the running
// number is the item id: "Minimize" gives 2. An unknown key leaves an empty text that matches no
// entry, and the result 0 selects nothing. A stored profile whose file is gone therefore keeps its
// setting, since comboBoxChanged() ignores an empty box.
int GlobalSettingsDialog::itemIdForStoredValue (const std::map<juce::String, juce::String>& options,
                                                const juce::String& stored)
{
    const auto found = options.find (stored);
    const auto text = found != options.end() ? found->second : juce::String();
    int id = 1;
    for (const auto& [key, shown] : options)
    {
        if (shown == text)
            return id;
        ++id;
    }
    return 0;
}

void GlobalSettingsDialog::restoreFolderField (int row)
{
    rows[(size_t) row].field->setText (rows[(size_t) row].folder().getFullPathName(), false);
}

// Discards a question that is still open and launches the new one in its place. The answer is
// passed on only while this dialog exists, which is why the callers' lambdas can capture a bare
// this.
void GlobalSettingsDialog::openQuestion (const juce::String& windowTitle, const juce::String& panelTitle,
                                         const juce::String& message, std::function<void (int)> onAnswer)
{
    if (auto* previous = confirmationWindow.getComponent())
        ShellDialog::discard (previous);

    auto* panel = new RAVIXBinaryOptionDialogWindow (message, translateText ("Yes"), translateText ("No"), panelTitle);
    panel->setSize (scaledLength (450), scaledLength (186));
    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    style.titleBarHeight = scaledLength (32);
    confirmationWindow = ShellDialog::launch (windowTitle, panel, style,
                                              [safeThis = SafePointer (this), onAnswer] (int answer) {
        if (safeThis != nullptr)
            onAnswer (answer);
    });
}

// Leaving a field with the path in use asks nothing. The lambda holds a copy of the text, so the
// answer applies to the path that was asked about even if the field changes in the meantime.
void GlobalSettingsDialog::commitFolderText (int row)
{
    const auto text = rows[(size_t) row].field->getText();
    if (text == rows[(size_t) row].folder().getFullPathName())
        return;
    openQuestion ({}, translateText ("Change Path"), translateText (folderRowTexts[row].confirmation),
                  [this, row, text] (int answer) { applyFolderChoice (row, text, answer); });
}

// Only answer 1 accepts the new folder; any other answer, and a failed check below, puts the path
// in use back into the field. The setting is written after the checks, so a rejected path never
// reaches it.
void GlobalSettingsDialog::applyFolderChoice (int row, const juce::String& text, int answer)
{
    // Has to be read before the new path is stored, because afterwards getIconsFolder() would name
    // the new folder.
    const auto oldIcons = row == iconsRow ? getIconsFolder() : juce::File();
    // The window deletes itself once its answer has been handled.
    confirmationWindow = nullptr;
    // The pointer is cleared before this point because offerToMoveIconFiles() can open a second
    // question from here, and openQuestion() would otherwise discard the window whose answer is
    // still being handled.
    if (answer != 1)
        return restoreFolderField (row);

    // A relative text would name a folder wherever the program happens to run.
    const bool usable = juce::File::isAbsolutePath (text);
    const juce::File folder = usable ? juce::File (text) : juce::File();
    // A relative text such as "icons" fails at the first test, so nothing is created for it. An
    // absolute path that doesn't exist yet is created together with its missing parents.
    if (! usable || (! folder.exists() && ! folder.createDirectory().wasOk()))
    {
        dialogs->showMessageAsync (
            translateText ("Error creating Directory"),
            translateText ("The Directory could not be created. This may be due to a permissions issue."));
        return restoreFolderField (row);
    }

    UserSettings::get().setValue (rows[(size_t) row].key, text);
    notifyBrowsers (row);
    if (row == iconsRow)
        offerToMoveIconFiles (oldIcons, folder);
}

// Takes the chosen folder without a further question. An empty File means that nothing was chosen,
// and then field and setting stay as they are.
void GlobalSettingsDialog::browseForFolder (int row)
{
    auto& folderRow = rows[(size_t) row];
    const auto chosen = dialogs->chooseDirectory (translateText (folderRowTexts[row].chooserTitle), folderRow.folder());
    if (chosen == juce::File())
        return;
    const auto oldIcons = row == iconsRow ? getIconsFolder() : juce::File();
    folderRow.field->setText (chosen.getFullPathName(), true);
    UserSettings::get().setValue (folderRow.key, chosen.getFullPathName());
    notifyBrowsers (row);
    if (row == iconsRow)
        offerToMoveIconFiles (oldIcons, chosen);
}

// Profiles, samples and presets share "updateBrowser", mic profiles have a property of their own,
// and icons raise none. A ValueTree reports only changes, so a 1 still standing from an earlier
// call brings no new message.
void GlobalSettingsDialog::notifyBrowsers (int row)
{
    if (row == iconsRow)
        return;
    auto update = root.getChildWithName (Ids::browserUpdate);
    if (! update.isValid())
        return;
    update.setProperty (row == micProfilesRow ? "updateMicProfileBrowser" : "updateBrowser", 1, nullptr);
}

// The new path is already stored when this runs; the question concerns only the files, and No
// leaves them in the old folder. With nothing to move, no question appears.
void GlobalSettingsDialog::offerToMoveIconFiles (const juce::File& oldFolder, const juce::File& newFolder)
{
    const auto entries = LibraryFolderMove::collectEntries (oldFolder, newFolder);
    if (entries.isEmpty())
        return;
    // The lambda keeps its own copy of the list, so a Yes moves the entries found now and not
    // those added while the question is open.
    openQuestion (translateText ("Move Files"), {},
                  translateText ("There are files contained in the old icon directory. Would you like to move them?"),
                  [this, entries, oldFolder, newFolder] (int answer) {
        moveFilesToNewFolder (entries, oldFolder, newFolder, answer);
    });
}

void GlobalSettingsDialog::moveFilesToNewFolder (const juce::Array<juce::File>& entries, const juce::File& oldFolder,
                                                 const juce::File& newFolder, int answer)
{
    confirmationWindow = nullptr;
    if (answer != 1)
        return;
    // Each call of the callback reports one entry by name, so several failures give several
    // messages.
    LibraryFolderMove::moveEntries (entries, oldFolder, newFolder, [this] (const juce::File& entry) {
        dialogs->showMessageAsync (
            translateText ("File Could Not Be Moved"),
            translateText ("The file ") + entry.getFileName()
                + translateText (" could not be moved. This could be because the file is in use"));
    });
}

// The command manager is passed on as the constructor received it, which can be null when the page
// found no services.
void GlobalSettingsDialog::saveKeyMappings()
{
    KeyBindingsFile::save (commands);
}
