#pragma once

#include "testing/MainContentDouble.h"

#include "sampler/PlaybackEngine.h"
#include "sampler/SampleManager.h"
#include "sampler/SamplerConfig.h"

#include "PadModel.h"
#include "ToneSamples.h"
#include "core/MainContentServices.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "lighting/tests/RecordingDeviceImage.h"
#include "standins/audio/VirtualAudioHost.h"
#include "testing/TemporaryHome.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

// The main content as the sampler page sees it: the playback engine, or none.
using SamplerServicesHost = MainContentDouble;

// The sampler page in its container inside a main content, on a model with the pad trees and
// the samples folder in a throw-away home. The engine, when a test makes one, runs on the
// virtual audio device and answers its analysis at once.
class SamplerPageFixture : public ::testing::Test
{
public:
    static constexpr double deviceRate = 48000.0;

    void SetUp() override
    {
        // Pages put on the bare test display need the window manager's atoms.
        static const bool atomsInterned = [] {
            internWindowManagerAtoms();
            return true;
        }();
        juce::ignoreUnused (atomsInterned);
        uiScale = 1.0f;
        UserSettings::open();
        samples = home.getFolder().getChildFile ("Samples");
        samples.createDirectory();
        UserSettings::get().setValue (SettingKeys::samplesPath, samples.getFullPathName());
        outside = home.getFolder().getChildFile ("Music");
        outside.createDirectory();
        addPadTrees (*root);
        SamplerDeviceManager::setTypeFactory (
            [this] (juce::OwnedArray<juce::AudioIODeviceType>& types) { types.add (audio.createType().release()); });
    }

    void TearDown() override
    {
        if (host != nullptr && host->isOnDesktop())
            host->removeFromDesktop();
        config.reset();
        host.reset();
        audio.stopFreeRunning();
        engine.reset();
        SamplerDeviceManager::setTypeFactory ({});
        UserSettings::close();
        uiScale = 1.0f;
    }

    PlaybackEngine& makeEngine()
    {
        engine = std::make_shared<PlaybackEngine>();
        engine->setAlertHandler ([this] (const juce::String& title, const juce::String&) { alerts.add (title); });
        engine->setGainAnalyser ([this] (const juce::String&, double) -> std::optional<float> {
            ++analyses;
            return 1.0f;
        });
        engine->setRootTree (root);
        audio.startFreeRunning();
        return *engine;
    }

    // The page inside its main content; shown on the desktop when asked, so that it counts as
    // showing on the screen.
    SamplerSettings& makePage (bool onDesktop = false, int width = 1800, int height = 400)
    {
        if (engine == nullptr)
            root->getOrCreateChildWithName ("previewTrack", nullptr);
        host = std::make_unique<SamplerServicesHost>();
        host->engine = engine;
        config = std::make_unique<SamplerConfig> (root);
        host->addAndMakeVisible (*config);
        host->setBounds (0, 0, width, height);
        config->setBounds (host->getLocalBounds());
        page().setFileChooser ([this] (std::function<void (const juce::File&)> chosen) {
            ++chooserOpened;
            chosen (nextChosenFile);
        });
        page().setMessageFunction ([this] (const juce::String& title, const juce::String&) { messages.add (title); });
        if (onDesktop)
        {
            host->addToDesktop (0);
            host->setVisible (true);
        }
        return page();
    }

    SamplerSettings& page() { return config->getSamplerSettings(); }

    juce::ValueTree stack (int pad, int bank = 0)
    {
        return root->getChildWithName (PlaybackEngine::padNames[pad])
            .getChildWithName (PlaybackEngine::bankNames[bank]);
    }

    juce::ValueTree previewTrack() { return root->getChildWithName ("previewTrack"); }

    // A short tone file in the folder, known to the sample table under its name.
    juce::File toneFile (const juce::File& folder, double frequency, double seconds = 0.5, float gain = 1.0f)
    {
        return folder.getChildFile (addToneSample (folder, frequency, seconds, deviceRate, gain));
    }

    // A file of the given name holding a short tone, not known to the sample table by that name.
    juce::File namedTone (const juce::File& folder, const juce::String& name, double frequency = 440.0)
    {
        const auto made = toneFile (home.getFolder(), frequency, 0.3);
        const auto file = folder.getChildFile (name);
        folder.createDirectory();
        file.deleteFile();
        made.copyFileTo (file);
        return file;
    }

    juce::StringArray rows() { return page().getSamplesList().getList().items; }

    // What the page's asynchronous announcements and the engine's messages have left to do.
    static void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

    TemporaryHome home;
    juce::File samples, outside;
    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    VirtualAudioHost audio { SamplerDeviceManager::scannedTypeName() };
    std::shared_ptr<PlaybackEngine> engine;
    std::unique_ptr<SamplerServicesHost> host;
    std::unique_ptr<SamplerConfig> config;
    RecordingDeviceImage picture;
    juce::File nextChosenFile;
    int chooserOpened = 0;
    int analyses = 0;
    juce::StringArray alerts, messages;
};
