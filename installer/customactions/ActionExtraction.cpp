/*
 * Ties the extraction folder to the life of one action. The constructor registers the exception
 * clean-up while the path is still empty; Extract fills the same shared string later, so the
 * clean-up sees the folder that was really made. Fail and Remove delete it on the ordinary ways
 * out.
 */
#include "ActionExtraction.h"

#include "InstallerLog.h"
#include "ResultCodes.h"
#include "TemporaryFolders.h"

using brenwick::BWSTATUS;

namespace bwica
{
ActionExtraction::ActionExtraction(CustomAction& action)
    : install(action.Install()), folder(std::make_shared<brenwick::BWWString>())
{
    action.SetExceptionCleanup([kept = folder] { RemoveDirTreeIfExists(*kept); });
}

bool ActionExtraction::Extract(const brenwick::BWWString& msiPath, const BinaryList& binaries)
{
    const BWSTATUS extracted = ExtractBinaries(install, msiPath, binaries, *folder);
    if (extracted != 0)
        LogError(extracted, "ExtractBinaries failed with {}.", extracted);
    return extracted == 0;
}

ActionOutcome ActionExtraction::Fail()
{
    RemoveDirTreeIfExists(*folder);
    return Finish(SetupResult::Error);
}

void ActionExtraction::Remove()
{
    if (const BWSTATUS removed = RemoveDirTreeIfExists(*folder); removed != 0)
        LogError(removed, "RemoveDirTreeIfExists failed with {}.", removed);
}
} // namespace bwica
