/*
 * Builds the pages once and keeps them in a list looked up by name, while the tabs only borrow
 * them, so a page outlives the removal of its tab. Two sources drive the tabs: a settings change
 * compares the stored product id with the number of tabs and adds or removes tabs 3 and 4, and the
 * model's selection brings a page to the front. The recent colours are read before the pages are
 * built, since the lighting page is given the palette, and are written back by the destructor.
 */
#include "ComponentEditor.h"

#include "RavixTabbedComponent.h"
#include "ui/deviceview/EditorPageMode.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "device/transport/BusConfig.h"
#include "pages/mic/EffectsConfig.h"
#include "library/MicProfileManager.h"
#include "lighting/LightingConfig.h"
#include "pages/mic/MicConfig.h"
#include "pages/mixer/CoughSwearConfig.h"
#include "pages/mixer/ChannelConfig.h"
#include "pages/mixer/RoutingConfig.h"
#include "sampler/SamplerConfig.h"
#include "RavixControlApplication.h"
#include "system/SystemConfig.h"
#include "ui/lookandfeel/TabButtonBarLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "device/control/InteractiveDeviceImageConsumer.h"

namespace
{
const juce::Identifier tabSelectionSyncId { "TabSelectionSync" };

juce::Array<juce::Colour> predefinedColourList()
{
    return { juce::Colour (0xFF00FFFF), juce::Colour (0xFFFF2800), juce::Colour (0xFFFFC300), juce::Colour (0xFF008000),
             juce::Colour (0xFF003FFA), juce::Colour (0xFFB400FF), juce::Colour (0xFFFF0000), juce::Colour (0xFFFF00C8),
             juce::Colour (0xFFFFFFFF), juce::Colour (0x00000000) };
}

juce::PropertiesFile::Options recentColourOptions()
{
    auto options = UserSettings::getStorageOptions();
    // The file saves itself 300 ms after a change; writeRecentColours does not wait for that and
    // saves at once.
    options.millisecondsBeforeSaving = 300;
    return options;
}
} // namespace

ComponentEditor::ComponentEditor (std::shared_ptr<juce::ValueTree> modelRoot,
                                  std::shared_ptr<MicProfileManager> micProfileManager)
    : ComponentEditor (std::move (modelRoot), RavixControlApplication::getCommandManager(),
                       std::move (micProfileManager))
{}

// The fallback manager may use model because the header declares model before micProfiles, and
// members are initialised in that order. modelRoot itself is already moved from by then.
ComponentEditor::ComponentEditor (std::shared_ptr<juce::ValueTree> modelRoot,
                                  juce::ApplicationCommandManager* commandManager,
                                  std::shared_ptr<MicProfileManager> micProfileManager)
    : model (std::move (modelRoot)),
      micProfiles (micProfileManager != nullptr ? std::move (micProfileManager)
                                                : std::make_shared<MicProfileManager> (model)),
      predefinedColours (predefinedColourList())
{
    setName ("compEditor");
    setComponentID ("compEditor");
    // The tabs start with the set of the last connected device; changeListenerCallback swaps them
    // when the stored id asks for the other set.
    const int productId = UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0);

    const auto file = recentColoursFile();
    if (! file.existsAsFile())
        file.create();
    colourFile = std::make_unique<juce::PropertiesFile> (file, recentColourOptions());
    readRecentColours();

    buildPages (commandManager);
    tabs = std::make_unique<RavixTabbedComponent> (model);
    tabs->setTabBarDepth (40);
    // Set before the pages join the tabs: setting it later hands the new look to the current page,
    // whose sliders then make their value boxes again.
    if (auto* look = TabButtonBarLookAndFeel::getInstance())
        tabs->setLookAndFeel (look);
    buildTabs (productId);
    tabs->setCurrentTabIndex (0);
    tabs->setColour (juce::TabbedComponent::outlineColourId, juce::Colour (0xFF59B1B6));
    tabs->setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xFF59B1B6));
    tabs->setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xFFD7D7D7));
    addAndMakeVisible (*tabs);
    // Calls resized(), which uses tabs, so the tabs have to exist by now.
    setSize (864, 370);

    // Without a valid model the four trees stay invalid and no selection is followed.
    if (model != nullptr && model->isValid())
    {
        model->addListener (this);
        selectionTree = model->getOrCreateChildWithName (Ids::selectedContext, nullptr);
        // The model's listener also hears changes in the trees below it, so selectionTree needs no
        // listener of its own. If this line changes the value, followSelection runs at once and
        // sets the browser sync to "0".
        selectionTree.setProperty (Ids::numselected, "0", nullptr);
        recordNotificationTree = model->getOrCreateChildWithName ("recordNotificationTree", nullptr);
        volatileTree = model->getOrCreateChildWithName (Ids::volatileTree, nullptr);
        sampleDropTree = model->getOrCreateChildWithName (Ids::sampleDropTree, nullptr);
        sampleDropTree.addListener (this);
    }
    UserSettings::get().addChangeListener (this);
}

