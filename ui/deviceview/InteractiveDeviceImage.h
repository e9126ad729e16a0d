#pragma once

#include "LogoGlowButton.h"
#include "core/JoinedThread.h"
#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/SelectionContainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <map>
#include <memory>

class ComponentOverlayComponent;
class GlowButton;

// What both device pictures share: the model, the selection with its mask, the logo, the
// overlays that turn clicks into a selection, and the helpers that build elements.
class InteractiveDeviceImage : public juce::Component,
                               public InteractiveDeviceImageConsumer
{
public:
    InteractiveDeviceImage (juce::ValueTree& modelRoot, int logoX, int logoY);
    ~InteractiveDeviceImage() override;

    SelectionContainer& getSelectionContainer() noexcept { return selection; }
    juce::ImageComponent& getMaskComponent() noexcept { return *maskComponent; }
    LogoGlowButton& getLogo() noexcept { return *logo; }
    ComponentOverlayComponent* findOverlayFor (juce::Component* element) const;
    juce::Component* findElement (const juce::String& componentId) const;

    // Colour refresh of every picture for "RavixColor".
    virtual void updateImages() = 0;

    // "white" in any letter case picks the white pictures.
    static bool isWhiteVariant();
    // A picture of the embedded files, decoded when its button is first drawn.
    static GlowButton::PictureSource pictureSource (const juce::String& resourceName);

protected:
    void createGlowButton (std::unique_ptr<GlowButton>& slot, const juce::String& name, int x, int y, int w, int h);
    void createPlaceholder (std::unique_ptr<juce::Component>& slot, const juce::String& name, int x, int y, int w,
                            int h);
    static void configureButton (GlowButton& button, GlowButton::PictureSource picture,
                                 GlowButton::PictureSource glowPicture, const juce::String& kind,
                                 const juce::String& function, bool clickToggles, int radioGroup);
    void registerSelectables (const juce::StringArray& excludedIds, juce::ChangeListener* listener);
    void updateOverlays();

    // Replaces the selection by the element and listens to its overlay.
    void replaceSelectionWith (juce::Component* element, juce::ChangeListener* listener);
    // Deselects everything and lets the listeners hear it before returning; the elements
    // stay selectable.
    void deselectAll();
    // Names the embedded mask picture of an element; it is decoded and scaled when first shown.
    void setMaskPicture (const juce::String& elementName, const juce::String& resourceName);
    void showMaskPicture (const juce::String& name);
    void resizeMask() { maskComponent->setBounds (getLocalBounds()); }
    juce::ValueTree selectedContext() const { return model.getChildWithName ("selectedContext"); }

    juce::ValueTree model;

private:
    static juce::Image loadMaskPicture (const juce::String& resourceName, juce::Rectangle<int> size);
    void warmUpMasks();
    // The part of a mask that is not transparent, and where it lies in the picture.
    struct MaskPart
    {
        juce::String resourceName;
        juce::Image pixels;
        juce::Point<int> offset;
    };
    static MaskPart cropMask (const juce::String& resourceName, const juce::Image& picture);
    void acceptWarmedMask (const juce::String& name, juce::Rectangle<int> size, MaskPart part);

    SelectionContainer selection;
    std::unique_ptr<juce::ImageComponent> maskComponent;
    std::unique_ptr<LogoGlowButton> logo;
    // Element name to the embedded mask picture of the current colour variant.
    std::map<juce::String, juce::String> maskResources;
    // The masks shown so far, at the mask component's size: each is decoded and scaled once.
    std::map<juce::String, juce::Image> shownMasks;
    juce::Rectangle<int> shownMaskSize;
    // Once a first mask is shown, the others are decoded and scaled by a thread of their own,
    // so that the first selection of an element (a page shown for the first time) does not
    // wait for a decode of the whole picture's size.
    juce::Rectangle<int> warmedMaskSize;
    // Kept cropped (a mask lights a small part of the picture); made whole when first shown.
    std::map<juce::String, MaskPart> warmedMasks;
    std::shared_ptr<std::atomic<bool>> warmUpCancelled;
    JoinedThread warmUp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveDeviceImage)
};
