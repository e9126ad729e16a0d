#pragma once

#include "DraggableFileBrowserComp.h"
#include "FileTreeContainerComp.h"
#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/FileSystemWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <memory>

// The LIBRARY page of the setup area: tabs with the profiles, samples and presets folders (only
// profiles on a Mini) that follow the folders on disk, the sample preview, the buttons that open
// the folders in the system's file manager, the move of a library folder's files after the user
// pointed it elsewhere, the bundle import, and the profile file operations: saving the model as
// a ".ravix" archive and merging one back into the model. Message thread only.
class BrowserComponent : public juce::Component,
                         public juce::FileBrowserListener,
                         public juce::ValueTree::Listener,
                         public juce::Button::Listener,
                         public FileSystemWatcher::Listener,
                         public juce::ChangeListener,
                         public InteractiveDeviceImageConsumer,
                         public juce::ApplicationCommandTarget,
                         public juce::ActionBroadcaster
{
public:
    // A folder row: a rule and the "manage" button that opens the folder.
    class FolderManageComponent : public juce::Component
    {
    public:
        explicit FolderManageComponent (const juce::String& name);
        void addListener (juce::Button::Listener* listener) { manage.addListener (listener); }
        void setTooltip (const juce::String& text) { manage.setTooltip (text); }
        juce::DrawableButton& getButton() { return manage; }
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::DrawableButton manage { "manage", juce::DrawableButton::ImageFitted };
    };

    // The preview's strip: the play button and the position slider, placed by the browser.
    class SamplesPlayerComponent : public juce::Component
    {
    public:
        SamplesPlayerComponent() : juce::Component ("samplePlayer") {}
        void paint (juce::Graphics& g) override;
    };

    // How a library folder is shown in the system's file manager; tests record it instead.
    using FolderOpener = std::function<void (const juce::File& folder)>;

    explicit BrowserComponent (std::shared_ptr<juce::ValueTree> modelRoot);
    ~BrowserComponent() override;

    std::shared_ptr<juce::ValueTree> getModelRoot() const { return root; }

    // Writes "profile.xml" and the four scribble pictures of scribbleFolder, after reporting the
    // model to the usage analytics. A missing or unreadable picture, a folder or an empty path
    // as destination fail; the destination is replaced only by a complete archive.
    bool saveProfile (const juce::File& destination, const juce::ValueTree& model, const juce::File& scribbleFolder);

    // Merges the archive's trees into the model with the profile rules, puts its scribble
    // pictures into scribbleFolder, pushes the whole model to the device while sending is held,
    // stores "lastLoadedProfile" and sends "Profile Loaded". The archive is read and checked
    // before anything changes: a damaged or hostile one leaves model, pictures, tracks and
    // settings as they were (getLastError() says why). A load asked for while one runs is no
    // failure: it follows that one, and true is returned now. False means it failed now.
    // whenFailed, when given, hears of every failure of this load, now or once it followed
    // another, with the reason; it may ask for another load, which then follows.
    using LoadFailure = std::function<void (const juce::String& error)>;
    bool loadProfile (const juce::String& path, juce::ValueTree& model, const juce::File& scribbleFolder,
                      bool reannounce, LoadFailure whenFailed = {});
    const juce::String& getLastError() const { return lastError; }
    // The profile named by "lastLoadedProfile" when it is a file directly in the profiles
    // folder, else the default profile (written anew when missing); every property re-announced.
    void loadLastProfile();
    void loadDefaultProfile();
    bool lastLoadedProfileExists() const;
    // The active profile: the profiles folder's child named by "lastLoadedProfile", or none.
    static juce::File activeProfileFile();

    // Removes the tracks of a loaded stack whose sample file is gone and closes the gaps.
    static void repairSampleStack (juce::ValueTree& stack);
    void reportProfileContents (const juce::ValueTree& model) const;
    void reportProfileProperty (const juce::ValueTree& tree, const juce::Identifier& property) const;

    // The commands of "Profile Binds", one per listed profile, registered with this manager once
    // the profile list was first read completely (once per browser).
    void setCommandManager (juce::ApplicationCommandManager* manager);
    void registerProfileCommands();

    // The profile actions of the PROFILES page's buttons and right-click menus.
    void saveActiveProfile();
    void newProfile();
    // The name field starts with "New Profile", or with the name typed before when it is asked again.
    void askNewProfileName (int source, const juce::String& typedName = "New Profile");
    void duplicateProfiles (bool fromButton);
    void duplicateProfile (const juce::File& source, bool copyFile);
    // Where a duplicate of source goes: "<name>_copy<ext>", then "<name> - copy (n)<ext>".
    static juce::File duplicateTarget (const juce::File& source);
    void renameProfile (const juce::File& file);
    void deleteProfiles();
    // How the save dialog picks a file; tests answer it. Empty: the system's dialog.
    using SaveChooser = std::function<void (const juce::File& start, std::function<void (const juce::File&)> chosen)>;
    void setSaveChooser (SaveChooser chooser) { saveChooser = std::move (chooser); }

    // True once a profile was merged into the model in this run.
    bool hasLoadedProfileThisRun() const { return loadedProfileThisRun; }

    // Unpacks a ".ravixProfile" bundle into the profiles, samples and icons folders.
    void importProfileBundle (const juce::String& path);

    // Starts the file's preview, or stops it when it is the one playing; nothing without an
    // engine or for a file the engine cannot read.
    void previewSample (const juce::File& file);

    // After a profile load: each unmuted channel's "mute<n>prevLevel" takes the level of its
    // fader's source from "mixerTree". A fader whose listIndex names no source, or whose level
    // the mixer tree lacks, keeps its prevLevel.
    void updateMutePrevLevels (juce::ValueTree& modelRoot);

    // The mixer-tree level property of each fader source, by the faders' listIndex.
    void setFaderSourceLevelNames (const juce::StringArray& names) { faderSourceNames = names; }
    const juce::StringArray& getFaderSourceLevelNames() const { return faderSourceNames; }

    void setNextCommandTarget (juce::ApplicationCommandTarget* target) { nextCommandTarget = target; }
    void setFolderOpener (FolderOpener opener) { folderOpener = std::move (opener); }

    juce::TabbedComponent& getTabs() { return *tabs; }
    DraggableFileBrowserComp& getProfileList() { return *profileList; }
    FileTreeContainerComp& getSamplesTree() { return *samplesTree; }
    FileTreeContainerComp& getPresetsTree() { return *presetsTree; }
    FolderManageComponent& getProfileManager() { return profileManager; }
    FolderManageComponent& getSampleFolderManager() { return sampleFolderManager; }
    FolderManageComponent& getPresetManager() { return presetManager; }
    juce::DrawableButton& getPlayButton() { return playButton; }
    juce::Slider& getPositionSlider() { return positionSlider; }
    juce::Component& getButtonBar() { return buttonBar; }
    // The "Move Files" prompt or a profile action's dialog while one is open.
    juce::DialogWindow* getOpenDialog() const { return openDialog.getComponent(); }
    const FileSystemWatcher& getWatcher() const { return watcher; }

    void selectionChanged() override {}
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void watchedFolderChanged (const juce::File& folder) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nextCommandTarget; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    void resized() override;

private:
    struct MoveRequest
    {
        juce::String message;
        juce::Array<juce::File> entries;
        juce::File oldFolder, newFolder;
    };

    void buildProfilesPage();
    void buildSamplesPage();
    void buildPresetsPage();
    void addFolderRow (juce::Component& page, FolderManageComponent& row);
    void addFullSizeTabs();
    void followLibraryFolders();
    void followFolder (const juce::File& oldRoot, const juce::File& folder, const char* message);
    void watchOnce (const juce::File& folder);
    void showNextPrompt();
    void finishMove (const MoveRequest& request, int result);
    void openFolder (const juce::File& folder);
    void layOutPage (juce::StretchableLayoutManager& layout, juce::Component** items, int count, int width, int height);
    bool mergeProfile (const juce::File& file, juce::ValueTree& model, const juce::File& scribbleFolder,
                       bool reannounce);
    bool saveWithMessage (const juce::File& destination);
    juce::DialogWindow* launchDialog (const juce::String& title, juce::Component* panel, int width, int height,
                                      std::function<void (int)> onResult);
    void confirm (const juce::String& title, const juce::String& message, std::function<void (int)> onResult);
    void askProfileName (const juce::String& text, std::function<void (const juce::String&)> onName);
    bool checkProfileName (const juce::String& name);
    void finishRename (const juce::File& file, const juce::String& name);
    std::function<void()> askRenameAgain (const juce::File& file, const juce::String& name);
    void finishDelete (const juce::Array<juce::File>& files, int result);
    void showProfileMenu (const juce::File& file);
    juce::StringArray listedProfileNames() const;

    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree browserUpdate, previewTree;
    juce::WildcardFileFilter profilesFilter { "*.ravix", {}, "Ravix profiles" };
    juce::WildcardFileFilter samplesFilter { "*.wav;*.mp3", "*", "Audio sample files" };
    juce::WildcardFileFilter presetsFilter { "*.preset", "*", "Ravix presets" };
    juce::Component profileContainerComponent { "profileContainerComponent" };
    juce::Component samplesContainerComponent { "samplesContainerComponent" };
    juce::Component presetsContainerComponent { "presetsContainerComponent" };
    std::unique_ptr<juce::TabbedComponent> tabs;

    FolderManageComponent profileManager { "profileManager" };
    std::unique_ptr<DraggableFileBrowserComp> profileList;
    juce::Component buttonBar { "ButtonBar" };
    juce::DrawableButton saveButton { "Save Profile", juce::DrawableButton::ImageFitted };
    juce::DrawableButton newButton { "New Profile", juce::DrawableButton::ImageFitted };
    juce::DrawableButton duplicateButton { "Duplicate Profile", juce::DrawableButton::ImageFitted };
    juce::DrawableButton deleteButton { "Delete Profile", juce::DrawableButton::ImageFitted };
    juce::Component profileSpacer;

    FolderManageComponent sampleFolderManager { "sampleFolderManager" };
    std::unique_ptr<FileTreeContainerComp> samplesTree;
    juce::Component samplesSpacer, samplesEndSpacer;
    SamplesPlayerComponent samplePlayer;
    juce::DrawableButton playButton { "Play Button", juce::DrawableButton::ImageFitted };
    juce::Slider positionSlider;

    FolderManageComponent presetManager { "presetManager" };
    std::unique_ptr<FileTreeContainerComp> presetsTree;
    juce::Component presetsSpacer;

    juce::StretchableLayoutManager profilesLayout, samplesLayout, presetsLayout;
    FileSystemWatcher watcher;
    juce::Component::SafePointer<juce::DialogWindow> openDialog;
    std::deque<MoveRequest> pendingMoves;
    juce::Array<juce::CommandID> commandIds;
    juce::Array<juce::ApplicationCommandInfo> commandInfos;
    juce::StringArray faderSourceNames;
    juce::ApplicationCommandTarget* nextCommandTarget = nullptr;
    FolderOpener folderOpener;

    juce::ApplicationCommandManager* commandManager = nullptr;
    bool commandsRegistered = false;
    SaveChooser saveChooser;
    std::unique_ptr<juce::FileChooser> fileChooser;
    struct LoadRequest
    {
        juce::String path;
        bool reannounce;
        LoadFailure whenFailed;
    };
    void reportFailure (const LoadFailure& whenFailed);
    std::deque<LoadRequest> queuedLoads;
    bool loadRunning = false;
    bool loadedProfileThisRun = false;
    juce::String lastError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserComponent)
};
