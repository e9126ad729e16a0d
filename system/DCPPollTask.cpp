/*
 * Polls the device from a worker thread and shows its progress until it reports an end state, the
 * user cancels or the device stops answering. run() drives the loop, and requestProgress() does
 * one exchange and says whether the answer can be used.
 */
#include "DCPPollTask.h"

#include "core/TranslationManager.h"
#include "device/control/DiceInterface.h"

namespace
{
int32_t littleEndianWord (const uint8_t* bytes)
{
    // Widened to unsigned before shifting, so a top byte of 0x80 or more does not shift into a
    // sign bit.
    return (int32_t) ((uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16)
                      | ((uint32_t) bytes[3] << 24));
}
} // namespace

DCPPollTask::DCPPollTask (const juce::String& title, std::shared_ptr<DiceInterface> deviceInterface)
    : UpdateWorkerWindow ({ title, true, translateText ("Cancel"), 10000 }), device (std::move (deviceInterface))
{}

DCPPollTask::~DCPPollTask()
{
    // The thread must end here, before the members that run() uses are destroyed.
    stopThread (10000);
}

bool DCPPollTask::requestProgress (Progress& answer)
{
    if (device == nullptr || ! device->hasDevice())
        return false;
    uint8_t reply[24] {};
    uint32_t replyLength = sizeof (reply);
    // A reply shorter than 24 bytes counts as a failure, so no field is read from bytes the device
    // did not send.
    if (! device->sendCommand (updateStateCommand, progressOpcode, nullptr, 0, reply, &replyLength)
        || replyLength < sizeof (reply))
        return false;
    answer.state = littleEndianWord (reply + 8);
    answer.total = littleEndianWord (reply + 16);
    answer.done = littleEndianWord (reply + 20);
    return true;
}

void DCPPollTask::run()
{
    Progress first;
    // The first request gets no second try; the tolerance for failures applies only in the loop.
    if (! requestProgress (first))
    {
        failed = true;
        return;
    }
    // A device without a measure of its work has nothing to wait for.
    if (first.total <= 0)
        return;

    int failures = 0;
    while (! threadShouldExit())
    {
        // A wait cut short by a wake-up goes back to the loop condition, so a cancel takes effect
        // without another request.
        if (wait (pauseBetweenRequestsMs))
            continue;
        if (device == nullptr || ! device->hasDevice())
        {
            failed = true;
            return;
        }
        Progress latest;
        if (! requestProgress (latest))
        {
            if (++failures >= failedRequestsInARow)
            {
                failed = true;
                return;
            }
            continue;
        }
        // Only failures in a row count: four misses and one answer start again at 0.
        failures = 0;
        // Divides by the first total, known to be above zero, so a later total of 0 does no harm.
        // 50 of 200 gives 0.25.
        setProgress ((double) latest.done / (double) first.total);
        if (latest.state == 2 || latest.state == 3)
            return;
    }
}
