/*
 * Joins the selection machinery of one base class to the interface of another, and listens for
 * changes so that the selection can be carried into the model. Selection, mask and image calls do
 * real work here, while the remaining operations are answered inline with fixed values. The
 * picture owns its strips from construction to destruction.
 */
#pragma once

#include "FaderStripMini.h"
#include "InteractiveDeviceImage.h"
#include "MiniSwearCoughStrip.h"

#include <array>

// The picture of the Mini: four fader strips, the swear and mute-chat pair and the logo. It
// has no effects, pads or encoders, so those operations do nothing here.
class RavixMiniInteractiveDeviceImage : public InteractiveDeviceImage,
                                        public InteractiveDeviceImageInterface,
                                        public juce::ChangeListener
{
public:
    static constexpr int imageWidth = 395;

    explicit RavixMiniInteractiveDeviceImage (juce::ValueTree& modelRoot);
    ~RavixMiniInteractiveDeviceImage() override;

    void selectEffectsPreset (const juce::String&) override {}
    void selectSampleBank (const juce::String&) override {}
    void setEncoderValue (const juce::String&, double) override {}
    juce::String getSampleButtonAt (int, int) override { return {}; }
    int getSelectedEffectsPreset() override { return 0; }
    int getSelectedSampleBank() override { return 0; }
    void selectElement (const juce::String& elementName) override;
    void showSelectionMask (const juce::String& elementName) override { showMaskPicture (elementName); }
    void clearSelection() override { deselectAll(); }
    int getImageWidth() override { return imageWidth; }

    void updateImages() override;
    void updateBodyImage();
    void updateSelectionMaskImages();

    // The reference is good only while the picture lives, since the picture owns the strip.
    MiniSwearCoughStrip& getSwearCoughStrip() { return *swearCoughStrip; }

    void paint (juce::Graphics& g) override;
    void resized() override { resizeMask(); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    // Initialised here so that the list is ready when the constructor body passes it on.
    const juce::StringArray excludedIds { "maskComponent", "logoX" };
    // Invalid means "load at the next paint"; updateBodyImage resets it to force that.
    juce::Image body;
    std::unique_ptr<MiniSwearCoughStrip> swearCoughStrip;
    std::array<std::unique_ptr<FaderStripMini>, 4> faderStrips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RavixMiniInteractiveDeviceImage)
};
