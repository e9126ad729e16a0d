#pragma once

#include "testing/Eventually.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

// A panel as the owned content of a dialog window in an asynchronous modal state, as the
// application hosts it; the result is the code the modal state ended with.
class HostedPanel
{
public:
    explicit HostedPanel (juce::Component* panel, int width = 450, int height = 186)
    {
        panel->setSize (width, height);
        juce::DialogWindow::LaunchOptions options;
        options.dialogTitle = "panel";
        options.content.setOwned (panel);
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = false;
        options.resizable = false;
        dialog.reset (options.create());
        // The callback may run after this host is gone; it keeps the result alive itself.
        dialog->enterModalState (
            false, juce::ModalCallbackFunction::create ([answer = result] (int code) { *answer = code; }));
    }

    ~HostedPanel()
    {
        if (dialog->isCurrentlyModal())
            dialog->exitModalState (0);
    }

    juce::DialogWindow& getDialog() { return *dialog; }

    // The code the modal state ended with, once its callback ran; -1 when it did not end.
    int waitForResult()
    {
        eventually ([this] { return result->has_value(); }, std::chrono::seconds (2));
        return result->value_or (-1);
    }

private:
    std::unique_ptr<juce::DialogWindow> dialog;
    std::shared_ptr<std::optional<int>> result = std::make_shared<std::optional<int>>();
};
