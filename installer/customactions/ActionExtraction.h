#pragma once
// The extraction folder of one task action: made and filled by Extract, removed when the
// action is done with it, and also when an exception ends the action.
#include "installer/support/BWWideString.h"
#include "CustomAction.h"
#include "PackageBinaries.h"

#include <memory>

namespace bwica
{
class ActionExtraction
{
public:
    explicit ActionExtraction(CustomAction& action);

    // False after logging "ExtractBinaries failed with <status>.".
    bool Extract(const brenwick::BWWString& msiPath, const BinaryList& binaries);
    const brenwick::BWWString& Folder() const { return *folder; }

    // Removes the folder on a failure path; its result is not looked at.
    ActionOutcome Fail();
    // Removes the folder when the work is done; a failure is logged and the action goes on.
    void Remove();

private:
    MsiHandle install;
    // On the heap: the clean-up after an exception runs when the action's frame is gone.
    std::shared_ptr<brenwick::BWWString> folder;
};
} // namespace bwica
