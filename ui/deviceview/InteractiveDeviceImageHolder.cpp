/*
 * Picks the picture by product id, building the full-size or the Mini one at the first request.
 * Any id other than the Mini's counts as full size, and the full-size id is also the starting one.
 */
#include "InteractiveDeviceImageHolder.h"

#include "device/transport/BusConfig.h"

InteractiveDeviceImageHolder::InteractiveDeviceImageHolder (juce::ValueTree modelRoot)
    : model (std::move (modelRoot)), productId (kelva::dice::kProductIdFull)
{}

bool InteractiveDeviceImageHolder::isMini() const
{
    return productId == kelva::dice::kProductIdMini;
}

// getComponent runs first so that the picture exists; the raw pointer stays owned by the holder.
InteractiveDeviceImageInterface* InteractiveDeviceImageHolder::getInterface()
{
    getComponent();
    if (isMini())
        return mini.get();
    return fullSize.get();
}

std::shared_ptr<InteractiveDeviceImage> InteractiveDeviceImageHolder::getComponent()
{
    if (isMini())
    {
        if (mini == nullptr)
            mini = std::make_shared<RavixMiniInteractiveDeviceImage> (model);
        return mini;
    }
    if (fullSize == nullptr)
        fullSize = std::make_shared<RavixInteractiveDeviceImage> (model);
    return fullSize;
}

std::shared_ptr<InteractiveDeviceImage> InteractiveDeviceImageHolder::refreshImages()
{
    std::shared_ptr<InteractiveDeviceImage> current;
    if (isMini())
        current = mini;
    else
        current = fullSize;
    if (current != nullptr)
        current->updateImages();
    return current;
}