ComponentEditor::~ComponentEditor()
{
    removeAllActionListeners();
    // The tabs show pages they do not own, so they go before pages.clear(). The listener callbacks
    // use tabs, so none may run between here and the removals below.
    tabs.reset();
    // The settings can already be closed when the editor goes.
    if (UserSettings::isOpen())
        UserSettings::get().removeChangeListener (this);
    if (model != nullptr)
        model->removeListener (this);
    sampleDropTree.removeListener (this);
    writeRecentColours();
    pages.clear();
}

juce::File ComponentEditor::recentColoursFile()
{
    return UserSettings::getStorageOptions().getDefaultFile().getSiblingFile ("Ravix_RecentColours.settings");
}

// The order matters beyond the captions, as other methods use fixed positions: EFFECTS is 3 and
// SAMPLER 4 in the full set, and LIGHTING is 5 there but 3 in the Mini set. The lengths must match
// fullTabCount and miniTabCount.
juce::StringArray ComponentEditor::tabNamesFor (int productId)
{
    if (productId == kelva::dice::kProductIdMini)
        return { "MIC", "MIXER", "CONFIGURE", "LIGHTING", "ROUTING", "SYSTEM" };
    return { "MIC", "MIXER", "CONFIGURE", "EFFECTS", "SAMPLER", "LIGHTING", "ROUTING", "SYSTEM" };
}

// Makes all eight pages whatever the product is; the tab set picks from them later. The plain
// pointers channelConfig, systemConfig and routingConfig point into pages and are valid until it
// is cleared.
void ComponentEditor::buildPages (juce::ApplicationCommandManager* commandManager)
{
    // Pages that are not built show empty pages with their titles.
    auto channels = std::make_shared<ChannelConfig> (model);
    channelConfig = channels.get();
    // This page and the configure page get the "Profile Loaded" message that
    // actionListenerCallback passes on.
    addActionListener (channelConfig);
    auto system = std::make_shared<SystemConfig> (model);
    systemConfig = system.get();
    // This page and the configure page take a tree instead of the shared pointer, so without a
    // model they get a new root of their own.
    auto routing = std::make_shared<RoutingConfig> (model != nullptr ? *model : juce::ValueTree (ModelTree::rootType),
                                                    commandManager);
    routingConfig = routing.get();
    auto configure = std::make_shared<CoughSwearConfig> (model != nullptr ? *model
                                                                          : juce::ValueTree (ModelTree::rootType));
    configure->setupViewport();
    addActionListener (configure.get());
    // The order here has no effect on the tabs, except that page() falls back to the first entry.
    pages = {
        { "MIC", std::make_shared<MicConfig> (model, *micProfiles) },
        { "MIXER", channels },
        { "EFFECTS", std::make_shared<EffectsConfig> (model) },
        { "SAMPLER", std::make_shared<SamplerConfig> (model) },
        { "ROUTING", routing },
        { "SYSTEM", system },
        { "CONFIGURE", configure },
        { "LIGHTING", std::make_shared<LightingConfig> (model, recentColours, predefinedColours) },
    };
}

