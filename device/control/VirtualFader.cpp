/*
 * Keeps a copy of the last connected product id, read at construction and again at each change
 * message from the settings, so isFullSize compares numbers without a settings lookup.
 */
#include "VirtualFader.h"

#include "device/transport/BusConfig.h"
#include "core/UserSettings.h"
#include "core/SettingKeys.h"

VirtualFader::VirtualFader (int32_t channel) : deviceChannel (channel)
{
    // The pointer is kept so the destructor can tell whether this same settings object is still
    // open.
    settings = &UserSettings::get();
    settings->addChangeListener (this);
    productId = settings->getIntValue (SettingKeys::lastConnectedProdID, 0);
}

VirtualFader::~VirtualFader()
{
    // The settings may have been closed (and reopened) since; only the live object is told.
    if (UserSettings::isOpen() && &UserSettings::get() == settings)
        settings->removeChangeListener (this);
}

void VirtualFader::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == settings)
        productId = settings->getIntValue (SettingKeys::lastConnectedProdID, 0);
}

bool VirtualFader::isFullSize() const noexcept
{
    return productId == (int32_t) kelva::dice::kProductIdFull;
}
