/*
 * Builds and owns the parts common to the device pictures, and turns element names into mask
 * pictures. A derived class creates its elements, registers them as selectable and then calls
 * updateOverlays, which keeps one overlay for each selectable element. Mask names go in through
 * setMaskPicture; showMaskPicture looks first among the masks already shown, then among those
 * prepared in the background, and decodes on the spot if neither has it. The worker thread touches
 * no map: it posts its results to the message thread, where acceptWarmedMask checks them against
 * the current size and names.
 */
#include "InteractiveDeviceImage.h"

#include "ComponentOverlayComponent.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/LookResources.h"

#include <algorithm>
#include <vector>

// The copied ValueTree refers to the same data as modelRoot. The logo is given the address of the
// member, not of the argument, so the pointer holds for as long as this object lives.
InteractiveDeviceImage::InteractiveDeviceImage (juce::ValueTree& modelRoot, int logoX, int logoY) : model (modelRoot)
{
    maskComponent = std::make_unique<juce::ImageComponent> ("maskComponent");
    maskComponent->setComponentID ("maskComponent");
    addAndMakeVisible (*maskComponent);

    logo = std::make_unique<LogoGlowButton> (this, "logoX", &model);
    addAndMakeVisible (*logo);
    logo->setBounds (logoX, logoY, 32, 33);
}

InteractiveDeviceImage::~InteractiveDeviceImage()
{
    // The flag goes up before the wait; otherwise the wait would last until the remaining masks
    // had been decoded. Results already posted find a null SafePointer once this component is
    // gone.
    if (warmUpCancelled != nullptr)
        warmUpCancelled->store (true);
    warmUp.wait();
    logo.reset();
    maskComponent.reset();
    // The overlays are owned only as children.
    while (getNumChildComponents() > 0)
        delete getChildComponent (getNumChildComponents() - 1);
    selection.clear();
}

bool InteractiveDeviceImage::isWhiteVariant()
{
    return UserSettings::isOpen()
           && UserSettings::get().getValue (SettingKeys::RavixColor, "black").equalsIgnoreCase ("white");
}

ComponentOverlayComponent* InteractiveDeviceImage::findOverlayFor (juce::Component* element) const
{
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<ComponentOverlayComponent*> (getChildComponent (i)))
            if (overlay->getElement() == element)
                return overlay;
    return nullptr;
}

juce::Component* InteractiveDeviceImage::findElement (const juce::String& componentId) const
{
    return componentId.isEmpty() ? nullptr : findChildWithID (componentId);
}

void InteractiveDeviceImage::createGlowButton (std::unique_ptr<GlowButton>& slot, const juce::String& name, int x,
                                               int y, int w, int h)
{
    slot = std::make_unique<GlowButton> (this, name, &model);
    addAndMakeVisible (*slot);
    slot->setBounds (x, y, w, h);
}

// Sets a name but no component ID. findElement and registerSelectables go by the ID, so the caller
// has to set one.
void InteractiveDeviceImage::createPlaceholder (std::unique_ptr<juce::Component>& slot, const juce::String& name, int x,
                                                int y, int w, int h)
{
    slot = std::make_unique<juce::Component>();
    addAndMakeVisible (*slot);
    slot->setName (name);
    slot->setBounds (x, y, w, h);
}

void InteractiveDeviceImage::configureButton (GlowButton& button, GlowButton::PictureSource picture,
                                              GlowButton::PictureSource glowPicture, const juce::String& kind,
                                              const juce::String& function, bool clickToggles, int radioGroup)
{
    button.setImages (std::move (picture), std::move (glowPicture));
    button.setClickingTogglesState (clickToggles);
    button.getProperties().set ("type", kind);
    button.getProperties().set ("fn", function);
    if (radioGroup != -1)
        button.setRadioGroupId (radioGroup, juce::dontSendNotification);
}

