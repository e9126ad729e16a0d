#pragma once

#include <juce_events/juce_events.h>

// Tells its listeners on the message thread that something changed directly
// inside one of the folders it watches. Each folder has a thread of its own that
// only waits for the system's notification; bursts of changes are reported once.
class FileSystemWatcher
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void watchedFolderChanged (const juce::File& folder) { juce::ignoreUnused (folder); }
    };

    FileSystemWatcher();
    // Stops every folder's thread; a change not yet reported is dropped.
    ~FileSystemWatcher();

    // The same folder may be added twice and is then reported twice.
    void watchFolder (const juce::File& folder);

    // Listeners are called from the last added to the first.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    juce::Array<juce::File> getWatchedFolders() const;

private:
    class Impl;

    void notifyListeners (const juce::File& folder);

    juce::Array<Listener*> listeners;
    juce::OwnedArray<Impl> watchedFolders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileSystemWatcher)
};
