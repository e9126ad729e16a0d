/*
 * Maps the colour setting and the model to a mute button picture, either fetched at once or
 * wrapped in a function for later; without open settings the black picture is used.
 */
#include "MutePictures.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/LookResources.h"

juce::Image MutePictures::glow()
{
    return LookResources::image ("mute_mask_png");
}

namespace
{
const char* baseResource (bool mini)
{
    if (! MutePictures::isWhiteSkin())
        return "mute_button_png";
    return mini ? "mute_button_mini_white_png" : "mute_button_white_png";
}
} // namespace

juce::Image MutePictures::base (bool mini)
{
    return LookResources::image (baseResource (mini));
}

std::function<juce::Image()> MutePictures::glowSource()
{
    return [] { return glow(); };
}

std::function<juce::Image()> MutePictures::baseSource (bool mini)
{
    // The captured pointer is to a string literal, so it stays valid however late the function
    // runs.
    return [resource = baseResource (mini)] { return LookResources::image (resource); };
}

bool MutePictures::isWhiteSkin()
{
    return UserSettings::isOpen()
           && UserSettings::get().getValue (SettingKeys::RavixColor, "black").equalsIgnoreCase ("white");
}
