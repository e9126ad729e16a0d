/*
 * Builds one strip per input and passes levels, ratios, links and routing from the page to the
 * strip they belong to. Strips are found by key or by property name, and a name that matches none
 * is ignored. The strips show the same mixes, so showing or hiding a mix acts on all of them
 * together. Layout runs from resized, which refreshes the strips first and then puts them in a row
 * whose width the page reads back.
 */
#include "ChannelMixer.h"

#include "MixerLevel.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

// Fixes the left-to-right order on screen; the strips vector has a different order, so the two
// must not be matched by index.
const std::vector<ChannelMixer::Input>& ChannelMixer::inputs()
{
    static const std::vector<Input> row {
        { "MIC", "micLevel", 0 },       { "CHAT", "chatLevel", 5 },       { "MUSIC", "musicLevel", 7 },
        { "GAME", "gameLevel", 4 },     { "CONSOLE", "consoleLevel", 2 }, { "LINE IN", "lineInLevel", 1 },
        { "SYSTEM", "systemLevel", 3 }, { "SAMPLES", "sampleLevel", 6 },
    };
    return row;
}

ChannelMixer::ChannelMixer (ChannelSettings& owningPage) : page (owningPage)
{
    // Built in this order so that focus and child order match the device's own strips.
    for (const char* key : { "GAME", "MUSIC", "CHAT", "MIC", "LINE IN", "SYSTEM", "SAMPLES", "CONSOLE" })
        for (const auto& input : inputs())
            if (juce::String (input.key) == key)
            {
                auto strip = std::make_shared<SubmixSliders> (*this, input.key, input.levelProperty,
                                                              input.deviceChannel);
                addAndMakeVisible (*strip);
                strips.push_back (std::move (strip));
            }

    mixerLabel.setTooltip (translateText ("Control the level of various input channels"));
    mixerLabel.setJustificationType (juce::Justification::centred);
    mixerLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    mixerLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    addAndMakeVisible (mixerLabel);
    // Has to come after the strips are made: the change of size calls resized, which looks up the
    // MIC strip and uses it without a null check.
    setBounds (getX(), getY(), 716, 202);
}

ChannelMixer::~ChannelMixer() = default;

SubmixSliders* ChannelMixer::findStrip (const juce::String& keyOrProperty) const
{
    for (const auto& strip : strips)
        if (strip->getKey() == keyOrProperty || strip->getLevelProperty().toString() == keyOrProperty)
            return strip.get();
    return nullptr;
}

void ChannelMixer::setSubmixMode (bool on)
{
    for (auto& strip : strips)
        strip->setSubmixMode (on);
}

// Mix must be 0 or 1, since the other one is found as 1 - mix. Exclusive mode leaves just that mix
// and returns true; otherwise the mix is toggled.
bool ChannelMixer::showMix (int mix, bool exclusive)
{
    bool shown = true;
    if (exclusive)
    {
        for (auto& strip : strips)
            strip->showOnly (mix);
    }
    else
    {
        // GAME stands for all the strips, as they change together. If it shows mix 0 and not mix
        // 1, toggling 0 would leave nothing, so the call is refused with false.
        auto* game = findStrip ("GAME");
        const bool onlyThisOne = game->getSlider (mix).isVisible() && ! game->getSlider (1 - mix).isVisible();
        if (onlyThisOne)
            shown = false;
        else
            for (auto& strip : strips)
                strip->toggleMix (mix);
    }
    resized();
    repaint();
    return shown;
}

void ChannelMixer::setInputRouted (const juce::String& input, bool routed)
{
    // The input comes as a prefix: "mic" becomes "micLevel", which findStrip matches by level
    // property.
    if (auto* strip = findStrip (input + "Level"))
        strip->setRouted (routed);
}

void ChannelMixer::setInputLevel (const juce::String& property, int level, int mix)
{
    if (auto* strip = findStrip (property))
        strip->setLevelFromModel (MixerLevel::toPercent (level), mix);
}

void ChannelMixer::setInputRatio (double ratio, const juce::Identifier& property)
{
    for (auto& strip : strips)
        if (strip->getRatioProperty() == property)
            strip->setRatio (ratio);
}

void ChannelMixer::setInputLinked (const juce::Identifier& property, bool linked)
{
    for (auto& strip : strips)
        if (strip->getLinkProperty() == property)
            strip->setLinked (linked);
}

void ChannelMixer::layoutInputs()
{
    const float s = uiScale;
    int x = 16;
    const int y = scaledLength (44.0f, s);
    // The MIC strip's width is used for the whole row, so the strips have to be equally wide.
    const int w = scaledLength ((float) findStrip ("MIC")->getContentWidth(), s);
    const int h = scaledLength (229.0f, s);
    const int gap = scaledLength (4.0f, s);
    for (const auto& input : inputs())
    {
        findStrip (input.key)->setBounds (x, y, w, h);
        x += w + gap;
    }
    // The 8 is the number of entries in inputs() and must change with it. With w = 100 and gap = 4
    // the row is 32 + 832 - 2 = 862 wide.
    rowWidth = 32 + 8 * (w + gap) - 2;
}

void ChannelMixer::resized()
{
    // The strips' widths come from their own layouts, which their bounds trigger.
    for (auto& strip : strips)
        strip->resized();
    layoutInputs();
    // The page is built before the window's first layout sets the scale.
    mixerLabel.setFont (fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (16.0f)), 0.1f));
    mixerLabel.setBounds (0, scaledLength (11.0f), rowWidth, scaledLength (22.0f));
}

void ChannelMixer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}
