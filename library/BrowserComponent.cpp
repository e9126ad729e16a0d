#include "BrowserComponent.h"

#include "core/UserSettings.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"
#include "core/AppFolders.h"
#include "core/GuardedArchive.h"
#include "core/GuardedXmlReader.h"
#include "core/MainContentServices.h"
#include "core/RegularFile.h"
#include "core/TranslationManager.h"
#include "device/transport/BusConfig.h"
#include "LibraryAlerts.h"
#include "LibraryFolderMove.h"
#include "ProfileBundleImport.h"
#include "sampler/PlaybackEngine.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/TabButtonBarLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/RAVIXBinaryOptionDialogWindow.h"
#include "ui/panels/ShellDialog.h"

namespace
{
// Trees of transient or device-side state that a profile never holds.
const juce::Identifier treesNotInProfiles[] { "globalTree", "previewTrack", Ids::volatileTree, "recordNotificationTree",
                                              Ids::dspTree, Ids::diceTree,  Ids::setupTree,    "sampleDropTree" };

std::unique_ptr<juce::XmlElement> profileXml (const juce::ValueTree& model)
{
    auto xml = model.createXml();
    if (xml == nullptr)
        return nullptr;
    while (auto* update = xml->getChildByName (Ids::browserUpdate.toString()))
        xml->removeChildElement (update, true);
    if (auto* fxClear = xml->getChildByName ("fxClear"))
        fxClear->setAttribute ("fxClearstate", "0");
    if (auto* selected = xml->getChildByName (Ids::selectedContext.toString()))
    {
        selected->setAttribute ("selectedID", "");
        selected->setAttribute ("numselected", "0");
    }
    for (const auto& name : treesNotInProfiles)
        while (auto* child = xml->getChildByName (name.toString()))
            xml->removeChildElement (child, true);
    return xml;
}

juce::String scribblePictureName (int strip)
{
    return "scribble" + juce::String (strip) + ".png";
}

void setEach (juce::ValueTree& target, const juce::ValueTree& source)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        target.setProperty (name, source.getProperty (name), nullptr);
    }
}
} // namespace

bool BrowserComponent::saveProfile (const juce::File& destination, const juce::ValueTree& model,
                                    const juce::File& scribbleFolder)
{
    const auto xml = profileXml (model);
    if (xml == nullptr)
        return false;

    const auto text = xml->toString();
    juce::ZipFile::Builder zip;
    zip.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true), 0,
                  "profile.xml", juce::Time::getCurrentTime());
    for (int n = 1; n <= 4; ++n)
    {
        const auto picture = scribbleFolder.getChildFile (scribblePictureName (n));
        if (RegularFile::isRegular (picture))
            zip.addFile (picture, 0);
    }

    juce::TemporaryFile temp (destination);
    {
        juce::FileOutputStream out (temp.getFile(), 32768);
        if (! out.openedOk() || ! zip.writeToStream (out, nullptr))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

bool BrowserComponent::loadProfile (const juce::String& path, juce::ValueTree& model, const juce::File& scribbleFolder,
                                    bool /*reannounce*/)
{
    lastError = {};
    if (! model.isValid())
    {
        lastError = "there is no model to load it into";
        return false;
    }

    const juce::File file (path);
    GuardedArchive archive (file);
    juce::MemoryBlock profileText;
    if (! archive.isOpen() || ! archive.readEntry ("profile.xml", profileText))
    {
        lastError = archive.getError();
        return false;
    }
    const auto xml = GuardedXmlReader::readBytes (profileText, lastError);
    if (xml == nullptr)
    {
        lastError = "its \"profile.xml\" cannot be read: " + lastError;
        return false;
    }
    if (! xml->getTagName().equalsIgnoreCase (model.getType().toString()))
    {
        lastError = "it is not a profile of this application";
        return false;
    }
    juce::MemoryBlock pictures[4];
    for (int n = 1; n <= 4; ++n)
        if (archive.hasEntry (scribblePictureName (n))
            && ! archive.readEntry (scribblePictureName (n), pictures[n - 1]))
        {
            lastError = archive.getError();
            return false;
        }

    // The folder holds the pictures of the profile in use, which a later save packs again.
    for (int n = 1; n <= 4; ++n)
    {
        const auto picture = scribbleFolder.getChildFile (scribblePictureName (n));
        const bool placed = archive.hasEntry (scribblePictureName (n))
                                ? writeDataToFile (picture, pictures[n - 1].getData(), pictures[n - 1].getSize())
                                : ! picture.exists() || picture.deleteFile();
        if (! placed)
        {
            lastError = "its scribble pictures cannot be placed in " + scribbleFolder.getFullPathName();
            return false;
        }
    }

    const auto loaded = juce::ValueTree::fromXml (*xml);
    setEach (model, loaded);
    for (const auto& child : loaded)
    {
        if (child.hasType ("AppTree"))
            continue;
        auto live = model.getOrCreateChildWithName (child.getType(), nullptr);
        setEach (live, child);
        for (const auto& grandChild : child)
        {
            auto liveGrandChild = live.getOrCreateChildWithName (grandChild.getType(), nullptr);
            setEach (liveGrandChild, grandChild);
        }
    }

    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, file.getFileName());
    loadedProfileThisRun = true;
    sendActionMessage ("Profile Loaded");
    return true;
}

