/*
 * Binds a button to its model element in both directions: presses write the state, and changes of
 * state, colours, off style or animation mode come back through one listener. Those changes settle
 * an on and an off colour, which mark the glow masks as stale. Painting then fetches pending
 * pictures, rebuilds stale masks and draws the mask beneath the base picture, in that order. In
 * rainbow mode default colours take the place of the element's, which stay in the model.
 */
#include "GlowButton.h"

#include "ElementColourRules.h"
#include "StylePreset.h"

#include "core/Identifiers.h"

#include <array>
#include <vector>

namespace
{
// The built-in style of each effect bank of the effect buttons that have styles.
struct EffectStyles
{
    const char* nameFragment;
    const char* styleProperty;
    std::array<int, 6> styleIndex;
    std::array<const char*, 6> resource;
};

// A row applies when the button's name contains its fragment; the arrays are indexed by bank, from
// 0 to 5. Robot and hardtune have three styles, so banks 3 to 5 repeat those of banks 0 to 2.
// Index and resource must be kept in step.
const EffectStyles effectStyles[] {
    { "megaphone",
      "MEGAPHONE_STYLE",
      { 0, 1, 2, 3, 4, 5 },
      { "MEGAPHONE_MEGAPHONE_json", "MEGAPHONE_RADIO_json", "MEGAPHONE_ON_THE_PHONE_json", "MEGAPHONE_OVERDRIVE_json",
        "MEGAPHONE_BUZZ_CUTT_json", "MEGAPHONE_TWEED_json" } },
    { "robot",
      "ROBOT_STYLE",
      { 0, 1, 2, 0, 1, 2 },
      { "ROBOT_1_json", "ROBOT_2_json", "ROBOT_3_json", "ROBOT_1_json", "ROBOT_2_json", "ROBOT_3_json" } },
    { "hardtune",
      "HARDTUNE_STYLE",
      { 0, 1, 2, 0, 1, 2 },
      { "HARDTUNE_NATURAL_json", "HARDTUNE_COUNTRY_json", "HARDTUNE_POP_json", "HARDTUNE_NATURAL_json",
        "HARDTUNE_COUNTRY_json", "HARDTUNE_POP_json" } },
};
} // namespace

// Asks for the same resources that addEffectPresets uses, repeated ones included.
void GlowButton::parseStylesAhead()
{
    for (const auto& styles : effectStyles)
        for (const auto* resource : styles.resource)
            StylePreset::parseResource (resource);
}

GlowButton::GlowButton (juce::Component* ownerComponent, const juce::String& elementName, juce::ValueTree* modelTree)
    : juce::Button (elementName), owner (ownerComponent), model (modelTree)
{
    setName (elementName);
    setComponentID (elementName);

    element = model->getOrCreateChildWithName (elementName, nullptr);
    animation = model->getOrCreateChildWithName (Ids::animationTree, nullptr);
    animation.addListener (this);

    // Runs before the element's listener is added, so these first writes cause no callbacks.
    writeInitialProperties();

    element.addListener (this);
    setSize (60, 24);
    // The button acts when it is pressed, not when it is released.
    setTriggeredOnMouseDown (true);
    addListener (this);

    // The colour writes below reach valueTreePropertyChanged and may derive new colours. The saved
    // colour is put back afterwards, so a new button starts with the same on and off colour until
    // a later change.
    const auto initialOn = onColour;
    element.setProperty (id ("velocity"), 127, nullptr);
    element.setProperty (id ("colour0"), ElementColourRules::toText (onColour), nullptr);
    element.setProperty (id ("colour1"), ElementColourRules::toText (juce::Colours::transparentBlack), nullptr);
    onColour = offColour = initialOn;
    repaint();
}

GlowButton::~GlowButton()
{
    // The trees are shared with the model and live on, so both registrations must end with the
    // button.
    element.removeListener (this);
    animation.removeListener (this);
}

juce::Identifier GlowButton::id (const char* suffix) const
{
    return getName() + suffix;
}

// A missing property reads as empty text.
juce::String GlowButton::text (const char* suffix) const
{
    return element[id (suffix)].toString();
}

// Properties are overwritten with their starting values, while child trees that already exist are
// kept.
void GlowButton::writeInitialProperties()
{
    const auto name = getName();
    element.setProperty (id ("selected"), false, nullptr);
    element.setProperty (id ("state"), false, nullptr);
    element.setProperty (id ("offStyle"), "DIMMED", nullptr);
    element.setProperty (id ("colour0"), "ffffffff", nullptr);

    if (name.startsWith ("sampleTop") || name.startsWith ("sampleBottom") || name.startsWith ("sampleClear"))
    {
        element.setProperty ("colorGroup", "samplesGroup", nullptr);
        // A model a profile filled already holds the stacks: they stay as they are.
        for (const auto* stack : { "sampleStackA", "sampleStackB", "sampleStackC" })
            element.getOrCreateChildWithName (stack, nullptr);
    }
    else if (name.startsWith ("effects"))
    {
        element.setProperty ("colorGroup", "effectsGroup", nullptr);
    }
    else if (name.startsWith ("mute") && name != "muteChat")
    {
        element.setProperty ("colorGroup", "muteGroup", nullptr);
        element.setProperty (id ("Function"), "All", nullptr);
    }
    // Independent of the chain above and case-sensitive: a name that merely starts with "effects"
    // gets no banks.
    if (name.contains ("Effect"))
        addEffectPresets();
}

