/*
 * Hands web addresses to JUCE and programs to InstallerLauncher, passing their results straight
 * back to the caller.
 */
#include "ShellLauncher.h"

#include "InstallerLauncher.h"

bool ShellLauncher::openWebAddress (const juce::String& address)
{
    return juce::URL (address).launchInDefaultBrowser();
}

bool ShellLauncher::startProgram (const juce::File& program, const juce::String& arguments)
{
    return InstallerLauncher::openThroughShell (program, arguments);
}
