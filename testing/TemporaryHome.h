#pragma once

#include <juce_core/juce_core.h>

#include "core/AppFolders.h"
#include "core/UserSettings.h"

#include <cstdlib>

// Points HOME at a fresh folder for the life of the object, so that settings,
// application data and documents all land in a throw-away place.
class TemporaryHome
{
public:
    TemporaryHome()
        // A random name: test programs run side by side share the temporary folder, and a
        // "next free name" can be taken by two of them at once, one deleting the other's home.
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("ravix-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
#if ! JUCE_WINDOWS
        if (const char* old = std::getenv ("HOME"))
            previousHome = old;
#endif
        setHome (folder.getFullPathName());
        previousTemporaryFolder = AppFolders::setTemporaryFolderForTesting (folder.getChildFile ("Temp"));
    }

    ~TemporaryHome()
    {
        // Settings opened in this home belong to it: saved later, at exit, they would bring the
        // deleted folder back.
        if (UserSettings::isOpen())
            UserSettings::close();
        setHome (previousHome);
        AppFolders::setTemporaryFolderForTesting (previousTemporaryFolder);
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const
    {
        return folder;
    }

private:
    static void setHome (const juce::String& path)
    {
#if JUCE_WINDOWS
        // The user's folders do not follow HOME here.
        AppFolders::setUserHomeForTesting (path.isEmpty() ? juce::File() : juce::File (path));
#else
        setenv ("HOME", path.toRawUTF8(), 1);
#endif
    }

    juce::File folder;
    juce::String previousHome;
    juce::File previousTemporaryFolder;
};
