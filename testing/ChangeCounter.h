#pragma once

#include <juce_events/juce_events.h>

// Counts change messages; they are asynchronous, so a test pumps the message loop before it reads.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};
