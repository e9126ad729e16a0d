#pragma once
// What the three task actions (selection, install path validation, execution) share: the
// task runner's parameters and the binary groups that name the files extracted beside it.
#include "installer/support/BWWideString.h"
#include "PackageBinaries.h"
#include "ParameterGroup.h"
#include "Parameters.h"

#include <optional>
#include <vector>

namespace bwica
{
struct RunnerParameters
{
    brenwick::BWWString msiPath; // K_MSI
    brenwick::BWWString fileName; // K_FNXNAME
    brenwick::BWWString binaryId; // K_FNXBID
    brenwick::BWWString logFile; // K_LOG
    brenwick::BWWString task; // K_TASK
    brenwick::BWWString sha256; // K_FNXSHA256: digest of the runner's row
};

// Logs the message as a missing argument when the value is empty; true when it is not.
bool Present(const brenwick::BWWString& value, const char* message);

// One package's group in the passes of install path validation and task execution.
struct PackageGroup
{
    brenwick::BWWString configurationName; // K_CFGNAME
    brenwick::BWWString selectionProperty; // K_PCKCOND
    brenwick::BWWString packagePath; // K_PCK_RPATH
    brenwick::BWWString temporaryPath; // K_PCK_TMPRPATH
    brenwick::BWWString resultName; // K_RESNAME, execution only
};

enum class PackageGroupRead
{
    OtherKind,
    Usable,
    Invalid
};

// Reads a package group; withResultName lets it also carry K_RESNAME, which resultRequired
// makes mandatory. Invalid after logging the first missing value or a path leaving its folder.
PackageGroupRead ReadPackageGroup(const ParameterGroup& group, bool withResultName, bool resultRequired,
                                  PackageGroup& package);

// Adds the runner's keys to the general pass of an action.
ParameterReader& RunnerKeys(ParameterReader& reader, RunnerParameters& runner);

// Logs the first missing value ("Missing name of the BW-Fenrix executable.", ...) or a file
// name that leaves the extraction folder; true when all are usable.
bool CheckRunnerParameters(RunnerParameters& runner);

// The binary pass: the runner's entry first, then one entry per binary group read to its end.
// With enabledPackages, a group's K_PCKCOND must name an enabled package (a group without it
// always counts); without, groups carry K_BIN_ID and K_BIN_DST only. False after the logged
// error of a group with a missing value, a path leaving the folder or a repeated ID.
bool CollectBinaries(const std::vector<ParameterGroup>& groups, const RunnerParameters& runner,
                     const std::optional<std::vector<brenwick::BWWString>>& enabledPackages, BinaryList& binaries);
} // namespace bwica
