/*
 * Shows the library's profile, sample and preset pages and carries out what the user asks of them.
 * Saving packs the model tree and four pictures into a ZIP archive; loading reads and checks an
 * archive completely, then merges it into the live model, while loads asked for meanwhile wait in
 * a queue. Dialogs answer asynchronously, and their handlers continue the save, rename, delete or
 * move. The file name kept in the user settings decides which profile is the active one. Folder
 * changes arrive through model properties and a folder watcher.
 */
#include "BrowserComponent.h"

#include "core/UserSettings.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "core/AppFolders.h"
#include "core/GuardedArchive.h"
#include "core/GuardedXmlReader.h"
#include "core/MainContentServices.h"
#include "core/RegularFile.h"
#include "core/TemporarySibling.h"
#include "core/TranslationManager.h"
#include "core/Trash.h"
#include "device/transport/BusConfig.h"
#include "LibraryAlerts.h"
#include "LibraryIcons.h"
#include "LibraryFolderMove.h"
#include "ProfileAnalytics.h"
#include "ProfileBundleImport.h"
#include "ProfileMerge.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/InteractiveDeviceImageInterface.h"
#include "sampler/SampleManager.h"
#include "sampler/PlaybackEngine.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/TabButtonBarLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"
#include "ui/panels/InputSelectorListTextWindow.h"
#include "ui/panels/RAVIXBinaryOptionDialogWindow.h"
#include "ui/panels/RAVIXDialogWindow.h"
#include "ui/panels/RAVIXTriOptionDialogWindow.h"
#include "ui/widgets/BrowserItemActionMenu.h"
#include "ui/panels/ShellDialog.h"

namespace
{
const juce::String profileXmlName ("profile.xml");

// Builds the text of a profile. The effect flag and the selection are reset in the XML, which is a
// copy, so the live model keeps them. Trees that ProfileMerge counts as transient are left out. An
// invalid model gives null, which saveProfile reports as an error.
std::unique_ptr<juce::XmlElement> profileXml (const juce::ValueTree& model)
{
    auto xml = model.createXml();
    if (xml == nullptr)
        return nullptr;
    if (auto* fxClear = xml->getChildByName ("fxClear"))
        fxClear->setAttribute ("fxClearstate", "0");
    if (auto* selected = xml->getChildByName (Ids::selectedContext.toString()))
    {
        selected->setAttribute ("selectedID", "");
        selected->setAttribute ("numselected", "0");
    }
    // Counts down, because removing a child moves the ones after it to lower indexes.
    for (int i = xml->getNumChildElements(); --i >= 0;)
        if (ProfileMerge::isTransientTree (xml->getChildElement (i)->getTagName()))
            xml->removeChildElement (xml->getChildElement (i), true);
    return xml;
}

juce::String scribblePictureName (int strip)
{
    return "scribble" + juce::String (strip) + ".png";
}

// The lookup handed to ProfileMerge when it merges a profile or repairs a sample stack. Without a
// sample manager it answers an empty path.
juce::String samplePathOf (const juce::String& sampleName)
{
    auto* table = SampleManager::getInstance();
    return table != nullptr ? table->getPath (sampleName) : juce::String();
}

// What a load takes from an archive, read and checked before the live state changes: only
// "profile.xml" and the four pictures, straight from their streams, never a link.
struct ProfileContents
{
    std::unique_ptr<juce::XmlElement> xml;
    juce::MemoryBlock pictures[4];
    // Tells a picture the archive does not have from one that is merely empty. Picture n is at
    // index n - 1, so "scribble1.png" belongs to index 0.
    bool hasPicture[4] {};
};

// Fills contents and touches nothing live, so the caller can give up on false without undoing
// anything; the reason is then in error. The checks go from links over the XML, its root tag and
// its size to the pictures. A picture may be absent, but one that is present and cannot be read
// fails the whole load.
bool readProfileArchive (const juce::File& file, const juce::Identifier& rootType, ProfileContents& contents,
                         juce::String& error)
{
    GuardedArchive archive (file);
    if (! archive.isOpen())
    {
        error = archive.getError();
        return false;
    }
    // Looks at every entry, also those that are never read: a single link anywhere refuses the
    // archive.
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        if (entry != nullptr && entry->isSymbolicLink)
        {
            error = "its entry \"" + entry->filename + "\" is a link";
            return false;
        }
    }
    juce::MemoryBlock text;
    if (! archive.readEntry (profileXmlName, text))
    {
        error = archive.getError();
        return false;
    }
    // The largest profile the program writes (every stack full, every name and text as long as it
    // takes them) holds some 7 MB of XML: the whole of an archive entry is let in.
    GuardedXmlReader::Limits limits;
    limits.maxBytes = GuardedArchive::Limits {}.maxEntryBytes;
    contents.xml = GuardedXmlReader::readBytes (text, error, limits);
    if (contents.xml == nullptr)
    {
        error = "its \"profile.xml\" cannot be read: " + error;
        return false;
    }
    // The model's own type is the expected root tag. Upper and lower case count as equal here.
    if (! contents.xml->getTagName().equalsIgnoreCase (rootType.toString()))
    {
        error = "it is not a profile of this application";
        return false;
    }
    // checkSize answers an empty text when the tree is acceptable. Any other answer is already the
    // message for the caller.
    if (error = ModelTree::checkSize (*contents.xml); error.isNotEmpty())
        return false;
    for (int n = 1; n <= 4; ++n)
    {
        contents.hasPicture[n - 1] = archive.hasEntry (scribblePictureName (n));
        if (contents.hasPicture[n - 1] && ! archive.readEntry (scribblePictureName (n), contents.pictures[n - 1]))
        {
            error = archive.getError();
            return false;
        }
    }
    return true;
}
} // namespace

