/*
 * Extends the effect block with a list of sources that stands after the sliders. Data runs two
 * ways: refreshFromTree() shows a bank's stored properties in the controls, and a click in the
 * list comes back through changeListenerCallback(), which stores the key, raises a flag and
 * notifies the block's own listeners. List rows and keys are tied together by index alone. Layout
 * is the base class's, with the title, list and toggle placed again on top of it.
 */
#include "HardtuneEffectComponent.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/UiScale.h"

HardtuneEffectComponent::HardtuneEffectComponent (const juce::String& identifier, const juce::String& title,
                                                  bool withToggle, bool withAmount)
    : EffectComponent (identifier, title, withToggle, withAmount),
      sourceList ("naturalPlayList", translateText ("HARDTUNE SOURCE"), true, true, false, false)
{
    advancedColumnWidth = 92;
    sourceList.setName ("naturalPlayList");
    addAndMakeVisible (sourceList);
    sourceList.addChangeListener (this);
    sourceList.setTitleTooltip (translateText ("If you have multiple sources playing sounds and music, it can "
                                               "confuse the key. Choose a specific source for the most accurate "
                                               "hardtuning."));
    // Keep these items in the order of sourceKeys: row 3 is "lineIn" here and "LINEIN" there, and
    // both directions convert by position.
    sourceList.addItem ("all", translateText ("All"));
    sourceList.addItem ("music", translateText ("Music"));
    sourceList.addItem ("game", translateText ("Game"));
    sourceList.addItem ("lineIn", translateText ("Line In"));
    sourceList.addItem ("system", translateText ("System"));
    // The first item announces itself while the list is built; nobody chose a source yet.
    changeFlags = 0;
    chosenSourceKey = "ALL";
}

HardtuneEffectComponent::~HardtuneEffectComponent()
{
    sourceList.removeChangeListener (this);
}

void HardtuneEffectComponent::refreshFromTree (const juce::ValueTree& bankTree)
{
    for (int i = 0; i < bankTree.getNumProperties(); ++i)
    {
        const auto name = bankTree.getPropertyName (i).toString();
        const auto text = bankTree[bankTree.getPropertyName (i)].toString();
        // The tests look for a part of the name and the first match wins; a property that matches
        // neither is taken for a slider's value under its full name.
        if (name.contains ("STYLE"))
            selectStyle (text.getIntValue());
        else if (name.contains ("HARDTUNE_SOURCE"))
        {
            // Letter case counts: only the five keys the page writes select a source.
            const int index = sourceKeys.indexOf (text, false);
            // Unknown text gives -1 and leaves the present selection alone. No notification is
            // asked for, since showing a bank is not a choice by the user.
            if (index >= 0)
                sourceList.selectItem (index, juce::dontSendNotification);
        }
        else
            setSliderValue (name, text.getDoubleValue());
    }
}

int HardtuneEffectComponent::getPreferredWidth() const
{
    const int basic = sliderPitch * basicCount();
    if (! hasToggle)
        return scaledLength ((float) (basic + styleColumnWidth + 16 + sourceColumnWidth));
    // Opening the advanced part adds 92 for each advanced slider and 8 more of margin (32 instead
    // of 24), so three sliders add 284 before scaling.
    if (advanced)
        return scaledLength ((float) (sourceColumnWidth + toggleColumnWidth + basic + styleColumnWidth
                                      + advancedColumnWidth * advancedCount() + 32));
    return scaledLength ((float) (sourceColumnWidth + toggleColumnWidth + basic + styleColumnWidth + 24));
}

void HardtuneEffectComponent::resized()
{
    // The base layout must run first, because the bounds set below replace some of its own.
    EffectComponent::resized();
    // The title always leaves room for the toggle.
    titleLabel.setBounds (0, scaledLength (11.0f), getWidth() - scaledLength (32.0f), scaledLength (22.0f));

    const int basic = sliderPitch * basicCount();
    const int sourceX = advanced ? scaledLength ((float) (240 + basic + advancedColumnWidth * advancedCount()))
                                 : scaledLength ((float) (styleColumnWidth + basic + 8));
    sourceList.setBounds (sourceX, scaledLength (44.0f), scaledLength (200.0f), getHeight() - scaledLength (54.0f));

    // Opening moves the toggle right by the same unscaled amount by which getPreferredWidth()
    // grows, so both formulas must change together.
    const int toggleX = advanced ? scaledLength (
                                       (float) (sourceColumnWidth + basic + advancedColumnWidth * advancedCount() + 32))
                                       + scaledLength (224.0f)
                                 : scaledLength ((float) (sourceColumnWidth + basic + 24)) + scaledLength (224.0f);
    advancedToggle.setBounds (toggleX, 0, scaledLength (32.0f), getHeight());
}

void HardtuneEffectComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Broadcasts from anything but the source list belong to the base class.
    if (source != &sourceList)
    {
        EffectComponent::changeListenerCallback (source);
        return;
    }
    sourceList.eventFlags = 0;
    // The key is stored before the message is sent, so a listener finds the new source. The bit is
    // added with OR to keep other changes that are still waiting to be read.
    chosenSourceKey = sourceKeys[sourceList.selectedIndex];
    changeFlags |= sourceChosenBit;
    sendChangeMessage();
}
