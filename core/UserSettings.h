#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The one settings file of the program ("Ravix.settings" in the application-data
// folder). Every reader gives its key a default, and every choice is stored at once; the keys
// are in SettingKeys.h.
class UserSettings
{
public:
    // Told at once, on the thread that made the change, whenever a setting changes and when
    // the settings are opened or closed, so a reader can keep a copy of the few values it needs.
    // The file's own change message comes later, on the message thread.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void userSettingsChanged() = 0;
    };

    static void addListener (Listener*);
    static void removeListener (Listener*);

    static juce::PropertiesFile::Options getStorageOptions();

    // Opens the settings (idempotent); the application does it first at start-up.
    static void open();
    // Saves pending changes and deletes the settings object.
    static void close();
    static bool isOpen();

    // The user settings; opened on demand so that no caller ever meets a null object.
    static juce::PropertiesFile& get();

    // Stores the pending changes now: a write of the whole file and a sync to the disk; false
    // when that failed. While a SavesHeldBack is alive it writes nothing and gives true: the
    // holder saves once when it is done (or the file's own timer does a second later).
    static bool save();

    // The start-up builds its window under one and then saves, reporting a failure: the pages
    // store several choices while they are made, and each would otherwise write and sync the
    // file on its own.
    class SavesHeldBack
    {
    public:
        SavesHeldBack();
        ~SavesHeldBack();
        SavesHeldBack (const SavesHeldBack&) = delete;
        SavesHeldBack& operator= (const SavesHeldBack&) = delete;
    };
};
