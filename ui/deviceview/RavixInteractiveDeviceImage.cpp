/*
 * Builds the full-size device picture from fixed pixel positions and turns changes of selection
 * into model state. The constructor creates the elements, gives them pictures, registers the
 * selectable ones and then adds overlays; the order matters, since the later steps work on what
 * the earlier ones made. A selection change reaches changeListenerCallback, which hands a chosen
 * sample bank or effect preset over to the area around it, writes the states and the selected
 * context, and shows the matching mask. Button and mask colours are settled when the pictures are
 * assigned, so updateImages repeats that for a new colour.
 */
#include "RavixInteractiveDeviceImage.h"

#include "ComponentOverlayComponent.h"
#include "core/Identifiers.h"
#include "ui/lookandfeel/LookResources.h"

namespace
{
const char* const sampleArea = "sampleSelectionDummyComponent";
const char* const effectsArea = "fxSelectionDummyComponent";
const char* const padNames[] = { "sampleTopLeft", "sampleTopRight", "sampleBottomLeft", "sampleBottomRight",
                                 "sampleClear" };
const char* const encoderNames[] = { "reverbEncoder", "echoEncoder", "pitchEncoder", "genderEncoder" };

GlowButton::PictureSource variantPicture (const juce::String& black, const juce::String& white)
{
    return InteractiveDeviceImage::pictureSource (InteractiveDeviceImage::isWhiteVariant() ? white : black);
}

// "effects3" gives 2.
int presetIndexOf (const juce::String& name)
{
    if (! name.contains ("effects"))
        return -1;
    // A name with no number after "effects" counts as 0 and so also gives -1.
    return name.fromFirstOccurrenceOf ("effects", false, false).getIntValue() - 1;
}
} // namespace

// The excluded controls cannot be selected one by one; the areas around them can. Preset and bank
// buttons are not excluded although they lie on an area, because choosing one also says which
// preset or bank is meant.
RavixInteractiveDeviceImage::RavixInteractiveDeviceImage (juce::ValueTree& modelRoot)
    : InteractiveDeviceImage (modelRoot, 557, 24),
      excludedIds ({ "reverbEncoder", "echoEncoder", "pitchEncoder", "genderEncoder", "megaphoneEffect", "robotEffect",
                     "hardtuneEffect", "fxClear", "sampleTopLeft", "sampleTopRight", "sampleBottomLeft",
                     "sampleBottomRight", "sampleClear", "swear", "muteChat", "maskComponent" })
{
    setName ("RavixInteractiveDeviceImage");
    setComponentID ("RavixInteractiveDeviceImage");
    setInteractiveDeviceImage (this);

    const char* const areaNames[] = { "swearSelectionDummyComponent", sampleArea, effectsArea };
    const juce::Rectangle<int> areaBounds[] = { { 691, 285, 133, 194 }, { 368, 285, 323, 194 }, { 368, 15, 456, 270 } };
    // The areas are added before the controls that lie on them, so they stay behind those.
    for (int i = 0; i < 3; ++i)
    {
        const auto& r = areaBounds[i];
        createPlaceholder (areas[(size_t) i], areaNames[i], r.getX(), r.getY(), r.getWidth(), r.getHeight());
        areas[(size_t) i]->setComponentID (areaNames[i]);
    }

    const int stripX[] = { 50, 126, 201, 277 };
    for (int n = 0; n < 4; ++n)
    {
        // Strips and meters count from 0, scribbles and mutes from 1: the second strip is
        // "FaderStrip1" with "mute2".
        const juce::String index (n), number (n + 1);
        auto& strip = faderStrips[(size_t) n];
        strip = std::make_unique<FaderStrip> ("FaderStrip" + index, this, &model, "scribble" + number,
                                              "FaderMeter" + index, "mute" + number);
        addAndMakeVisible (*strip);
        strip->setBounds (stripX[n], 72, 68, 391);
        strip->setExplicitFocusOrder (n + 5);
    }

    for (int n = 0; n < 6; ++n)
        createGlowButton (presetButtons[(size_t) n], "effects" + juce::String (n + 1), 383, 52 + 36 * n, 54, 28);
    const char* const effectNames[] = { "megaphoneEffect", "robotEffect", "hardtuneEffect", "fxClear" };
    for (int n = 0; n < 4; ++n)
        createGlowButton (effectButtons[(size_t) n], effectNames[n], 708, 51 + 49 * n, 90, n == 3 ? 60 : 40);
    for (int n = 0; n < 3; ++n)
        createGlowButton (bankButtons[(size_t) n], juce::String ("sampleBank") + (char) ('A' + n), 383, 310 + 49 * n,
                          53, 40);
    // The last pad overlaps the inner corners of the other four, so it is created after them and
    // lies on top.
    const juce::Rectangle<int> padBounds[] = {
        { 465, 297, 102, 77 }, { 575, 297, 102, 77 }, { 465, 384, 102, 77 }, { 575, 384, 102, 77 }, { 534, 354, 74, 50 }
    };
    for (int n = 0; n < 5; ++n)
    {
        const auto& r = padBounds[n];
        createGlowButton (padButtons[(size_t) n], padNames[n], r.getX(), r.getY(), r.getWidth(), r.getHeight());
    }
    createGlowButton (coughButtons[0], "swear", 708, 297, 93, 56);
    createGlowButton (coughButtons[1], "muteChat", 708, 360, 93, 102);

    const juce::Point<int> encoderAt[] = { { 465, 66 }, { 465, 174 }, { 598, 66 }, { 598, 174 } };
    for (int n = 0; n < 4; ++n)
    {
        auto& encoder = encoders[(size_t) n];
        encoder = std::make_unique<Encoder> (encoderNames[n], &model, n >= 2);
        addAndMakeVisible (*encoder);
        encoder->setBounds (encoderAt[n].x, encoderAt[n].y, 82, 82);
    }

    updateBodyImage();
    setSize (imageWidth, imageHeight);

    updateEffectPresetButtonImages();
    updateEffectsButtonImages();
    updateSamplePadImages();
    updateSampleBankButtonImages();
    updateCoughButtonImages();
    for (auto& encoder : encoders)
    {
        encoder->getProperties().set ("type", "filter");
        encoder->getProperties().set ("fn", "slider");
    }

    registerSelectables (excludedIds, this);
    updateOverlays();

    // Clicks pass through the mask to whatever lies behind it.
    getMaskComponent().setInterceptsMouseClicks (false, false);
    updateSelectionMaskImages();
}

