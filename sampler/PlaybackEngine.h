#pragma once

#include "AudioTrack.h"
#include "AudioTrimmableSource.h"
#include "PlaybackEngineRecordCallBack.h"
#include "SamplePreviews.h"
#include "SamplerDeviceManager.h"
#include "device/control/SamplePadTarget.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The sampler's audio engine: two players for each of the twelve sample stacks (four pads in
// three banks) and the two previews mixed onto its own audio device, a recorder on its input, the stacks' tracks built from the model's
// stack trees, and the pads' play modes. It takes its orders from the model and from the pad
// events of the control bridge and answers in the model. Message thread only, apart from the
// players that the device's audio thread renders.
class PlaybackEngine : public juce::Component,
                       public SamplePadTarget,
                       private juce::ValueTree::Listener,
                       private juce::ChangeListener,
                       private juce::Timer
{
public:
    static constexpr int resumeDelayMs = 45000;
    static constexpr int numPads = 4;
    static constexpr int numBanks = 3;
    static constexpr int numStacks = numPads * numBanks;
    static constexpr double fadeSeconds = 3.0;

    enum PadState
    {
        stopped = 0,
        playing = 1,
        fading = 2,
        recording = 3
    };

    // Shown for a refused pad press and for a file that cannot be played; a test answers it.
    using AlertHandler = std::function<void (const juce::String& title, const juce::String& message)>;
    // A new sample's loudness gain at the device's rate; none when the user cancelled.
    using GainAnalyser = std::function<std::optional<float> (const juce::String& path, double sampleRate)>;

    PlaybackEngine();
    ~PlaybackEngine() override;

    void setRootTree (std::shared_ptr<juce::ValueTree> root);
    std::shared_ptr<juce::ValueTree> getRootTree() const { return rootTree; }

    // System suspend: the device is closed and playback waits for the next resume.
    void closeAudioDevice();
    // System resume: the device comes back 45 s later (once per suspend).
    void startResumeTimer();
    // What the resume timer does when it fires: the device chosen again and opened, ready.
    void reopenAfterResume();

    // A pad pressed (kind 0) or released (kind 1) in the bank shown on the device.
    void handleSampleButton (int pad, int kind) override;
    // Asks the sampler page, through "volatileTree", to delete the pad's tracks in the bank
    // shown on the device. Without that tree there is no page to act on it and nothing is asked.
    void requestDeleteSampleTracks (int pad) override;

    bool isReady() const { return ready; }
    bool isRecording() const { return recordingStack != -1; }
    bool isResumeTimerStarted() const { return resumeTimerStarted; }

    // Gain used, or -1 when nothing was added.
    float addTrack (int trackNumber, int pad, int bank, const juce::String& path, float gain);
    void removeTrack (int trackNumber, int pad, int bank);
    void loadTrackIntoPlayer (int trackNumber, int pad, int bank);
    // In the current bank; -1 when the stack has no other track.
    int nextTrackIndex (int pad, int currentTrack);
    // -1 keeps a value.
    void setTrimPositions (int trackNumber, int pad, int bank, float start, float end);
    bool isStackEmpty (int pad) const;
    void pickRandomTracks();
    void updateButtonStates();
    void applyBankColours();
    // Before a profile is loaded: every player silent and empty, every stack without tracks.
    void releaseAllSources();
    bool canReadFile (const juce::File& file);
    static int trackNumberFromName (const juce::String& propertyName);

    int getCurrentBank() const { return currentBank; }
    int getPadState (int pad, int bank) const { return padState[(size_t) stackIndex (pad, bank)]; }
    int getTrackCount (int pad, int bank) const { return (int) tracks[(size_t) stackIndex (pad, bank)].size(); }
    int getPreparedTrack (int pad, int bank) const { return preparedTrack[(size_t) stackIndex (pad, bank)]; }
    int getActiveTrack (int pad, int bank) const { return activeTrack[(size_t) stackIndex (pad, bank)]; }
    juce::AudioDeviceManager& getDeviceManager() { return deviceManager; }
    SamplePreviews& getPreviews() { return previews; }

    void setAlertHandler (AlertHandler handler) { alertHandler = std::move (handler); }
    void setGainAnalyser (GainAnalyser analyser) { gainAnalyser = std::move (analyser); }
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }

    void paint (juce::Graphics& g) override;

    static const juce::StringArray padNames;
    static const juce::StringArray bankNames;

private:
    static int stackIndex (int pad, int bank) { return pad * numBanks + bank; }
    AudioTrimmableSource& player (int stack, int which) { return *players[(size_t) (stack * 2 + which)]; }
    AudioTrack* findTrack (int stack, int trackNumber) const;
    std::vector<int> trackNumbers (int stack) const;
    // The stack tree's track of that number is a sample whose file is path.
    bool stackNamesFile (int stack, int trackNumber, const juce::String& path) const;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    void handleStackChange (int stack, juce::ValueTree& tree, const juce::Identifier& property);
    void selectBank();
    void handleRelease (int pad, int stack);
    void startNextTrack (int pad, int stack);
    void restartPlayer (AudioTrimmableSource& p, bool applyTrims);
    void prepareNext (int pad, int stack);
    void fadeOut (AudioTrimmableSource& p);
    void handlePlayerEnded (AudioTrimmableSource& p);
    void stopAndEmpty (int stack);
    void handleEmptyPadPress (int pad, int stack);
    void handleEmptyPadRelease (int pad, int stack);
    void finishRecording();
    void abandonRecording (int pad, int stack);
    static juce::File newRecordingFile();
    void setPadText (int pad, const juce::String& text);
    void showAlert (const juce::String& title, const juce::String& message, bool modal);
    std::optional<float> analyseGain (const juce::String& path);

    juce::String selectAudioDevice (juce::AudioDeviceManager::AudioDeviceSetup& setup, bool rescan);
    void openAudioDevice (bool initialise);
    void handleDeviceManagerChange();
    static bool isSamplerDeviceName (const juce::String& name);

    std::shared_ptr<juce::ValueTree> rootTree;
    std::array<juce::ValueTree, numStacks> stackTrees;
    juce::ValueTree selectedContext;
    bool resumeTimerStarted = false;
    bool ready = false;
    juce::AudioFormatManager formatManager;
    std::array<int, numStacks> activePlayer;
    std::array<int, numStacks> activeTrack;
    int currentBank = 0;
    std::array<int, numStacks> preparedPlayer;
    std::array<int, numStacks> preparedTrack;
    std::array<int, numStacks> playOrder {};
    std::array<int, numStacks> playbackMode {};
    std::array<int, numStacks> padState {};
    std::array<std::unique_ptr<AudioTrimmableSource>, numStacks * 2> players;
    // Tracks by the model's track number, which can have gaps.
    std::array<std::map<int, std::unique_ptr<AudioTrack>>, numStacks> tracks;
    SamplePreviews previews;
    juce::MixerAudioSource mixer;
    juce::AudioSourcePlayer sourcePlayer;
    SamplerDeviceManager deviceManager;
    PlaybackEngineRecordCallBack recorder;
    juce::String recordPath;
    // The stack whose pad records; -1 while nothing records.
    int recordingStack = -1;
    // What the device manager last showed, so that only a changed device list or a lost device
    // makes the engine choose again, never the change message of its own setup.
    juce::StringArray knownDeviceNames;
    bool hadOpenDevice = false;
    juce::Random random;
    AlertHandler alertHandler;
    GainAnalyser gainAnalyser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackEngine)
};
