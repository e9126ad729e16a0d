#pragma once

#include <juce_core/juce_core.h>

// The system's host-name lookup: the first IPv4 address of a computer's name in
// dotted-decimal form, or an empty text when the name is not found.
class HostNameResolver
{
public:
    static juce::String resolveIPv4 (const juce::String& hostName);
};