namespace
{
const juce::Identifier updateBrowserId ("updateBrowser");
const juce::Identifier tabSelectionSyncId ("TabSelectionSync");
const juce::Colour tabColour (0xff252927);
const juce::Colour accent (0xff59b1b6);
const juce::Colour buttonBackground (0xff353937);
const juce::Colour ruleColour (0xff2d3230);
const juce::Colour playIconColour (0xff8c8f8e);

std::unique_ptr<juce::Drawable> recoloured (const char* resourceName, juce::Colour colour)
{
    auto drawing = LookResources::drawable (resourceName);
    if (drawing != nullptr)
        drawing->replaceColour (juce::Colours::black, colour);
    return drawing;
}

// The library's icons are drawn in black; each button shows them in its three states' colours.
void setIconImages (juce::DrawableButton& button, const char* resourceName)
{
    const auto normal = recoloured (resourceName, juce::Colour (0xb3d7d7d7));
    const auto over = recoloured (resourceName, juce::Colour (0xffd7d7d7));
    const auto down = recoloured (resourceName, accent);
    button.setImages (normal.get(), over.get(), down.get());
}

void styleScrollBar (juce::Viewport& viewport)
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
    viewport.setScrollBarThickness (8);
}

int scaled (float n)
{
    return scaledLength (n);
}
} // namespace

BrowserComponent::FolderManageComponent::FolderManageComponent (const juce::String& name) : juce::Component (name)
{
    setIconImages (manage, "manage_folder_svg");
    manage.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    manage.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    manage.setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
    addAndMakeVisible (manage);
}

void BrowserComponent::FolderManageComponent::paint (juce::Graphics& g)
{
    g.setColour (ruleColour);
    g.fillRect (0, getHeight() / 2 - scaled (1.0f), getWidth() - scaled (40.0f), scaled (1.0f));
}

void BrowserComponent::FolderManageComponent::resized()
{
    const int side = scaled (28.0f);
    manage.setBounds (getWidth() - side, (getHeight() - side) / 2, side, side);
    manage.setEdgeIndent (scaled (4.0f));
}

void BrowserComponent::SamplesPlayerComponent::paint (juce::Graphics& g)
{
    g.fillAll (buttonBackground);
    g.setColour (ruleColour);
    g.fillRect (scaled (56.0f), scaled (8.0f), getWidth() - scaled (64.0f), getHeight() - scaled (16.0f));
}

