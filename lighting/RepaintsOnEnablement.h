#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// For components whose whole look follows their enabled state (the LED animation panel and
// the waterfall settings with their arrows): a change of enablement repaints them at once.
template <typename ComponentType>
class RepaintsOnEnablement : public ComponentType
{
public:
    using ComponentType::ComponentType;

    void enablementChanged() override
    {
        ComponentType::enablementChanged();
        this->repaint();
    }
};
