// CaPrepareProgressOutput and the progress records of the task executions.
#include "TaskProgress.h"

#include "installer/support/BWTextHelpers.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "ResultCodes.h"

#include <limits>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// These values go into field 1 of a progress message and tell Windows Installer how to read the
// remaining fields.
constexpr int32_t kProgressAddToTotal = 3;
constexpr int32_t kProgressActionInfo = 1;
constexpr int32_t kProgressReport = 2;

// Closes a record on every way out.
class Record
{
public:
    // A failed creation leaves the handle 0 and throws nothing, so users test Handle() before they
    // fill the record.
    explicit Record(uint32_t fields)
        : handle(MsiApi::Current().CreateRecord(fields)) {}
    ~Record()
    {
        if (handle != 0)
            MsiApi::Current().CloseHandle(handle);
    }
    // A copy would close the same handle a second time.
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    MsiHandle Handle() const { return handle; }

private:
    MsiHandle handle;
};

// Sets the integer fields from 1 on; the failing field's error in HRESULT form, logged with
// the pattern (field number and status in its places).
BWSTATUS SetIntegers(const Record& record, std::initializer_list<int32_t> values, const char* failurePattern)
{
    // Record fields count from 1 in Windows Installer. The list {3, 6000000} thus puts 3 into
    // field 1 and 6000000 into field 2.
    uint32_t field = 1;
    for (const int32_t value : values)
    {
        const uint32_t result = MsiApi::Current().RecordSetInteger(record.Handle(), field, value);
        if (result != 0)
        {
            const BWSTATUS form = HResultForm(result);
            LogError(form, failurePattern, form, field);
            return form;
        }
        ++field;
    }
    return 0;
}

// On failure count keeps its old value and the error is already logged, so the caller only has to
// stop. Zero is accepted here and turned away by the caller.
BWSTATUS ReadCount(const BWWString& value, const char* logName, const char* failure, uint32_t& count)
{
    uint32_t number = 0;
    const BWSTATUS converted = brenwick::BWConvertStringToNumeric(value.c_str(), number);
    if (converted != 0)
    {
        LogError(converted, failure, converted);
        return converted;
    }
    count = number;
    Log("{} = {}", logName, count);
    return 0;
}

