#pragma once

#include "ChannelStyleViewportComponent.h"
#include "ColourSelectionManager.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "library/IconComponent.h"
#include "system/IconSelectorWindow.h"
#include "ui/widgets/DynamicItemListComponent.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <memory>

// The lighting page of the four fader channels. For the channel chosen in its CHANNEL list it
// edits the scribble-strip screen (SCREEN, with its PREVIEW), the LED column of the fader
// (FADER) and the mute button (MUTE), for one channel or, with Apply To All, for all four. It
// writes only the model; the bridge takes each change to the device, and the screen travels as
// the strip's PNG file in the application-data folder, announced in the tree's "bitmap".
class ChannelStyle : public juce::Component,
                     public juce::ChangeListener,
                     public juce::ValueTree::Listener,
                     public juce::Button::Listener,
                     public InteractiveDeviceImageConsumer
{
public:
    using ChannelStyleViewportComponent = ::ChannelStyleViewportComponent;

    ChannelStyle (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette* recentColours,
                  ColourPalette* predefinedColours);
    ~ChannelStyle() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void buttonClicked (juce::Button*) override;
    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    // False while the LED animation runs one of its rainbow modes.
    bool isInactiveColourEditable() const;
    // False when the shown mute dims its active colour while inactive.
    bool usesInactiveColour() const;

    // The screen of the shown channel, from the SCREEN controls; kept and shown as PREVIEW.
    void renderScribblePicture();
    // Writes the kept picture as the channel's file and its settings to the scribble tree.
    void storeScribblePicture();
    void updatePreviewBackdrop();
    void applyIconFromSelector();

    StaticItemListComponent& getChannelList() noexcept { return channelList; }
    StaticItemListComponent& getStyleList() noexcept { return styleList; }
    StaticItemListComponent& getInactiveOptionList() noexcept { return muteColourOptions; }
    StaticItemListComponent& getTextSizeList() noexcept { return textSize; }
    DynamicItemListComponent& getTextList() noexcept { return displayText; }
    ColourSelectionManager& getDisplayColourPicker() noexcept { return displayColour; }
    ColourSelectionManager& getTopPicker() noexcept { return faderColour1; }
    ColourSelectionManager& getBottomPicker() noexcept { return faderColour2; }
    ColourSelectionManager& getActivePicker() noexcept { return muteColour1; }
    ColourSelectionManager& getInactivePicker() noexcept { return muteColour2; }
    IconComponent& getIconPanel() noexcept { return icon; }
    juce::ToggleButton& getFaderApplyToAll() noexcept { return faderApplyToAll; }
    juce::ToggleButton& getMuteApplyToAll() noexcept { return muteApplyToAll; }
    juce::ToggleButton& getDisplayNumberToggle() noexcept { return displayNumber; }
    juce::ToggleButton& getInvertDisplayToggle() noexcept { return invertDisplay; }
    juce::Label& getScreenLabel() noexcept { return screenLabel; }
    juce::Label& getFaderLabel() noexcept { return faderLabel; }
    juce::Label& getMuteLabel() noexcept { return muteLabel; }
    juce::ImageComponent& getPreviewImage() noexcept { return previewImage; }
    juce::ImageComponent& getPreviewBackdrop() noexcept { return previewBackdrop; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    ChannelStyleViewportComponent& getViewportContent() noexcept { return viewportComponent; }
    IconSelectorWindow& getIconSelectorWindow();
    juce::DialogWindow* getIconDialog() const noexcept { return iconDialog.getComponent(); }
    const juce::Image& getScribblePicture() const noexcept { return scribblePicture; }
    const juce::ValueTree& getScribbleTree() const noexcept { return scribbleTree; }
    const juce::ValueTree& getFaderTree() const noexcept { return faderTree; }
    const juce::ValueTree& getMuteTree() const noexcept { return muteTree; }

private:
    void setupToggle (juce::ToggleButton& toggle);
    void setupScreenToggles();
    void switchChannel();
    void showFaderStyle (const juce::String& display);
    void showMuteOffStyle (const juce::String& offStyle, bool fromModelChange);
    void showAnimationMode (int mode);
    void followDeviceModel();
    int channelIndex() const;
    int channelColumnLeft() const;

    void faderColourPicked (bool top);
    void activeColourPicked();
    void inactiveColourPicked();
    void inactiveOptionChosen();
    void styleChosen();
    void faderApplyToAllClicked();
    void muteApplyToAllClicked();
    void showInactiveColourOfModel();

    // The SCREEN section.
    void takeOverScreen (bool withColour);
    void renderAndStore();
    void textListChanged();
    void iconPanelChanged();
    void showTextSizeFor (bool iconShown);
    void openIconsDialog (bool storeAtOnce);
    void addText();

    juce::Identifier property (const juce::ValueTree& tree, const juce::String& suffix) const;
    juce::String read (const juce::ValueTree& tree, const juce::String& suffix, const juce::var& fallback) const;

    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree scribbleTree, faderTree, muteTree;
    juce::ValueTree selectionTree, animationTree;

    juce::Label channelLabel, faderLabel, screenLabel, muteLabel, previewLabel;
    juce::Viewport viewport { "viewport" };
    ChannelStyleViewportComponent viewportComponent;
    juce::ToggleButton faderApplyToAll, muteApplyToAll;
    StaticItemListComponent channelList, styleList, muteColourOptions, textSize;
    DynamicItemListComponent displayText;
    ColourSelectionManager displayColour, faderColour1, faderColour2, muteColour1, muteColour2;
    IconComponent icon;
    juce::ImageComponent previewImage { "previewImage" };
    juce::Image scribblePicture;
    juce::ToggleButton displayNumber, invertDisplay;
    // Made when the icons dialog first opens; it keeps the icon chosen last from then on.
    std::unique_ptr<IconSelectorWindow> iconSelectorWindow;
    juce::Component::SafePointer<juce::DialogWindow> iconDialog;
    juce::ImageComponent previewBackdrop;
    const juce::Array<int> textHeights { 32, 45, 60 };
    bool constructed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelStyle)
};