// Returns false with the reason in lastError. The archive is first written to a temporary file
// beside the destination and takes its place only once it is complete, so a failed save leaves an
// existing profile as it was. The contents and the number of profiles are reported before the
// checks, hence also for a save that then fails.
bool BrowserComponent::saveProfile (const juce::File& destination, const juce::ValueTree& model,
                                    const juce::File& scribbleFolder)
{
    reportProfileContents (model);
    ProfileAnalytics::reportProfileCount (listedProfileNames().size());

    lastError = {};
    if (destination == juce::File() || destination.getFileName().isEmpty() || destination.isDirectory())
    {
        lastError = "there is no file name to save it under";
        return false;
    }
    const auto xml = profileXml (model);
    if (xml == nullptr)
    {
        lastError = "there is no model to save";
        return false;
    }

    const auto text = xml->toString();
    juce::ZipFile::Builder zip;
    // The block is a temporary, so the stream is told to keep its own copy of the bytes; the
    // builder then owns the stream. Level 0 stores the text without compression.
    zip.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true), 0,
                  profileXmlName, juce::Time::getCurrentTime());
    for (int n = 1; n <= 4; ++n)
    {
        // A profile without its pictures would blank the strips of whoever loads it.
        const auto picture = scribbleFolder.getChildFile (scribblePictureName (n));
        if (! RegularFile::isRegular (picture))
        {
            lastError = "the scribble picture " + picture.getFullPathName() + " is missing";
            return false;
        }
        // Only the file is noted here. It is opened when the archive is written below, so the
        // pictures must stay in place until then.
        zip.addFile (picture, 0);
    }

    juce::TemporaryFile temp (destination, TemporarySibling::fileFor (destination));
    {
        // The block around the stream closes it before the file is moved over the destination.
        // Windows would refuse to replace the target with a file that is still open.
        juce::FileOutputStream out (temp.getFile(), 32768);
        if (! out.openedOk() || ! zip.writeToStream (out, nullptr))
        {
            lastError = "it cannot be written to " + destination.getParentDirectory().getFullPathName();
            return false;
        }
        // Up to 32768 bytes can still sit in the buffer, so a full disk may show only now. Without
        // this check a cut archive could replace a good profile.
        out.flush();
        if (out.getStatus().failed())
        {
            lastError = out.getStatus().getErrorMessage();
            return false;
        }
    }
    if (! temp.overwriteTargetFileWithTemporary())
    {
        lastError = "it cannot replace " + destination.getFullPathName();
        return false;
    }
    return true;
}

// Runs this load and then those that were requested while it ran. A request that arrives during a
// load is queued and answered with true, so true means accepted and not yet merged; a later
// failure of it goes to whenFailed. For the outer call, both the result and lastError describe its
// own load and not the queued ones.
bool BrowserComponent::loadProfile (const juce::String& path, juce::ValueTree& model, const juce::File& scribbleFolder,
                                    bool reannounce, LoadFailure whenFailed)
{
    lastError = {};
    if (! model.isValid())
    {
        lastError = "there is no model to load it into";
        reportFailure (whenFailed);
        return false;
    }
    // A dialog or window opened inside a merge can ask for another load: it follows this one.
    if (loadRunning)
    {
        queuedLoads.push_back ({ path, reannounce, std::move (whenFailed) });
        return true;
    }

    // While the failure is reported (a message box may wait for the user) further loads queue up.
    loadRunning = true;
    const bool merged = mergeProfile (juce::File (path), model, scribbleFolder, reannounce);
    // Kept aside, because the failure handler and the queued loads below overwrite lastError.
    const auto error = lastError;
    if (! merged)
        reportFailure (whenFailed);
    // A queued request holds only path, flag and handler, so it goes into root and the
    // application-data folder, whichever model the first call named. root is tested before each
    // one. The request is copied and taken off the queue before the merge, since the merge may
    // append further requests.
    while (! queuedLoads.empty() && root != nullptr && root->isValid())
    {
        const auto next = queuedLoads.front();
        queuedLoads.pop_front();
        if (! mergeProfile (juce::File (next.path), *root, getAppDataFolder(), next.reannounce))
            reportFailure (next.whenFailed);
    }
    loadRunning = false;
    lastError = error;
    return merged;
}

void BrowserComponent::reportFailure (const LoadFailure& whenFailed)
{
    // A copy: the handler may start another load, which clears lastError.
    const auto error = lastError;
    if (whenFailed)
        whenFailed (error);
}