RavixInteractiveDeviceImage::~RavixInteractiveDeviceImage()
{
    // The base class deletes the overlays after this part of the object is gone, so the callbacks
    // are unhooked first. The elements go next, while the model they were given still exists.
    getSelectionContainer().selection.removeChangeListener (this);
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* overlay = dynamic_cast<ComponentOverlayComponent*> (getChildComponent (i)))
            overlay->removeChangeListener (this);
    for (auto& e : encoders)
        e.reset();
    for (auto& b : coughButtons)
        b.reset();
    for (auto& b : padButtons)
        b.reset();
    for (auto& b : bankButtons)
        b.reset();
    for (auto& b : effectButtons)
        b.reset();
    for (auto& b : presetButtons)
        b.reset();
    for (auto& s : faderStrips)
        s.reset();
    for (auto& a : areas)
        a.reset();
}

void RavixInteractiveDeviceImage::updateImages()
{
    updateBodyImage();
    updateEffectPresetButtonImages();
    updateEffectsButtonImages();
    updateSamplePadImages();
    updateSampleBankButtonImages();
    updateCoughButtonImages();
    updateSelectionMaskImages();
    for (auto& strip : faderStrips)
        strip->updateImages();
}

void RavixInteractiveDeviceImage::updateBodyImage()
{
    // The largest picture by far: decoded when the picture is first drawn, not when it is built.
    body = {};
    repaint();
}

void RavixInteractiveDeviceImage::updateEffectPresetButtonImages()
{
    // Radio group 1 keeps one preset lit at a time; the sample banks use group 3, so lighting a
    // bank leaves the presets alone. showModelStates comes after the loop, when the buttons have
    // joined their group and lighting one turns off the rest.
    const auto glow = pictureSource ("effects_mask_png");
    for (int n = 0; n < 6; ++n)
    {
        const juce::String stem = "effects" + juce::String (n + 1);
        configureButton (*presetButtons[(size_t) n], variantPicture (stem + "_png", stem + "_white_png"), glow,
                         "effectspresetselect", "toggle", true, 1);
    }
    showModelStates (model, presetButtons.data(), (int) presetButtons.size());
}

