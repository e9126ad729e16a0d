/*
 * Keeps a vertical slider, two columns of segments and one mixer level in step. The element's list
 * index picks the level name. Model changes then move the slider silently and recount the
 * segments, while a drag recounts them at once and writes the level only on release. One flag,
 * shared by the model and slider callbacks, stops a change made here from being handled again.
 * Mouse events land on the meter, which passes them to the slider shifted by the grab offset.
 */
#include "FaderMeter.h"

#include "DefaultElementColours.h"
#include "ElementColourRules.h"
#include "FaderLevelSources.h"

#include "core/Identifiers.h"
#include "ui/lookandfeel/FaderLookAndFeel.h"
#include "ui/lookandfeel/SliderLookGeometry.h"

namespace
{
// The device's factor from slider position to lit segments, in single precision.
constexpr float segmentsPerPercent = 0.15f;
// Drawn segments per column, and the upper limit of both ways of counting the lit ones.
constexpr int segmentCount = 15;
const juce::Identifier globalTreeType { "globalTree" };
} // namespace

FaderMeter::FaderMeter (const juce::String& elementName, juce::ValueTree* modelTree) : model (modelTree)
{
    setName (elementName);
    setComponentID (elementName);
    colour0Id = id ("colour0");
    colour1Id = id ("colour1");
    listIndexId = id ("listIndex");
    slider.setName ("fader");
    animation = model->getOrCreateChildWithName (Ids::animationTree, nullptr);
    element = model->getOrCreateChildWithName (elementName, nullptr);

    // These writes replace what the model held for the element. They come before the listener is
    // registered, so none of them calls back into a half-built meter.
    element.setProperty (id ("selected"), "0", nullptr);
    element.setProperty ("colorGroup", "faderGroup", nullptr);
    element.setProperty (id ("listIndex"), elementName.fromFirstOccurrenceOf ("FaderMeter", false, false), nullptr);
    element.setProperty (id ("colour0"), "ff00ffff", nullptr);
    element.setProperty (id ("colour1"), "ffffffff", nullptr);

    // The element and animation trees are children of the model: one registration hears all three.
    model->addListener (this);

    // Written with the listener already registered, so each changed value comes back through
    // refreshColourFromModel, which sets the same colour without writing and so ends the loop.
    setMeterColour (unlit, juce::Colour (0xff00ffff), true);
    setMeterColour (lit, juce::Colours::white, true);

    setLookAndFeel (FaderLookAndFeel::getInstance());
    addAndMakeVisible (slider);
    // The range has to precede the value: a slider clamps to its range, and 63 would not fit the
    // default one.
    slider.setRange (0.0, 100.0, 1.0);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    slider.addListener (this);
    setSize (62, 280);
    // The slider itself takes no clicks, so they reach the meter, whose mouse methods correct the
    // position before forwarding them.
    slider.setInterceptsMouseClicks (false, true);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::black);
    // Stays visible only when the list index names no level, since showListedLevel then returns
    // without touching the slider.
    slider.setValue (63.0, juce::dontSendNotification);
    // Pictures are built before the profile load, which announces only what differs from the
    // model: show the level the model already holds instead of waiting for a change.
    showListedLevel();
}

FaderMeter::~FaderMeter()
{
    model->removeListener (this);
    // The look is a shared instance, so the meter lets go of it before it is destroyed.
    setLookAndFeel (nullptr);
}

juce::Identifier FaderMeter::id (const char* suffix) const
{
    return getName() + suffix;
}

// A missing property gives -1, which names no level; text without a number reads as 0, the first
// level.
int FaderMeter::listIndex() const
{
    return element.getProperty (listIndexId, "-1").toString().getIntValue();
}

double FaderMeter::sliderPositionOf (const juce::var& level)
{
    // Levels run 0 to 255 and are held as text: "102" gives 102 / 255 * 100 = 40.
    return level.toString().getIntValue() / 255.0 * 100.0;
}