// Reads and checks the archive first, so a bad file returns false with the model unchanged. After
// that point nothing fails the load any more. The order is: announce the load, let go of selection
// and playback, write the pictures, merge the tree, bring the device up to date, then take the
// announcements back.
bool BrowserComponent::mergeProfile (const juce::File& file, juce::ValueTree& model, const juce::File& scribbleFolder,
                                     bool reannounce)
{
    lastError = {};
    ProfileContents contents;
    if (! readProfileArchive (file, model.getType(), contents, lastError))
        return false;

    // Services, bridge and engine can each be absent. Their steps are then skipped and the model
    // is merged all the same.
    auto* services = MainContentServices::findFor (*this);
    const auto bridge = services != nullptr ? services->getControlBridge() : nullptr;
    const auto engine = services != nullptr ? services->getPlaybackEngine() : nullptr;

    // The Stream Deck link and the bridge know from here on that a profile is loading.
    if (services != nullptr)
        services->setProfileLoadingFlags (true);
    if (deviceImage != nullptr)
        deviceImage->clearSelection();
    if (engine != nullptr)
        engine->releaseAllSources();
    // Of the two marks, setProfileLoadingFlags encloses the whole change and setProfileLoading
    // only the part from the pictures to the monitor. They are cleared in the opposite order, and
    // every way out below this point has to clear both.
    if (services != nullptr)
        services->setProfileLoading (true);

    for (int n = 1; n <= 4; ++n)
        if (contents.hasPicture[n - 1])
        {
            const auto picture = scribbleFolder.getChildFile (scribblePictureName (n));
            // A picture that cannot be replaced keeps the one there; the strips still follow the model.
            writeDataToFile (picture, contents.pictures[n - 1].getData(), contents.pictures[n - 1].getSize());
        }

    if (services != nullptr)
        services->refreshChannelAndRouting();
    auto loaded = juce::ValueTree::fromXml (*contents.xml);
    // Works on the loaded tree, before the merge. Afterwards the numbers would already stand in
    // the live model and have reached its listeners.
    ModelTree::dropNonFiniteNumbers (loaded, model);
    ProfileMerge::merge (model, loaded, samplePathOf);
    // The bank is needed again below, for the selection mask on the EFFECTS tab.
    const auto effectBank = ProfileMerge::reannounceEffectBank (model);
    // Reads the fader sources and mixer levels of the new profile, so it has to follow the merge.
    updateMutePrevLevels (model);
    if (reannounce)
        ProfileMerge::reannounceAll (model);
    if (bridge != nullptr)
        bridge->sendAllProperties();
    if (services != nullptr && services->getCurrentEditorTabName() == "EFFECTS" && deviceImage != nullptr)
        deviceImage->showSelectionMask (effectBank);
    ProfileMerge::fixUpMonitor (model);

    if (services != nullptr)
        services->setProfileLoading (false);
    // Only the name is stored, without its folder. activeProfileFile later looks for it in the
    // profiles folder, so a profile loaded from elsewhere counts as active only through a file of
    // that name there.
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, file.getFileName());
    loadedProfileThisRun = true;
    // The broadcaster posts this text, so its listeners hear it later from the message loop and
    // not inside this call.
    sendActionMessage ("Profile Loaded");
    if (services != nullptr)
        services->setProfileLoadingFlags (false);
    return true;
}

// Gives an empty File when no name is stored, when it is "None", or when it does not lie directly
// in the profiles folder: "sub/a.ravix" has the folder "sub" as its parent and is turned down.
// Whether the file exists is not checked here, so callers that need it on disk must ask.
juce::File BrowserComponent::activeProfileFile()
{
    const auto name = UserSettings::get().getValue (SettingKeys::lastLoadedProfile, {});
    if (name.isEmpty() || name == "None")
        return {};
    const auto folder = getProfilesFolder();
    const auto file = folder.getChildFile (name);
    // Only a plain name directly in the profiles folder names a profile.
    return file.getParentDirectory() == folder && file.getFileName() == name ? file : juce::File();
}

bool BrowserComponent::lastLoadedProfileExists() const
{
    return activeProfileFile().existsAsFile();
}

// Falls back to the default profile when the active one is gone from the disk. This is the one
// load here that asks for the whole model to be announced again; the other direct calls pass
// false.
void BrowserComponent::loadLastProfile()
{
    if (root == nullptr || ! root->isValid())
        return;
    auto file = activeProfileFile();
    if (! file.existsAsFile())
        file = getDefaultProfileFile();
    loadProfile (file.getFullPathName(), *root, getAppDataFolder(), true);
}

void BrowserComponent::loadDefaultProfile()
{
    if (root != nullptr && root->isValid())
        loadProfile (getDefaultProfileFile().getFullPathName(), *root, getAppDataFolder(), false);
}

void BrowserComponent::repairSampleStack (juce::ValueTree& stack)
{
    ProfileMerge::repairSampleStack (stack, samplePathOf);
}

void BrowserComponent::reportProfileContents (const juce::ValueTree& model) const
{
    ProfileAnalytics (faderSourceNames).reportProfileContents (model);
}

void BrowserComponent::reportProfileProperty (const juce::ValueTree& tree, const juce::Identifier& property) const
{
    ProfileAnalytics (faderSourceNames).reportProfileProperty (tree, property);
}

// The names come without their ending, which is why perform puts ".ravix" back on and
// checkProfileName can compare them with typed text. Before the list is built the answer is an
// empty array.
juce::StringArray BrowserComponent::listedProfileNames() const
{
    return profileList != nullptr ? profileList->getFileNames (".ravix") : juce::StringArray();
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
    LibraryIcons::setButtonImages (manage, "manage_folder_svg");
    manage.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    manage.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    manage.setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
    addAndMakeVisible (manage);
}

