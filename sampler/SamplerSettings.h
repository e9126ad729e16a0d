#pragma once

#include "WaveformDisplay.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/DynamicItemListComponent.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class PlaybackEngine;

// The SAMPLER page: the bank and pad choice, the stack's play mode and play order, its samples
// and the waveform of the selected one. It writes the model, where the playback engine picks
// the changes up, and follows the model so that what the engine, a recording, a drop on the
// device picture or a loaded profile change shows at once. Message thread only.
class SamplerSettings : public juce::Component,
                        public juce::ValueTree::Listener,
                        public juce::Slider::Listener,
                        public juce::ChangeListener,
                        public InteractiveDeviceImageConsumer
{
public:
    // Asks the user for one sample file and calls back with it (not when cancelled).
    using FileChooserFunction = std::function<void (std::function<void (const juce::File&)> chosen)>;
    // Shows a message to the user.
    using MessageFunction = std::function<void (const juce::String& title, const juce::String& message)>;

    static inline const juce::String noTrack { "No Track" };
    static constexpr int contentWidth = 1730;
    static constexpr int contentHeight = 287;

    explicit SamplerSettings (std::shared_ptr<juce::ValueTree> modelRoot);
    ~SamplerSettings() override;

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void visibilityChanged() override;
    int getActiveDeviceBank() const;

    void resized() override;
    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void rebuildSampleList (bool dropNoTrack);
    void selectTrack (const juce::String& trackName);
    bool addSampleToStack (const juce::String& trackName, const juce::String& path, const juce::String& padName,
                           const juce::String& bankName);
    void removeTrack (const juce::String& trackName);
    void moveTrack (const juce::String& newName, const juce::String& oldName);
    void setPreviewStartPosition (float percent);
    void setPreviewEndPosition (float percent);

    void setFileChooser (FileChooserFunction chooser) { fileChooser = std::move (chooser); }
    void setMessageFunction (MessageFunction function) { showMessage = std::move (function); }

    StaticItemListComponent& getBankList() noexcept { return bankList; }
    StaticItemListComponent& getButtonList() noexcept { return buttonList; }
    StaticItemListComponent& getFunctionList() noexcept { return functionList; }
    StaticItemListComponent& getPlayOrderList() noexcept { return playOrderList; }
    DynamicItemListComponent& getSamplesList() noexcept { return samplesList; }
    WaveformDisplay& getWaveform() noexcept { return waveform; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept;
    const juce::ValueTree& getStackTree() const noexcept { return stackTree; }
    const juce::ValueTree& getPadTree() const noexcept { return padTree; }

    // A track's own property ("track_3"), not one of its positions or its gain.
    static bool isTrackProperty (const juce::String& name);
    // The number after the first "_", 0 without one.
    static int trackNumberOf (const juce::String& name);
    // A number for a new track that no track of the stack holds.
    static int freeTrackNumber (const juce::ValueTree& stack);
    // The numbers of a stack's tracks, lowest first: row i of the list shows the i-th.
    static std::vector<int> trackNumbersOf (const juce::ValueTree& stack);

    class SamplerSettingsViewportComponent;

private:
    void selectBank();
    void selectPad();
    void showStackSettings();
    void writeListRow (const juce::Identifier& property, const StaticItemListComponent& list);
    void handleSamplesList();
    void handleWaveform();
    void addChosenFile (const juce::File& file);
    void addDroppedItems (const juce::StringArray& items);
    void handleStackChange (const juce::Identifier& property);
    void handleRecording();
    void handlePadDrop();
    void handleClearRequest();
    void tellUser (const juce::String& title, const juce::String& message);
    void showUnsupportedFile();
    std::shared_ptr<PlaybackEngine> findEngine();
    juce::String rowTextFor (const juce::String& sampleName) const;
    // The track a row shows ("No Track" past the last), and the row of a track number.
    juce::String trackOfRow (int row) const;
    int rowOfTrack (int number) const;
    juce::String copyIntoSamplesFolder (const juce::File& file);
    void setPreviewPosition (const juce::Identifier& property, float percent);

    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree stackTree, padTree;
    juce::ValueTree mixerTree, volatileTree, recordNotificationTree, sampleDropTree, selectedContextTree;

    juce::Label bankLabel;
    StaticItemListComponent bankList;
    StaticItemListComponent buttonList;
    StaticItemListComponent functionList;
    StaticItemListComponent playOrderList;
    juce::Label samplerLabel;
    DynamicItemListComponent samplesList;
    WaveformDisplay waveform;
    juce::Viewport viewport;
    std::unique_ptr<SamplerSettingsViewportComponent> content;
    const std::array<juce::Identifier, 3> bankNames;
    const std::array<juce::Identifier, 4> padNames;

    FileChooserFunction fileChooser;
    MessageFunction showMessage;
    std::unique_ptr<juce::FileChooser> openChooser;
    // Set while the page itself rebuilds the list or renumbers tracks, whose stack changes it
    // must not handle as changes from outside.
    bool rebuilding = false;
    bool movingTracks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerSettings)
};