BrowserComponent::BrowserComponent (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot)), folderOpener ([] (const juce::File& folder) { folder.startAsProcess(); })
{
    if (root != nullptr && root->isValid())
    {
        browserUpdate = root->getOrCreateChildWithName (Ids::browserUpdate, nullptr);
        browserUpdate.addListener (this);
        browserUpdate.setProperty (updateBrowserId, "0", nullptr);
        previewTree = root->getOrCreateChildWithName ("browserPreviewTree", nullptr);
        previewTree.addListener (this);
    }

    tabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    addAndMakeVisible (*tabs);

    profilesLayout.setItemLayout (0, 48, 48, 48);
    profilesLayout.setItemLayout (1, -0.2, -0.85, -0.85);
    profilesLayout.setItemLayout (2, 40, 80, -0.09);
    profilesLayout.setItemLayout (3, 16, 32, -0.03);
    samplesLayout.setItemLayout (0, 48, 96, -0.09);
    samplesLayout.setItemLayout (1, -0.2, -1.0, -0.79);
    samplesLayout.setItemLayout (2, 16, 32, -0.03);
    samplesLayout.setItemLayout (3, 40, 80, -0.09);
    samplesLayout.setItemLayout (4, 48, 96, -0.09);
    presetsLayout.setItemLayout (0, 48, 96, -0.09);
    presetsLayout.setItemLayout (1, -0.2, -1.0, -0.91);
    presetsLayout.setItemLayout (2, 16, 32, -0.03);

    tabs->addTab (translateText ("PROFILES"), tabColour, &profileContainerComponent, false);
    if (UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0) != kelva::dice::kProductIdMini)
        addFullSizeTabs();
    tabs->setOutline (1);
    tabs->setColour (juce::TabbedComponent::outlineColourId, accent);
    tabs->getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabOutlineColourId, accent);
    tabs->getTabbedButtonBar().setLookAndFeel (TabButtonBarLookAndFeel::getInstance());
    tabs->resized();
    tabs->repaint();

    buildProfilesPage();
    buildSamplesPage();
    buildPresetsPage();

    for (const auto& folder : { getSamplesFolder(), getProfilesFolder(), getPresetsFolder() })
        watchOnce (folder);
    watcher.addListener (this);
    UserSettings::get().addChangeListener (this);
}

BrowserComponent::~BrowserComponent()
{
    ShellDialog::discard (openDialog.getComponent());
    profileList.reset();
    samplesTree.reset();
    presetsTree.reset();
    if (UserSettings::isOpen())
        UserSettings::get().removeChangeListener (this);
    watcher.removeListener (this);
    browserUpdate.removeListener (this);
    previewTree.removeListener (this);
    tabs->getTabbedButtonBar().setLookAndFeel (nullptr);
    tabs->clearTabs();
}

void BrowserComponent::addFullSizeTabs()
{
    tabs->addTab (translateText ("SAMPLES"), tabColour, &samplesContainerComponent, false, 1);
    tabs->addTab (translateText ("PRESETS"), tabColour, &presetsContainerComponent, false, 2);
}

void BrowserComponent::buildProfilesPage()
{
    profileContainerComponent.addAndMakeVisible (buttonBar);
    const std::pair<juce::DrawableButton*, const char*> buttons[] {
        { &saveButton, "baselinesave24px_svg" },
        { &newButton, "baselinenote_add24px_svg" },
        { &duplicateButton, "copy_svg" },
        { &deleteButton, "baselinedelete24px_svg" },
    };
    const char* tooltips[] { "Save active user profile", "Create a new user profile", "Copy the active user profile",
                             "Delete the selected profile" };
    for (size_t i = 0; i < std::size (buttons); ++i)
    {
        auto& button = *buttons[i].first;
        setIconImages (button, buttons[i].second);
        button.setColour (juce::DrawableButton::backgroundColourId, buttonBackground);
        button.setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
        button.setTooltip (translateText (tooltips[i]));
        button.addListener (this);
        buttonBar.addAndMakeVisible (button);
    }

    addFolderRow (profileContainerComponent, profileManager);
    profileList = std::make_unique<DraggableFileBrowserComp> (getProfilesFolder(), &profilesFilter, this);
    profileContainerComponent.addAndMakeVisible (*profileList);
    profileContainerComponent.addAndMakeVisible (profileSpacer);
    styleScrollBar (*profileList->getListView().getViewport());
}