void BrowserComponent::FolderManageComponent::paint (juce::Graphics& g)
{
    g.setColour (ruleColour);
    // The line stops 40 units before the right edge, which leaves 12 units between it and the 28
    // unit wide button.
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

// Builds the tabs first and then the contents of their pages. The pages are members, so the tabs
// get them with false and do not delete them. All three pages are built even when a Mini was
// connected last and only PROFILES has a tab. Later code can therefore use samplesTree and
// presetsTree without a null check and add their tabs when the device changes.
BrowserComponent::BrowserComponent (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot)), folderOpener ([] (const juce::File& folder) { folder.startAsProcess(); })
{
    if (root != nullptr && root->isValid())
    {
        browserUpdate = root->getOrCreateChildWithName (Ids::browserUpdate, nullptr);
        browserUpdate.addListener (this);
        // The listener is already attached, but it reacts to 1 only. A 1 at this point would reach
        // the folder lists before they exist.
        browserUpdate.setProperty (updateBrowserId, "0", nullptr);
        previewTree = root->getOrCreateChildWithName ("browserPreviewTree", nullptr);
        previewTree.addListener (this);
    }

    tabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    addAndMakeVisible (*tabs);

    // The arguments are index, smallest, largest and preferred size. Positive numbers are pixels
    // and negative ones are shares of the height, so the profile list takes 20 to 85 percent and
    // prefers 85. The indexes must match the order of the item arrays in resized.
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

    // The bar's look first: the default look would measure the tab names in the system's
    // default font, loading that font and its kerning for widths that are then thrown away.
    tabs->getTabbedButtonBar().setLookAndFeel (TabButtonBarLookAndFeel::getInstance());
    tabs->addTab (translateText ("PROFILES"), tabColour, &profileContainerComponent, false);
    if (UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0) != kelva::dice::kProductIdMini)
        addFullSizeTabs();
    tabs->setOutline (1);
    tabs->setColour (juce::TabbedComponent::outlineColourId, accent);
    tabs->getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabOutlineColourId, accent);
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
    // The dialog goes first, while everything its panel or handler might use still exists.
    ShellDialog::discard (openDialog.getComponent());
    if (commandManager != nullptr)
        removeKeyListener (commandManager->getKeyMappings());
    // The lists point to the filters and to this component as their listener, so they are
    // destroyed before anything they refer to.
    profileList.reset();
    samplesTree.reset();
    presetsTree.reset();
    // The settings may already be closed when the program ends, and get is called only while they
    // are open.
    if (UserSettings::isOpen())
        UserSettings::get().removeChangeListener (this);
    watcher.removeListener (this);
    browserUpdate.removeListener (this);
    previewTree.removeListener (this);
    // The look is detached and the tabs are emptied while the page components, which are members,
    // still exist.
    tabs->getTabbedButtonBar().setLookAndFeel (nullptr);
    tabs->clearTabs();
}

// The positions are fixed, because changeListenerCallback removes exactly tabs 2 and 1 again.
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
    // Buttons and tooltips belong together by index, so a new button needs its text at the same
    // place in the other array.
    for (size_t i = 0; i < std::size (buttons); ++i)
    {
        auto& button = *buttons[i].first;
        LibraryIcons::setButtonImages (button, buttons[i].second);
        button.setColour (juce::DrawableButton::backgroundColourId, buttonBackground);
        button.setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
        button.setTooltip (translateText (tooltips[i]));
        button.addListener (this);
        buttonBar.addAndMakeVisible (button);
    }

    addFolderRow (profileContainerComponent, profileManager);
    profileList = std::make_unique<DraggableFileBrowserComp> (getProfilesFolder(), &profilesFilter, this);
    // The list is read on its own thread: the commands wait for its first complete listing.
    profileList->onListingComplete = [this] {
        // Only the first listing with a manager present registers commands. Later refreshes leave
        // the numbering alone. If the manager arrives after the listing, setCommandManager does
        // this instead.
        if (! commandsRegistered && commandManager != nullptr)
            registerProfileCommands();
    };
    profileContainerComponent.addAndMakeVisible (*profileList);
    profileContainerComponent.addAndMakeVisible (profileSpacer);
    styleScrollBar (*profileList->getListView().getViewport());
}

void BrowserComponent::buildSamplesPage()
{
    addFolderRow (samplesContainerComponent, sampleFolderManager);
    samplesTree = std::make_unique<FileTreeContainerComp> (getSamplesFolder(), &samplesFilter, this);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (auto* item : { (juce::Component*) samplesTree.get(), &samplesSpacer, (juce::Component*) &samplePlayer })
        samplesContainerComponent.addAndMakeVisible (item);

    const auto normal = LibraryIcons::recoloured ("play_svg", playIconColour);
    const auto on = LibraryIcons::recoloured ("play_svg", accent);
    // The last image is the one for the on state, so the button changes colour when the "playing"
    // property sets its toggle. The button copies the images, and the local ones may go at the end
    // of this function.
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
    // The slider only displays the playback position, so it takes no clicks and cannot be dragged.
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

// Old roots stay in the watcher after a library moves, so followLibraryFolders may come back to a
// folder that is still watched. The check keeps it from being added twice.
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

// Asks for playback by writing to the preview tree and not by calling the engine, which is only
// used to find out whether it can read the file. A missing engine, file or tree ends the request
// without a message.
void BrowserComponent::previewSample (const juce::File& file)
{
    auto* services = MainContentServices::findFor (*this);
    const auto engine = services != nullptr ? services->getPlaybackEngine() : nullptr;
    if (engine == nullptr || file == juce::File() || ! file.existsAsFile() || ! engine->canReadFile (file)
        || ! previewTree.isValid())
        return;
    // The path is set before the toggle, so a listener that reacts to the toggle already finds the
    // new file. A tree announces only changed values, so "playToggle" must have left "1" before it
    // can be announced again.
    previewTree.setProperty ("file", file.getFullPathName(), nullptr);
    previewTree.setProperty ("playToggle", "1", nullptr);
}

// Stores the present mixer level of each channel that is not muted as the level to return to after
// a mute. Mutes count from 1 and faders from 0: for k = 0, "FaderMeter0listIndex" picks a name
// from faderSourceNames, "mixerTree" has the level under that name, and it goes to
// "mute1prevLevel". A muted channel is skipped, since its stored level dates from before the mute
// and must not be replaced.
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

// Loads a profile or previews a sound file, depending on the ending, and ignores other files. The
// profile commands come through here as well, so a key binding and a double click have the same
// effect.
void BrowserComponent::fileDoubleClicked (const juce::File& file)
{
    if (root == nullptr || ! root->isValid())
        return;
    const auto extension = file.getFileExtension();
    // The last connected device, or the full-size one when none is stored, is noted in the model
    // before the load, so the merge already finds it there.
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
        // With no sample or several samples selected there is no single file to play, and the
        // click does nothing.
        if (tree.getNumSelectedFiles() == 1)
            previewSample (tree.getSelectedFile (0));
    }
    else if (button == &saveButton)
        saveActiveProfile();
    else if (button == &newButton)
        newProfile();
    else if (button == &duplicateButton)
        duplicateProfiles (true);
    else if (button == &deleteButton)
        deleteProfiles();
    else if (button == &profileManager.getButton())
        openFolder (getProfilesFolder());
    else if (button == &sampleFolderManager.getButton())
        openFolder (getSamplesFolder());
    else if (button == &presetManager.getButton())
        openFolder (getPresetsFolder());
}

