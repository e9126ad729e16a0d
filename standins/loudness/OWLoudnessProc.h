#pragma once

// The loudness processor library OWLoudnessProc as the sampler uses it: two exported functions
// that create and destroy a processor, and the records passed to it. One processor measures
// one signal in two passes: init, beginPass(1), process per block, endPass(1), beginPass(2),
// process per block, endPass(2), getResult. Every operation returns 0 on success.
//
// This build's processor measures per ITU-R BS.1770-4 / EBU R128:
// - pass 1 measures the gated integrated loudness and the true peak of the signal; digital
//   silence (samples of exactly 0 in both channels) at the end of the signal is not part of
//   it, so a caller may fill its last block with zeros;
// - pass 2 verifies that the same number of samples arrives again, and changes nothing else;
// - the correction is min (target - integrated loudness, ceiling - true peak), clamped to
//   [largest cut, largest boost].
// A signal without a single gated block (silence, or less than 400 ms of it) has no loudness and
// ends pass 1 with noGatedBlock. Calls out of order are refused with outOfOrder, never acted on.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#if defined(OWLOUDNESSPROC_BUILDING)
#define OWLOUDNESSPROC_API __declspec(dllexport)
#else
#define OWLOUDNESSPROC_API __declspec(dllimport)
#endif
#else
#define OWLOUDNESSPROC_API __attribute__ ((visibility ("default")))
#endif

struct OWLoudnessFormat
{
    float sampleRate; // above 0
    int32_t channels; // 2: the processor measures stereo only
};

// Fourteen 32-bit fields. Fields 1, 3, 11 and 12 are read; the others are accepted and ignored.
struct OWLoudnessParameters
{
    float targetLoudness; //  1: LUFS (-23)
    float field2; //          2
    float truePeakCeiling; // 3: dBTP (-1)
    int32_t field4; //        4
    int32_t field5; //        5
    int32_t field6; //        6
    float field7; //          7
    int32_t field8; //        8
    float field9; //          9
    float field10; //        10
    float largestBoost; //   11: dB (+24)
    float largestCut; //     12: dB (-24), at most 0
    int32_t field13; //      13
    int32_t field14; //      14
};
static_assert (sizeof (OWLoudnessParameters) == 56, "the parameter record is fourteen 32-bit fields");

struct OWLoudnessResult
{
    float integratedLoudness; //  0: LUFS, gated
    float truePeak; //            4: dBTP, the largest of the channels
    uint8_t reserved[56]; //      8
    float correction; //         64: dB that bring the signal to the target
    uint8_t reserved2[8]; //     68
};
static_assert (sizeof (OWLoudnessResult) == 76, "the result record is 76 bytes");
static_assert (offsetof (OWLoudnessResult, correction) == 64, "the correction is the float at byte 64");

enum OWLoudnessStatus : int32_t
{
    owLoudnessOk = 0,
    owLoudnessBadArgument = 1, // a null pointer, a pass other than 1 or 2, a negative count
    owLoudnessBadFormat = 2, //   a rate of 0 or less, a channel count other than 2
    owLoudnessOutOfOrder = 3, //  an operation the processor's state does not allow now
    owLoudnessNoGatedBlock = 4, //silence, or less than 400 ms of signal
    owLoudnessPassMismatch = 5, //pass 2 brought another number of samples than pass 1
    owLoudnessStoppedByCaller = 6, // the pass callback returned non-zero
    owLoudnessEngineFailure = 7 // the measurement itself failed (out of memory)
};

// Called by process after each block with the caller's user value, the pass and the samples
// measured in it so far; a non-zero return stops the pass.
using OWLoudnessCallback = int32_t (*) (void* user, int32_t pass, int64_t samplesSoFar);

// The processor. It is destroyed only through DestroyOWLoudnessProc, hence no virtual
// destructor: the five operations are the whole of its table, in this order.
class OWLoudnessProc
{
public:
    virtual int32_t init (const OWLoudnessFormat* format, const OWLoudnessParameters* parameters) = 0;
    virtual int32_t beginPass (int32_t pass, OWLoudnessCallback callback, void* user) = 0;
    // channels: an array of two channel pointers of count float samples each. work: a
    // caller-owned block of up to 72 bytes that the processor neither reads nor writes.
    virtual int32_t process (float* const* channels, int32_t count, void* work) = 0;
    virtual int32_t endPass (int32_t pass, void* work) = 0;
    virtual int32_t getResult (OWLoudnessResult* result) = 0;

protected:
    ~OWLoudnessProc() = default;
};

extern "C"
{
    OWLOUDNESSPROC_API OWLoudnessProc* CreateOWLoudnessProc();
    // Null is accepted and ignored.
    OWLOUDNESSPROC_API void DestroyOWLoudnessProc (OWLoudnessProc* processor);
}
