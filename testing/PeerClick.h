#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A press and release on the component's middle as its window's peer delivers them, then the
// messages of a moment: a window that another modal one blocks ignores it, as it would a user's.
// False when the component's window has no peer.
inline bool clickThroughItsWindow (juce::Component& target)
{
    auto* window = target.getTopLevelComponent();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return false;
    const auto at = window->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    static juce::int64 time = juce::Time::currentTimeMillis();
    for (auto mods :
         { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time += 50);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    return true;
}
