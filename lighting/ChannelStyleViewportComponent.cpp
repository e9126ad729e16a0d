/*
 * Paints the flat panels behind the page's sections. The layout is chosen anew at each repaint
 * from the product ID in the user settings, so a changed ID shows only once something repaints the
 * component.
 */
#include "ChannelStyleViewportComponent.h"

#include "LightingPanelsComponent.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"

ChannelStyleViewportComponent::ChannelStyleViewportComponent() : juce::Component ("viewportComponent")
{}

bool ChannelStyleViewportComponent::isMiniConnected()
{
    return UserSettings::get().getIntValue (SettingKeys::lastConnectedProdID) == kelva::dice::kProductIdMini;
}

void ChannelStyleViewportComponent::paint (juce::Graphics& g)
{
    const auto mini = isMiniConnected();
    // Both panels move left by the same 1152, the SCREEN panel's 1128 plus a gap of 24, so the gap
    // between them stays 24 in either layout.
    const auto faderLeft = mini ? 0 : 1152, muteLeft = mini ? 712 : 1864;

    g.setColour (juce::Colour (LightingPanelsComponent::panelColour));
    g.fillRect (LightingPanelsComponent::scaled ({ faderLeft, 0, 688, 287 }));
    g.fillRect (LightingPanelsComponent::scaled ({ muteLeft, 0, 688, 287 }));
    if (mini)
        return;

    g.fillRect (LightingPanelsComponent::scaled ({ 0, 0, 1128, 287 }));
    // Filled last because this box lies inside the SCREEN panel, which would otherwise cover it.
    g.setColour (juce::Colour (0xff353937));
    g.fillRect (LightingPanelsComponent::scaled ({ 24, 77, 200, 196 }));
}
