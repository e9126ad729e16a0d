#pragma once

#include "Encoder.h"
#include "FaderStrip.h"
#include "GlowButton.h"
#include "InteractiveDeviceImage.h"

#include <array>

// The picture of the full-size model: every control as a live element, three area
// placeholders that make the effects, sample and cough areas selectable as a whole, and the
// selection written back into the model.
class RavixInteractiveDeviceImage : public InteractiveDeviceImageInterface,
                                    public InteractiveDeviceImage,
                                    public juce::ChangeListener
{
public:
    static constexpr int imageWidth = 848;
    static constexpr int imageHeight = 523;

    explicit RavixInteractiveDeviceImage (juce::ValueTree& modelRoot);
    ~RavixInteractiveDeviceImage() override;

    void selectEffectsPreset (const juce::String& presetName) override;
    void selectSampleBank (const juce::String& bankName) override;
    void setEncoderValue (const juce::String& parameterName, double value) override;
    juce::String getSampleButtonAt (int x, int y) override;
    int getSelectedEffectsPreset() override { return selectedEffectsPreset; }
    int getSelectedSampleBank() override { return selectedSampleBank; }
    void selectElement (const juce::String& elementName) override;
    void showSelectionMask (const juce::String& elementName) override;
    void clearSelection() override { deselectAll(); }
    int getImageWidth() override { return imageWidth; }

    void updateImages() override;
    void updateBodyImage();
    void updateEffectPresetButtonImages();
    void updateEffectsButtonImages();
    void updateSamplePadImages();
    void updateSampleBankButtonImages();
    void updateCoughButtonImages();
    void updateSelectionMaskImages();

    void paint (juce::Graphics& g) override;
    void resized() override { resizeMask(); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void setStateProperty (const juce::String& id, const juce::String& value);
    void clearSelectedProperty (const juce::String& id);
    // Takes each button's lit state from the model; the first one lights up when none is on.
    static void showModelStates (juce::ValueTree& model, std::unique_ptr<GlowButton>* buttons, int count);

    int selectedEffectsPreset = 0;
    int selectedSampleBank = 0;
    const juce::StringArray excludedIds;

    std::array<std::unique_ptr<juce::Component>, 3> areas; // swear, sample, fx
    std::array<std::unique_ptr<FaderStrip>, 4> faderStrips;
    std::array<std::unique_ptr<GlowButton>, 6> presetButtons;
    std::array<std::unique_ptr<GlowButton>, 4> effectButtons; // megaphone, robot, hardtune, fxClear
    std::array<std::unique_ptr<GlowButton>, 3> bankButtons;
    std::array<std::unique_ptr<GlowButton>, 5> padButtons; // four pads, then sampleClear
    std::array<std::unique_ptr<GlowButton>, 2> coughButtons; // swear, muteChat
    std::array<std::unique_ptr<Encoder>, 4> encoders; // reverb, echo, pitch, gender
    juce::Image body;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RavixInteractiveDeviceImage)
};
