#pragma once

#include "DSPComponent.h"
#include "EQComponent.h"
#include "MicSetupComponent.h"

#include "library/MicProfileBrowserComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MicProfileManager;

// The mic page: the mic profile column and a scrolling strip with the mic set-up panel and the
// gate, equaliser, compressor and de-esser sections. Every slider move is written into "dspTree"
// (which the device bridge sends); each section's mode is kept in "micProfileUI".
class AudioSettings : public juce::Component,
                      public juce::ChangeListener,
                      public juce::Slider::Listener,
                      public juce::ValueTree::Listener
{
public:
    AudioSettings (std::shared_ptr<juce::ValueTree> modelRoot, MicProfileManager& manager);
    ~AudioSettings() override;

    int getPreferredWidth() const;
    // Fills the equaliser with the bands of the model the product id names.
    void rebuildEqualiser (int productId);

    // Each model's band gains of the range, in both models, set to the value.
    void applyEqualiserMacro (int firstBand, int endBand, bool mini, int value);
    void applyCompressorMacro (int amount);
    void syncGateMacroFromThreshold();
    void updateCompressorMode();
    void updateGateMode (bool advanced);
    void updateEqualiserMode();
    // Puts the full-size bands in ascending order of frequency, each keeping its gain.
    void sortBandsByFrequency();
    // Every property of the source is announced in the destination, changed or not.
    static void copyTreeProperties (const juce::ValueTree& source, juce::ValueTree& destination);

    EQComponent& getEqualiser() noexcept { return equaliser; }
    DSPComponent& getCompressor() noexcept { return compressor; }
    DSPComponent& getGate() noexcept { return gate; }
    DSPComponent& getDeEsser() noexcept { return deEsser; }
    MicSetupComponent& getMicSetup() noexcept { return micSetup; }
    MicProfileBrowserComponent& getBrowser() noexcept { return browser; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }
    int getProductId() const noexcept { return productId; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    void buildSections();
    void writeDsp (const juce::Identifier& name, const juce::var& value);
    double dspNumber (const juce::Identifier& name, double fallback) const;
    void loadDspControl (DSPComponent& section, const juce::Identifier& name, double fallback);
    void loadEqualiserControl (const juce::Identifier& name, double fallback);
    void sectionModeChanged (const juce::Identifier& flag, const juce::String& analyticsProperty, bool advanced);
    void layOutAgain();
    void loadCurrentMicProfile();

    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree dspTree;
    juce::ValueTree setupTree;
    juce::ValueTree profileUITree;
    MicProfileManager& manager;
    juce::Viewport viewport { "viewport" };
    juce::Component content { "viewportComponent" };
    juce::WildcardFileFilter micProfileFilter;
    MicProfileBrowserComponent browser;
    MicSetupComponent micSetup;
    DSPComponent compressor;
    DSPComponent gate;
    DSPComponent deEsser;
    DSPComponent chatCompressor;
    EQComponent equaliser;
    int productId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettings)
};