GlowButton::PictureSource InteractiveDeviceImage::pictureSource (const juce::String& resourceName)
{
    // The name is captured by value because the source runs later, when the caller's string may be
    // gone.
    return [resourceName] { return LookResources::image (resourceName.toRawUTF8()); };
}

void InteractiveDeviceImage::registerSelectables (const juce::StringArray& excludedIds, juce::ChangeListener* listener)
{
    // Takes the children present at this moment, so it runs after the elements are created and
    // before updateOverlays adds its overlays as further children.
    for (auto* child : getChildren())
        if (! excludedIds.contains (child->getComponentID()))
            selection.addSelectableComponent (child);

    if (listener != nullptr)
    {
        selection.selection.removeChangeListener (listener);
        selection.selection.addChangeListener (listener);
    }
}

void InteractiveDeviceImage::updateOverlays()
{
    const auto& selectables = selection.getSelectableComponents();
    // Walking down from the last child keeps the remaining indices right when a deleted overlay
    // leaves the child list.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<ComponentOverlayComponent*> (getChildComponent (i)))
            if (overlay->getElement() == nullptr || ! selectables.contains (overlay->getElement()))
                delete overlay;

    ComponentOverlayComponent* inFront = nullptr;
    // Goes from the last selectable to the first and puts each overlay just behind the one before
    // it. With A, B and C, C goes to the front, B behind C and A behind B.
    for (int i = selectables.size(); --i >= 0;)
    {
        auto* element = selectables.getUnchecked (i);
        auto* overlay = findOverlayFor (element);
        if (overlay == nullptr)
        {
            overlay = new ComponentOverlayComponent (element, selection, model);
            addAndMakeVisible (overlay);
            overlay->fitToTarget();
        }
        overlay->setInteractiveDeviceImage (getInteractiveDeviceImage());

        if (inFront == nullptr)
            overlay->toFront (false);
        else
            overlay->toBehind (inFront);
        inFront = overlay;
    }
}

// A null element leaves the selection as it is. The listener is taken off before it is put on, so
// selecting one element repeatedly leaves it registered once.
void InteractiveDeviceImage::replaceSelectionWith (juce::Component* element, juce::ChangeListener* listener)
{
    if (element == nullptr)
        return;
    // Deselecting first makes even a repeat of the current selection reach the listeners.
    selection.selection.deselectAll();
    selection.selection.addToSelection (element);
    if (auto* overlay = findOverlayFor (element))
    {
        overlay->removeChangeListener (listener);
        overlay->addChangeListener (listener);
    }
}

void InteractiveDeviceImage::deselectAll()
{
    selection.selection.deselectAll();
    selection.selection.dispatchPendingMessages();
}

void InteractiveDeviceImage::setMaskPicture (const juce::String& elementName, const juce::String& resourceName)
{
    auto& resource = maskResources[elementName];
    // A changed name drops the shown picture, which belongs to the old resource. A warmed mask can
    // stay, as it carries its resource name and is compared before use.
    if (resource != resourceName)
        shownMasks.erase (elementName);
    resource = resourceName;
}

void InteractiveDeviceImage::showMaskPicture (const juce::String& name)
{
    const auto size = maskComponent->getLocalBounds();
    // Both caches hold pictures made for one size, so a resize empties them before the lookup.
    if (size != shownMaskSize)
    {
        shownMasks.clear();
        warmedMasks.clear();
        shownMaskSize = size;
    }
    auto shown = shownMasks.find (name);
    if (shown == shownMasks.end())
    {
        juce::Image picture;
        const auto resource = maskResources.find (name);
        const auto warmed = warmedMasks.find (name);
        // An element without a mask resource gets an invalid image, which is stored too and leaves
        // the mask component blank.
        if (resource == maskResources.end())
        {}
        else if (warmed != warmedMasks.end() && warmed->second.resourceName == resource->second)
        {
            // Rebuilds the full-size picture: a transparent canvas with the cropped part drawn at
            // its old place.
            picture = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
            juce::Graphics g (picture);
            g.drawImageAt (warmed->second.pixels, warmed->second.offset.x, warmed->second.offset.y);
        }
        else
        {
            picture = loadMaskPicture (resource->second, size);
        }
        if (warmed != warmedMasks.end())
            warmedMasks.erase (warmed);
        shown = shownMasks.emplace (name, picture).first;
    }
    maskComponent->setImage (shown->second, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                                                | juce::RectanglePlacement::doNotResize);
    warmUpMasks();
}