// Runs after every change of the settings but acts only when the tabs do not suit the last
// connected device. A single tab is the Mini layout. If a full-size unit follows a Mini, mini is
// false while the tab count is 1, so the two sides differ and the tabs are added. A product ID
// that is neither of the two changes nothing.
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
        // The higher index goes first, because removing tab 1 would move PRESETS down to its
        // place.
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

// Other parts of the program steer the browser through two trees: one selects a tab or asks to
// follow changed folders, the other mirrors the playback state on the button and slider. Changes
// in child trees arrive here too, so the tree itself is compared before the property.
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

// Compares the folder each list shows with the one now configured. For a changed one the question
// about moving files is prepared before setRoot, because until then the list's root is the only
// record of the old folder. The new folder is watched from then on.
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
    // Back to 0, so that the next "1" is a change again and gets announced. This component is left
    // out of the notification, since it caused the change.
    browserUpdate.setPropertyExcludingListener (this, updateBrowserId, "0", nullptr);
}

// Asks nothing when the old folder has no entries to move. The entries are collected now and kept
// with the request, so files that appear before the user answers are not part of the move.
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
    // launchDialog sets openDialog too, so the question also waits while a confirmation or name
    // dialog is open. It stays in the queue until this function is called again.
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
        // The component may be gone by the time the user answers, and then nothing is moved.
        if (self == nullptr)
            return;
        self->finishMove (request, result);
    });
}

// Only result 1 moves the files. After any other answer they stay in the old folder, although the
// list already shows the new one. Each entry that cannot be moved gets its own message.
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
    // Posted and not called directly, because this runs inside the handler of the window that is
    // closing. The next window opens after that handler has returned.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<BrowserComponent> (this)] {
        if (self != nullptr)
            self->showNextPrompt();
    });
}

// Each root is tested on its own, so lists that share one folder are all refreshed.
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

// commandIds and commandInfos are filled together, so a position in one is valid in the other. An
// unknown ID leaves result as it came.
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
    // IDs start at 1, so ID 1 is the first entry. Its short name is the profile's name, from which
    // the file is put together again. True means that the command was known, not that the load
    // succeeded.
    const int i = info.commandID - 1;
    if (! juce::isPositiveAndBelow (i, commandInfos.size()))
        return false;
    fileDoubleClicked (profileList->getRoot().getChildFile (commandInfos.getReference (i).shortName + ".ravix"));
    return true;
}

// Leaves a margin of 24 units on either side: at scale 1 a page 400 wide gives items 352 wide,
// starting at 24. Afterwards the last item is stretched to the bottom edge, so no uncovered strip
// remains below it.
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
    // Set only when it differs, because setting it makes the tabs lay themselves out again.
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
    // The layout may give the bar up to twice this height. Its position and width are kept and
    // only the height is fixed.
    buttonBar.setBounds (buttonBar.getX(), buttonBar.getY(), buttonBar.getWidth(), h);
    // Two margins of 24 and three gaps of 8 are taken off before the rest is split among four
    // buttons. At scale 1 a width of 432 gives (432 - 24 - 48) / 4 = 90. The bar is then 384 wide
    // and the buttons start at 0, 98, 196 and 294. The right pair is placed from the right edge,
    // so a remainder of the division widens the middle gap only.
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

//==============================================================================
void BrowserComponent::setCommandManager (juce::ApplicationCommandManager* manager)
{
    commandManager = manager;
    if (commandManager != nullptr && ! commandsRegistered && profileList->hasCompleteListing())
        registerProfileCommands();
}

// Gives each listed profile a command whose ID is its position plus 1, which perform relies on to
// find it again. The key listener is removed before it is added, so a second run would not attach
// it twice.
void BrowserComponent::registerProfileCommands()
{
    if (commandManager == nullptr)
        return;
    commandsRegistered = true;
    commandIds.clear();
    commandInfos.clear();
    removeKeyListener (commandManager->getKeyMappings());
    addKeyListener (commandManager->getKeyMappings());
    const auto names = listedProfileNames();
    for (int i = 0; i < names.size(); ++i)
    {
        // Counting starts at 1 because JUCE uses 0 for "no command".
        juce::ApplicationCommandInfo info (i + 1);
        info.setInfo (names[i], "Select profile", "Profile Binds", 0);
        commandIds.add (info.commandID);
        commandManager->registerCommand (info);
        commandInfos.add (info);
    }
}

//==============================================================================
namespace
{
// The text from the last "." of the name, as the file system spells it.
juce::String extensionOf (const juce::File& file)
{
    // "a.b.ravix" gives ".ravix", and a name without a dot gives an empty text, so a rename adds
    // no ending to it.
    const auto name = file.getFileName();
    return name.containsChar ('.') ? name.fromLastOccurrenceOf (".", true, false) : juce::String();
}
} // namespace

