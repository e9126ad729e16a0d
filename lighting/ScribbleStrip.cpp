/*
 * Shows one fader's display and keeps it in line with two model nodes: the element's own, with
 * colour and picture name, and the shared animation node, whose mode decides between stored and
 * default colour. Model changes enter through valueTreePropertyChanged, which picks the matching
 * show or load method; those update the cached colour or picture and repaint. paint uses only
 * these cached values.
 */
#include "ScribbleStrip.h"

#include "ColourText.h"

#include "core/AppFolders.h"
#include "core/PictureHeader.h"
#include "device/control/ScribblePicture.h"
#include "ui/deviceview/DefaultElementColours.h"

namespace
{
const juce::Identifier stripAnimationTreeType { "animationTree" };
const juce::Identifier stripAnimationModeId { "animationMode" };

// The part of a 256 x 128 strip picture the display shows.
const juce::Rectangle<int> shownPictureArea { 22, 0, 212, 128 };
} // namespace

// modelRoot must not be null here; makeForFaderStrip checks that beforehand. The pointer is not
// owned.
ScribbleStrip::ScribbleStrip (const juce::String& elementName, juce::ValueTree* modelRoot)
    : juce::Component (elementName), model (modelRoot)
{
    setComponentID (elementName);
    elementTree = model->getOrCreateChildWithName (elementName, nullptr);
    animationTree = model->getOrCreateChildWithName (stripAnimationTreeType, nullptr);
    animationTree.addListener (this);
    selectedId = elementName + "selected";
    colourId = elementName + "colour0";
    bitmapId = elementName + "bitmap";
    elementTree.addListener (this);

    // Building a strip resets its three entries in the model, so stored values have to be applied
    // afterwards. The listener is already attached, but the empty bitmap name is ignored and the
    // colour is merely read back.
    elementTree.setProperty (selectedId, false, nullptr);
    elementTree.setProperty (bitmapId, juce::String(), nullptr);
    elementTree.setProperty (colourId, stripColour.toString(), nullptr);
    setColour (stripColour, true);
    loadPicture (getComponentID() + ".png");
}

std::unique_ptr<juce::Component> ScribbleStrip::makeForFaderStrip (juce::Component*, const juce::String& elementName,
                                                                   juce::ValueTree* modelRoot)
{
    if (modelRoot == nullptr)
        return nullptr;
    return std::make_unique<ScribbleStrip> (elementName, modelRoot);
}

ScribbleStrip::~ScribbleStrip()
{
    animationTree.removeListener (this);
    elementTree.removeListener (this);
}

// writeToModel is false when the colour came from the model or the defaults. Even when true,
// nothing is stored while the default colour is in use, so the user's colour survives the
// animation.
void ScribbleStrip::setColour (juce::Colour colour, bool writeToModel)
{
    stripColour = colour;
    getProperties().set ("colour0", colour.toString());
    if (writeToModel && ! useDefaultColour)
        elementTree.setProperty (colourId, colour.toString(), nullptr);
    repaint();
}

void ScribbleStrip::showDefaultColour()
{
    setColour (ColourText::read (DefaultElementColours::lookup (getName())), false);
}

// An empty entry keeps the colour now shown.
void ScribbleStrip::showModelColour()
{
    if (! elementTree.isValid())
        return;
    const auto text = elementTree[colourId].toString();
    if (text.isNotEmpty())
        setColour (ColourText::read (text), false);
}

void ScribbleStrip::loadPicture (const juce::String& fileName)
{
    if (! ScribblePicture::isBareFileName (fileName))
        return;
    // An unreadable or refused picture keeps the one shown; the bridge tells the user of a refusal.
    juce::String why;
    const auto picture = PictureHeader::loadFile (AppFolders::getAppDataLocation().getChildFile (fileName), why);
    if (picture.isNull())
        return;
    // The copy gives the strip pixels of its own, not shared with another holder of the loaded
    // image.
    stripPicture = picture.createCopy();
    repaint();
}

void ScribbleStrip::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Changes made while one is being handled are not handled again; the scoped setter clears the
    // flag on every way out.
    if (inNotification)
        return;
    const juce::ScopedValueSetter<bool> handling (inNotification, true);

    if (tree == elementTree && property == colourId)
    {
        // In default mode a newly stored colour stays in the model unseen until the mode allows it
        // again.
        if (useDefaultColour)
            showDefaultColour();
        else
            showModelColour();
    }
    else if (tree == elementTree && property == bitmapId)
    {
        const auto fileName = tree[property].toString();
        if (fileName.isNotEmpty())
            loadPicture (fileName);
    }
    else if (tree == animationTree && property == stripAnimationModeId)
    {
        // Modes 3 to 5 use the stored colour: "4" shows it, "2" does not. Text without a number
        // reads as 0 and so selects the default colour.
        const auto mode = tree[property].toString().getIntValue();
        useDefaultColour = mode < 3 || mode > 5;
        if (useDefaultColour)
            showDefaultColour();
        else
            showModelColour();
    }
}

void ScribbleStrip::paint (juce::Graphics& g)
{
    // Leaves a border of 2 on each side; the clamp keeps a component smaller than 4 from giving a
    // negative size.
    const juce::Rectangle<int> area (2, 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 4));
    g.setColour (stripColour);
    g.fillRect (area);

    if (stripPicture.isValid())
    {
        // A full 256 x 128 picture yields the whole shown part. One of 100 x 100 yields 78 x 100
        // from x = 22, which is stretched over the same area.
        const auto part = shownPictureArea.getIntersection (stripPicture.getBounds());
        if (! part.isEmpty())
            g.drawImage (stripPicture, area.getX(), area.getY(), area.getWidth(), area.getHeight(), part.getX(),
                         part.getY(), part.getWidth(), part.getHeight());
    }

    // The sheen is radial, from alpha 25 in the middle to 51 outside. For an area of 100 x 40 the
    // centre is (52, 22) and the outer point (104, 44), a radius of about 56, which reaches the
    // corners.
    const juce::Point<float> centre (area.getWidth() * 0.5f + 2.0f, area.getHeight() * 0.5f + 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x19), centre,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0x33), centre * 2.0f, true));
    g.fillRect (area);
}
