/*
 * Keeps one running result over several steps and brings error codes into a single form for the
 * log.
 */
#include "ResultCodes.h"

namespace bwica
{
uint32_t MergeResultCode(uint32_t stored, uint32_t code)
{
    // A restart request gives way to a higher code but not to a cancel: 1 then 2 gives 2, 2 then 1
    // stays 2, and 1 then 1001 stays 1.
    switch (stored)
    {
        case SetupResult::Success:
            return code;
        case SetupResult::RestartToComplete:
            return code > SetupResult::RestartToComplete && code != SetupResult::Cancelled ? code : stored;
        case SetupResult::RestartToContinue:
            return code > SetupResult::RestartToContinue && code != SetupResult::Cancelled ? code : stored;
        case SetupResult::Cancelled:
            return code != SetupResult::Success && code != SetupResult::Cancelled ? code : stored;
        default:
            return stored;
    }
}

brenwick::BWSTATUS HResultForm(uint32_t code)
{
    // So 5 becomes 0x80070005, which passed in again stays as it is.
    if (static_cast<int32_t>(code) <= 0)
        return code;
    return 0x80070000u | (code & 0xFFFFu);
}
} // namespace bwica
