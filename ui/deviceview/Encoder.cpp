/*
 * Ties a rotary slider to the model: the end of a drag writes the knob position into the selected
 * effect bank, and model changes come back through valueTreePropertyChanged to move the knob,
 * change its step or recolour it. The constructor fills in banks the model lacks before it listens
 * to the element, then shows the selected bank's position. The updating flag keeps a change made
 * while another is being handled from being handled as well. Colours come from the model or from
 * the default table, depending on the animation mode.
 */
#include "Encoder.h"

#include "DefaultElementColours.h"
#include "ElementColourRules.h"
#include "StylePreset.h"

#include "core/Identifiers.h"
#include "ui/lookandfeel/EncoderLookAndFeel.h"

#include <array>

namespace
{
// What a new bank N (1 to 6) of each encoder holds: style index, range or style text.
struct EncoderBanks
{
    // Looked for as a part of the element name, so "reverb" matches "reverbEncoder".
    const char* kind;
    std::array<int, 6> style;
    std::array<int, 6> range; // pitch and gender only
    std::array<const char*, 6> styleResource; // reverb and echo only
};

// The empty braces leave zeros and null pointers. createBankTrees uses a null styleResource to
// tell that a bank takes a range instead of a style text.
const EncoderBanks encoderBanks[] {
    { "reverb",
      { 0, 1, 2, 3, 4, 5 },
      {},
      { "REVERB_LIBRARY_json", "REVERB_DARK_BLOOM_json", "REVERB_MUSIC_CLUB_json", "REVERB_REAL_PLATE_json",
        "REVERB_CHAPEL_json", "REVERB_HOCKEY_ARENA_json" } },
    { "echo",
      { 0, 1, 2, 3, 4, 5 },
      {},
      { "ECHO_QUARTER_json", "ECHO_EIGHTH_json", "ECHO_TRIPLET_json", "ECHO_PING_PONG_3_json", "ECHO_CLASSIC_SLAP_json",
        "ECHO_MULTITAP_2_json" } },
    { "pitch", { 0, 1, 0, 1, 0, 1 }, { 12, 24, 12, 24, 12, 24 }, {} },
    { "gender", { 0, 1, 2, 0, 1, 2 }, { 12, 25, 50, 12, 25, 50 }, {} },
};
} // namespace

void Encoder::parseStylesAhead()
{
    // Runs over the twelve reverb and echo texts; the null entries of pitch and gender are passed
    // over.
    for (const auto& banks : encoderBanks)
        for (const auto* resource : banks.styleResource)
            if (resource != nullptr)
                StylePreset::parseResource (resource);
}

// Made without a value box, so that its colours and look do not make one again and again.
Encoder::Encoder (const juce::String& elementName, juce::ValueTree* modelRoot, bool centred)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox), root (modelRoot)
{
    // The name must be set before anything below, since createBankTrees, propertyPrefix and
    // currentBankTree build their keys from it.
    setName (elementName);
    setComponentID (elementName);

    element = root->getOrCreateChildWithName (elementName, nullptr);
    animation = root->getOrCreateChildWithName (Ids::animationTree, nullptr);
    animation.addListener (this);

    valueId = elementName + "value";
    colour0Id = elementName + "colour0";
    colour1Id = elementName + "colour1";
    colour2Id = elementName + "colour2";
    selectedId = elementName + "selected";

    element.setProperty (selectedId, "0", nullptr);
    element.setProperty ("active_set", "0", nullptr);
    element.setProperty ("colorGroup", "encoderGroup", nullptr);
    createBankTrees();
    // Added after the bank trees are made, so filling them causes no callbacks here. A ValueTree
    // listener also hears changes in child trees, which is how knob positions of the banks arrive.
    element.addListener (this);

    // Looked up but not created, so the child must already be in the model for its changes to
    // arrive.
    hardtune = root->getChildWithName ("hardtuneEffect");
    hardtune.addListener (this);

    isCentred = centred;
    setEncoderColour (0, 0xffff0000, true);
    setEncoderColour (1, 0xff008000, true);
    setEncoderColour (2, 0, true);

    setLookAndFeel (EncoderLookAndFeel::getInstance());
    setSize (600, 400);
    setName (elementName);

    // Reverb and echo run from 0 to 24, other encoders from -24 to 24.
    const bool unipolar = elementName.contains ("reverb") || elementName.contains ("echo");
    setRange (unipolar ? 0.0 : -24.0, 24.0, 1.0);
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    addListener (this);
    // Pictures are built before the profile load, which announces only what differs from the
    // model: show the knob position the model already holds for the selected bank.
    setValueSilently ((double) currentBankTree()[juce::Identifier (propertyPrefix() + "_KNOB_POSITION")]);
}

Encoder::~Encoder()
{
    element.removeListener (this);
    animation.removeListener (this);
    hardtune.removeListener (this);
    setLookAndFeel (nullptr);
}

void Encoder::createBankTrees()
{
    const auto name = getName();
    const auto prefix = propertyPrefix();
    const EncoderBanks* banks = nullptr;
    for (const auto& candidate : encoderBanks)
        if (name.contains (candidate.kind))
            banks = &candidate;

    // Array index 0 belongs to bank 1. For "pitchEncoder", index 1 makes "pitchEncoderpreset2"
    // with PITCH_STYLE 1 and PITCH_RANGE 24. A name matching no kind gets a knob position only.
    for (size_t bank = 0; bank < 6; ++bank)
    {
        const auto bankName = name + "preset" + juce::String ((int) bank + 1);
        // A model a profile filled already holds the banks: they keep their values.
        if (element.getChildWithName (bankName).isValid())
            continue;
        juce::ValueTree tree (bankName);
        tree.setProperty (prefix + "_KNOB_POSITION", 0, nullptr);
        if (banks != nullptr)
        {
            tree.setProperty (prefix + "_STYLE", banks->style[bank], nullptr);
            if (banks->styleResource[bank] != nullptr)
                StylePreset::apply (tree, StylePreset::parseResource (banks->styleResource[bank]));
            else
                tree.setProperty (prefix + "_RANGE", banks->range[bank], nullptr);
        }
        // Appended once filled, so the model's listeners hear of one added child and not of each
        // property.
        element.appendChild (tree, nullptr);
    }
}

