/*
 * Switches between five pages through a row of radio buttons, with the buttons and pages arrays
 * indexed by the same Position values. A click goes through buttonClicked to showPage. A selection
 * in the model takes the same path: valueTreePropertyChanged calls followSelection, which turns
 * the matching button on with a notification and so causes the click. The product id in the user
 * settings fixes buttonCount, from which offeredPositions derives the buttons to add and lay out,
 * so updateStyleButtons must run before resized.
 */
#include "LightingConfig.h"

#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
constexpr int styleRadioGroup = 1;
// The sum of JUCE's flags for horizontally centred (4) and vertically centred (32).
constexpr int centredText = 36;
const juce::Identifier selectedContextType { "selectedContext" };
const juce::Identifier lightingAnimationTreeType { "animationTree" };
const juce::Identifier lightingAnimationModeId { "animationMode" };
const juce::Identifier tabSelectionSyncId { "TabSelectionSync" };

// Both arrays are indexed by Position and must keep its order.
const char* const styleButtonTexts[] = { "MIXER", "EFFECTS", "SAMPLER", "COUGH/BLEEP", "GLOBAL" };
const char* const pageIds[] = { "mixerStyle", "effectsStyle", "samplerStyle", "coughSwearStyle", "globalStyle" };

// Which page a selected element belongs to, and the library browser tab that fits it.
struct SelectionTarget
{
    juce::StringArray idContainsAnyOf;
    int position;
    const char* browserTab;
};

// The first row with a matching part wins, and case matters. An id containing "sampleBank" leads
// to position 2, the sampler page, and browser tab "1".
const SelectionTarget selectionTargets[] = {
    { { "sampleBank", "sampleSelection" }, 2, "1" },
    { { "FaderStrip" }, 0, "0" },
    { { "effects", "fxSelection" }, 1, "2" },
    { { "logoX" }, 4, "0" },
    { { "swearSelectionDummyComponent", "miniSwearCoughStrip" }, 3, "0" },
};
} // namespace

// The root member is declared before the pages, so it already holds the tree when they are built
// from it.
LightingConfig::LightingConfig (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette& recentColours,
                                ColourPalette& predefinedColours)
    : root (std::move (modelRoot)),
      mixerStyleButton ("mixerStyleButton", SettingsButton::leftEnd, juce::Justification (centredText), 14.0f),
      effectsStyleButton ("effectsStyleButton", SettingsButton::middle, juce::Justification (centredText), 14.0f),
      samplerStyleButton ("samplerStyleButton", SettingsButton::middle, juce::Justification (centredText), 14.0f),
      coughSwearStyleButton ("coughSwearStyleButton", SettingsButton::middle, juce::Justification (centredText), 14.0f),
      globalStyleButton ("globalStyleButton", SettingsButton::rightEnd, juce::Justification (centredText), 14.0f),
      channelStyle (root, &recentColours, &predefinedColours), effectsStyle (root, &recentColours, &predefinedColours),
      samplerStyle (root, &recentColours, &predefinedColours),
      coughSwearStyle (root, &recentColours, &predefinedColours),
      globalColourConfig (root, &recentColours, &predefinedColours)
{
    setName ("LIGHTING");
    // showPage finds pages by these ids, so they have to be set, and differ, before the first
    // call.
    for (int position = 0; position < positionCount; ++position)
        pages[(size_t) position]->setComponentID (pageIds[position]);

    // Listening at the root also reports changes in all subtrees, which is why the callback checks
    // the tree's type.
    root->addListener (this);
    updateStyleButtons();

    // Components start out invisible and addChildComponent keeps that state, so only this page
    // shows at first. The mixer button is then turned on silently to match it.
    channelStyle.setVisible (true);
    for (auto* page : pages)
        addChildComponent (page);
    mixerStyleButton.setToggleState (true, juce::dontSendNotification);

    UserSettings::get().addChangeListener (this);
}

LightingConfig::~LightingConfig()
{
    UserSettings::get().removeChangeListener (this);
    root->removeListener (this);
    for (auto* button : buttons)
        button->removeListener (this);
}

void LightingConfig::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    // The override replaces the base method, so the base has to be called to receive the image as
    // well.
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    // Pages that do not consume the image give a null cast and are skipped.
    for (auto* page : pages)
        if (auto* consumer = dynamic_cast<InteractiveDeviceImageConsumer*> (page))
            consumer->setInteractiveDeviceImage (image);
}

juce::Array<int> LightingConfig::offeredPositions() const
{
    // Reads the count left by updateStyleButtons: five gives all positions, anything else gives 0,
    // 3 and 4.
    if (buttonCount == positionCount)
        return { mixerPosition, effectsPosition, samplerPosition, coughSwearPosition, globalPosition };
    return { mixerPosition, coughSwearPosition, globalPosition };
}

void LightingConfig::updateStyleButtons()
{
    productId = UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0);
    // Any other id, including the 0 read when no product is stored, gets the three-button row. The
    // two buttons hidden there become visible again through addStyleButton once the full-size id
    // is read.
    if (productId == kelva::dice::kProductIdFull)
    {
        buttonCount = positionCount;
    }
    else
    {
        buttonCount = 3;
        for (auto* button : { &effectsStyleButton, &samplerStyleButton })
            if (button->isVisible())
                button->setVisible (false);
    }
    for (const auto position : offeredPositions())
        addStyleButton (position);
}