// Adds only the banks the element lacks, named from "preset1" to "preset6" after the button's
// name, so banks that are already present keep their contents.
void GlowButton::addEffectPresets()
{
    const auto name = getName();
    const EffectStyles* styles = nullptr;
    for (const auto& candidate : effectStyles)
        if (name.contains (candidate.nameFragment))
            styles = &candidate;

    // New banks are filled while detached and appended at the end, so listeners of the element
    // meet complete trees instead of each single property.
    std::vector<juce::ValueTree> created;
    for (int bank = 0; bank < 6; ++bank)
    {
        const auto presetName = name + "preset" + juce::String (bank + 1);
        if (element.getChildWithName (presetName).isValid())
            continue;
        juce::ValueTree preset (presetName);
        preset.setProperty (id ("state"), false, nullptr);
        if (styles != nullptr)
        {
            preset.setProperty (styles->styleProperty, styles->styleIndex[(size_t) bank], nullptr);
            StylePreset::apply (preset, StylePreset::parseResource (styles->resource[(size_t) bank]));
        }
        created.push_back (preset);
    }
    // Written even when all six banks already existed.
    if (name.contains ("hardtune"))
        element.setProperty ("HARDTUNE_SOURCE", "ALL", nullptr);
    for (auto& preset : created)
        element.appendChild (preset, nullptr);
}

void GlowButton::setImages (const juce::Image& base, const juce::Image& glow)
{
    // Drops a pending source, which would otherwise replace this picture at the next paint.
    baseSource = nullptr;
    basePicture = base;
    setGlowMask (0.5f, glow);
}

// Until the next paint the old pictures and masks stay in place. A source set here replaces one
// that was never used.
void GlowButton::setImages (PictureSource base, PictureSource glow)
{
    baseSource = std::move (base);
    glowSource = std::move (glow);
    maskThreshold = 0.5f;
    repaint();
}

// Each source runs once and is then released. The threshold may have changed since the source was
// set, as setColours raises it to 0.6.
void GlowButton::takePictures()
{
    if (baseSource != nullptr)
    {
        basePicture = baseSource();
        baseSource = nullptr;
    }
    if (glowSource != nullptr)
    {
        const auto glow = glowSource();
        glowSource = nullptr;
        useGlowPicture (maskThreshold, glow);
    }
}

void GlowButton::setGlowMask (float threshold, const juce::Image& glow)
{
    glowSource = nullptr;
    useGlowPicture (threshold, glow);
    repaint();
}

// A picture with alpha makes the masks stale, an invalid one clears them, and a valid one without
// alpha keeps them. The owed masks must be made before glowPicture is replaced, because makeMasks
// reads it.
void GlowButton::useGlowPicture (float threshold, const juce::Image& glow)
{
    // Masks still owed to the last picture with alpha are what one without alpha keeps.
    if (masksStale && glow.isValid() && ! glow.hasAlphaChannel())
        makeMasks();
    glowPicture = glow;
    maskThreshold = threshold;
    if (! glow.isValid())
        onMask = offMask = {};
    masksStale = glow.isValid() && glow.hasAlphaChannel();
}

