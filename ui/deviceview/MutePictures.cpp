#include "MutePictures.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/LookResources.h"

juce::Image MutePictures::glow()
{
    return LookResources::image ("mute_mask_png");
}

juce::Image MutePictures::base (bool mini)
{
    if (! isWhiteSkin())
        return LookResources::image ("mute_button_png");
    return LookResources::image (mini ? "mute_button_mini_white_png" : "mute_button_white_png");
}

bool MutePictures::isWhiteSkin()
{
    return UserSettings::isOpen()
           && UserSettings::get().getValue (SettingKeys::RavixColor, "black").equalsIgnoreCase ("white");
}