void BrowserComponent::buildSamplesPage()
{
    addFolderRow (samplesContainerComponent, sampleFolderManager);
    samplesTree = std::make_unique<FileTreeContainerComp> (getSamplesFolder(), &samplesFilter, this);
    for (auto* item : { (juce::Component*) samplesTree.get(), &samplesSpacer, (juce::Component*) &samplePlayer })
        samplesContainerComponent.addAndMakeVisible (item);

    const auto normal = recoloured ("play_svg", playIconColour);
    const auto on = recoloured ("play_svg", accent);
    playButton.setImages (normal.get(), nullptr, nullptr, nullptr, on.get());
    playButton.setColour (juce::DrawableButton::backgroundColourId, buttonBackground);
    playButton.setColour (juce::DrawableButton::backgroundOnColourId, buttonBackground);
    playButton.setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
    playButton.setTooltip (translateText ("Play selected sample"));
    playButton.addListener (this);
    samplePlayer.addAndMakeVisible (playButton);

    positionSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    positionSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    positionSlider.setRange (0.0, 1.0);
    positionSlider.setLookAndFeel (SettingsFaderLookAndFeel::getInstance());
    positionSlider.setInterceptsMouseClicks (false, false);
    samplePlayer.addAndMakeVisible (positionSlider);
    samplesContainerComponent.addAndMakeVisible (samplesEndSpacer);
    styleScrollBar (*samplesTree->getTree().getViewport());
}

void BrowserComponent::buildPresetsPage()
{
    addFolderRow (presetsContainerComponent, presetManager);
    presetsTree = std::make_unique<FileTreeContainerComp> (getPresetsFolder(), &presetsFilter, this);
    presetsContainerComponent.addAndMakeVisible (*presetsTree);
    presetsContainerComponent.addAndMakeVisible (presetsSpacer);
    styleScrollBar (*presetsTree->getTree().getViewport());
}

void BrowserComponent::addFolderRow (juce::Component& page, FolderManageComponent& row)
{
    row.setTooltip (translateText ("Open the containing folder"));
    row.addListener (this);
    page.addAndMakeVisible (row);
}

void BrowserComponent::watchOnce (const juce::File& folder)
{
    if (! watcher.getWatchedFolders().contains (folder))
        watcher.watchFolder (folder);
}

void BrowserComponent::importProfileBundle (const juce::String& path)
{
    ProfileBundleImport::Folders folders;
    folders.samples = getSamplesFolder();
    folders.icons = getIconsFolder();
    folders.profiles = getProfilesFolder();
    ProfileBundleImport::importBundle (juce::File (path), folders);
}

void BrowserComponent::previewSample (const juce::File& file)
{
    auto* services = MainContentServices::findFor (*this);
    const auto engine = services != nullptr ? services->getPlaybackEngine() : nullptr;
    if (engine == nullptr || file == juce::File() || ! file.existsAsFile() || ! engine->canReadFile (file)
        || ! previewTree.isValid())
        return;
    previewTree.setProperty ("file", file.getFullPathName(), nullptr);
    previewTree.setProperty ("playToggle", "1", nullptr);
}

void BrowserComponent::updateMutePrevLevels (juce::ValueTree& modelRoot)
{
    if (! modelRoot.isValid())
        return;
    const auto mixer = modelRoot.getChildWithName ("mixerTree");
    for (int k = 0; k < 4; ++k)
    {
        const auto mute = "mute" + juce::String (k + 1);
        auto muteTree = modelRoot.getChildWithName (mute);
        if (muteTree[juce::Identifier (mute + "state")].toString().getIntValue() != 0)
            continue;
        const auto fader = "FaderMeter" + juce::String (k);
        const int index =
            modelRoot.getChildWithName (fader)[juce::Identifier (fader + "listIndex")].toString().getIntValue();
        // A fader without a known source keeps the level it had to restore.
        if (! juce::isPositiveAndBelow (index, faderSourceNames.size()) || faderSourceNames[index].isEmpty())
            continue;
        const juce::Identifier level (faderSourceNames[index]);
        if (! mixer.hasProperty (level) || ! muteTree.isValid())
            continue;
        muteTree.setProperty (mute + "prevLevel", mixer[level], nullptr);
    }
}

void BrowserComponent::fileDoubleClicked (const juce::File& file)
{
    if (root == nullptr || ! root->isValid())
        return;
    const auto extension = file.getFileExtension();
    root->setProperty ("device",
                       UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdFull),
                       nullptr);
    if (extension == ".ravix")
    {
        loadProfile (file.getFullPathName(), *root, getAppDataFolder(), false);
        if (profileList != nullptr)
            profileList->repaint();
    }
    else if (extension == ".mp3" || extension == ".wav")
        previewSample (file);
}

