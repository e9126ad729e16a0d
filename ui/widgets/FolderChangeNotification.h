#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The operating system's notification of changes directly inside one folder
// (files or folders created, deleted or renamed, sizes or write times changed),
// not in its subfolders. One thread waits on it; any thread may stop the wait.
// Windows: a directory change notification handle and a stop event; Linux: inotify.
class FolderChangeNotification
{
public:
    enum class WaitResult
    {
        changed, // something changed; call rearm before waiting again
        stopped, // signalStop was called
        failed // the folder cannot be watched or the wait broke down
    };

    explicit FolderChangeNotification (const juce::File& folder);
    ~FolderChangeNotification();

    bool isValid() const noexcept;
    WaitResult waitForChange();
    void rearm();
    void signalStop();

    // Windows takes at most 259 UTF-16 characters of a path here; a longer path is
    // cut (never inside a surrogate pair).
    static juce::String limitToWindowsPathLength (const juce::String& fullPath);

private:
    struct Handles;
    std::unique_ptr<Handles> handles;

    JUCE_DECLARE_NON_COPYABLE (FolderChangeNotification)
};
