#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

// The program's only top-level window, holding the main content.
class MainWindow : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name);
    ~MainWindow() override;

    MainContentComponent& getMainContent() { return *mainContent; }

    void closeButtonPressed() override;

private:
    MainContentComponent* mainContent = nullptr; // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
