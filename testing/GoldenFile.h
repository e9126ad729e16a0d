#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Compares text with a checked-in golden file. With RAVIX_UPDATE_GOLDEN set, the file is first
// rewritten from the text, so a deliberate change of output is recorded by running the test once.
inline void expectGoldenText (const juce::File& file, const juce::String& actual)
{
    if (juce::SystemStats::getEnvironmentVariable ("RAVIX_UPDATE_GOLDEN", {}).isNotEmpty())
    {
        ASSERT_TRUE (file.replaceWithText (actual, false, false, "\n"));
    }
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    EXPECT_EQ (actual, file.loadFileAsString()) << file.getFileName();
}