void RavixInteractiveDeviceImage::updateEffectsButtonImages()
{
    const char* const stems[] = { "megaphone", "robot", "hardtune", "fx" };
    for (int n = 0; n < 4; ++n)
    {
        const juce::String stem (stems[n]);
        // The last button does not latch, unlike the three before it, and it has a glow picture of
        // its own.
        const bool clear = n == 3;
        configureButton (*effectButtons[(size_t) n], variantPicture (stem + "_png", stem + "_white_png"),
                         pictureSource (clear ? "fx_mask_png" : "filter_mask_png"), "effectsfilter",
                         clear ? "momentary" : "toggle", ! clear, -1);
    }
}

void RavixInteractiveDeviceImage::updateSamplePadImages()
{
    const char* const stems[] = { "sample_topleft", "sample_topright", "sample_bottomleft", "sample_bottomright",
                                  "clear" };
    for (int n = 0; n < 5; ++n)
    {
        // Each pad has its own glow picture, so the names are built from one stem: "clear" gives
        // "clear_png" and "clear_mask_png".
        const juce::String stem (stems[n]);
        configureButton (*padButtons[(size_t) n], variantPicture (stem + "_png", stem + "_white_png"),
                         pictureSource ((stem + "_mask_png")), "sampletrigger", "momentary", false, -1);
    }
}

void RavixInteractiveDeviceImage::updateSampleBankButtonImages()
{
    const auto glow = pictureSource ("samples_mask_png");
    for (int n = 0; n < 3; ++n)
    {
        const juce::String stem = juce::String ("samples") + (char) ('A' + n);
        configureButton (*bankButtons[(size_t) n], variantPicture (stem + "_png", stem + "_white_png"), glow,
                         "samplepresetselect", "toggle", true, 3);
    }
    showModelStates (model, bankButtons.data(), (int) bankButtons.size());
}

void RavixInteractiveDeviceImage::updateCoughButtonImages()
{
    configureButton (*coughButtons[0], variantPicture ("swear_png", "swear_white_png"),
                     pictureSource ("swear_mask_png"), "sweartrigger", "momentary", false, -1);
    configureButton (*coughButtons[1], variantPicture ("mute_chat_png", "mute_chat_white_png"),
                     pictureSource ("mute_chat_mask_png"), "mutechattrigger", "momentary", false, -1);
    // Passing the logo's present toggling state back keeps it unchanged, and the same picture
    // serves both colours.
    configureButton (getLogo(), pictureSource ("x_png"), pictureSource ("x_mask_png"), "logo", "logo",
                     getLogo().getClickingTogglesState(), -1);
}

// Names the masks without decoding them. In white, "FaderStrip0" gets
// "Channel_1_Selection_Mask_white_png". The sample and effects areas get no entry, since
// showSelectionMask replaces them by the chosen bank or preset.
void RavixInteractiveDeviceImage::updateSelectionMaskImages()
{
    const juce::String suffix = isWhiteVariant() ? "_white_png" : "_png";
    auto load = [&] (const juce::String& element, const juce::String& stem) {
        setMaskPicture (element, stem + suffix);
    };
    for (int n = 0; n < 4; ++n)
        load ("FaderStrip" + juce::String (n), "Channel_" + juce::String (n + 1) + "_Selection_Mask");
    for (int n = 0; n < 6; ++n)
        load ("effects" + juce::String (n + 1), "Effects_" + juce::String (n + 1) + "_Selection_Mask");
    for (int n = 0; n < 3; ++n)
    {
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + n));
        load ("sampleBank" + letter, "Samples_" + letter + "_Selection_Mask");
    }
    load ("swearSelectionDummyComponent", "cough_Selection_Mask");
}

void RavixInteractiveDeviceImage::showModelStates (juce::ValueTree& model, std::unique_ptr<GlowButton>* buttons,
                                                   int count)
{
    // The loaded profile and the device decide which bank is lit, not the picture.
    bool anyOn = false;
    // A button's state is a property in the model child of the same name, such as "effects2state"
    // in "effects2"; a missing child or property counts as off. The first one that is on wins, and
    // later ones are not lit.
    for (int n = 0; n < count; ++n)
    {
        const auto name = buttons[n]->getComponentID();
        const auto state = model.getChildWithName (name)[juce::Identifier (name + "state")];
        const bool on = ! state.isVoid() && (bool) state;
        if (on && ! anyOn)
            buttons[n]->setToggleState (true, juce::dontSendNotification);
        anyOn = anyOn || on;
    }
    // With nothing on, the first button is lit, so count must be at least 1. No notification goes
    // out, so this changes the display without acting as a click.
    if (! anyOn)
        buttons[0]->setToggleState (true, juce::dontSendNotification);
}