void InteractiveDeviceImage::warmUpMasks()
{
    // One run per size: warmedMaskSize is set when a run starts, so later calls at that size
    // return here.
    if (shownMaskSize.isEmpty() || shownMaskSize == warmedMaskSize)
        return;
    std::vector<std::pair<juce::String, juce::String>> missing;
    for (const auto& [name, resource] : maskResources)
        if (shownMasks.count (name) == 0 && warmedMasks.count (name) == 0)
            missing.emplace_back (name, resource);
    if (missing.empty())
        return;

    warmedMaskSize = shownMaskSize;
    // Stops a run for an earlier size. Each run has a flag of its own, so the new flag, which
    // starts false, cannot revive the old run.
    if (warmUpCancelled != nullptr)
        warmUpCancelled->store (true);
    auto cancelled = std::make_shared<std::atomic<bool>> (false);
    warmUpCancelled = cancelled;
    juce::Component::SafePointer<InteractiveDeviceImage> self (this);
    // What the worker needs is copied into it, since the maps belong to the message thread. The
    // SafePointer is resolved there too, in the posted call.
    warmUp.start ([missing = std::move (missing), size = shownMaskSize, cancelled, self] {
        for (const auto& [name, resource] : missing)
        {
            if (cancelled->load())
                return;
            auto part = cropMask (resource, loadMaskPicture (resource, size));
            juce::MessageManager::callAsync ([self, name = name, size, part = std::move (part)] {
                if (auto* image = self.getComponent())
                    image->acceptWarmedMask (name, size, part);
            });
        }
    });
}

InteractiveDeviceImage::MaskPart InteractiveDeviceImage::cropMask (const juce::String& resourceName,
                                                                   const juce::Image& picture)
{
    MaskPart part { resourceName, {}, {} };
    if (! picture.isValid())
        return part;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    // The bounds start inside out, so a fully transparent picture leaves right at -1, below left,
    // and yields an empty part. Visible pixels from x 10 to 19 and y 5 to 7 give a 10 by 3 area at
    // offset 10, 5.
    int left = pixels.width, top = pixels.height, right = -1, bottom = -1;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    if (right < left)
        return part;
    const juce::Rectangle<int> area (left, top, right - left + 1, bottom - top + 1);
    // A clipped image still refers to the whole picture's pixels; the copy lets that memory go.
    part.pixels = picture.getClippedImage (area).createCopy();
    part.offset = area.getPosition();
    return part;
}

void InteractiveDeviceImage::acceptWarmedMask (const juce::String& name, juce::Rectangle<int> size, MaskPart part)
{
    // Only while it still is what a selection of that element would show.
    const auto resource = maskResources.find (name);
    // A result can arrive after a resize, a colour change or a selection that already decoded the
    // mask; it is then dropped.
    if (size == shownMaskSize && resource != maskResources.end() && resource->second == part.resourceName
        && shownMasks.count (name) == 0)
        warmedMasks[name] = std::move (part);
}

juce::Image InteractiveDeviceImage::loadMaskPicture (const juce::String& resourceName, juce::Rectangle<int> size)
{
    // Decoded outside the image cache: only the scaled copy stays.
    auto picture = LookResources::decodedImage (resourceName.toRawUTF8());
    if (picture.isValid() && picture.getBounds() != size && ! size.isEmpty())
        picture = picture.rescaled (size.getWidth(), size.getHeight(), juce::Graphics::mediumResamplingQuality);
    return picture;
}
