#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "AppFolders.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

// Points HOME at a fresh folder for the life of the object, so that settings,
// application data and documents all land in a throw-away place. Windows takes those
// folders from the user's shell folders in the registry, not from the environment, so
// there Documents and AppData\Roaming are moved into the folder for the same time.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("ravix-home", {}, false))
    {
        folder.createDirectory();
       #if ! JUCE_WINDOWS
        if (const char* old = std::getenv ("HOME"))
            previousHome = old;
       #endif
        setHome (folder.getFullPathName());
       #if JUCE_WINDOWS
        for (auto& shellFolder : shellFolders)
            shellFolder.moveTo (folder);
       #endif
    }

    ~TemporaryHome()
    {
       #if JUCE_WINDOWS
        for (auto& shellFolder : shellFolders)
            shellFolder.restore();
       #endif
        setHome (previousHome);
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const { return folder; }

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

   #if JUCE_WINDOWS
    // One value under "User Shell Folders", kept with its type (the defaults are
    // REG_EXPAND_SZ) to be put back as it was.
    struct ShellFolder
    {
        const wchar_t* name;
        const wchar_t* relativePath;
        std::wstring previous;
        DWORD previousType = 0;
        bool hadPrevious = false;

        static constexpr const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

        void moveTo (const juce::File& home)
        {
            wchar_t buffer[4096];
            DWORD size = sizeof (buffer);
            hadPrevious = RegGetValueW (HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                                        &previousType, buffer, &size) == ERROR_SUCCESS;
            if (hadPrevious)
                previous = buffer;
            const auto target = home.getChildFile (juce::String (relativePath));
            target.createDirectory();
            write (REG_SZ, target.getFullPathName().toWideCharPointer());
        }

        void restore()
        {
            if (hadPrevious)
                write (previousType, previous.c_str());
            else
                RegDeleteKeyValueW (HKEY_CURRENT_USER, key, name);
        }

        void write (DWORD type, const wchar_t* value)
        {
            RegSetKeyValueW (HKEY_CURRENT_USER, key, name, type, value,
                             static_cast<DWORD> ((std::wcslen (value) + 1) * sizeof (wchar_t)));
        }
    };

    ShellFolder shellFolders[2] { { L"Personal", L"Documents" }, { L"AppData", L"AppData/Roaming" } };
   #endif

    juce::File folder;
    juce::String previousHome;
};

// The framework's GUI side, started once for a whole test program.
class JuceGuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
