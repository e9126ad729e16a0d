/*
 * Lays out two glow buttons in a strip of fixed size and gives them pictures for the current
 * colour. The images are fetched at once here, so updateImages has to run again after a colour
 * change, and it relies on both buttons having been created.
 */
#include "MiniSwearCoughStrip.h"

#include "InteractiveDeviceImage.h"
#include "ui/lookandfeel/LookResources.h"

MiniSwearCoughStrip::MiniSwearCoughStrip (juce::ValueTree& modelRoot) : model (modelRoot)
{
    setName ("miniSwearCoughStrip");
    setComponentID ("miniSwearCoughStrip");
    createButton (swearButton, "swear", 0, 0, 68, 41);
    createButton (muteChatButton, "muteChat", 153, 0, 68, 41);
    updateImages();
    // The width of 221 is the right edge of the second button, 153 + 68.
    setSize (221, 41);
}

MiniSwearCoughStrip::~MiniSwearCoughStrip()
{
    muteChatButton.reset();
    swearButton.reset();
}

void MiniSwearCoughStrip::createButton (std::unique_ptr<GlowButton>& slot, const juce::String& name, int x, int y,
                                        int w, int h)
{
    slot = std::make_unique<GlowButton> (this, name, &model);
    addAndMakeVisible (*slot);
    slot->setBounds (x, y, w, h);
}

void MiniSwearCoughStrip::updateImages()
{
    const bool white = InteractiveDeviceImage::isWhiteVariant();
    const auto glow = LookResources::image ("mute_mask_png");
    swearButton->setImages (LookResources::image (white ? "swear_mini_white_png" : "swear_mini_png"), glow);
    muteChatButton->setImages (LookResources::image (white ? "cough_mini_white_png" : "cough_png"), glow);

    // Neither button latches: a click leaves the toggle state alone, in keeping with the
    // "momentary" function set below.
    swearButton->setClickingTogglesState (false);
    muteChatButton->setClickingTogglesState (false);
    swearButton->getProperties().set ("type", "sweartrigger");
    swearButton->getProperties().set ("fn", "momentary");
    muteChatButton->getProperties().set ("type", "mutechattrigger");
    muteChatButton->getProperties().set ("fn", "momentary");
}
