#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Makes sure only one Ravix App runs per user. A second start asks the first one
// to show its window and then ends. Where the framework already does this (its
// named mutex and broadcast on Windows) the guard leaves it to the framework.
class SingleInstanceGuard
{
public:
    // onSecondStart runs on the message thread of the first instance.
    SingleInstanceGuard (const juce::File& folder, std::function<void()> onSecondStart);
    ~SingleInstanceGuard();

    // True when this process is the only instance; false when another one runs (it has been told).
    bool acquire();

    static bool frameworkHandlesSecondStarts();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceGuard)
};