// Truncates and adds one, so any position above zero lights at least one segment. Position 40
// gives 6 + 1 = 7; position 100 gives 15, cut to 14, plus one = 15. Only exactly 0 is dark.
int FaderMeter::segmentsByListIndex (double position)
{
    if (position == 0.0)
        return 0;
    return juce::jmin ((int) (position * segmentsPerPercent), segmentCount - 1) + 1;
}

void FaderMeter::showListedLevel()
{
    const auto levelName = FaderLevelSources::nameAt (listIndex());
    if (levelName.isEmpty())
        return;
    // A level the model does not hold, or a missing mixer tree, counts as 255 and shows a full
    // fader.
    const auto position = sliderPositionOf (model->getChildWithName (Ids::mixerTree).getProperty (levelName, "255"));
    slider.setValue (position, juce::dontSendNotification);
    litSegmentCount = segmentsByListIndex (position);
    triggerAsyncUpdate();
}

void FaderMeter::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (handling)
        return;
    // While this is set, slider callbacks and further model changes return at once.
    const juce::ScopedValueSetter<bool> guard (handling, true);

    if (tree == element && (property == colour0Id || property == colour1Id))
    {
        // In rainbow mode a new colour only stays in the model; it is read when the mode returns
        // to 3, 4 or 5.
        if (! rainbow)
            refreshColourFromModel (property);
    }
    else if (tree == element && property == listIndexId)
    {
        showListedLevel();
    }
    else if ((tree.hasType (Ids::mixerTree) || tree.hasType (globalTreeType))
             && property.toString() == FaderLevelSources::nameAt (listIndex()))
    {
        // The value comes from the tree that changed, which may be either of the two accepted
        // types, not necessarily the mixer tree.
        const auto position = sliderPositionOf (tree[property]);
        slider.setValue (position, juce::dontSendNotification);
        // Rounds where segmentsByListIndex truncates and adds one, so counts can differ: level 102
        // is position 40 and lights 6 segments here, but 7 after a list index change or during a
        // drag.
        litSegmentCount = juce::jlimit (0, segmentCount, juce::roundToInt (position * segmentsPerPercent));
        triggerAsyncUpdate();
    }
    else if (tree == animation && property == Ids::animationMode)
    {
        const int mode = animation[Ids::animationMode].toString().getIntValue();
        // Modes 3 to 5 show the element's own colours; every other number, including the 0 of a
        // missing mode, shows the defaults.
        rainbow = mode < 3 || mode > 5;
        if (rainbow)
        {
            applyDefaultColours (mode == 0);
        }
        else
        {
            refreshColourFromModel (colour0Id);
            refreshColourFromModel (colour1Id);
        }
    }
}

// Runs while the knob is dragged, so the segments follow the hand before the model knows the
// level. A negative list index leaves them alone.
void FaderMeter::sliderValueChanged (juce::Slider*)
{
    if (handling || listIndex() < 0)
        return;
    litSegmentCount = segmentsByListIndex (slider.getValue());
    triggerAsyncUpdate();
}

void FaderMeter::sliderDragEnded (juce::Slider*)
{
    if (handling)
        return;
    const auto levelName = FaderLevelSources::nameAt (listIndex());
    if (levelName.isEmpty())
        return;
    // The write below reaches this meter's own listener synchronously. Without the guard it would
    // recount the segments by rounding and could change the count at the moment of release.
    const juce::ScopedValueSetter<bool> guard (handling, true);
    // The reverse of sliderPositionOf: position 40 becomes 0.4 * 255 = 102.
    const int level = juce::roundToInt ((float) slider.getValue() * 0.01f * 255.0f);
    model->getOrCreateChildWithName (Ids::mixerTree, nullptr).setProperty (levelName, juce::String (level), nullptr);
}

