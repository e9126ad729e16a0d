/*
 * Draws the Mini from a lazily loaded body image with live strips on top, and keeps the picture's
 * selection and the model in step. The constructor places the strips before it registers what can
 * be selected. After that, changes to the selection reach changeListenerCallback, which shows the
 * mask of the first selected element and writes its ID into the selection context. A change of
 * colour variant goes through updateImages, which drops the body and passes the call on to the
 * strips.
 */
#include "RavixMiniInteractiveDeviceImage.h"

#include "ComponentOverlayComponent.h"
#include "core/Identifiers.h"
#include "ui/lookandfeel/LookResources.h"

RavixMiniInteractiveDeviceImage::RavixMiniInteractiveDeviceImage (juce::ValueTree& modelRoot)
    : InteractiveDeviceImage (modelRoot, 183, 36)
{
    setName ("RavixMiniInteractiveDeviceImage");
    setComponentID ("RavixMiniInteractiveDeviceImage");
    updateBodyImage();

    swearCoughStrip = std::make_unique<MiniSwearCoughStrip> (model);
    addAndMakeVisible (*swearCoughStrip);
    swearCoughStrip->setBounds (87, 429, 221, 41);

    // The strips stand 76 pixels apart and are 68 wide, which leaves a gap of 8: the first ends at
    // 118 and the second starts at 126.
    const int stripX[] = { 50, 126, 202, 278 };
    for (int n = 0; n < 4; ++n)
    {
        auto& strip = faderStrips[(size_t) n];
        // Strip and meter names count from 0 but mute names from 1, so the strip at n = 0 gets
        // "FaderStrip0", "FaderMeter0" and "mute1".
        strip = std::make_unique<FaderStripMini> ("FaderStrip" + juce::String (n), this, &model,
                                                  "FaderMeter" + juce::String (n), "mute" + juce::String (n + 1));
        addAndMakeVisible (*strip);
        strip->setBounds (stripX[n], 96, 68, 325);
        strip->setExplicitFocusOrder (n + 5);
    }

    registerSelectables (excludedIds, this);
    setInteractiveDeviceImage (this);
    updateOverlays();

    getLogo().setImages (LookResources::image ("x_png"), LookResources::image ("x_mask_png"));
    getLogo().getProperties().set ("type", "logo");
    getLogo().getProperties().set ("fn", "logo");
    // The mask lets clicks through, so that the elements beneath it still receive them.
    getMaskComponent().setInterceptsMouseClicks (false, false);
    updateSelectionMaskImages();
}

RavixMiniInteractiveDeviceImage::~RavixMiniInteractiveDeviceImage()
{
    // The broadcasters keep plain pointers to their listeners, so this picture must leave their
    // lists before it is gone.
    getSelectionContainer().selection.removeChangeListener (this);
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<ComponentOverlayComponent*> (getChildComponent (i)))
            overlay->removeChangeListener (this);
    for (auto& strip : faderStrips)
        strip.reset();
    swearCoughStrip.reset();
}

void RavixMiniInteractiveDeviceImage::updateImages()
{
    updateBodyImage();
    updateSelectionMaskImages();
    swearCoughStrip->updateImages();
    for (auto& strip : faderStrips)
        strip->updateImages();
}

void RavixMiniInteractiveDeviceImage::updateBodyImage()
{
    // The largest picture by far: decoded when the picture is first drawn, not when it is built.
    body = {};
    repaint();
}

// Element names count from 0 and picture names from 1: "FaderStrip0" gets
// "Channel_1_Selection_Mask_mini_png" on the dark variant.
void RavixMiniInteractiveDeviceImage::updateSelectionMaskImages()
{
    const juce::String suffix = isWhiteVariant() ? "_mini_white_png" : "_mini_png";
    for (int n = 0; n < 4; ++n)
        setMaskPicture ("FaderStrip" + juce::String (n),
                        "Channel_" + juce::String (n + 1) + "_Selection_Mask" + suffix);
    setMaskPicture ("miniSwearCoughStrip", "Cough_Swear_Selection_Mask" + suffix);
}

void RavixMiniInteractiveDeviceImage::paint (juce::Graphics& g)
{
    // An image that fails to load stays invalid, so nothing is drawn and the next paint tries
    // again.
    if (! body.isValid())
        body = LookResources::image (isWhiteVariant() ? "ravix_mini_main_board_white_png"
                                                      : "ravix_mini_main_board_png");
    if (body.isValid())
        g.drawImage (body, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

void RavixMiniInteractiveDeviceImage::selectElement (const juce::String& elementName)
{
    // Pages name the full-size picture's cough area; on the Mini that is the cough strip.
    const auto id = elementName == "swearSelectionDummyComponent" ? juce::String ("miniSwearCoughStrip") : elementName;
    replaceSelectionWith (findElement (id), this);
}

// The source is ignored: whoever calls, the current state is read from the selection itself.
void RavixMiniInteractiveDeviceImage::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto& selected = getSelectionContainer().selection;
    auto context = selectedContext();
    if (selected.getNumSelected() == 0)
    {
        if (context.isValid())
        {
            context.setProperty (Ids::selectedID, juce::String(), nullptr);
            context.setProperty (Ids::numselected, 0, nullptr);
        }
        return;
    }

    // With several elements selected, only the first one reaches the mask and the context.
    const auto id = selected.getSelectedItem (0)->getComponentID();
    showMaskPicture (id);
    if (! context.isValid())
        return;
    // The editor reacts to every selection, also of the element already selected.
    if (context[Ids::selectedID].toString() == id)
        context.sendPropertyChangeMessage (Ids::selectedID);
    else
        context.setProperty (Ids::selectedID, id, nullptr);
    // Written after selectedID, so a listener that hears the count go from 0 to 1 already finds
    // the new ID. A count that is 1 already sends no message.
    context.setProperty (Ids::numselected, 1, nullptr);
}