// Expects the untranslated name. An unknown one stops a debug build and otherwise gives the MIC
// page; pages must not be empty.
const ComponentEditor::Page& ComponentEditor::page (const juce::String& name) const
{
    for (const auto& p : pages)
        if (p.name == name)
            return p;
    jassertfalse;
    return pages.front();
}

// Only the caption is translated. An index of -1 appends, and false leaves the page owned by
// pages, so removing the tab does not delete it.
void ComponentEditor::addTab (const Page& p, int index)
{
    tabs->addTab (translateText (p.name), juce::Colour (0x00D3D3D3), p.component.get(), false, index);
}

void ComponentEditor::buildTabs (int productId)
{
    for (const auto& name : tabNamesFor (productId))
        addTab (page (name));
}

// The set is told from the tab count and not stored, so EFFECTS and SAMPLER have to be added and
// removed together: a count of 7 would pass as the full set.
bool ComponentEditor::showsMiniSet() const
{
    return tabs->getNumTabs() == miniTabCount;
}

void ComponentEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! UserSettings::isOpen() || source != &UserSettings::get())
        return;

    const int productId = UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0);
    const bool mini = productId == kelva::dice::kProductIdMini;
    // A change of some other setting also arrives here; it ends at this line as long as the right
    // set is shown.
    if (mini == showsMiniSet())
        return;

    if (mini)
    {
        // Read before the removals, which can change the current tab.
        const int previous = tabs->getCurrentTabIndex();
        // The higher index goes first. Removing 3 first would move SAMPLER to 3 and LIGHTING to 4,
        // and the second call would then take out LIGHTING.
        tabs->removeTab (4);
        tabs->removeTab (3);
        // If the front page was one of the two removed, the mixer page takes its place.
        if (previous == 3 || previous == 4)
            tabs->setCurrentTabIndex (1);
    }
    else if (productId == kelva::dice::kProductIdFull)
    {
        // Added in rising order, they land between CONFIGURE and LIGHTING again. An id that is
        // neither the Mini's nor the full-size model's leaves the tabs as they are.
        addTab (page ("EFFECTS"), 3);
        addTab (page ("SAMPLER"), 4);
    }
}

void ComponentEditor::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (child.hasType (Ids::selectedContext))
        child.addListener (this);
}

void ComponentEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Either property is enough. When both are set one after the other, followSelection can run
    // twice, each time with the values stored at that moment.
    if (tree == selectionTree
        && (property.toString().contains ("selectedID") || property.toString().contains ("numselected")))
        followSelection();
    else if (tree == sampleDropTree)
        tabs->setCurrentTabIndex (4);
}

// Changes the page only when exactly one element is selected; none or several just set the browser
// sync to "0". The page mode is looked at before the element: mode 0 shows LIGHTING and mode 2
// CONFIGURE, both without touching the browser sync. In other modes the first name that matches
// decides, and a name that matches nothing leaves the page alone.
void ComponentEditor::followSelection()
{
    if ((int) selectionTree[Ids::numselected] != 1)
    {
        setBrowserSync ("0");
        return;
    }

    const auto name = selectionTree[Ids::selectedID].toString();
    if (name.isEmpty())
        return;

    if (editorPageMode == 0)
    {
        // LIGHTING sits two places further on in the full set.
        tabs->setCurrentTabIndex (showsMiniSet() ? 3 : 5);
    }
    else if (editorPageMode == 2)
    {
        tabs->setCurrentTabIndex (2);
    }
    else if (name.contains ("sampleBank") || name.contains ("sampleSelection"))
    {
        tabs->setCurrentTabIndex (4);
        // The sampler selects "1" in the browser and the effects "2"; the remaining pages use "0".
        setBrowserSync ("1");
    }
    else if (name.contains ("FaderStrip"))
    {
        tabs->setCurrentTabIndex (1);
        setBrowserSync ("0");
    }
    else if (name.contains ("effects") || name.contains ("fxSelection"))
    {
        tabs->setCurrentTabIndex (3);
        setBrowserSync ("2");
    }
    else if (name.contains ("swearSelectionDummyComponent") || name.contains ("miniSwearCoughStrip"))
    {
        tabs->setCurrentTabIndex (2);
        setBrowserSync ("0");
    }
}

