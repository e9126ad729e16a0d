#pragma once

#include <juce_core/juce_core.h>

// Where the driver installer and the repair script live.
namespace DriverRepairPaths
{
// "Ostwerk\RAVIX" in the 32-bit program-files folder; outside Windows a stand-in folder in the
// user's application data.
juce::File getInstallationFolder();
} // namespace DriverRepairPaths
