#pragma once

#include <string>

namespace ravix::sim
{

/** The folder of the running program. */
std::u16string programFolder();

/** Full path of a stand-in driver library beside the running program ("ravix_tusbaudio" or
    a variant), with the platform's file name ending. */
std::u16string standInLibraryPath (const std::string& baseName = "ravix_tusbaudio");

/** Makes the stand-in library the driver of the class id, in the registry the product reads:
    on POSIX a registry file of this program's own (RAVIX_REGISTRY_FILE), on Windows the
    machine's. Returns 0 or the registry's error. */
unsigned registerDriver (const std::u16string& classId, const std::u16string& libraryPath, bool expandable = false);

/** registerDriver for the product's class id and the stand-in beside the program. */
unsigned registerSimulatedDriver();

} // namespace ravix::sim