void GlowButton::makeMasks()
{
    masksStale = false;
    const auto& glow = glowPicture;
    const auto threshold = maskThreshold;
    {
        // The new images are not cleared, which works because the loops below write every pixel of
        // both.
        onMask = juce::Image (glow.getFormat(), glow.getWidth(), glow.getHeight(), false);
        offMask = juce::Image (glow.getFormat(), glow.getWidth(), glow.getHeight(), false);
        const juce::Image::BitmapData source (glow, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData on (onMask, juce::Image::BitmapData::writeOnly);
        juce::Image::BitmapData off (offMask, juce::Image::BitmapData::writeOnly);
        // Alpha has only 256 values, so the threshold is tested once for each and the pixel loops
        // merely look up the answer.
        std::array<bool, 256> litAt {};
        for (size_t alpha = 0; alpha < litAt.size(); ++alpha)
            litAt[alpha] = ElementColourRules::isLit ((juce::uint8) alpha, threshold);
        if (glow.getFormat() == juce::Image::ARGB)
        {
            // Pixel by pixel through the framework's accessors costs more than the rest of
            // building a picture; the same premultiplied pixels, written directly.
            const juce::PixelARGB litOn = onColour.getPixelARGB(), litOff = offColour.getPixelARGB();
            const juce::PixelARGB dark = juce::Colours::transparentBlack.getPixelARGB();
            for (int y = 0; y < source.height; ++y)
                for (int x = 0; x < source.width; ++x)
                {
                    const bool lit =
                        litAt[reinterpret_cast<const juce::PixelARGB*> (source.getPixelPointer (x, y))->getAlpha()];
                    *reinterpret_cast<juce::PixelARGB*> (on.getPixelPointer (x, y)) = lit ? litOn : dark;
                    *reinterpret_cast<juce::PixelARGB*> (off.getPixelPointer (x, y)) = lit ? litOff : dark;
                }
        }
        else
        {
            // Formats other than ARGB have a different pixel layout, so they go through the
            // accessors.
            for (int y = 0; y < source.height; ++y)
                for (int x = 0; x < source.width; ++x)
                {
                    const bool lit = litAt[source.getPixelColour (x, y).getAlpha()];
                    on.setPixelColour (x, y, lit ? onColour : juce::Colours::transparentBlack);
                    off.setPixelColour (x, y, lit ? offColour : juce::Colours::transparentBlack);
                }
        }
    }
}

// With a source pending only the threshold changes, so nothing is decoded early: setImages
// followed by setColours before a paint builds the masks once, at 0.6. Without a source or a
// picture the colours are just stored and no repaint is requested, which is why some callers
// repaint themselves.
void GlowButton::setColours (juce::Colour on, juce::Colour off)
{
    onColour = on;
    offColour = off;
    if (glowSource != nullptr)
    {
        maskThreshold = 0.6f;
        repaint();
    }
    else if (glowPicture.isValid())
    {
        setGlowMask (0.6f, glowPicture);
    }
}

void GlowButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // A toggling button shows its stored state, any other only whether it is pressed.
    const bool on = getClickingTogglesState() ? getToggleState() : down;
    const auto area = getLocalBounds().toFloat();
    // Must precede the stale check, because taking a glow picture can make the masks stale.
    takePictures();
    if (masksStale)
        makeMasks();
    if (const auto& mask = on ? onMask : offMask; mask.isValid())
        g.drawImage (mask, area);
    if (basePicture.isValid())
        g.drawImage (basePicture, area);
}

// The write returns through the listener to showState, which sets the state the button already
// has.
void GlowButton::buttonStateChanged (juce::Button*)
{
    const bool state = getClickingTogglesState() ? getToggleState() : isDown();
    element.setProperty (id ("state"), state, nullptr);
}

void GlowButton::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (handling)
        return;
    // showState can change the button's state, which writes the property again through
    // buttonStateChanged; the guard ends that circle.
    const juce::ScopedValueSetter<bool> guard (handling, true);

    // The listener also hears the bank trees below the element, which carry a property of the same
    // name. Comparing the tree keeps a bank's state from switching the button.
    if (tree == element && property == id ("state"))
    {
        showState();
    }
    else if (tree == element
             && (property == id ("colour0") || property == id ("colour1") || property == id ("offStyle")))
    {
        deriveColours();
    }
    else if (tree == animation && property == Ids::animationMode)
    {
        const int mode = animationMode();
        // Modes 3 to 5 use the element's colours; all others, including a missing mode read as 0,
        // use the defaults.
        if (mode >= 3 && mode <= 5)
        {
            rainbow = false;
            applyModelColours();
        }
        else
        {
            rainbow = true;
            applyDefaultColours (mode == 0);
        }
    }
}

void GlowButton::showState()
{
    const auto state = text ("state");
    // A bool turns into the text "1" or "0", so true and 1 both mean on. Words such as "Stopped"
    // read as 0 and mean off.
    const bool on = state.getIntValue() == 1;
    if (getClickingTogglesState())
        setToggleState (on, juce::dontSendNotification);
    else
        setState (on ? buttonDown : buttonNormal);

    // These two states are also an input of the colours, so the pair is derived again; other
    // states change only which mask is drawn.
    if ((state.equalsIgnoreCase ("Empty") || state.equalsIgnoreCase ("Stopped")) && text ("colour1").isNotEmpty())
        deriveColours();
}

// When the rules give no pair, the current colours stay.
void GlowButton::deriveColours()
{
    if (const auto pair = ElementColourRules::derive (text ("colour0"), text ("colour1"), text ("offStyle"),
                                                      text ("state")))
        applyColours (pair->on, pair->off);
}

// In rainbow mode the derived pair is discarded and the defaults are set again, so a colour edit
// cannot break the animation's look.
void GlowButton::applyColours (juce::Colour on, juce::Colour off)
{
    if (rainbow)
        applyDefaultColours (animationMode() == 0);
    else
        setColours (on, off);
}

// Used when rainbow ends. A missing off style counts as "DIMMED", while one stored as empty text
// is passed on as it is.
void GlowButton::applyModelColours()
{
    const auto pair = ElementColourRules::deriveExact (
        text ("colour0"), text ("colour1"), element.getProperty (id ("offStyle"), "DIMMED").toString(), text ("state"));
    setColours (pair.on, pair.off);
    repaint();
}

// The defaults depend on the button's name and current state; nothing is written to the element,
// so its own colours can return later.
void GlowButton::applyDefaultColours (bool turnHue)
{
    const auto pair = ElementColourRules::rainbow (getName(), text ("state"), turnHue);
    setColours (pair.on, pair.off);
    repaint();
}

int GlowButton::animationMode() const
{
    return animation[Ids::animationMode].toString().getIntValue();
}
