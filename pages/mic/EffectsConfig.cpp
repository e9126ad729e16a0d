#include "EffectsConfig.h"

EffectsConfig::EffectsConfig (std::shared_ptr<juce::ValueTree> modelRoot)
    : PagePlaceholder ("EFFECTS"), root (std::move (modelRoot))
{}
