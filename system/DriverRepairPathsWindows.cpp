/*
 * Composes the path only; nothing here creates the folder or checks it.
 */
#include "DriverRepairPaths.h"

juce::File DriverRepairPaths::getInstallationFolder()
{
    return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectoryX86)
        .getChildFile ("Ostwerk")
        .getChildFile ("RAVIX");
}
