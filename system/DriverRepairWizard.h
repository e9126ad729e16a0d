#pragma once

#include "DriverRepairContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The driver repair's window: a title bar with a close button only, which (like Escape) hides
// the window; it is never deleted by closing. The help panel holds it as a hidden child.
class DriverRepairWizard : public juce::DialogWindow
{
public:
    DriverRepairWizard (const juce::String& title, juce::Colour backgroundColour);
    ~DriverRepairWizard() override;

    DriverRepairContent& getRepairContent() noexcept { return content; }

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;
    // A window inside another is active only while it holds the focus; its close button must
    // work all the same.
    void activeWindowStatusChanged() override;

private:
    DriverRepairContent content { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriverRepairWizard)
};
