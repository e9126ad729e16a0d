#pragma once

#include <string>

namespace brenwick
{

// Sends one text to the debugger output (OutputDebugStringA on Windows, standard error
// elsewhere), or to the capture installed on the calling thread.
void BWDebugOutput(const char* text);

// The system's own debugger output, past any capture (one file per platform).
void BWSystemDebugOutput(const char* text);

// Collects the debugger output of the current thread while it lives (tests, fuzzing).
class BWDebugOutputCapture
{
public:
    BWDebugOutputCapture();
    ~BWDebugOutputCapture();
    BWDebugOutputCapture(const BWDebugOutputCapture&) = delete;
    BWDebugOutputCapture& operator=(const BWDebugOutputCapture&) = delete;

    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    friend void BWDebugOutput(const char* text);
    std::string text_;
    BWDebugOutputCapture* previous_;
};

} // namespace brenwick