juce::String Encoder::propertyPrefix() const
{
    // "pitchEncoder" gives "PITCH", but "echoEncoder" gives "DELAY", the prefix of the echo
    // properties in the model.
    const auto prefix = getName().upToFirstOccurrenceOf ("Encoder", false, false).toUpperCase();
    return prefix == "ECHO" ? juce::String ("DELAY") : prefix;
}

juce::ValueTree Encoder::currentBankTree() const
{
    // Looked up on every call because the selected bank can change. "effects3" becomes "preset3",
    // and for the reverb the child is "reverbEncoderpreset3". If a child is missing the result is
    // an invalid tree, whose properties read as 0.
    const auto bank = root->getChildWithName (Ids::selectedContext).getProperty (Ids::selectedEffectBank, "effects1");
    const auto suffix = bank.toString().replace ("effects", "preset", true);
    return root->getChildWithName (getName()).getChildWithName (getName() + suffix);
}

void Encoder::setValueSilently (double position)
{
    setValue (position, juce::dontSendNotification);
}

void Encoder::sliderDragEnded (juce::Slider*)
{
    if (updating)
        return;
    auto bank = currentBankTree();
    // Other listeners hear the new position, but this encoder is left out because its knob already
    // shows it.
    bank.setPropertyExcludingListener (this, propertyPrefix() + "_KNOB_POSITION", juce::roundToInt (getValue()),
                                       undoManager);
}

void Encoder::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (updating)
        return;
    const juce::ScopedValueSetter<bool> guard (updating, true);
    // Comparing ValueTrees tests whether they share the same node, not whether their contents
    // match, so a position change in an unselected bank does not move the knob.
    const auto bank = currentBankTree();

    if (tree == element && property == valueId)
    {
        setValue (tree[property].toString().getIntValue(), juce::sendNotificationAsync);
    }
    else if (tree == element && (property == colour0Id || property == colour1Id || property == colour2Id))
    {
        if (! useDefaultColours)
            refreshColourFromModel (property);
    }
    else if (bank.isValid() && tree == bank && property.toString().contains ("KNOB_POSITION"))
    {
        setValue (tree[property].toString().getDoubleValue(), juce::sendNotificationAsync);
    }
    else if (tree == hardtune && property.toString().contains ("state") && getName().contains ("pitch"))
    {
        applyHardtuneStep();
    }
    else if (tree == animation && property == Ids::animationMode)
    {
        const int mode = tree[property].toString().getIntValue();
        // Modes 3 to 5 show the model's colours; any other number, and text that reads as 0, shows
        // the default ones.
        useDefaultColours = mode < 3 || mode > 5;
        if (useDefaultColours)
        {
            applyDefaultColours();
        }
        else
        {
            for (const auto& colourId : { colour0Id, colour1Id, colour2Id })
                refreshColourFromModel (colourId);
        }
    }
}

void Encoder::applyHardtuneStep()
{
    double step = 1.0;
    // With the pitch range of 12 a knob unit is half a semitone: an octave is 24 units.
    if ((bool) hardtune["hardtuneEffectstate"])
        step = currentBankTree()["PITCH_RANGE"].toString().getIntValue() == 12 ? 24.0 : 12.0;
    setRange (getMinimum(), getMaximum(), step);
}

void Encoder::setEncoderColour (int index, juce::uint32 argb, bool writeToModel)
{
    const juce::Colour colour (argb);
    const auto text = ElementColourRules::toText (colour);
    // Any index other than 1 or 2 means colour 0. The colour goes to the matching field, to the
    // component property and, on request, to the model.
    const auto& colourId = index == 1 ? colour1Id : index == 2 ? colour2Id : colour0Id;
    (index == 1 ? colour1 : index == 2 ? colour2 : colour0) = colour;
    getProperties().set (index == 1 ? "colour1" : index == 2 ? "colour2" : "colour0", text);
    // This write can come back through valueTreePropertyChanged, but refreshColourFromModel passes
    // false for writeToModel, so it goes no further.
    if (writeToModel)
        element.setProperty (colourId, text, undoManager);
    repaint();
}

void Encoder::refreshColourFromModel (const juce::Identifier& colourId)
{
    const auto name = colourId.toString();
    const int index = name.contains ("colour1") ? 1 : name.contains ("colour2") ? 2 : 0;
    const auto text = element[colourId].toString();
    // An empty text keeps the colour shown so far instead of turning it transparent.
    if (text.isNotEmpty())
        setEncoderColour (index, ElementColourRules::fromText (text).getARGB(), false);
}

void Encoder::applyDefaultColours()
{
    const auto colour = ElementColourRules::fromText (DefaultElementColours::lookup (getName()));
    // None of the three is written to the model, which keeps its own colours for the return to
    // modes 3 to 5.
    setEncoderColour (0, ElementColourRules::turned (colour).getARGB(), false);
    setEncoderColour (1, colour.getARGB(), false);
    setEncoderColour (2, colour.getARGB(), false);
}
