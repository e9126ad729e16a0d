#pragma once

#include "AudioTrimmableSource.h"
#include "device/control/LambdaRepeatingTimer.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

// The sampler's two previews, driven by their model trees: the sampler page's preview of a
// stored track ("previewTrack" with its "previewState"), whose trims the page edits, and the
// library browser's preview of a file ("browserPreviewTree"). Both players sound through the
// engine's mixer. Message thread only, apart from the players that the audio thread renders.
class SamplePreviews : private juce::ChangeListener
{
public:
    // Stores a trim of the previewed track (-1 keeps a value), as the stacks keep it.
    using TrimStore = std::function<void (int trackNumber, int pad, int bank, float start, float end)>;

    static constexpr int progressIntervalMs = 150;

    // engineListener: the engine's listener on the model, which the previews' own writes skip.
    SamplePreviews (juce::AudioFormatManager& formats, juce::ValueTree::Listener& engineListener, TrimStore store);
    ~SamplePreviews() override;

    void addTo (juce::MixerAudioSource& mixer);
    // Every source removed and deleted, before the engine's players go.
    void releaseSources();

    // Creates the preview trees under root when missing and writes their starting values.
    void attach (juce::ValueTree& root);
    // True when the change was one of the previews'.
    bool handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property);

    AudioTrimmableSource& getPreviewPlayer() { return previewPlayer; }
    juce::AudioTransportSource& getBrowserTransport() { return browserTransport; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void loadPreview();
    void setPreviewSource (std::unique_ptr<juce::AudioFormatReaderSource> source, double rate);
    void toggleBrowserPreview();
    void reportBrowserProgress();
    std::unique_ptr<juce::AudioFormatReaderSource> openFile (const juce::String& path, double& rate);
    juce::String previewText (const juce::Identifier& property, const juce::String& fallback) const;

    juce::AudioFormatManager& formatManager;
    juce::ValueTree::Listener& engine;
    TrimStore storeTrim;

    juce::ValueTree previewTrack;
    juce::ValueTree previewState;
    juce::ValueTree browserPreviewTree;

    AudioTrimmableSource previewPlayer { 0.0f, 100.0f };
    std::unique_ptr<juce::AudioFormatReaderSource> previewReaderSource;
    juce::String previewFilePath;
    int previewTrackIndex = -1;
    int previewBank = -1;
    int previewButton = -1;

    juce::AudioTransportSource browserTransport;
    std::unique_ptr<juce::AudioFormatReaderSource> browserReaderSource;
    juce::String browserFile;
    LambdaRepeatingTimer progressTimer { [this] { reportBrowserProgress(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplePreviews)
};