// Opens a panel as the component's one current dialog and passes the answer to onResult. If the
// component is gone by then the answer is dropped, which is why callers may capture a bare this in
// their handlers. openDialog is already cleared when onResult runs, so the handler can open the
// next dialog itself, as newProfile does for the name.
juce::DialogWindow* BrowserComponent::launchDialog (const juce::String& title, juce::Component* panel, int width,
                                                    int height, std::function<void (int)> onResult)
{
    panel->setSize (juce::roundToInt ((float) width * uiScale), juce::roundToInt ((float) height * uiScale));
    ShellDialog::Style style;
    style.centreAround = getTopLevelComponent();
    style.titleBarHeight = juce::roundToInt (32.0f * uiScale);
    style.wantsFocus = false;
    juce::Component::SafePointer<BrowserComponent> self (this);
    openDialog = ShellDialog::launch (title, panel, style, [self, onResult] (int result) {
        if (self == nullptr)
            return;
        // The window deletes itself once the handler returns.
        self->openDialog = nullptr;
        onResult (result);
    });
    return openDialog.getComponent();
}

// Callers take 0 as a refusal and every other result as consent.
void BrowserComponent::confirm (const juce::String& title, const juce::String& message,
                                std::function<void (int)> onResult)
{
    launchDialog (title, new RAVIXDialogWindow (message, true, title), 450, 186, std::move (onResult));
}

// Calls onName only for result 1 and while the panel still exists; otherwise the request simply
// ends. The text is passed on as typed, so checking it is left to the handler.
void BrowserComponent::askProfileName (const juce::String& text, std::function<void (const juce::String&)> onName)
{
    auto* panel = new InputSelectorListTextWindow ("Profile Name", "RENAME", translateText ("OK"),
                                                   translateText ("CANCEL"));
    panel->setText (text);
    juce::Component::SafePointer<InputSelectorListTextWindow> field (panel);
    launchDialog (translateText ("Profile Name"), panel, 350, 202, [field, onName] (int result) {
        if (result != 1 || field == nullptr)
            return;
        const auto name = field->getText();
        // The window is deleted only after this handler returns. It is hidden first, so that
        // questions or messages opened by onName do not appear over it.
        if (auto* window = field->getTopLevelComponent())
            window->setVisible (false);
        onName (name);
    });
}

// False when the user declined to overwrite a listed profile, or the name cannot be a file name
// (the name dialog then opens again with the typed name).
bool BrowserComponent::checkProfileName (const juce::String& name)
{
    // ask is reached only for a name that is already listed, so a new name passes without a
    // question.
    if (listedProfileNames().contains (name)
        && ! LibraryAlerts::ask (
            translateText ("File Already Exists"),
            translateText (" A file with this name already exists would you like to overwrite it?")))
        return false;
    return true;
}

// Saves the live model and shows the reason from lastError when that fails; without a valid model
// it returns false silently. True therefore also means that root is valid, and askNewProfileName
// depends on this when it dereferences root.
bool BrowserComponent::saveWithMessage (const juce::File& destination)
{
    if (root == nullptr || ! root->isValid())
        return false;
    if (saveProfile (destination, *root, getAppDataFolder()))
        return true;
    LibraryAlerts::show (translateText ("Profile Not Saved"),
                         translateText ("The profile ") + destination.getFileNameWithoutExtension()
                             + translateText (" could not be saved: ") + lastError + ". "
                             + translateText ("The file on disk was left as it was."));
    return false;
}

// An active profile that exists on disk is overwritten after a confirmation. Otherwise the user
// picks a file, and both ways end in saveWithMessage.
void BrowserComponent::saveActiveProfile()
{
    const auto active = activeProfileFile();
    if (active.existsAsFile())
    {
        confirm (translateText ("Overwrite Confirmation"),
                 translateText ("Are you sure you want to overwrite the profile ")
                     + active.getFileNameWithoutExtension() + "?",
                 [this, active] (int result) {
            if (result != 0)
                saveWithMessage (active);
        });
        return;
    }
    juce::Component::SafePointer<BrowserComponent> self (this);
    auto chosen = [self] (const juce::File& file) {
        // A cancelled chooser answers with an empty File.
        if (self == nullptr || file == juce::File())
            return;
        self->saveWithMessage (file);
        self->profileList->refresh();
    };
    // A saveChooser that has been set takes the place of the file dialog and gets the same
    // starting folder and the same handler.
    if (saveChooser)
    {
        saveChooser (profileList->getRoot(), chosen);
        return;
    }
    // Kept in a member, because launchAsync returns at once and the chooser has to live until the
    // user answers.
    fileChooser = std::make_unique<juce::FileChooser> ("Name Profile", profileList->getRoot(), "*.ravix");
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [chosen] (const juce::FileChooser& chooser) { chosen (chooser.getResult()); });
}

// Does nothing while the list has no files. Results 2 and 3 go on to the name: 3 loads the default
// profile before saving, 2 saves the model as it stands, and any other result ends the request.
void BrowserComponent::newProfile()
{
    if (profileList->getFileList().getNumFiles() == 0)
        return;
    auto* panel = new RAVIXTriOptionDialogWindow (
        translateText ("Would you like to create the new profile from the Current or Default Configuration?"),
        translateText ("Current"), translateText ("Default"), translateText ("Cancel"),
        translateText ("New Profile Source"));
    launchDialog (translateText ("New Profile Source"), panel, 460, 186, [this] (int result) {
        if (result == 2 || result == 3)
            askNewProfileName (result);
    });
}

