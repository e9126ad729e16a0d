#pragma once

#include "MicProfile.h"
#include "MicProfileSaveScheduler.h"

#include "device/control/ControlValueChangeListener.h"

#include <juce_events/juce_events.h>

#include <memory>

// Owns the current mic profile. At start it gives the mic trees their initial values (taking
// over those that older versions kept in the user settings) and opens the last used profile, or
// a new "Default"; it loads, creates, duplicates, renames and writes profiles for the browser and
// its dialogs, remembers the last loaded one, and owns the change tracker. Its change message
// tells the mic page to take the current profile's trees. There is always a current profile:
// when no file could be opened or made, one kept in memory. Message thread only.
class MicProfileManager : public juce::ChangeBroadcaster
{
public:
    // Created once, right after the model root and before the device bridge listens to it.
    explicit MicProfileManager (std::shared_ptr<juce::ValueTree> modelRoot);
    ~MicProfileManager() override;

    // Makes the file the current profile and announces it (synchronously); false when it does
    // not exist or is no mic profile, the previous profile and the model then stay as they were.
    bool loadMicProfile (const juce::File& file);
    // Writes a new profile of the mic trees' initial values into the file, then gives the model
    // those values; false when the file cannot be written, nothing then changes.
    bool createProfileFromDefaults (const juce::File& file);
    // The current profile's trees as a mic profile file elsewhere; the current profile stays.
    bool writeCurrentProfileTo (const juce::File& file);
    // A copy next to the source under a free " - Copy" name; the loaded profile's copy holds its
    // unsaved changes.
    void duplicateMicProfile (const juce::File& source);
    bool renameCurrentProfile (const juce::String& newName);

    // A profile made before the connected model was known lacks that model's equaliser: the rows
    // the mic trees miss get their initial values (and so reach the device), and the current
    // profile takes them, written at once when it held no unsaved change.
    void giveMissingValuesFor (int productId);

    juce::String getCurrentProfileName() const;
    // Clears the dirty flag, then announces the profile (asynchronously).
    void markCurrentProfileClean();
    std::shared_ptr<MicProfile> getCurrentProfile() const { return currentProfile; }
    MicProfileSaveScheduler& getSaveScheduler() noexcept { return *saveScheduler; }
    // The mic page's view switches: a tree of the manager's own, not part of the model.
    juce::ValueTree getMicProfileUITree() const { return micProfileUITree; }
    juce::ValueTree getChildTreeByName (const juce::Identifier& treeType) const;
    // The bridge that carries the mic trees to the device: a load or a reset reaches it as one
    // flush instead of one per property.
    void setControlBridge (std::weak_ptr<ControlValueChangeListener> bridge);

private:
    void giveInitialValues (juce::ValueTree& tree);
    void openAtStart (const juce::File& file);
    void createAtStart (const juce::String& profileName);
    void keepDefaultInMemory();
    void storeAsLastLoaded();

    std::shared_ptr<juce::ValueTree> modelRoot;
    juce::ValueTree dspTree;
    juce::ValueTree setupTree;
    juce::ValueTree micProfileUITree;
    std::shared_ptr<MicProfile> currentProfile;
    std::unique_ptr<MicProfileSaveScheduler> saveScheduler;
    std::weak_ptr<ControlValueChangeListener> controlBridge;
    const juce::String defaultProfileFileName { "Default.ravixMicProfile" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfileManager)
};

// The mic profiles folder's child of that file name, as a full path.
juce::String getMicProfilePath (const juce::String& fileName);
// The mic profiles folder holds a file (not a folder) of that name.
bool micProfileFileExists (const juce::String& fileName);
// The name itself when no file exists at the path, else the name with the first free " (n)",
// n from 2, among the files of the path's folder.
juce::String makeUniqueProfileName (const juce::String& name, const juce::String& fullPath,
                                    const juce::String& extension);
