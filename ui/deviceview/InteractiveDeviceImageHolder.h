#pragma once

#include "RavixInteractiveDeviceImage.h"
#include "RavixMiniInteractiveDeviceImage.h"

#include <memory>

// Owns both device pictures for the life of the main content and hands out the one of the
// connected model; each picture is made on first use and keeps its state while hidden.
class InteractiveDeviceImageHolder
{
public:
    explicit InteractiveDeviceImageHolder (juce::ValueTree modelRoot);

    void setProductId (int id) { productId = id; }
    int getProductId() const noexcept { return productId; }
    bool isMini() const;

    InteractiveDeviceImageInterface* getInterface();
    std::shared_ptr<InteractiveDeviceImage> getComponent();
    // Reloads the current picture's pictures for "RavixColor"; makes no picture that does not exist yet.
    std::shared_ptr<InteractiveDeviceImage> refreshImages();

private:
    juce::ValueTree model;
    int productId;
    std::shared_ptr<RavixInteractiveDeviceImage> fullSize;
    std::shared_ptr<RavixMiniInteractiveDeviceImage> mini;
};
