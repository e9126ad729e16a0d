#include "MicConfig.h"

MicConfig::MicConfig (std::shared_ptr<juce::ValueTree> modelRoot)
    : PagePlaceholder ("MIC"), root (std::move (modelRoot))
{}
