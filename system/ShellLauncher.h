#pragma once

#include <juce_core/juce_core.h>

// What the help window and the driver repair ask of the shell: a web address opened in the
// default browser, and a checked script started with its arguments, neither waited for. Tests
// replace it with one that records the requests.
class ShellLauncher
{
public:
    virtual ~ShellLauncher() = default;

    virtual bool openWebAddress (const juce::String& address);
    virtual bool startProgram (const juce::File& program, const juce::String& arguments);
};
