/*
 * Keeps one mic profile current and in step with three value trees, two taken from the shared
 * model and one made here. Start-up works through fallbacks, from the last loaded file to a new
 * default and finally a profile held in memory. Later loads and creations build the new profile in
 * a local, so a failure leaves the current one in place. A success hands the profile to the save
 * scheduler, records it as last loaded and ends by clearing its dirty flag. While many values
 * change at once, a hold on the control bridge keeps them together.
 */
#include "MicProfileManager.h"

#include "LegacyMicSettings.h"
#include "LibraryAlerts.h"

#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

namespace
{
void warnCreationFailed (const std::exception& e)
{
    LibraryAlerts::warn (translateText ("Error Creating MicProfile Object"), translateText ("Error: ") + e.what());
}

int connectedProductId()
{
    return UserSettings::get().getIntValue (SettingKeys::connectedProdID, 0);
}
} // namespace

juce::String getMicProfilePath (const juce::String& fileName)
{
    return getMicProfilesFolder().getChildFile (fileName).getFullPathName();
}

bool micProfileFileExists (const juce::String& fileName)
{
    return getMicProfilesFolder().getChildFile (fileName).existsAsFile();
}

// The full path is where the plain name would be stored; if no file is there, the name comes back
// unchanged. Otherwise numbering starts at 2: with "Default" and "Default (2)" both on disk, the
// result is "Default (3)". The extension includes its dot and is used for the lookup, but is not
// part of the result.
juce::String makeUniqueProfileName (const juce::String& name, const juce::String& fullPath,
                                    const juce::String& extension)
{
    if (fullPath.isEmpty() || ! juce::File (fullPath).existsAsFile())
        return name;
    const auto folder = juce::File (fullPath).getParentDirectory();
    int n = 2;
    while (folder.getChildFile (name + " (" + juce::String (n) + ")" + extension).existsAsFile())
        ++n;
    return name + " (" + juce::String (n) + ")";
}

// The root is moved into modelRoot, so the trees have to be fetched through the member; the
// parameter is empty by then.
MicProfileManager::MicProfileManager (std::shared_ptr<juce::ValueTree> root)
    : modelRoot (std::move (root)), dspTree (modelRoot->getOrCreateChildWithName (Ids::dspTree, nullptr)),
      setupTree (modelRoot->getOrCreateChildWithName (Ids::setupTree, nullptr)), micProfileUITree (Ids::micProfileUI)
{
    // This comes before any profile is made, because a new profile takes its content from these
    // trees.
    for (auto* tree : { &dspTree, &setupTree, &micProfileUITree })
        giveInitialValues (*tree);

    auto& settings = UserSettings::get();
    const auto lastName = settings.getValue (SettingKeys::LastLoadedMicProfile);
    // juce::File expects an absolute path, so anything else in the settings becomes an empty path,
    // which fails the file test below and leaves the lookup to the name.
    const juce::File lastPath (
        juce::File::isAbsolutePath (settings.getValue (SettingKeys::LastLoadedMicProfileFullPath))
            ? settings.getValue (SettingKeys::LastLoadedMicProfileFullPath)
            : juce::String());

    // Without a stored name there is nothing to reopen. The stored path is tried before the name,
    // so a profile outside the profiles folder is found again; the name covers a path that no
    // longer exists.
    if (lastName.isEmpty())
        createAtStart ("Default");
    else if (lastPath.existsAsFile())
        openAtStart (lastPath);
    else if (micProfileFileExists (lastName))
        openAtStart (getMicProfilePath (lastName));
    else
    {
        LibraryAlerts::warn (translateText ("Mic Profile File Not Found!"),
                             translateText ("Ravix App was not able to locate your last loaded mic profile. It will "
                                            "attempt to load a default profile"));
        if (micProfileFileExists (defaultProfileFileName))
            openAtStart (getMicProfilePath (defaultProfileFileName));
        else
            createAtStart ("Default");
    }

    if (currentProfile == nullptr)
        keepDefaultInMemory();
    else
        storeAsLastLoaded();

    // Made last, as it needs the chosen profile. Values written into the trees during start-up
    // came before the watching and do not reach it.
    saveScheduler = std::make_unique<MicProfileSaveScheduler> (currentProfile);
    saveScheduler->watch (setupTree);
    saveScheduler->watch (dspTree);
    saveScheduler->watch (micProfileUITree);
}

MicProfileManager::~MicProfileManager()
{
    // The scheduler was given the profile, so it goes first.
    saveScheduler.reset();
    currentProfile.reset();
}

