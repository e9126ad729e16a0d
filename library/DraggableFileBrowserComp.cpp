/*
 * Takes files dropped from the system into the folder the list shows, with that root deciding what
 * is accepted and what happens to it. The hover check answers for the drag as a whole, so the drop
 * sorts the files again one by one: bundles go to the enclosing browser's import, other accepted
 * files are copied in under a free name. The folder is read again once the batch is done.
 */
#include "DraggableFileBrowserComp.h"

#include "BrowserComponent.h"
#include "LibraryAlerts.h"
#include "core/AppFolders.h"
#include "core/MainContentServices.h"
#include "core/TranslationManager.h"
#include "sampler/PlaybackEngine.h"

namespace
{
const juce::String bundleExtension (".ravixProfile");
}

// The filter pointer is kept here as well because the base class holds its own privately;
// setFileFilter replaces only that one, so drops keep using this one. It is not owned and must
// outlive the list.
DraggableFileBrowserComp::DraggableFileBrowserComp (const juce::File& initialFileOrFolder,
                                                    const juce::FileFilter* filter, juce::FileBrowserListener* listener)
    : FileBrowserComp (true, initialFileOrFolder, filter, listener, "FileBrowserComp"), creatorFilter (filter)
{}

bool DraggableFileBrowserComp::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (currentRoot == getProfilesFolder())
    {
        // One bundle is enough to accept a mixed drag; the drop skips the other files.
        for (const auto& path : files)
            if (path.contains (bundleExtension))
                return true;
        return false;
    }
    for (const auto& path : files)
        if (creatorFilter != nullptr && creatorFilter->isFileSuitable (juce::File (path)))
            return true;
    return false;
}

void DraggableFileBrowserComp::filesDropped (const juce::StringArray& files, int, int)
{
    // Goes null if handling a file deletes this component, so the loop can stop before touching a
    // member again.
    juce::Component::SafePointer<DraggableFileBrowserComp> self (this);
    const auto samples = getSamplesFolder();
    const auto profiles = getProfilesFolder();
    for (const auto& path : files)
    {
        const juce::File file (path);
        if (currentRoot == samples)
            dropIntoSamples (file);
        else if (currentRoot == profiles)
        {
            if (! path.contains (bundleExtension))
                continue;
            if (auto* browser = findParentComponentOfClass<BrowserComponent>())
                browser->importProfileBundle (path);
        }
        else if (creatorFilter != nullptr && creatorFilter->isFileSuitable (file)
                 && file.getParentDirectory() != currentRoot)
            copyIn (file);
        if (self == nullptr)
            return;
    }
    getFileList().refresh();
}

void DraggableFileBrowserComp::dropIntoSamples (const juce::File& file)
{
    auto* services = MainContentServices::findFor (*this);
    const auto engine = services != nullptr ? services->getPlaybackEngine() : nullptr;
    // Without services or an engine this check is skipped and the filter alone decides.
    if (engine != nullptr && ! engine->canReadFile (file))
    {
        LibraryAlerts::show (translateText ("Audio File Not Supported"),
                             translateText ("The file you added is not currently supported by Ravix."));
        return;
    }
    // Inside means in the folder or below it, not a sibling whose name starts the same.
    if (creatorFilter != nullptr && creatorFilter->isFileSuitable (file) && ! file.isAChildOf (currentRoot))
        copyIn (file);
}

void DraggableFileBrowserComp::copyIn (const juce::File& file)
{
    // A copy that fails leaves nothing to show; the folder is read again anyway.
    file.copyFileTo (freeCopyTarget (currentRoot, file));
}

juce::File DraggableFileBrowserComp::freeCopyTarget (const juce::File& folder, const juce::File& file)
{
    auto target = folder.getChildFile (file.getFileName());
    // With kick.wav and kick_1.wav already in the folder, a dropped kick.wav becomes kick_2.wav.
    for (int counter = 1; target.exists(); ++counter)
        target = folder.getChildFile (file.getFileNameWithoutExtension() + "_" + juce::String (counter)
                                      + file.getFileExtension());
    return target;
}
