#include "DriverRepairPaths.h"

juce::File DriverRepairPaths::getInstallationFolder()
{
    // No program-files folder here: a folder of the user's stands in for it.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Ostwerk")
        .getChildFile ("RAVIX Program Files");
}
