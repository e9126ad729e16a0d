#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

// The framework's GUI side started for tests, with eventually() running its message loop. A
// program registers one for all its tests (::testing::AddGlobalTestEnvironment); a fixture
// that wants the framework afresh for each test holds one and starts it with SetUp. It shuts
// the framework down in TearDown, or at the latest when it is destroyed.
class JuceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
