#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The library's message boxes that do not wait for an answer ("Unknown File", "File Could Not
// Be Moved", "Audio File Not Supported") and the one question that waits ("File Already Exists"). Tests replace how they are shown and read them.
// Message thread only.
class LibraryAlerts
{
public:
    using Handler = std::function<void (const juce::String& title, const juce::String& message)>;

    // Shows a box without icon and with one "OK" button; title and message are already translated.
    // onClosed runs once the box was closed (with a test's handler, once the handler returned).
    static void show (const juce::String& title, const juce::String& message, std::function<void()> onClosed = {});

    // The same with the warning icon: a mic profile that cannot be read, written or made. While
    // start-up gathers warnings (AppFolders::GatheredWarnings) it joins them instead.
    static void warn (const juce::String& title, const juce::String& message);

    // An empty handler shows the framework's box again; returns the replaced one.
    static Handler setHandler (Handler handler);

    // A blocking box with a warning icon, "OK" and "CANCEL"; true for OK. Tests answer it.
    using Question = std::function<bool (const juce::String& title, const juce::String& message)>;
    static bool ask (const juce::String& title, const juce::String& message);
    static Question setQuestionHandler (Question handler);
};
