#pragma once
// Rows of the package's Binary table written to files: the task runner and its configuration
// files, extracted into a fresh GUID folder before a task runs.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "standins/wcautil/MsiApi.h"

#include <map>

namespace bwica
{
// Binary ID (the row's Name) to the file's path relative to the extraction folder, visited in
// the order of the IDs' UTF-16 code units.
using BinaryList = std::map<brenwick::BWWString, brenwick::BWWString>;

brenwick::BWSTATUS ExtractBinary(MsiHandle database, const brenwick::BWWString& binaryId,
                                 const brenwick::BWWString& destination);
brenwick::BWSTATUS ExtractBinaryFromActiveMsi(MsiHandle install, const brenwick::BWWString& binaryId,
                                              const brenwick::BWWString& destination);
brenwick::BWSTATUS ExtractBinaryFromMsiFile(const brenwick::BWWString& msiPath, const brenwick::BWWString& binaryId,
                                            const brenwick::BWWString& destination);

// Creates the extraction folder (under the Windows "Installer" folder when deferred or with
// administrator rights, else in the user's temporary folder) and extracts every entry: from
// the running database, or from msiPath when the action runs deferred. extractionFolder is set
// as soon as the folder exists; a failure removes it again.
brenwick::BWSTATUS ExtractBinaries(MsiHandle install, const brenwick::BWWString& msiPath, const BinaryList& binaries,
                                   brenwick::BWWString& extractionFolder);
} // namespace bwica
