#pragma once

#include "MicMeterScale.h"
#include "TimedComponentDisabler.h"

#include "ui/panels/InputSelectorTextWindow_Textbutton.h"
#include "ui/widgets/SettingsSlider.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The content of the "MIC SETUP" dialog: the mic type, its gain and a live level meter. It talks
// to the device only through "setupTree": while it exists "pollMeterLevel" is on and device
// control writes the measured level into "micMeterLevel". On the Mini a change to or from the
// condenser type veils gain and meter while the phantom power charges or discharges.
class GainSetupWindow : public juce::Component,
                        public juce::Button::Listener,
                        public juce::Slider::Listener,
                        public juce::ValueTree::Listener,
                        public juce::ChangeListener
{
public:
    enum MicType
    {
        dynamic = 0,
        condenser = 1,
        trs = 2
    };

    // The owner's parent is repainted after every change of type or gain.
    GainSetupWindow (juce::Component* owner, const juce::String& componentName,
                     std::shared_ptr<juce::ValueTree> modelRoot);
    ~GainSetupWindow() override;

    // The setup tree's gain property of a mic type; any other index takes the dynamic one.
    static const juce::Identifier& gainPropertyOf (int micType);

    juce::TextButton& getOkButton() noexcept { return okButton; }
    StaticItemListComponent& getMicTypeList() noexcept { return micTypeList; }
    SettingsSlider& getGainSlider() noexcept { return gainSlider; }
    juce::Label& getCautionText() noexcept { return cautionText; }
    juce::ImageComponent& getCautionIcon() noexcept { return cautionIcon; }
    juce::ImageComponent& getMeterPicture() noexcept { return meterPicture; }
    juce::ImageComponent& getMeterMask() noexcept { return meterMask; }
    juce::ImageComponent& getScalePicture() noexcept { return scalePicture; }
    TimedComponentDisabler& getDisabler() noexcept { return disabler; }

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showMeter (MicMeterScale::Reading reading);
    void setCautionVisible (bool visible);
    void renderPictures();
    void repaintOwnersParent();

    InputSelectorTextWindow_Textbutton okButton { "okButton" };
    juce::Label meterTitle { "Mic Meter Label" };
    StaticItemListComponent micTypeList;
    juce::Label description { "Description Label" };
    juce::Label cautionText { "Caution Text" };
    SettingsSlider gainSlider;
    juce::ImageComponent scalePicture { "Mic Meter Label" };
    juce::ImageComponent meterPicture { "Mic Meter" };
    juce::ImageComponent meterMask { "Mic Meter Mask" };
    juce::ImageComponent cautionIcon { "Caution Icon" };
    TimedComponentDisabler disabler;

    juce::Component* owner;
    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree setupTree;
    int currentType = dynamic;
    int previousType = dynamic;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainSetupWindow)
};