void ComponentEditor::setBrowserSync (const juce::String& value)
{
    if (model == nullptr)
        return;
    // Looked up without being created: if the tree does not exist yet, the value is dropped.
    auto browserUpdate = model->getChildWithName (Ids::browserUpdate);
    // The editor listens to the model this tree belongs to, so it is left out of the notification
    // for its own write.
    if (browserUpdate.isValid())
        browserUpdate.setPropertyExcludingListener (this, tabSelectionSyncId, value, nullptr);
}

void ComponentEditor::actionListenerCallback (const juce::String& message)
{
    if (message == "Profile Loaded")
        sendActionMessage (message);
}

juce::ApplicationCommandTarget* ComponentEditor::getNextCommandTarget()
{
    return &routingConfig->getMixerSettings();
}

juce::StringArray ComponentEditor::getPublishedLevelNames() const
{
    return channelConfig != nullptr ? channelConfig->getChannelSettings().getFaderSourceLevelNames()
                                    : juce::StringArray();
}

void ComponentEditor::refreshChannelAndRouting()
{
    channelConfig->getChannelSettings().refreshMixerState();
    routingConfig->refreshRouting();
}

void ComponentEditor::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    deviceImage = image;
    // Pages that do not implement the consumer interface are passed over. The editor keeps the
    // pointer but does not own the image.
    for (auto& each : pages)
        if (auto* consumer = dynamic_cast<InteractiveDeviceImageConsumer*> (each.component.get()))
            consumer->setInteractiveDeviceImage (image);
}

void ComponentEditor::addSystemActionListener (juce::ActionListener* listener)
{
    systemConfig->addActionListener (listener);
}

// Gives the translated caption, as addTab names the tabs with it, and an empty string when no tab
// is current.
juce::String ComponentEditor::getCurrentTabName() const
{
    return tabs->getCurrentTabIndex() >= 0 ? tabs->getCurrentTabName() : juce::String();
}

void ComponentEditor::readRecentColours()
{
    // writeRecentColours numbers from the most recent colour, so the reading goes backwards and
    // adds Colour0 last.
    for (int i = recentColours.getCapacity() - 1; i >= 0; --i)
    {
        const auto text = colourFile->getValue ("Colour" + juce::String (i));
        // The text is ARGB in hex: "FF00FFFF" gives opaque cyan. A missing entry is an empty text,
        // which reads as 0, transparent black.
        recentColours.addColour (juce::Colour ((juce::uint32) text.getHexValue64()));
    }
}

// Empties the palette while writing and closes the file, so it can run only once, at the end. The
// alpha is part of the text, for example "FF003FFA". Entries beyond the number of colours keep
// their old values.
void ComponentEditor::writeRecentColours()
{
    for (int i = 0; ! recentColours.isEmpty(); ++i)
        colourFile->setValue ("Colour" + juce::String (i),
                              recentColours.takeMostRecentColour().toDisplayString (true).toUpperCase());
    colourFile->saveIfNeeded();
    colourFile.reset();
}

void ComponentEditor::resized()
{
    tabs->setBounds (getLocalBounds());
    // At a scale of 1.5 the bar is 60 pixels deep.
    tabs->setTabBarDepth (juce::roundToInt (40.0f * uiScale));
    auto* look = TabButtonBarLookAndFeel::getInstance();
    // Catches a look that did not exist yet at construction, and skips the call when nothing
    // changes, since a new look makes the current page rebuild its value boxes.
    if (look != nullptr && &tabs->getLookAndFeel() != look)
        tabs->setLookAndFeel (look);
}
