/*
 * Reads and writes installer properties and queries the run mode through MsiApi::Current().
 * GetProperty makes two calls: the first asks for the length, the second fills a buffer of that
 * size. The result is cleared at the start and assigned after the second call has succeeded, so
 * old text cannot survive a failure.
 */
#include "Properties.h"

#include "installer/support/BWTextHelpers.h"
#include "InstallerLog.h"
#include "ResultCodes.h"

#include <memory>
#include <new>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
bool IsDeferred(MsiHandle install)
{
    MsiApi& api = MsiApi::Current();
    return api.GetMode(install, msi::kRunModeScheduled) || api.GetMode(install, msi::kRunModeRollback) || api.GetMode(install, msi::kRunModeCommit);
}

bool IsHiddenProperty(MsiHandle install, const std::string& name)
{
    const BWWString wideName = MsiText(name);
    // The list is read with ReadProperty because GetProperty calls this function itself and would
    // recurse without end. Names are compared with case.
    for (const BWWString& listed : brenwick::Split(MsiApi::Current().ReadProperty(install, "MsiHiddenProperties"), {MsiText(";")}))
    {
        if (brenwick::Trim(listed) == wideName)
            return true;
    }
    return false;
}

BWSTATUS GetProperty(MsiHandle install, const std::string& name, BWWString& value)
{
    Log("GetProperty [");
    value.clear();
    MsiApi& api = MsiApi::Current();
    const MsiString wideName = MsiText(name);

    // A real, empty buffer: some installers answer a null buffer with success.
    MsiChar empty[1] = {0};
    uint32_t size = 0;
    // With a size of 0 there is no room even for the terminating zero, so kErrorMoreData is the
    // expected answer, also for an empty property.
    const uint32_t sizing = api.GetProperty(install, wideName.c_str(), empty, &size);
    if (sizing == 0)
    {
        LogError(kUnexpectedHResult, "GetProperty: MsiGetProperty returned with unexpected success to get buffer size for {}.", name);
        return kUnexpectedHResult;
    }
    if (sizing != kErrorMoreData)
    {
        LogError(HResultForm(sizing), "GetProperty: MsiGetProperty failed with {} to get buffer size for {}.", BWSTATUS(sizing), name);
        return HResultForm(sizing);
    }

    // The reported length leaves out the terminating zero: a value of 5 characters needs a buffer
    // of 6.
    const uint32_t bufferSize = size + 1;
    std::unique_ptr<MsiChar[]> buffer(new (std::nothrow) MsiChar[bufferSize]);
    if (!buffer)
    {
        LogError(brenwick::BWSTATUS_NO_MEMORY, "GetProperty: AllocateBuffer failed with {} for {}.", brenwick::BWSTATUS_NO_MEMORY, name);
        return brenwick::BWSTATUS_NO_MEMORY;
    }
    buffer[0] = 0;
    Log("bufferSize for {} = {}", name, bufferSize);

    // The call may change capacity, so a copy is passed and bufferSize keeps the true size for the
    // index below.
    uint32_t capacity = bufferSize;
    const uint32_t read = api.GetProperty(install, wideName.c_str(), buffer.get(), &capacity);
    if (read != 0)
    {
        LogError(HResultForm(read), "GetProperty: MsiGetProperty failed with {} for {}.", BWSTATUS(read), name);
        return HResultForm(read);
    }
    // The assignment below reads up to the first zero, so the last element is set to zero whatever
    // the call wrote.
    buffer[bufferSize - 1] = 0;
    value = buffer.get();
    if (IsHiddenProperty(install, name))
        Log("{} = '{}'", name, kHiddenValue);
    else
        Log("{} = '{}'", name, value);
    Log("GetProperty ]");
    return 0;
}

uint32_t SetProperty(MsiHandle install, const std::string& name, const BWWString& value)
{
    return MsiApi::Current().SetProperty(install, MsiText(name).c_str(), value.c_str());
}
} // namespace bwica
