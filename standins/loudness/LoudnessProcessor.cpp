/*
 * Measures the loudness and true peak of stereo audio and works out the gain that brings it to a
 * target. The calls must follow one order: init, then beginPass, process and endPass for pass 1,
 * the same for pass 2, then getResult. The stage records how far this has come, and calls out of
 * turn are refused. Pass 1 feeds the meter and pass 2 only has to deliver the same number of
 * samples.
 */
#include "LoudnessProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr unsigned int measuredChannels = 2;
}

void LoudnessProcessor::StateDeleter::operator() (ebur128_state* state) const
{
    // The library takes the address of the pointer in order to null it, which here affects just
    // the local copy.
    ebur128_destroy (&state);
}

LoudnessProcessor::~LoudnessProcessor() = default;

int32_t LoudnessProcessor::fail (int32_t status)
{
    // Anything but a refused call out of order leaves the processor unusable: its measurement
    // is incomplete.
    if (status != owLoudnessOutOfOrder && status != owLoudnessBadArgument)
        stage = Stage::failed;
    return status;
}

int32_t LoudnessProcessor::init (const OWLoudnessFormat* format, const OWLoudnessParameters* givenParameters)
{
    if (stage != Stage::created)
        return owLoudnessOutOfOrder;
    if (format == nullptr || givenParameters == nullptr)
        return owLoudnessBadArgument;
    // Written as a negation so that a NaN rate is refused too. The stage is still created at this
    // point, so init may be tried again.
    if (! (format->sampleRate > 0.0f) || format->channels != (int32_t) measuredChannels)
        return owLoudnessBadFormat;

    const auto rate = (unsigned long) std::lround (format->sampleRate);
    meter.reset (ebur128_init (measuredChannels, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (meter == nullptr)
        return owLoudnessEngineFailure;
    parameters = *givenParameters;
    stage = Stage::initialised;
    return owLoudnessOk;
}

int32_t LoudnessProcessor::beginPass (int32_t pass, OWLoudnessCallback passCallback, void* user)
{
    if (pass != 1 && pass != 2)
        return owLoudnessBadArgument;
    // Pass 2 needs a completed measurement. As no stage leads back, each pass can be begun once.
    const auto expected = pass == 1 ? Stage::initialised : Stage::pass1Ended;
    if (stage != expected)
        return owLoudnessOutOfOrder;
    callback = passCallback;
    callbackUser = user;
    samplesInPass = 0;
    stage = pass == 1 ? Stage::inPass1 : Stage::inPass2;
    return owLoudnessOk;
}

int32_t LoudnessProcessor::process (float* const* channels, int32_t count, void*)
{
    if (stage != Stage::inPass1 && stage != Stage::inPass2)
        return owLoudnessOutOfOrder;
    // An empty block may have null channel pointers, but the channel array itself is required.
    if (channels == nullptr || count < 0 || (count > 0 && (channels[0] == nullptr || channels[1] == nullptr)))
        return owLoudnessBadArgument;

    if (stage == Stage::inPass1)
        if (const auto status = measure (channels, count); status != owLoudnessOk)
            return fail (status);

    samplesInPass += count;
    // The callback receives the running total of the pass, so two blocks of 512 report 512 and
    // then 1024. A nonzero answer ends the processing for good.
    if (callback != nullptr && callback (callbackUser, stage == Stage::inPass1 ? 1 : 2, samplesInPass) != 0)
        return fail (owLoudnessStoppedByCaller);
    return owLoudnessOk;
}

int32_t LoudnessProcessor::measure (float* const* channels, int32_t count)
{
    // libebur128 takes interleaved frames. The buffer is kept from block to block: a block of
    // 48000 frames is larger than what the allocator hands out without a mapping of its own.
    interleaved.resize ((size_t) count * measuredChannels);
    // Frame 3, for example, goes to positions 6 and 7, first channel before second.
    for (int32_t i = 0; i < count; ++i)
    {
        interleaved[(size_t) i * 2] = channels[0][i];
        interleaved[(size_t) i * 2 + 1] = channels[1][i];
    }
    return ebur128_add_frames_float (meter.get(), interleaved.data(), (size_t) count) == EBUR128_SUCCESS
               ? owLoudnessOk
               : owLoudnessEngineFailure;
}

int32_t LoudnessProcessor::endPass (int32_t pass, void*)
{
    if (pass != 1 && pass != 2)
        return owLoudnessBadArgument;
    if (stage != (pass == 1 ? Stage::inPass1 : Stage::inPass2))
        return owLoudnessOutOfOrder;

    if (pass == 2)
    {
        // A different length means that pass 2 did not carry the audio that was measured: 96000
        // samples followed by 95488 fail here.
        if (samplesInPass != samplesInPass1)
            return fail (owLoudnessPassMismatch);
        stage = Stage::pass2Ended;
        return owLoudnessOk;
    }
    // Kept for the comparison at the end of pass 2, since beginPass() sets the running count back
    // to zero.
    samplesInPass1 = samplesInPass;
    return endMeasuring();
}

int32_t LoudnessProcessor::endMeasuring()
{
    double loudness = 0.0;
    if (ebur128_loudness_global (meter.get(), &loudness) != EBUR128_SUCCESS)
        return fail (owLoudnessEngineFailure);
    // Without a block above the absolute gate the library answers minus infinity.
    if (! std::isfinite (loudness))
        return fail (owLoudnessNoGatedBlock);

    double peak = 0.0;
    for (unsigned int channel = 0; channel < measuredChannels; ++channel)
    {
        double channelPeak = 0.0;
        if (ebur128_true_peak (meter.get(), channel, &channelPeak) != EBUR128_SUCCESS)
            return fail (owLoudnessEngineFailure);
        // The louder channel decides, still as a linear value.
        peak = std::max (peak, channelPeak);
    }
    integratedLoudness = loudness;
    // Converts to decibels: a peak of 1.0 gives 0 and 0.5 gives about -6.02.
    truePeak = 20.0 * std::log10 (peak);
    // Set last, so pass 2 can begin only when both values are stored.
    stage = Stage::pass1Ended;
    return owLoudnessOk;
}

int32_t LoudnessProcessor::getResult (OWLoudnessResult* result)
{
    if (result == nullptr)
        return owLoudnessBadArgument;
    if (stage != Stage::pass2Ended)
        return owLoudnessOutOfOrder;

    // The smaller of these two gains wins. With a target of -23 and a loudness of -30 the audio
    // could rise by 7, but a true peak of -4 under a ceiling of -1 leaves room for 3, so the
    // correction is 3 before the limits apply.
    const double towardsTarget = parameters.targetLoudness - integratedLoudness;
    const double belowCeiling = parameters.truePeakCeiling - truePeak;
    // The cut is a negative gain, and a positive setting counts as 0. The boost is raised to at
    // least the cut, because std::clamp requires ordered bounds.
    const double cut = std::min (0.0, (double) parameters.largestCut);
    const double boost = std::max (cut, (double) parameters.largestBoost);

    std::memset (result, 0, sizeof (*result));
    result->integratedLoudness = (float) integratedLoudness;
    result->truePeak = (float) truePeak;
    // The limits are applied last: a needed gain of -15 with a largest cut of -10 gives -10.
    result->correction = (float) std::clamp (std::min (towardsTarget, belowCeiling), cut, boost);
    return owLoudnessOk;
}