void MicProfileManager::giveInitialValues (juce::ValueTree& tree)
{
    LegacyMicSettings::giveInitialValues (tree, UserSettings::get(), connectedProductId());
}

// Adds the values a product needs that dspTree lacks and leaves those already present alone. A
// profile that was clean is saved at once, so that the additions do not count as the user's
// unsaved changes.
void MicProfileManager::giveMissingValuesFor (int productId)
{
    // A detached tree collects the candidates, so the live one changes just where a property is
    // missing.
    juce::ValueTree initial (Ids::dspTree);
    LegacyMicSettings::giveInitialValues (initial, UserSettings::get(), productId);
    // Read before the loop, since writing to a watched tree can make the profile dirty.
    const bool wasClean = ! currentProfile->isDirty();
    bool added = false;
    {
        // The braces end this hold before the save and the notification below.
        const ControlValueChangeListener::FlushHold oneSend (controlBridge.lock());
        for (int i = 0; i < initial.getNumProperties(); ++i)
        {
            const auto property = initial.getPropertyName (i);
            if (dspTree.hasProperty (property))
                continue;
            dspTree.setProperty (property, initial[property], nullptr);
            added = true;
        }
    }
    if (! added)
        return;
    // A profile with unsaved edits is not written here, as that would save the edits unasked; one
    // held in memory has no file to update. In both cases, and when the save fails, the listeners
    // are still told at the end.
    if (wasClean && currentProfile->getLocation().existsAsFile())
    {
        currentProfile->refreshSnapshot();
        if (currentProfile->save (true))
        {
            // This sends the change message too, hence the return.
            markCurrentProfileClean();
            return;
        }
    }
    sendChangeMessage();
}

void MicProfileManager::openAtStart (const juce::File& file)
{
    try
    {
        // The UI tree is made by this class and not fetched from the model, so it is filled in a
        // separate step. That step may throw after the profile is assigned, which is why the
        // handlers reset the pointer.
        currentProfile = std::make_shared<MicProfile> (file, *modelRoot);
        currentProfile->applyToTree (micProfileUITree);
    }
    catch (const CorruptedMicProfileException&)
    {
        currentProfile.reset();
        // A damaged file is answered with a new profile under a free name: if the damaged one is
        // "Default" and still in the folder, the new one becomes "Default (2)". Other errors leave
        // the pointer null, and the constructor then keeps a default in memory.
        createAtStart ("Default");
    }
    catch (const std::exception& e)
    {
        currentProfile.reset();
        warnCreationFailed (e);
    }
}

void MicProfileManager::createAtStart (const juce::String& profileName)
{
    const auto uniqueName = makeUniqueProfileName (profileName, getMicProfilePath (profileName + MicProfile::extension),
                                                   MicProfile::extension);
    try
    {
        currentProfile = std::make_shared<MicProfile> (
            dspTree, juce::File (getMicProfilePath (uniqueName + MicProfile::extension)));
        currentProfile->addTreeAndCopy (setupTree);
        currentProfile->addTreeAndCopy (micProfileUITree);
        // The start does not wait for the disk to hold the new profile; it follows on the
        // flushing thread a moment later.
        currentProfile->save (true, false);
    }
    catch (const std::exception& e)
    {
        currentProfile.reset();
        LibraryAlerts::warn ("Error Creating MicProfile Object", juce::String ("Error: ") + e.what());
    }
}

void MicProfileManager::keepDefaultInMemory()
{
    // Nothing could be opened or made (the folder cannot be written): the page, the browser and
    // the dialogs still need a current profile. It is not stored as last loaded, as no file holds it.
    currentProfile = MicProfile::inMemory (dspTree, getMicProfilePath (defaultProfileFileName));
    currentProfile->addTreeAndCopy (setupTree);
    currentProfile->addTreeAndCopy (micProfileUITree);
}

void MicProfileManager::storeAsLastLoaded()
{
    auto& settings = UserSettings::get();
    // Name and path are both stored because the next start tries the path first and falls back to
    // the name.
    settings.setValue (SettingKeys::LastLoadedMicProfile, currentProfile->getFileName());
    settings.setValue (SettingKeys::LastLoadedMicProfileFullPath, currentProfile->getLocation().getFullPathName());
    UserSettings::save();
}

void MicProfileManager::setControlBridge (std::weak_ptr<ControlValueChangeListener> bridge)
{
    // Held weakly, so the manager does not keep the bridge alive; it is locked again for each use.
    controlBridge = std::move (bridge);
}

