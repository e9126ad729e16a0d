#pragma once

#include "ColourSelectionManager.h"
#include "CoughBleepStyleViewportComponent.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <memory>

// The lighting page of the bleep ("swear") and cough ("muteChat") buttons: the button, its
// active colour, what it shows while inactive and its inactive colour. It writes only the
// chosen element's tree; the bridge takes the change to the device.
class CoughSwearStyle : public juce::Component,
                        public juce::ChangeListener,
                        public juce::ValueTree::Listener,
                        public InteractiveDeviceImageConsumer
{
public:
    using CoughBleepStyleViewportComponent = ::CoughBleepStyleViewportComponent;

    // The device picture's element that stands for both buttons.
    static constexpr const char* selectionElement = "swearSelectionDummyComponent";

    CoughSwearStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                     ColourPalette* predefinedColours);
    ~CoughSwearStyle() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void visibilityChanged() override;
    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    StaticItemListComponent& getButtonsList() noexcept { return buttonsList; }
    StaticItemListComponent& getInactiveOptionList() noexcept { return inactiveOptionList; }
    ColourSelectionManager& getActivePicker() noexcept { return activePicker; }
    ColourSelectionManager& getInactivePicker() noexcept { return inactivePicker; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    CoughBleepStyleViewportComponent& getViewportContent() noexcept { return viewportContent; }

private:
    void bindSelectedElement();
    void showSelectedElement();
    void chooseInactiveOption();
    // Writes a colour property of the element without telling this page, and the other colour
    // too when the two are now equal.
    void writeColour (const juce::String& suffix, juce::Colour colour, const juce::String& otherSuffix,
                      juce::Colour otherShown);
    // Shows the off style on the option list and the inactive picker.
    void showOffStyle (const juce::String& offStyle, bool announceInactiveColour);

    juce::Identifier property (const juce::String& suffix) const;
    juce::Colour colourOf (const juce::String& suffix) const;
    juce::String selectedElementName() const;

    juce::Label buttonsLabel;
    StaticItemListComponent buttonsList;
    ColourSelectionManager activePicker;
    StaticItemListComponent inactiveOptionList;
    ColourSelectionManager inactivePicker;
    juce::ValueTree elementTree;
    std::shared_ptr<juce::ValueTree> root;
    juce::Viewport viewport;
    CoughBleepStyleViewportComponent viewportContent;
    juce::StringArray elementNames { "swear", "muteChat" };
    bool constructed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoughSwearStyle)
};
