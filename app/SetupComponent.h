#pragma once

#include "device/control/InteractiveDeviceImageInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BrowserComponent;
class ComponentEditor;
class MicProfileManager;

// The working area: the library browser and the device picture side by side above the
// tabbed pages. Lays them out in proportions and fits the picture to its area.
class SetupComponent : public juce::Component,
                       public juce::ApplicationCommandTarget
{
public:
    static constexpr int pictureHeight = 523;

    explicit SetupComponent (std::shared_ptr<juce::ValueTree> modelRoot,
                             std::shared_ptr<MicProfileManager> micProfileManager = {});
    ~SetupComponent() override;

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image, std::shared_ptr<juce::Component> picture);
    void loadLastProfileOrDefault();

    // The scale and offset that fit a picture of the given size into the area.
    static juce::AffineTransform pictureFit (juce::Rectangle<int> area, juce::Rectangle<int> picture, float scale);

    ComponentEditor& getEditor() { return *editor; }
    BrowserComponent& getBrowser() { return *browser; }
    juce::Component& getPictureArea() { return pictureArea; }
    juce::Component* getDevicePicture() const { return devicePicture.get(); }

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void loadDefaultOrWarn (const juce::File& fallback);

    juce::StretchableLayoutManager verticalLayout, horizontalLayout;
    juce::Component divider { "divider" };
    std::shared_ptr<juce::Component> devicePicture;
    std::unique_ptr<ComponentEditor> editor;
    std::shared_ptr<juce::ValueTree> model;
    std::unique_ptr<BrowserComponent> browser;
    juce::Component horizontalDivider { "horizontalDivider" };
    juce::Component pictureArea { "interactiveDeviceImageContainer" };
    juce::Component topRow { "topComponents" };
    int topHeight = 0, dividerHeight = 0, browserWidth = 0, barWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SetupComponent)
};