bool MicProfileManager::loadMicProfile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        LibraryAlerts::warn (translateText ("Error Loading Mic Profile"),
                             translateText ("The mic profile you tried to load doesn't appear to exist"));
        return false;
    }

    // Lasts until the function returns, so it also covers what the listeners do during the
    // synchronous message.
    const ControlValueChangeListener::FlushHold oneSend (controlBridge.lock());
    std::shared_ptr<MicProfile> loaded;
    try
    {
        loaded = std::make_shared<MicProfile> (file, *modelRoot);
    }
    catch (const std::exception&)
    {
        return false; // the loader has told the user; the previous profile stays current
    }

    currentProfile = loaded;
    saveScheduler->setProfile (currentProfile);
    storeAsLastLoaded();
    // Listeners run to the end before the flag is cleared, so changes they cause while taking over
    // the new values do not leave a freshly loaded profile dirty. An asynchronous message would
    // reach them too late for that.
    sendSynchronousChangeMessage(); // also drops a pending asynchronous one
    currentProfile->setDirty (false);
    return true;
}

bool MicProfileManager::createProfileFromDefaults (const juce::File& file)
{
    // Built on detached trees: the model, the current profile and its dirty flag change only once
    // the new file has been written.
    juce::ValueTree defaults[] { juce::ValueTree (Ids::micProfileUI), juce::ValueTree (Ids::dspTree),
                                 juce::ValueTree (Ids::setupTree) };
    for (auto& tree : defaults)
        giveInitialValues (tree);
    // The names bind by position, so their order has to match the array above.
    const auto& [view, dsp, setup] = defaults;

    std::shared_ptr<MicProfile> created;
    try
    {
        created = std::make_shared<MicProfile> (dsp, file);
        created->addTreeAndCopy (setup);
        created->addTreeAndCopy (view);
        if (! created->save (true))
            return false;
    }
    catch (const std::exception& e)
    {
        warnCreationFailed (e);
        return false;
    }

    // The tracker follows the new profile first, so the defaults reaching the mic trees land in it
    // (unchanged) and not in the profile that was current.
    currentProfile = created;
    saveScheduler->setProfile (currentProfile);
    const ControlValueChangeListener::FlushHold oneSend (controlBridge.lock());
    for (auto* tree : { &micProfileUITree, &dspTree, &setupTree })
        currentProfile->applyToTree (*tree);
    storeAsLastLoaded();
    // Cleared after the trees have been filled, since the tracker already follows this profile and
    // may have seen those writes.
    currentProfile->setDirty (false);
    return true;
}

bool MicProfileManager::writeCurrentProfileTo (const juce::File& file)
{
    return currentProfile->writeTreesTo (file);
}

// Puts the copy beside its source, in whichever folder that is. "Studio" becomes "Studio - Copy",
// and when that name is taken, "Studio - Copy (2)".
void MicProfileManager::duplicateMicProfile (const juce::File& source)
{
    const auto fileName = source.getFileName();
    const bool hasExtension = fileName.containsChar ('.');
    // Split at the last dot, so a name that contains dots, such as "A.B" before its extension,
    // stays whole.
    const auto base = hasExtension ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
    const auto extension = hasExtension ? fileName.fromLastOccurrenceOf (".", true, false) : juce::String();
    const auto copyName = makeUniqueProfileName (
        base + " - Copy", source.getSiblingFile (base + " - Copy" + extension).getFullPathName(), extension);
    const auto target = source.getSiblingFile (copyName + MicProfile::extension);

    // The loaded profile's copy holds what the user sees, saved or not.
    if (source.getFullPathName().equalsIgnoreCase (currentProfile->getFile().getFullPathName())
        && currentProfile->isDirty())
        currentProfile->writeTreesTo (target);
    else
        source.copyFileTo (target);
}

bool MicProfileManager::renameCurrentProfile (const juce::String& newName)
{
    if (! currentProfile->rename (newName))
        return false;
    // The stored name and path still point to the old file; without this the next start would look
    // for it.
    storeAsLastLoaded();
    return true;
}

juce::String MicProfileManager::getCurrentProfileName() const
{
    // The extension is matched without regard to case, and a name that lacks it comes back whole.
    return currentProfile->getFileName().upToFirstOccurrenceOf (MicProfile::extension, false, true);
}

void MicProfileManager::markCurrentProfileClean()
{
    currentProfile->setDirty (false);
    // Delivered later on the message thread; several requests before that arrive as one.
    sendChangeMessage();
}

juce::ValueTree MicProfileManager::getChildTreeByName (const juce::Identifier& treeType) const
{
    // Asks the profile and not the live model, so a tree fetched before another profile is loaded
    // comes from the earlier one.
    return currentProfile->getChildTreeByName (treeType);
}
