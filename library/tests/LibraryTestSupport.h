#pragma once

#include "testing/MainContentDouble.h"

#include "core/AppFolders.h"
#include "core/MainContentServices.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "library/LibraryAlerts.h"
#include "sampler/PlaybackEngine.h"
#include "testing/Eventually.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/InputSelectorListTextWindow.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// Each test gets library folders of its own, named in the settings and not yet made, and
// reads the library's message boxes and warnings instead of showing them.
class LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ravix-library-" + juce::Uuid().toString());
        for (const auto& [key, name] : folderKeys())
            UserSettings::get().setValue (key, base.getChildFile (name).getFullPathName());
        UserSettings::get().removeValue (SettingKeys::lastConnectedProdID);
        LibraryAlerts::setHandler ([this] (const juce::String& title, const juce::String&) { alerts.add (title); });
        previousWarnings = AppFolders::setWarningHandler (
            [this] (const juce::String& title, const juce::String&) { warnings.add (title); });
    }

    void TearDown() override
    {
        LibraryAlerts::setHandler ({});
        AppFolders::setWarningHandler (previousWarnings);
        for (const auto& [key, name] : folderKeys())
            UserSettings::get().removeValue (key);
        UserSettings::get().removeValue (SettingKeys::lastConnectedProdID);
        base.deleteRecursively();
        uiScale = 1.0f;
    }

    static std::vector<std::pair<const char*, const char*>> folderKeys()
    {
        return { { SettingKeys::profilePath, "Profiles" },
                 { SettingKeys::samplesPath, "Samples" },
                 { SettingKeys::presetPath, "Presets" },
                 { SettingKeys::iconPath, "Icons" } };
    }

    // A short silent WAV that every reader accepts.
    static juce::File writeWav (const juce::File& file, int samples = 4800)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        auto* out = file.createOutputStream().release();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out, 48000.0, 1, 16, {}, 0));
        if (writer == nullptr)
        {
            delete out;
            return file;
        }
        juce::AudioBuffer<float> buffer (1, samples);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, samples);
        return file;
    }

    static juce::File writeText (const juce::File& file, const juce::String& text = "x")
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File base;
    juce::StringArray alerts, warnings;
    AppFolders::WarningHandler previousWarnings;
};

// Answers a dialog that is open: the name typed first when given and the dialog asks for one.
inline void answerDialog (juce::DialogWindow& dialog, int result, const juce::String& typed = {})
{
    if (auto* field = dynamic_cast<InputSelectorListTextWindow*> (dialog.getContentComponent()))
        if (typed.isNotEmpty())
            field->setText (typed);
    dialog.exitModalState (result);
    settle (100);
}

// Stands where the main content does, with a playback engine on the virtual audio device.
using EngineHost = MainContentDouble;