void LightingConfig::addStyleButton (int position)
{
    // Runs again for the same buttons at each settings change, which also renews the translated
    // text; the listener stays registered once.
    auto& button = *buttons[(size_t) position];
    addAndMakeVisible (button);
    button.setButtonText (translateText (styleButtonTexts[position]));
    // A radio group works among children of one parent: turning one button on turns the others
    // off.
    button.setRadioGroupId (styleRadioGroup, juce::dontSendNotification);
    button.removeListener (this);
    button.addListener (this);
}

void LightingConfig::showPage (juce::Component& page)
{
    for (auto* candidate : pages)
    {
        // Pages are compared by id, not by address, and an id that no page has leaves the current
        // page showing.
        if (candidate->getComponentID() != page.getComponentID())
            continue;
        for (auto* each : pages)
            each->setVisible (each == candidate);
        return;
    }
}

void LightingConfig::buttonClicked (juce::Button* button)
{
    for (int position = 0; position < positionCount; ++position)
        if (button == buttons[(size_t) position])
            showPage (*pages[(size_t) position]);
}

void LightingConfig::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree.getType() == selectedContextType)
    {
        const auto name = property.toString();
        // Either property can trigger the update, since followSelection reads both values itself.
        if (name.contains ("selectedID") || name.contains ("numselected"))
            followSelection (tree);
    }
    else if (tree.getType() == lightingAnimationTreeType && property == lightingAnimationModeId)
    {
        const auto mode = (int) tree[property];
        // Modes 0, 1 and 2 are the three rainbow modes in LedAnimationComponent's table; 3, 4 and
        // 5 enable the pages again. The mixer and global pages are left alone.
        const auto enabled = ! (mode >= 0 && mode <= 2);
        for (auto* page : { pages[effectsPosition], pages[samplerPosition], pages[coughSwearPosition] })
            page->setEnabled (enabled);
    }
}

void LightingConfig::followSelection (const juce::ValueTree& selectedContext)
{
    // With no selection, or with several elements selected, the current page stays.
    if ((int) selectedContext.getProperty ("numselected", 0) != 1)
        return;
    const auto selectedId = selectedContext.getProperty ("selectedID", "").toString();
    if (selectedId.isEmpty())
        return;

    for (const auto& target : selectionTargets)
    {
        bool matches = false;
        for (const auto& part : target.idContainsAnyOf)
            matches = matches || selectedId.contains (part);
        if (! matches)
            continue;
        // The global page is not left for a cough or swear selection, and the browser tab is not
        // changed either.
        if (target.position == coughSwearPosition && globalStyleButton.getToggleState())
            return;
        // The notification is needed, because the resulting click is what shows the page.
        buttons[(size_t) target.position]->setToggleState (true, juce::sendNotification);
        auto browserUpdate = root->getChildWithName ("browserUpdate");
        if (browserUpdate.isValid())
            browserUpdate.setPropertyExcludingListener (this, tabSelectionSyncId, juce::String (target.browserTab),
                                                        nullptr);
        return;
    }
}

void LightingConfig::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &UserSettings::get())
        return;
    updateStyleButtons();
    // A different button count moves the centred row although the component's own size is
    // unchanged, so the layout has to be run by hand.
    resized();
}

void LightingConfig::visibilityChanged()
{
    if (! isVisible())
        return;
    for (auto* page : pages)
        if (page->isVisible())
        {
            // Showing this tab does not alter the page's own visible flag, so the page would hear
            // nothing unless the call is passed on.
            page->visibilityChanged();
            return;
        }
}

void LightingConfig::resized()
{
    const auto width = getWidth(), height = getHeight();
    const auto buttonWidth = scaledLength (120.0f), buttonHeight = scaledLength (26.0f);
    const auto block = scaledLength (287.0f);
    const auto positions = offeredPositions();
    const auto n = positions.size();
    // At scale 1 and height 600 this gives 300 - 143 - 18 - 26 = 113, with the page at 157. In a
    // low window the minimums apply: the buttons end at 24 + 26 = 50, above the page at 64.
    const auto buttonY = juce::jmax (height / 2 - block / 2 - scaledLength (18.0f) - buttonHeight,
                                     scaledLength (24.0f));
    // At scale 1 and width 1000, five buttons start at 200 and three at 320. A window narrower
    // than the row gives a negative start, so the row overhangs both sides equally.
    const auto rowX = (int) ((float) (width - n * buttonWidth) * 0.5f);

    const auto margin = scaledLength (64.0f);
    const auto top = juce::jmax (height / 2 - block / 2, margin);
    // The height is held at 0 or more for windows that end above the page's top.
    const juce::Rectangle<int> pageArea (margin / 2, top, width - margin, juce::jmax (height - top, 0));

    for (int i = 0; i < n; ++i)
    {
        buttons[(size_t) positions[i]]->setBounds (i * buttonWidth + rowX, buttonY, buttonWidth, buttonHeight);
        pages[(size_t) positions[i]]->setBounds (pageArea);
    }
}
