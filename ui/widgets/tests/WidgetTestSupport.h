#pragma once

#include "testing/Eventually.h"
#include "testing/ImageProbes.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/lookandfeel/UiScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The framework, fonts and settings are started once for the whole program (the
// looks are created at most once per run); each test starts at interface scale 1.
class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { uiScale = 1.0f; }
    void TearDown() override { uiScale = 1.0f; }
};

// Puts a component on the (virtual) desktop and feeds it mouse events through its
// window, so that the framework's own click counting and button handling run.
class SyntheticMouse
{
public:
    explicit SyntheticMouse (juce::Component& topLevel) : window (topLevel)
    {
        window.addToDesktop (0);
        window.setVisible (true);
        peer = window.getPeer();
    }

    ~SyntheticMouse()
    {
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    // Each click comes well after the one before, so that it never counts as a double click.
    void click (juce::Component& target, juce::Point<int> local, bool rightButton = false)
    {
        time += 1000;
        pressAndRelease (target, local, rightButton);
    }

    void doubleClickCentre (juce::Component& target)
    {
        click (target, target.getLocalBounds().getCentre());
        pressAndRelease (target, target.getLocalBounds().getCentre(), false);
    }

    void pressAndRelease (juce::Component& target, juce::Point<int> local, bool rightButton)
    {
        const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier
                                        : juce::ModifierKeys::leftButtonModifier;
        const auto at = position (target, local);
        send (at, {});
        send (at, juce::ModifierKeys (button));
        send (at, {});
    }

    void clickCentre (juce::Component& target, bool rightButton = false)
    {
        click (target, target.getLocalBounds().getCentre(), rightButton);
    }

    void press (juce::Component& target, juce::Point<int> local)
    {
        send (position (target, local), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    }

    void release (juce::Component& target, juce::Point<int> local) { send (position (target, local), {}); }

    void moveTo (juce::Component& target, juce::Point<int> local, bool buttonDown = false)
    {
        send (position (target, local),
              buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys());
    }

    juce::ComponentPeer* getPeer() const noexcept { return peer; }

private:
    juce::Point<float> position (juce::Component& target, juce::Point<int> local) const
    {
        return window.getLocalPoint (&target, local).toFloat();
    }

    void send (juce::Point<float> at, juce::ModifierKeys mods)
    {
        time += 5;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    juce::Component& window;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};
