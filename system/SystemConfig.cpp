#include "SystemConfig.h"

SystemConfig::SystemConfig (std::shared_ptr<juce::ValueTree> modelRoot, const juce::StringArray& faderSourceLevelNames)
    : PagePlaceholder ("SYSTEM"), root (std::move (modelRoot)), levelNames (faderSourceLevelNames)
{}
