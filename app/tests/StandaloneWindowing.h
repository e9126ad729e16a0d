#pragma once

#include "app/RavixControlApplication.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Windows opened by a test run as the program's do: with an application factory present
// the framework sets up the windowing system for a standalone application (thread-safe X
// calls, its own X error handling).
inline const bool standaloneWindowing = [] {
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* {
        return new RavixControlApplication();
    };
    return true;
}();
