#pragma once

#include "core/UserSettings.h"
#include "testing/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

// A benchmark program's main: the registered benchmarks run with the framework's GUI side
// started and the settings opened in a throw-away home.
inline int runBenchmarksInTemporaryHome (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    const TemporaryHome home;
    UserSettings::open();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UserSettings::close();
    return 0;
}