void RavixInteractiveDeviceImage::paint (juce::Graphics& g)
{
    // A decoded picture is kept until updateBodyImage empties it. The colour is read here, at the
    // next draw after that.
    if (! body.isValid())
        body = variantPicture ("RavixInteractiveMainImage_png", "RavixInteractiveMainImage_white_png")();
    if (body.isValid())
        g.drawImage (body, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

// Selects the button, and the callback then moves the selection to the effects area; that is why
// the listener goes on the area's overlay. A name without an element leaves the selection alone,
// though the index still follows the name.
void RavixInteractiveDeviceImage::selectEffectsPreset (const juce::String& presetName)
{
    auto* button = dynamic_cast<GlowButton*> (findElement (presetName));
    selectedEffectsPreset = presetIndexOf (presetName);
    if (button != nullptr)
        getSelectionContainer().selection.selectOnly (button);
    if (auto* overlay = findOverlayFor (areas[2].get()))
    {
        overlay->removeChangeListener (this);
        overlay->addChangeListener (this);
    }
}

void RavixInteractiveDeviceImage::selectSampleBank (const juce::String& bankName)
{
    // An unknown bank name changes nothing, since this lookup comes before the other steps.
    // "sampleBankC" gives 2.
    const int index = juce::StringArray { "sampleBankA", "sampleBankB", "sampleBankC" }.indexOf (bankName);
    if (index < 0)
        return;
    selectedSampleBank = index;
    if (auto* button = dynamic_cast<GlowButton*> (findElement (bankName)))
        getSelectionContainer().selection.selectOnly (button);
    if (auto* overlay = findOverlayFor (areas[1].get()))
    {
        overlay->removeChangeListener (this);
        overlay->addChangeListener (this);
    }
}

void RavixInteractiveDeviceImage::setEncoderValue (const juce::String& parameterName, double value)
{
    const char* const keys[] = { "reverb", "echo", "pitc", "gender" };
    // The name need just contain a key, in matching case, and the first hit ends the search. The
    // keys follow the order of encoderNames, so "genderEncoder" reaches index 3. A name with no
    // key is ignored.
    for (int n = 0; n < 4; ++n)
        if (parameterName.contains (keys[n]))
        {
            encoders[(size_t) n]->setValueSilently (value);
            return;
        }
}

juce::String RavixInteractiveDeviceImage::getSampleButtonAt (int x, int y)
{
    // x and y count from the corner of the sample area. With the area at 368, 285, the point 100,
    // 20 becomes 468, 305 and falls in the first pad. The loop leaves out the clear pad: where
    // that covers a corner, the pad below is reported.
    const auto inPicture = juce::Point<int> (x, y) + areas[1]->getPosition();
    // The pads are direct children, so inside the pad and inside the picture is all that counts.
    if (getLocalBounds().contains (inPicture))
        for (int n = 0; n < 4; ++n)
            if (padButtons[(size_t) n]->getBounds().contains (inPicture))
                return padNames[n];
    return "noSample";
}

void RavixInteractiveDeviceImage::selectElement (const juce::String& elementName)
{
    replaceSelectionWith (findElement (elementName), this);
}

void RavixInteractiveDeviceImage::showSelectionMask (const juce::String& elementName)
{
    // These two areas have no mask of their own, so the context says which bank or preset to show:
    // "sampleStackB" becomes "sampleBankB". A missing context or property falls back to the first
    // one.
    const auto context = selectedContext();
    if (elementName.contains (effectsArea))
        showMaskPicture (context.getProperty (Ids::selectedEffectBank, "effects1").toString());
    else if (elementName.contains (sampleArea))
        showMaskPicture (
            context.getProperty (Ids::selectedSampleStack, "sampleStackA").toString().replace ("Stack", "Bank"));
    else
        showMaskPicture (elementName);
}

void RavixInteractiveDeviceImage::setStateProperty (const juce::String& id, const juce::String& value)
{
    // A name without a child in the model is ignored; no child is created for it.
    auto tree = model.getChildWithName (id);
    if (tree.isValid())
        tree.setProperty (id + "state", value, nullptr);
}

void RavixInteractiveDeviceImage::clearSelectedProperty (const juce::String& id)
{
    auto tree = model.getChildWithName (id);
    const juce::Identifier selectedId (id + "selected");
    // Written only when it is true now, so a property that is missing or already false raises no
    // change.
    if (tree.isValid() && (bool) tree[selectedId])
        tree.setProperty (selectedId, false, nullptr);
}

// Handles a bank or preset in two passes. A lone "sampleBankB" is swapped for the sample area, and
// the state and context are updated. That swap changes the selection again, and the next call
// finds just the area, whose mask comes from the stack stored by the first.
void RavixInteractiveDeviceImage::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto& live = getSelectionContainer().selection;
    // The loop alters the live selection, so its tests go by this copy and its size.
    const auto copy = live.getItemArray();
    const int n = copy.size();
    juce::String newStack, newBank;

    for (auto* child : getChildren())
    {
        const auto id = child->getComponentID();
        if (id.isEmpty())
            continue;
        const bool inCopy = copy.contains (child);
        bool movedToArea = false;
        // Applies to a lone button; within a larger selection it stays selected. The area IDs
        // contain neither "sampleBank" nor "effects", so an area is not taken for a button in the
        // second pass.
        if (inCopy && n == 1 && id.contains ("sampleBank"))
        {
            live.deselect (child);
            newStack = id.replace ("sampleBank", "sampleStack");
            setStateProperty (id, "1");
            movedToArea = true;
        }
        else if (inCopy && n == 1 && id.contains ("effects"))
        {
            live.deselect (child);
            newBank = id;
            setStateProperty (id, "1");
            selectedEffectsPreset = presetIndexOf (id);
            movedToArea = true;
        }

        if (! inCopy || movedToArea)
        {
            clearSelectedProperty (id);
            // The overlays of the sample and effects areas keep this listener, as the selection
            // may just have moved there.
            if (child != areas[1].get() && child != areas[2].get())
                if (auto* overlay = findOverlayFor (child))
                    overlay->removeChangeListener (this);
        }
    }

    auto context = selectedContext();
    // Selects the area and switches the previous button off if the choice changed. Going from bank
    // A to B sets "sampleBankAstate" to "0"; choosing A again leaves it at "1".
    auto moveToArea = [&] (juce::Component* area, const juce::String& previousButton, bool changed) {
        for (auto* child : getChildren())
        {
            const auto id = child->getComponentID();
            if (child == area)
            {
                if (! live.isSelected (child))
                    live.addToSelection (child);
            }
            else if (id.isNotEmpty() && id == previousButton && changed)
            {
                setStateProperty (id, "0");
            }
        }
    };
    if (newStack.isNotEmpty())
    {
        // Reads the old stack before it is overwritten below. The context stores stack names while
        // the buttons carry bank names, hence the replacement.
        const auto previous = context.getProperty (Ids::selectedSampleStack, "sampleStackA").toString();
        moveToArea (areas[1].get(), previous.replace ("sampleStack", "sampleBank"), previous != newStack);
    }
    else if (newBank.isNotEmpty())
    {
        const auto previous = context.getProperty (Ids::selectedEffectBank, "effects1").toString();
        moveToArea (areas[2].get(), previous, previous != newBank);
    }

    // Without a context the selection and button states are still updated, but nothing is recorded
    // and no mask is shown.
    if (! context.isValid())
        return;
    if (n == 1)
    {
        // This is the button's own ID even when the selection has moved on to the area, so its
        // mask is found by that name and does not depend on the stack or bank written afterwards.
        const auto id = copy.getFirst()->getComponentID();
        context.setProperty (Ids::selectedID, id, nullptr);
        showSelectionMask (id);
        if (newStack.isNotEmpty())
            context.setProperty (Ids::selectedSampleStack, newStack, nullptr);
        if (newBank.isNotEmpty())
            context.setProperty (Ids::selectedEffectBank, newBank, nullptr);
    }
    // The count is that of the selection on entry. With none or several selected, the stored ID
    // and the mask stay as they were. Being written last, it reaches listeners of the tree when
    // the other properties are in place.
    context.setProperty (Ids::numselected, n, nullptr);
}