void BrowserComponent::openFolder (const juce::File& folder)
{
    // The folder getter returns its path even when it could not be made and a file stands there.
    if (folder.isDirectory() && folderOpener)
        folderOpener (folder);
}

void BrowserComponent::buttonClicked (juce::Button* button)
{
    if (button == &playButton)
    {
        auto& tree = samplesTree->getTree();
        if (tree.getNumSelectedFiles() == 1)
            previewSample (tree.getSelectedFile (0));
    }
    else if (button == &profileManager.getButton())
        openFolder (getProfilesFolder());
    else if (button == &sampleFolderManager.getButton())
        openFolder (getSamplesFolder());
    else if (button == &presetManager.getButton())
        openFolder (getPresetsFolder());
}

void BrowserComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! UserSettings::isOpen() || source != &UserSettings::get())
        return;
    const int id = UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0);
    const bool mini = id == kelva::dice::kProductIdMini;
    if (mini == (tabs->getNumTabs() == 1))
        return;
    if (mini)
    {
        tabs->removeTab (2);
        tabs->removeTab (1);
        tabs->setCurrentTabIndex (0, false);
    }
    else if (id == kelva::dice::kProductIdFull)
        addFullSizeTabs();
    else
        return;
    profileList->setFileFilter (&profilesFilter);
    profileList->refresh();
}

void BrowserComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == browserUpdate)
    {
        if (property == tabSelectionSyncId)
        {
            // An index beyond the tabs (SAMPLES on a Mini) would leave the page without a tab.
            const int index = tree[property].toString().getIntValue();
            if (juce::isPositiveAndBelow (index, tabs->getNumTabs()))
                tabs->setCurrentTabIndex (index, true);
        }
        else if (property == updateBrowserId && tree[property].toString().getIntValue() == 1)
            followLibraryFolders();
    }
    else if (tree == previewTree)
    {
        if (property == juce::Identifier ("playing"))
            playButton.setToggleState ((bool) tree[property], juce::dontSendNotification);
        else if (property == juce::Identifier ("currentRelativeTime"))
            positionSlider.setValue ((double) tree[property], juce::sendNotificationAsync);
    }
}

void BrowserComponent::followLibraryFolders()
{
    const auto profiles = getProfilesFolder();
    const auto samples = getSamplesFolder();
    const auto presets = getPresetsFolder();

    if (samplesTree->getRoot() != samples)
    {
        followFolder (samplesTree->getRoot(), samples,
                      "There are files contained in the old sample directory. Would you like to move them?");
        samplesTree->setRoot (samples);
        watchOnce (samples);
    }
    if (presetsTree->getRoot() != presets)
    {
        followFolder (presetsTree->getRoot(), presets,
                      "There are files contained in the old preset directory. Would you like to move them?");
        presetsTree->setRoot (presets);
        watchOnce (presets);
    }
    if (profileList->getRoot() != profiles)
    {
        followFolder (profileList->getRoot(), profiles,
                      "There are files contained in the old profile directory. Would you like to move them?");
        profileList->setRoot (profiles);
        watchOnce (profiles);
        profileList->refresh();
    }
    samplesTree->getTree().refresh();
    browserUpdate.setPropertyExcludingListener (this, updateBrowserId, "0", nullptr);
}

void BrowserComponent::followFolder (const juce::File& oldRoot, const juce::File& folder, const char* message)
{
    auto entries = LibraryFolderMove::collectEntries (oldRoot, folder);
    if (entries.isEmpty())
        return;
    pendingMoves.push_back ({ translateText (message), std::move (entries), oldRoot, folder });
    showNextPrompt();
}

// Prompts for several folders come one after another: the next opens when one is answered.
void BrowserComponent::showNextPrompt()
{
    if (openDialog != nullptr || pendingMoves.empty())
        return;
    auto request = std::move (pendingMoves.front());
    pendingMoves.pop_front();

    auto* panel = new RAVIXBinaryOptionDialogWindow (request.message, translateText ("Yes"), translateText ("No"),
                                                     translateText ("Move Files"));
    panel->setSize (juce::roundToInt (500.0f * uiScale), juce::roundToInt (186.0f * uiScale));
    ShellDialog::Style style;
    style.centreAround = this;
    juce::Component::SafePointer<BrowserComponent> self (this);
    openDialog = ShellDialog::launch (translateText ("Move Files"), panel, style, [self, request] (int result) {
        if (self == nullptr)
            return;
        self->finishMove (request, result);
    });
}

