/*
 * Declares a two-pass loudness processor whose stage decides which call is accepted next, and
 * which keeps the first pass's measurement until the result is asked for.
 */
#pragma once

#include "OWLoudnessProc.h"

#include <ebur128.h>

#include <memory>
#include <vector>

// The processor behind CreateOWLoudnessProc: libebur128 measures, this class keeps the order
// of the calls and turns the measurement into the correction.
class LoudnessProcessor final : public OWLoudnessProc
{
public:
    LoudnessProcessor() = default;
    ~LoudnessProcessor();

    LoudnessProcessor (const LoudnessProcessor&) = delete;
    LoudnessProcessor& operator= (const LoudnessProcessor&) = delete;

    int32_t init (const OWLoudnessFormat* format, const OWLoudnessParameters* parameters) override;
    int32_t beginPass (int32_t pass, OWLoudnessCallback callback, void* user) override;
    int32_t process (float* const* channels, int32_t count, void* work) override;
    int32_t endPass (int32_t pass, void* work) override;
    int32_t getResult (OWLoudnessResult* result) override;

private:
    // Stages advance in this order and never go back. A failure during a pass leads to failed,
    // which no call accepts as its starting point, so a new processor is needed.
    enum class Stage
    {
        created,
        initialised,
        inPass1,
        pass1Ended,
        inPass2,
        pass2Ended,
        failed
    };

    int32_t measure (float* const* channels, int32_t count);
    int32_t endMeasuring();
    int32_t fail (int32_t status);

    // The meter is allocated by the library and must be released by it, not by delete.
    struct StateDeleter
    {
        void operator() (ebur128_state* state) const;
    };

    Stage stage = Stage::created;
    std::unique_ptr<ebur128_state, StateDeleter> meter;
    // A copy made by init, so the caller's structure need not stay alive.
    OWLoudnessParameters parameters {};
    // May be null, in which case process() reports no progress.
    OWLoudnessCallback callback = nullptr;
    void* callbackUser = nullptr;
    int64_t samplesInPass1 = 0;
    int64_t samplesInPass = 0;
    std::vector<float> interleaved;
    // Both results are in decibel units and hold a measurement from the end of pass 1.
    double integratedLoudness = 0.0;
    double truePeak = 0.0;
};