// A new profile is made by saving the live model under the new name and loading that file back,
// and the load is what makes it the active one. typedName fills the field when the dialog opens
// again after a name with forbidden characters.
void BrowserComponent::askNewProfileName (int source, const juce::String& typedName)
{
    askProfileName (typedName, [this, source] (const juce::String& name) {
        if (! checkProfileName (name))
            return;
        if (name.containsAnyOf (RegularFile::forbiddenNameCharacters))
        {
            // The name again once the message was read: over it, the message's OK could not be reached.
            juce::Component::SafePointer<BrowserComponent> self (this);
            LibraryAlerts::show (translateText ("File Could Not Be Renamed"),
                                 translateText ("The file could not be renamed as it contains invalid characters"),
                                 [self, source, name] {
                if (self != nullptr)
                    self->askNewProfileName (source, name);
            });
            return;
        }
        // The default is loaded only after the name was accepted, so cancelling the name dialog
        // leaves the current model alone.
        if (source == 3)
            loadDefaultProfile();
        const auto file = getProfilesFolder().getChildFile (name + ".ravix");
        // Loaded only after a successful save. Otherwise an older file of that name could be
        // merged in place of the new profile.
        if (saveWithMessage (file))
            loadProfile (file.getFullPathName(), *root, getAppDataFolder(), false);
        profileList->refresh();
        profileList->repaint();
    });
}

// Finds a free name beside the source. For "a.ravix" it tries "a_copy.ravix", then "a - copy
// (1).ravix", "a - copy (2).ravix" and so on, and returns the first that does not exist. Nothing
// is created here, so the caller should use the name at once.
juce::File BrowserComponent::duplicateTarget (const juce::File& source)
{
    const auto name = source.getFileNameWithoutExtension();
    const auto ext = extensionOf (source);
    const auto folder = source.getParentDirectory();
    auto target = folder.getChildFile (name + "_copy" + ext);
    if (! target.existsAsFile())
        return target;
    target = folder.getChildFile (name + " - copy (1)" + ext);
    for (int n = 2; target.existsAsFile(); ++n)
        target = folder.getChildFile (name + " - copy (" + juce::String (n) + ").ravix");
    return target;
}

// The button duplicates the active profile whatever is selected in the list, and so does the menu
// when nothing is selected. Otherwise each selected file that still exists is copied.
void BrowserComponent::duplicateProfiles (bool fromButton)
{
    const auto selected = profileList->getSelectedFiles();
    if (fromButton || selected.isEmpty())
    {
        const auto active = activeProfileFile();
        if (active != juce::File())
            duplicateProfile (active, false);
        return;
    }
    for (const auto& file : selected)
        if (file != juce::File() && file.existsAsFile())
            duplicateProfile (file, true);
}

// With copyFile the file on disk is copied as it is. Without it, source only supplies the name and
// the live model is saved, so changes not yet saved to the active profile end up in the copy.
void BrowserComponent::duplicateProfile (const juce::File& source, bool copyFile)
{
    const auto target = duplicateTarget (source);
    if (copyFile)
    {
        source.copyFileTo (target);
        profileList->refresh();
        return;
    }
    if (root == nullptr || ! root->isValid())
        return;
    // The copy holds the pictures in use, which live in the application-data folder.
    if (! saveProfile (target, root->createCopy(), getAppDataFolder()))
    {
        LibraryAlerts::show (translateText ("Profile Not Saved"),
                             translateText ("The profile ") + target.getFileNameWithoutExtension()
                                 + translateText (" could not be saved: ") + lastError + ".");
        return;
    }
    // Refreshed first, so that the list knows the new file when it is asked to select it.
    profileList->refresh();
    profileList->selectFile (target);
}

void BrowserComponent::renameProfile (const juce::File& file)
{
    askProfileName (file.getFileNameWithoutExtension(),
                    [this, file] (const juce::String& name) { finishRename (file, name); });
}

// The name dialog again with the typed name, once the message about it was read.
std::function<void()> BrowserComponent::askRenameAgain (const juce::File& file, const juce::String& name)
{
    juce::Component::SafePointer<BrowserComponent> self (this);
    return [self, file, name] {
        // Tested again inside the inner handler too, since the component can go away while either
        // of the two dialogs is open.
        if (self != nullptr)
            self->askProfileName (name, [self, file] (const juce::String& again) {
                if (self != nullptr)
                    self->finishRename (file, again);
            });
    };
}

// Settles the name before anything on disk changes. A name with forbidden characters or a failed
// move shows a message and then offers the name dialog again with what was typed. An unchanged
// name or a declined overwrite ends the rename without a message.
void BrowserComponent::finishRename (const juce::File& file, const juce::String& name)
{
    if (! checkProfileName (name) || name == file.getFileNameWithoutExtension())
        return;
    if (name.containsAnyOf (RegularFile::forbiddenNameCharacters))
    {
        LibraryAlerts::show (translateText ("File Could Not Be Renamed"),
                             translateText ("The file could not be renamed as it contains invalid characters"),
                             askRenameAgain (file, name));
        return;
    }
    // The old ending is put after whatever was typed, dots included: "v1.2" for "a.ravix" gives
    // "v1.2.ravix".
    const auto target = file.getParentDirectory().getChildFile (name + extensionOf (file));
    const bool wasActive = activeProfileFile() == file;
    if (! file.moveFileTo (target))
    {
        LibraryAlerts::show (translateText ("File Could Not Be Renamed"),
                             translateText ("The file could not be renamed. This could be because the file is in use "
                                            "or it is an invalid name."),
                             askRenameAgain (file, name));
        return;
    }
    // The active profile keeps being the active one under its new name.
    if (wasActive)
        UserSettings::get().setValue (SettingKeys::lastLoadedProfile, target.getFileName());
    // A move keeps the old modification time, so the renamed file is stamped as changed now.
    target.setLastModificationTime (juce::Time::getCurrentTime());
    profileList->refresh();
    profileList->selectFile (target);
    profileList->repaint();
}

