/*
 * Lays out a tabbed editor itself in place of the base class and turns the chosen tab into the
 * shared editorPageMode. Size changes and newly added pages both lead to layOutCurrentPage, which
 * touches just the current page. The mode depends on the tab index and on the product id stored in
 * the settings.
 */
#include "RavixTabbedComponent.h"

#include "core/UserSettings.h"
#include "ui/deviceview/EditorPageMode.h"

#include "device/transport/BusConfig.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"

RavixTabbedComponent::RavixTabbedComponent (std::shared_ptr<juce::ValueTree> modelRoot)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), model (std::move (modelRoot))
{
    setOutline (outline);
}

juce::Rectangle<int> RavixTabbedComponent::pageArea() const
{
    // With 800 x 600 and a bar depth of 30 the page gets x 1, y 30, width 798 and height 569.
    return getLocalBounds().withTrimmedTop (getTabBarDepth()).reduced (outline, 0).withTrimmedBottom (outline);
}

void RavixTabbedComponent::layOutCurrentPage()
{
    if (auto* page = getCurrentContentComponent())
        page->setBounds (pageArea());
}

void RavixTabbedComponent::resized()
{
    getTabbedButtonBar().setBounds (getLocalBounds().removeFromTop (getTabBarDepth()));
    layOutCurrentPage();
}

void RavixTabbedComponent::childrenChanged()
{
    // A page about to be shown has just been added, still hidden.
    layOutCurrentPage();
}

int RavixTabbedComponent::lightingTabIndex (int productId)
{
    return productId == kelva::dice::kProductIdMini ? 3 : 5;
}

int RavixTabbedComponent::pageModeForTab (int tabIndex, int productId)
{
    // Tested first, since the lighting index varies by product: index 3 gives 0 for the Mini and 1
    // otherwise.
    if (tabIndex == lightingTabIndex (productId))
        return 0;
    return tabIndex == 2 ? 2 : 1;
}

void RavixTabbedComponent::currentTabChanged (int newIndex, const juce::String&)
{
    const int productId = UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID, 0);
    if (model != nullptr && model->getChildWithName (Ids::selectedContext).isValid())
        editorPageMode = pageModeForTab (newIndex, productId);
}
