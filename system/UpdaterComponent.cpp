#include "UpdaterComponent.h"

UpdaterComponent::UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot))
{
    setVisible (false);
}