// Takes the selected files, or the active profile when nothing is selected. The handler holds its
// own copy of the list, so a selection that changes while the question is open does not change
// what gets deleted.
void BrowserComponent::deleteProfiles()
{
    auto files = profileList->getSelectedFiles();
    if (files.isEmpty())
    {
        const auto active = activeProfileFile();
        if (active == juce::File())
            return;
        files.add (active);
    }
    const auto message = files.size() == 1 ? translateText ("Are you sure you want to delete the profile ")
                                                 + files[0].getFileNameWithoutExtension() + "."
                                           : translateText ("Are you sure you want to delete these ")
                                                 + juce::String (files.size()) + " " + translateText ("profiles?");
    confirm (translateText ("Delete Confirmation"), message,
             [this, files] (int result) { finishDelete (files, result); });
}

// The files are moved to the trash only for a result other than 0. The second half runs after a
// refusal as well: whenever the active profile's file is missing, another profile from the folder
// is loaded, or the default one if there is none.
void BrowserComponent::finishDelete (const juce::Array<juce::File>& files, int result)
{
    if (result != 0)
    {
        // Where the system offers no trash the file stays: deleting it for good is not what the
        // user agreed to.
        juce::StringArray kept;
        for (const auto& file : files)
            if (! Trash::moveToTrash (file))
                kept.add (file.getFullPathName());
        profileList->refresh();
        if (! kept.isEmpty())
            LibraryAlerts::warn (translateText ("File Could Not Be Deleted"),
                                 translateText ("These profiles could not be moved to the recycle bin and were kept:")
                                     + "\n" + kept.joinIntoString ("\n"));
    }
    if (! lastLoadedProfileExists())
    {
        juce::File next;
        // Only the first hit is used, so the order of the directory decides which profile follows.
        // Subfolders are searched too.
        for (const auto& entry :
             juce::RangedDirectoryIterator (getProfilesFolder(), true, "*.ravix", juce::File::findFiles))
        {
            next = entry.getFile();
            break;
        }
        if (next != juce::File() && root != nullptr && root->isValid())
            loadProfile (next.getFullPathName(), *root, getAppDataFolder(), false);
        else
            loadDefaultProfile();
    }
    profileList->repaint();
}

void BrowserComponent::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    // startsWith also lets longer endings through, such as ".ravixProfile".
    if (! e.mods.isRightButtonDown() || ! extensionOf (file).startsWith (".ravix"))
        return;
    showProfileMenu (file);
}

// The number of selected files decides on the menu: one gives the full menu, several give
// duplicate and delete, and none gives no menu. Duplicating and deleting work on the selection,
// while renaming and showing the location use the clicked file.
void BrowserComponent::showProfileMenu (const juce::File& file)
{
    const int selected = profileList->getSelectedFiles().size();
    juce::Component::SafePointer<BrowserComponent> self (this);
    if (selected == 1)
    {
        auto menu = std::make_shared<BrowserItemActionMenu>();
        for (const int item : { (int) BrowserItemActionMenu::duplicate, (int) BrowserItemActionMenu::rename,
                                (int) BrowserItemActionMenu::remove })
            menu->addItem (item);
        menu->getMenu().addSeparator();
        menu->addItem (BrowserItemActionMenu::importLegacy);
        menu->addItem (BrowserItemActionMenu::openFileLocation);
        // showMenuAsync returns before the user has chosen. The handler's copy of the shared
        // pointer keeps the menu object alive until then.
        menu->getMenu().showMenuAsync (juce::PopupMenu::Options(), [self, menu, file] (int item) {
            if (self == nullptr)
                return;
            if (item == BrowserItemActionMenu::duplicate)
                self->duplicateProfiles (false);
            else if (item == BrowserItemActionMenu::rename)
                self->renameProfile (file);
            else if (item == BrowserItemActionMenu::remove)
                self->deleteProfiles();
            else if (item == BrowserItemActionMenu::openFileLocation)
                file.revealToUser();
            else if (item == BrowserItemActionMenu::importLegacy)
            {
                // Held in the same member as the save dialog's chooser, for the time until the
                // user answers. Opening one replaces the other.
                self->fileChooser = std::make_unique<juce::FileChooser> (
                    "Name of Profile", self->profileList->getRoot(), "*.ravixProfile");
                self->fileChooser->launchAsync (juce::FileBrowserComponent::openMode
                                                    | juce::FileBrowserComponent::canSelectFiles,
                                                [self] (const juce::FileChooser& chooser) {
                    if (self != nullptr && chooser.getResult() != juce::File())
                        self->importProfileBundle (chooser.getResult().getFullPathName());
                });
            }
        });
    }
    else if (selected > 1)
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (PopUpMenuLookAndFeel::getInstance());
        menu.addItem (1, translateText ("Duplicate"));
        menu.addItem (2, translateText ("Delete"));
        // A menu that is dismissed answers 0, which matches neither entry.
        menu.showMenuAsync (juce::PopupMenu::Options(), [self] (int item) {
            if (self == nullptr)
                return;
            if (item == 1)
                self->duplicateProfiles (false);
            else if (item == 2)
                self->deleteProfiles();
        });
    }
}
