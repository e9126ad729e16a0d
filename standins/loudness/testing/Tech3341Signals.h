#pragma once

// Test signals of EBU Tech 3341 (loudness cases 1 to 5, true-peak cases 15 to 19), synthesised
// at any rate, and a run of a loudness processor over one of them in blocks, both passes.

#include "standins/loudness/OWLoudnessProc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tech3341
{
struct Segment
{
    double dBFS; // peak level of the sine, the same in both channels
    double seconds;
};

struct Signal
{
    std::string name;
    double frequency; // Hz; 0: a quarter, sixth or eighth of the rate, as divisor says
    int rateDivisor; //  frequency = rate / rateDivisor when frequency is 0
    double phaseDegrees;
    std::vector<Segment> segments;
    double expected; //  LUFS or dBTP
    double below; //     tolerance below and above the expected value
    double above;
    // A raised-cosine fade at both ends: a sine that starts with a step from silence has a
    // true peak above its own at the step, which is not what the true-peak cases measure.
    double fadeSeconds = 0.0;
};

inline std::vector<Signal> loudnessCases()
{
    return {
        { "case 1", 1000.0, 0, 0.0, { { -23.0, 20.0 } }, -23.0, 0.1, 0.1 },
        { "case 2", 1000.0, 0, 0.0, { { -33.0, 20.0 } }, -33.0, 0.1, 0.1 },
        { "case 3", 1000.0, 0, 0.0, { { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } }, -23.0, 0.1, 0.1 },
        { "case 4",
          1000.0,
          0,
          0.0,
          { { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } },
          -23.0,
          0.1,
          0.1 },
        { "case 5", 1000.0, 0, 0.0, { { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } }, -23.0, 0.1, 0.1 },
    };
}

// The Tech's true-peak tolerance is +0.2 / -0.4 dB.
inline std::vector<Signal> truePeakCases()
{
    const double half = 20.0 * std::log10 (0.5);
    const double high = 20.0 * std::log10 (1.41);
    return {
        { "case 15", 0.0, 4, 0.0, { { half, 2.0 } }, -6.0, 0.4, 0.2, 0.02 },
        { "case 16", 0.0, 4, 45.0, { { half, 2.0 } }, -6.0, 0.4, 0.2, 0.02 },
        { "case 17", 0.0, 6, 60.0, { { half, 2.0 } }, -6.0, 0.4, 0.2, 0.02 },
        { "case 18", 0.0, 8, 67.5, { { half, 2.0 } }, -6.0, 0.4, 0.2, 0.02 },
        { "case 19", 0.0, 4, 45.0, { { high, 2.0 } }, 3.0, 0.4, 0.2, 0.02 },
    };
}

inline int64_t lengthInSamples (const Signal& signal, double rate)
{
    int64_t total = 0;
    for (const auto& segment : signal.segments)
        total += (int64_t) std::llround (segment.seconds * rate);
    return total;
}

// Samples [first, first + count) of the signal into both channels; silence past its end.
inline void render (const Signal& signal, double rate, int64_t first, int count, float* left, float* right)
{
    const double pi = 3.14159265358979323846;
    const double frequency = signal.frequency > 0.0 ? signal.frequency : rate / signal.rateDivisor;
    const double phase = signal.phaseDegrees * pi / 180.0;
    int64_t segmentStart = 0;
    size_t segment = 0;
    size_t amplitudeOf = signal.segments.size();
    const int64_t total = lengthInSamples (signal, rate);
    double amplitude = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const int64_t n = first + i;
        while (segment < signal.segments.size()
               && n >= segmentStart + (int64_t) std::llround (signal.segments[segment].seconds * rate))
            segmentStart += (int64_t) std::llround (signal.segments[segment++].seconds * rate);
        float value = 0.0f;
        if (segment < signal.segments.size())
        {
            if (segment != amplitudeOf)
            {
                amplitudeOf = segment;
                amplitude = std::pow (10.0, signal.segments[segment].dBFS / 20.0);
            }
            value = (float) (amplitude * std::sin (2.0 * pi * frequency * (double) n / rate + phase));
            const double fromEdge = (double) std::min (n, total - 1 - n) / rate;
            if (fromEdge < signal.fadeSeconds)
                value *= (float) (0.5 - 0.5 * std::cos (pi * fromEdge / signal.fadeSeconds));
        }
        left[i] = value;
        right[i] = value;
    }
}

struct Measurement
{
    int32_t status = owLoudnessOk; // the first non-zero status, or 0
    OWLoudnessResult result {};
};

inline OWLoudnessParameters defaultParameters()
{
    OWLoudnessParameters parameters {};
    parameters.targetLoudness = -23.0f;
    parameters.truePeakCeiling = -1.0f;
    parameters.largestBoost = 24.0f;
    parameters.largestCut = -24.0f;
    return parameters;
}

// Both passes over the signal in blocks of blockSize samples.
inline Measurement measure (OWLoudnessProc& processor, const Signal& signal, double rate, int blockSize = 48000)
{
    Measurement measurement;
    const OWLoudnessFormat format { (float) rate, 2 };
    const auto parameters = defaultParameters();
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    float* channels[] = { left.data(), right.data() };
    unsigned char work[72];
    const auto total = lengthInSamples (signal, rate);

    const auto step = [&measurement] (int32_t status) {
        measurement.status = status;
        return status == owLoudnessOk;
    };
    if (! step (processor.init (&format, &parameters)))
        return measurement;
    for (int32_t pass = 1; pass <= 2; ++pass)
    {
        if (! step (processor.beginPass (pass, nullptr, nullptr)))
            return measurement;
        for (int64_t first = 0; first < total; first += blockSize)
        {
            const int count = (int) std::min<int64_t> (blockSize, total - first);
            render (signal, rate, first, count, left.data(), right.data());
            if (! step (processor.process (channels, count, work)))
                return measurement;
        }
        if (! step (processor.endPass (pass, work)))
            return measurement;
    }
    step (processor.getResult (&measurement.result));
    return measurement;
}
} // namespace tech3341
