#pragma once

#include <gtest/gtest.h>

// The one environment of type T of a test program, however many of its files ask for it, so
// that files compiled together or apart set the program up the same way.
template <typename T>
T& programEnvironment()
{
    static auto* const environment = static_cast<T*> (::testing::AddGlobalTestEnvironment (new T()));
    return *environment;
}
