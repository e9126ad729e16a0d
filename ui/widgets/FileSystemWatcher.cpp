/*
 * Gives each watched folder a thread that sleeps until the system reports a change, then passes
 * the news to the message thread, where the listeners are called. The thread never touches the
 * listener list itself. Each round waits, triggers the asynchronous update and rearms the
 * notification, in that order.
 */
#include "FileSystemWatcher.h"

#include "FolderChangeNotification.h"

class FileSystemWatcher::Impl : public juce::Thread,
                                private juce::AsyncUpdater
{
public:
    Impl (FileSystemWatcher& ownerToNotify, const juce::File& folderToWatch)
        : juce::Thread ("FileSystemWatcher::Impl"), owner (ownerToNotify), folder (folderToWatch),
          notification (folderToWatch)
    {}

    ~Impl() override
    {
        // The wait has no timeout of its own, so it must be woken before the thread can be joined.
        // The pending update is cancelled last, because the thread could still trigger one until
        // it ended.
        notification.signalStop();
        stopThread (1000);
        cancelPendingUpdate();
    }

    const juce::File& getFolder() const noexcept { return folder; }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            const auto result = notification.waitForChange();

            // Checked again after the wait, since the thread may have been told to exit while it
            // slept.
            if (threadShouldExit() || result == FolderChangeNotification::WaitResult::stopped)
                return;

            if (result == FolderChangeNotification::WaitResult::failed)
            {
                // Waiting again would fail at once and spin; this folder stays unwatched.
                juce::Logger::writeToLog ("FileSystemWatcher: stopped watching " + folder.getFullPathName()
                                          + ": the system refused the change notification");
                return;
            }

            // Triggers that come before the message thread gets round to the callback merge into
            // one call.
            triggerAsyncUpdate();
            notification.rearm();
        }
    }

    void handleAsyncUpdate() override { owner.notifyListeners (folder); }

    FileSystemWatcher& owner;
    const juce::File folder;
    FolderChangeNotification notification;
};

FileSystemWatcher::FileSystemWatcher() = default;

FileSystemWatcher::~FileSystemWatcher()
{
    // Destroying the entries stops their threads and cancels their updates, so no callback is left
    // when the listeners are cleared.
    watchedFolders.clear();
    listeners.clear();
}

void FileSystemWatcher::watchFolder (const juce::File& folder)
{
    auto impl = std::make_unique<Impl> (*this, folder);
    impl->startThread();
    // The array takes ownership and deletes the entry.
    watchedFolders.add (impl.release());
}

void FileSystemWatcher::addListener (Listener* listener)
{
    // Null is ignored, and a listener added twice is called once per change.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void FileSystemWatcher::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

juce::Array<juce::File> FileSystemWatcher::getWatchedFolders() const
{
    juce::Array<juce::File> folders;

    for (auto* impl : watchedFolders)
        folders.add (impl->getFolder());

    return folders;
}

void FileSystemWatcher::notifyListeners (const juce::File& folder)
{
    // A listener may remove itself (or others) while being told.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->watchedFolderChanged (folder);
}
