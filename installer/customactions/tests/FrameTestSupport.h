#pragma once
// Shared set-up of the frame's tests: a scripted installer session and the action's log.
#include "standins/wcautil/testing/FakeMsi.h"
#include "standins/wcautil/WcaUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bwica::testing
{
inline MsiString Text(const std::string& ascii)
{
    return MsiText(ascii);
}

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override { msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0")); }
    void TearDown() override
    {
        if (WcaIsInitialized())
            WcaFinalize(0);
    }

    // The log lines without the action's log name.
    std::vector<std::string> log() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : msi.logLines())
        {
            const size_t text = line.find(":  ");
            lines.push_back(text == std::string::npos ? line : line.substr(text + 3));
        }
        return lines;
    }

    bool logged(const std::string& line) const
    {
        const std::vector<std::string> lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::string statusCode() const { return FakeMsi::Narrow(msi.property("BWICA_PROP_STATUS_CODE")); }

    FakeMsi msi;
};

// The delimiter between parameters, short for writing parameter texts.
inline const std::string D = "{::BWICAKVPDLMTR::}";
// The machine's Run key, where a setup that goes on after a restart is registered.
inline constexpr const wchar_t* kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
} // namespace bwica::testing
