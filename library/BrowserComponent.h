#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The library browser's profile file operations: saving the model as a ".ravix" archive
// and merging one back into the model.
class BrowserComponent : public juce::Component,
                         public juce::ActionBroadcaster
{
public:
    explicit BrowserComponent (std::shared_ptr<juce::ValueTree> modelRoot);

    std::shared_ptr<juce::ValueTree> getModelRoot() const { return root; }

    // Writes "profile.xml" and the scribble pictures found in scribbleFolder; the
    // destination is replaced only by a complete archive.
    bool saveProfile (const juce::File& destination, const juce::ValueTree& model, const juce::File& scribbleFolder);

    // Merges the archive's trees into the model, puts its scribble pictures into scribbleFolder
    // (removing those it lacks), stores "lastLoadedProfile" and sends "Profile Loaded". A file
    // that is not a regular file, an archive over its caps or an unreadable "profile.xml" leaves
    // the model and the folder untouched; getLastError() then says why.
    bool loadProfile (const juce::String& path, juce::ValueTree& model, const juce::File& scribbleFolder,
                      bool reannounce);
    const juce::String& getLastError() const { return lastError; }

    // True once a profile was merged into the model in this run.
    bool hasLoadedProfileThisRun() const { return loadedProfileThisRun; }

private:
    std::shared_ptr<juce::ValueTree> root;
    bool loadedProfileThisRun = false;
    juce::String lastError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserComponent)
};
