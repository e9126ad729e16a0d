#include "TaskActionParameters.h"

#include "GroupPasses.h"
#include "InstallerLog.h"
#include "RelativePaths.h"

using brenwick::BWWString;

namespace bwica
{
namespace
{
bool Present(const BWWString& value, const char* message)
{
    if (value.empty())
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, message);
    return !value.empty();
}
} // namespace

ParameterReader& RunnerKeys(ParameterReader& reader, RunnerParameters& runner)
{
    return reader.Key("K_FNXBID", "bwfenrixBinaryId", runner.binaryId)
        .Key("K_FNXNAME", "bwfenrixFileName", runner.fileName)
        .Key("K_LOG", "bwfenrixLogFilePathAndName", runner.logFile)
        .Key("K_MSI", "msiFilePathAndName", runner.msiPath)
        .Key("K_TASK", "task", runner.task);
}

bool CheckRunnerParameters(RunnerParameters& runner)
{
    runner.msiPath = BackslashPath(runner.msiPath);
    return Present(runner.fileName, "Missing name of the BW-Fenrix executable.") &&
           Present(runner.binaryId, "Missing binary ID of the BW-Fenrix executable.") &&
           Present(runner.logFile, "Missing path and name of the BW-Fenrix log file.") &&
           Present(runner.task, "Missing task name.") && CheckRelativePath(runner.fileName, "the BW-Fenrix executable");
}

bool CollectBinaries(const std::vector<ParameterGroup>& groups, const RunnerParameters& runner,
                     const std::optional<std::vector<BWWString>>& enabledPackages, BinaryList& binaries)
{
    binaries.clear();
    binaries.emplace(runner.binaryId, runner.fileName);
    for (const ParameterGroup& group : groups)
    {
        BWWString binaryId;
        BWWString destination;
        BWWString package;
        const bool complete =
            enabledPackages ? ReadGroupOfKind(group, {{"K_BIN_DST", "binaryDstRelPathAndName", &destination},
                                                      {"K_BIN_ID", "binaryId", &binaryId},
                                                      {"K_PCKCOND", "pckCondition", &package}})
                            : ReadGroupOfKind(group, {{"K_BIN_DST", "binaryDstRelPathAndName", &destination},
                                                      {"K_BIN_ID", "binaryId", &binaryId}});
        if (!complete)
            continue;
        if (!Present(binaryId, "Missing binary ID for BW-Fenrix configuration file.") ||
            !Present(destination, "Missing relative extraction path for BW-Fenrix configuration file."))
            return false;
        if (enabledPackages && !package.empty() && !IsEnabledPackage(*enabledPackages, package))
        {
            Log("Ignoring binary '{}'.", destination);
            continue;
        }
        if (binaries.count(binaryId) != 0)
        {
            LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "More than one binary with ID = '{}' detected.", binaryId);
            return false;
        }
        if (!CheckRelativePath(destination, "a BW-Fenrix configuration file"))
            return false;
        binaries.emplace(binaryId, destination);
    }
    return true;
}
} // namespace bwica