void BrowserComponent::finishMove (const MoveRequest& request, int result)
{
    if (result == 1)
        LibraryFolderMove::moveEntries (request.entries, request.oldFolder, request.newFolder,
                                        [] (const juce::File& entry) {
            LibraryAlerts::show (translateText ("File Could Not Be Moved"),
                                 translateText ("The file ") + entry.getFileName()
                                     + translateText (" could not be moved. This could be because the file is in use"));
        });
    // The window deletes itself once this returns.
    openDialog = nullptr;
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<BrowserComponent> (this)] {
        if (self != nullptr)
            self->showNextPrompt();
    });
}

void BrowserComponent::watchedFolderChanged (const juce::File& folder)
{
    if (profileList->getRoot() == folder)
        profileList->refresh();
    if (samplesTree->getRoot() == folder)
        samplesTree->getTree().refresh();
    if (presetsTree->getRoot() == folder)
        presetsTree->getTree().refresh();
}

void BrowserComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (commandIds);
}

void BrowserComponent::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& result)
{
    const int i = commandIds.indexOf (id);
    if (i < 0)
        return;
    const auto& info = commandInfos.getReference (i);
    result.setInfo (info.shortName, info.description, info.categoryName, info.flags);
}

bool BrowserComponent::perform (const InvocationInfo& info)
{
    const int i = info.commandID - 1;
    if (! juce::isPositiveAndBelow (i, commandInfos.size()))
        return false;
    fileDoubleClicked (profileList->getRoot().getChildFile (commandInfos.getReference (i).shortName + ".ravix"));
    return true;
}

void BrowserComponent::layOutPage (juce::StretchableLayoutManager& layout, juce::Component** items, int count,
                                   int width, int height)
{
    layout.layOutComponents (items, count, scaled (24.0f), 0, width - scaled (48.0f), height, true, true);
    auto* last = items[count - 1];
    last->setSize (last->getWidth(), juce::jmax (last->getHeight(), height - last->getY()));
}

void BrowserComponent::resized()
{
    tabs->setBounds (getLocalBounds());
    const int barDepth = scaled (40.0f);
    if (tabs->getTabBarDepth() != barDepth)
        tabs->setTabBarDepth (barDepth);
    const int width = tabs->getWidth();
    const int height = tabs->getHeight() - barDepth;

    juce::Component* profileItems[] = { &profileManager, profileList.get(), &buttonBar, &profileSpacer };
    layOutPage (profilesLayout, profileItems, 4, width, height);
    juce::Component* sampleItems[] = { &sampleFolderManager, samplesTree.get(), &samplesSpacer, &samplePlayer,
                                       &samplesEndSpacer };
    layOutPage (samplesLayout, sampleItems, 5, width, height);
    juce::Component* presetItems[] = { &presetManager, presetsTree.get(), &presetsSpacer };
    layOutPage (presetsLayout, presetItems, 3, width, height);

    const int h = scaled (40.0f);
    buttonBar.setBounds (buttonBar.getX(), buttonBar.getY(), buttonBar.getWidth(), h);
    const int L = (width - scaled (24.0f) - scaled (48.0f)) / 4;
    const int gap = scaled (8.0f);
    saveButton.setBounds (0, 0, L, h);
    newButton.setBounds (L + gap, 0, L, h);
    duplicateButton.setBounds (buttonBar.getWidth() - 2 * L - gap, 0, L, h);
    deleteButton.setBounds (buttonBar.getWidth() - L, 0, L, h);
    for (auto* button : { &saveButton, &newButton, &duplicateButton, &deleteButton })
        button->setEdgeIndent (scaled (13.0f));

    samplePlayer.setBounds (samplePlayer.getX(), samplePlayer.getY(), samplePlayer.getWidth(), h);
    playButton.setBounds (0, 0, scaled (56.0f), h);
    playButton.setEdgeIndent (scaled (8.0f));
    positionSlider.setBounds (scaled (64.0f), scaled (8.0f), samplePlayer.getWidth() - scaled (80.0f),
                              samplePlayer.getHeight() - scaled (16.0f));
}
