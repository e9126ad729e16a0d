#include "LightingConfig.h"

LightingConfig::LightingConfig (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette& recentColours,
                                ColourPalette& predefinedColours)
    : PagePlaceholder ("LIGHTING"), root (std::move (modelRoot)), recent (recentColours), predefined (predefinedColours)
{}