// Collects both counts from all groups, whatever group they stand in, and sends the installer one
// message that enlarges the progress total. If a key is repeated, the last value counts.
ActionOutcome PrepareProgressOutput(CustomAction& action)
{
    uint32_t numberOfTasks = 0;
    uint32_t numberOfPackages = 0;
    for (const ParameterGroup& group : action.Groups())
    {
        for (const auto& [key, value] : group)
        {
            if (key == MsiText("K_TASKNB"))
            {
                if (ReadCount(value, "numberOfTasks", "BWConvertStringToNumeric failed for number of tasks with {}",
                              numberOfTasks) != 0)
                    return Finish(SetupResult::Error);
            }
            else if (key == MsiText("K_PCKNB"))
            {
                if (ReadCount(value, "numberOfPackages",
                              "BWConvertStringToNumeric failed for number of packages with {}", numberOfPackages) != 0)
                    return Finish(SetupResult::Error);
            }
            else
            {
                // An unknown key is logged as an error but does not fail the action.
                LogError(kInvalidArgHResult, "Unexpected parameter '{}' is ignored.", key);
            }
        }
    }
    // Zero stands for both a missing key and a given value of 0, so one check after the loop
    // covers the two cases.
    if (numberOfTasks == 0)
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing number of tasks. Cannot be zero.");
        return Finish(SetupResult::Error);
    }
    if (numberOfPackages == 0)
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing number of packages. Cannot be zero.");
        return Finish(SetupResult::Error);
    }
    int32_t total = 0;
    if (!ComputeProgressTotal(numberOfTasks, numberOfPackages, total))
    {
        LogError(brenwick::BWSTATUS_OUT_OF_RANGE, "{} tasks for {} packages exceed the range of the progress bar.",
                 numberOfTasks, numberOfPackages);
        return Finish(SetupResult::Error);
    }

    const Record record(2);
    if (record.Handle() == 0)
    {
        LogError(brenwick::BWSTATUS_FAILED, "MsiCreateRecord failed.");
        return Finish(SetupResult::Error);
    }
    if (SetIntegers(record, {kProgressAddToTotal, total}, "MsiRecordSetInteger failed with {} for field {}.") != 0)
        return Finish(SetupResult::Error);
    // The installer passes on a cancel by the user as the return value of the message. It ends the
    // action as Cancelled and not as Error.
    if (MsiApi::Current().ProcessMessage(action.Install(), msi::kMessageProgress, record.Handle()) == msi::kIdCancel)
    {
        Log("MsiProcessMessage returned with IDCANCEL.");
        return Finish(SetupResult::Cancelled);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace

bool ComputeProgressTotal(uint32_t numberOfTasks, uint32_t numberOfPackages, int32_t& total)
{
    // Widening the first factor makes both multiplications 64-bit, so the range can be tested
    // before the cast. Two tasks for three packages give 6,000,000 ticks; 2147 package runs still
    // fit, 2148 do not. When the result is false, total stays untouched.
    const uint64_t ticks = uint64_t{numberOfTasks} * numberOfPackages * kTicksPerPackageRun;
    if (ticks > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return false;
    total = static_cast<int32_t>(ticks);
    return true;
}

// Sends two messages in order: the action start, which carries the texts, and then the progress
// settings for that action. A cancel on either one comes back as kUserExitHResult, so callers can
// tell it from a failed call.
BWSTATUS StartProgressOutputForTask(MsiHandle install, const BWWString& taskName, const BWWString& progressText)
{
    Log("StartProgressOutputForTask ...");
    const Record actionRecord(3);
    if (actionRecord.Handle() == 0)
    {
        LogError(brenwick::BWSTATUS_FAILED, "MsiCreateRecord failed for action record.");
        return brenwick::BWSTATUS_FAILED;
    }
    // An action start record holds the action's name, its description and a template for action
    // data. No template is used, so the third field is empty.
    const BWWString fields[] = {taskName, progressText, BWWString{}};
    for (uint32_t field = 1; field <= 3; ++field)
    {
        // Fields count from 1 and the array from 0, hence the shifted index.
        const uint32_t result = MsiApi::Current().RecordSetString(actionRecord.Handle(), field, fields[field - 1].c_str());
        if (result != 0)
        {
            const BWSTATUS form = HResultForm(result);
            LogError(form, "MsiRecordSetString failed for action record with {} for field {}.", form, field);
            return form;
        }
    }
    if (MsiApi::Current().ProcessMessage(install, msi::kMessageActionStart, actionRecord.Handle()) == msi::kIdCancel)
    {
        Log("MsiProcessMessage returned with IDCANCEL for action record.");
        return kUserExitHResult;
    }

    const Record progressRecord(3);
    if (progressRecord.Handle() == 0)
    {
        LogError(brenwick::BWSTATUS_FAILED, "MsiCreateRecord failed for progress record.");
        return brenwick::BWSTATUS_FAILED;
    }
    // The 0 in field 3 tells the installer that the bar is moved by explicit reports and not by
    // action data messages. The 1 in field 2 therefore has no effect on the bar.
    if (const BWSTATUS status = SetIntegers(progressRecord, {kProgressActionInfo, 1, 0},
                                            "MsiRecordSetInteger failed for progress record with {} for field {}.");
        status != 0)
        return status;
    if (MsiApi::Current().ProcessMessage(install, msi::kMessageProgress, progressRecord.Handle()) == msi::kIdCancel)
    {
        Log("MsiProcessMessage returned with IDCANCEL for progress record.");
        return kUserExitHResult;
    }
    Log("StartProgressOutputForTask succeeded.");
    return 0;
}

// Meant to be called once per package run: each call reports the same share that
// ComputeProgressTotal counted for one run, so the steps add up to the announced total.
BWSTATUS IncreaseProgressOutputForTask(MsiHandle install)
{
    Log("IncreaseProgressOutputForTask ...");
    const Record record(3);
    if (record.Handle() == 0)
    {
        LogError(brenwick::BWSTATUS_FAILED, "MsiCreateRecord failed progress record.");
        return brenwick::BWSTATUS_FAILED;
    }
    // Field 2 carries the ticks by which the bar moves, 1,000,000 for a call.
    if (const BWSTATUS status = SetIntegers(record, {kProgressReport, kTicksPerPackageRun, 0},
                                            "MsiRecordSetInteger failed with {} for field {}.");
        status != 0)
        return status;
    if (MsiApi::Current().ProcessMessage(install, msi::kMessageProgress, record.Handle()) == msi::kIdCancel)
    {
        Log("MsiProcessMessage returned with IDCANCEL.");
        return kUserExitHResult;
    }
    Log("IncreaseProgressOutputForTask succeeded.");
    return 0;
}
} // namespace bwica

// Entry point for Windows Installer. It has to run before the task executions, because their steps
// count against the total announced here.
BWICA_EXPORT CaPrepareProgressOutput(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaPrepareProgressOutput, bwica::PrepareProgressOutput);
}
