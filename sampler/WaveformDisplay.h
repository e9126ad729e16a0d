#pragma once

#include "MarkerGeometry.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

// The WAVEFORM panel of the sampler page: the selected sample's waveform with its start and end
// trim markers, the preview's play button, the delete button and a drop target for one sample.
// It changes no stack: it sets event flags and sends a change message, and the page reads
// start, end and the dropped file and clears the flags it handled.
namespace juce
{
class AudioThumbnail;
class AudioThumbnailCache;
} // namespace juce

class WaveformDisplay : public juce::Component,
                        public juce::ChangeBroadcaster,
                        public juce::ChangeListener,
                        public juce::Button::Listener,
                        public juce::ValueTree::Listener,
                        public juce::DragAndDropTarget,
                        public juce::FileDragAndDropTarget
{
public:
    enum EventBits : uint32_t
    {
        droppedBit = 1u << 0,
        startReleasedBit = 1u << 1,
        endReleasedBit = 1u << 2,
        deleteClickedBit = 1u << 3
    };

    static inline const juce::String noTrack { "No Track" };

    explicit WaveformDisplay (std::shared_ptr<juce::ValueTree> modelRoot);
    ~WaveformDisplay() override;

    // A full path, or "No Track" for an empty view. Whether the file reads is not checked here.
    void loadFile (const juce::String& path);
    // Stored unchanged; announces nothing.
    void setRange (float startPercent, float endPercent);
    void updateMarkerImage();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    juce::ImageComponent& getMarkerStrip() noexcept { return markerStrip; }
    juce::DrawableButton& getPlayButton() noexcept { return *playButton; }
    juce::DrawableButton& getDeleteButton() noexcept { return *deleteButton; }
    juce::Rectangle<int> getStartGrabArea() const noexcept { return startGrabArea; }
    juce::Rectangle<int> getEndGrabArea() const noexcept { return endGrabArea; }
    juce::Rectangle<int> getWaveformArea() const noexcept { return waveformArea; }
    // What the thumbnail holds: its channels (none without a readable file), whether it has
    // read the whole file, and the file's length in seconds.
    int getThumbnailChannels() const;
    bool isThumbnailComplete() const;
    double getThumbnailSeconds() const;

    float start = 0.0f;
    float end = 100.0f;
    juce::String droppedFile;
    uint32_t eventFlags = 0;

private:
    MarkerGeometry geometry() const;
    juce::Rectangle<int> startAreaFor (float percent, int height) const;
    juce::Rectangle<int> endAreaFor (float percent, int height) const;
    void report (uint32_t bit);

    juce::AudioFormatManager formatManager;
    juce::Label title;
    juce::ImageComponent markerStrip;
    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree previewState;
    std::unique_ptr<juce::DrawableButton> playButton, deleteButton;
    std::unique_ptr<juce::AudioThumbnailCache> thumbnailCache;
    std::unique_ptr<juce::AudioThumbnail> thumbnail;
    juce::Rectangle<int> startGrabArea, endGrabArea, waveformArea;
    bool draggingStart = false;
    bool draggingEnd = false;
    int grabOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
