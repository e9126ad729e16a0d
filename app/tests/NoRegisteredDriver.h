#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <cstdlib>
#endif

// Keeps every driver registration out of this program's reach for the life of the object,
// so that a start finds no driver. On Windows the machine's registry is one for the whole
// test run, and programs running beside this one register the simulated driver there; the
// machine part of the registry is replaced, for this process only, by an empty key. As every
// machine-wide setting of the process disappears with it (the display interfaces read theirs
// there), keep it only around the driver's loading. Elsewhere the registry is a file, and a
// file that does not exist holds nothing.
class NoRegisteredDriver
{
public:
    NoRegisteredDriver()
    {
#if JUCE_WINDOWS
        if (RegCreateKeyExW (HKEY_CURRENT_USER, L"Software\\Ostwerk\\RavixTests\\EmptyMachine", 0, nullptr,
                             REG_OPTION_VOLATILE, KEY_READ, nullptr, &emptyKey, nullptr)
            == ERROR_SUCCESS)
            overridden = RegOverridePredefKey (HKEY_LOCAL_MACHINE, emptyKey) == ERROR_SUCCESS;
#else
        if (const char* file = std::getenv ("RAVIX_REGISTRY_FILE"))
            previousFile = file;
        const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getNonexistentChildFile ("ravix-no-registry", ".reg", false);
        setenv ("RAVIX_REGISTRY_FILE", missing.getFullPathName().toRawUTF8(), 1);
        overridden = true;
#endif
    }

    ~NoRegisteredDriver()
    {
#if JUCE_WINDOWS
        if (overridden)
            RegOverridePredefKey (HKEY_LOCAL_MACHINE, nullptr);
        if (emptyKey != nullptr)
            RegCloseKey (emptyKey);
#else
        if (previousFile.isNotEmpty())
            setenv ("RAVIX_REGISTRY_FILE", previousFile.toRawUTF8(), 1);
        else
            unsetenv ("RAVIX_REGISTRY_FILE");
#endif
    }

    bool isActive() const noexcept
    {
        return overridden;
    }

private:
    bool overridden = false;
#if JUCE_WINDOWS
    HKEY emptyKey = nullptr;
#else
    juce::String previousFile;
#endif

    JUCE_DECLARE_NON_COPYABLE (NoRegisteredDriver)
};