// The component property is set on every call, the element only when asked. Colours that merely
// reflect the model or the animation must pass false, or they would overwrite the user's colours.
void FaderMeter::setMeterColour (Which which, juce::Colour colour, bool writeToModel)
{
    const char* suffix = which == unlit ? "colour0" : "colour1";
    (which == unlit ? unlitColour : litColour) = colour;
    getProperties().set (suffix, ElementColourRules::toText (colour));
    if (writeToModel)
        element.setProperty (id (suffix), ElementColourRules::toText (colour), nullptr);
    // Several changes in a row collapse into one repaint, made later on the message thread.
    triggerAsyncUpdate();
}

// An empty or missing colour leaves the current one in place.
void FaderMeter::refreshColourFromModel (const juce::Identifier& colourProperty)
{
    const auto text = element[colourProperty].toString();
    if (text.isNotEmpty())
        setMeterColour (colourProperty.toString().contains ("colour0") ? unlit : lit,
                        ElementColourRules::fromText (text), false);
}

// Leaves the element untouched, so its colours can be restored when rainbow ends. With turnHue the
// unlit colour is derived from the lit default instead of being looked up.
void FaderMeter::applyDefaultColours (bool turnHue)
{
    const auto litDefault = ElementColourRules::fromText (DefaultElementColours::lookup (getName() + "colour1"));
    setMeterColour (lit, litDefault, false);
    setMeterColour (unlit,
                    turnHue ? ElementColourRules::turned (litDefault)
                            : ElementColourRules::fromText (DefaultElementColours::lookup (getName() + "colour0")),
                    false);
}

void FaderMeter::handleAsyncUpdate()
{
    repaint();
}

void FaderMeter::paint (juce::Graphics& g)
{
    for (int i = 0; i < segmentCount; ++i)
    {
        // Segment 0 is the lowest, at y 217; segment 14 is at 217 - 13 * 14 = 35. Lit segments
        // therefore fill from the bottom up.
        const int y = 217 - 13 * i;
        g.setColour (i < litSegmentCount ? litColour : unlitColour);
        g.fillRect (1, y, 12, 6);
        g.fillRect (getWidth() - 13, y, 12, 6);
    }
}

void FaderMeter::resized()
{
    slider.setBounds (getLocalBounds());
}

bool FaderMeter::isOnKnob (juce::Point<int> point)
{
    // The slider covers the whole meter; its look draws the knob's cap around the value's position.
    const auto position = (float) slider.getPositionOfValue (slider.getValue());
    const auto radius = slider.getLookAndFeel().getSliderThumbRadius (slider);
    return SliderLookGeometry::faderCapArea (0, slider.getWidth(), position, radius)
        .contains (slider.getLocalPoint (this, point));
}

// Only the vertical position is shifted, after conversion to the slider's coordinates; grabOffset
// must be set before this is called.
juce::MouseEvent FaderMeter::toSlider (const juce::MouseEvent& e)
{
    const auto relative = e.getEventRelativeTo (&slider);
    return relative.withNewPosition (relative.position.translated (0.0f, grabOffset));
}

void FaderMeter::mouseDown (const juce::MouseEvent& e)
{
    // The slider puts the knob's centre where it is pressed; a knob pressed off its centre would
    // jump by up to half its height. Pressed on the knob, the slider is told of its centre instead,
    // and the drag keeps that offset.
    grabOffset = 0.0f;
    // With the knob's centre at y 100 and a press at 108, the offset is -8: the slider is told
    // 100, and a drag to 128 reaches it as 120.
    if (isOnKnob (e.getPosition()))
        grabOffset = (float) slider.getPositionOfValue (slider.getValue())
                     - slider.getLocalPoint (this, e.position).getY();
    slider.mouseDown (toSlider (e));
}

void FaderMeter::mouseDrag (const juce::MouseEvent& e)
{
    slider.mouseDrag (toSlider (e));
}

void FaderMeter::mouseUp (const juce::MouseEvent& e)
{
    // The release ends the slider's drag and so leads to sliderDragEnded. The offset is cleared
    // only afterwards, so that the release is shifted like the drag before it.
    slider.mouseUp (toSlider (e));
    grabOffset = 0.0f;
}
