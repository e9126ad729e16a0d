#pragma once

#include "DocumentWindowWithSnap.h"
#include "RepaintFallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainContentComponent;
class RAVIXTrayIconComponent;

// The program's only top-level window: draws its own title bar, shows a loading window
// while it builds its content, owns the tray icon, and closes, minimises to the tray or
// asks first, as the setting "exitBehaviour" says.
class MainWindow : public juce::ApplicationCommandTarget,
                   public DocumentWindowWithSnap
{
public:
    // The picture of the title bar and the tray.
    static constexpr const char* iconResource = "ravix_app_icon_desktop3x_png";

    explicit MainWindow (const juce::String& name);
    ~MainWindow() override;

    MainContentComponent& getMainContent() { return *mainContent; }
    RAVIXTrayIconComponent* getTrayIcon() const { return trayIcon.get(); }
    juce::DialogWindow* getCloseDialog() const { return closeDialog.getComponent(); }

    void resized() override;
    void activeWindowStatusChanged() override {}
    void closeButtonPressed() override;
    // What the answer of the "Close App" question does (2 Exit, 3 Minimize, 1 Cancel, 0 closed).
    void handleCloseAnswer (int result);
    // Every quit the user asks for (the close button's Exit, the tray's Close, a quit signal): the
    // unsaved mic profile question first; an answer that keeps the changes unsaved stays running.
    // True when the quit goes on.
    bool quitAskingAboutUnsavedChanges();

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const InvocationInfo&) override { return false; }

private:
    void showLoadingWindow();

    // Keeps every window of the program drawn where the system's vertical blank cannot be waited for.
    RepaintFallback repaintFallback;
    std::unique_ptr<RAVIXTrayIconComponent> trayIcon;
    juce::Component::SafePointer<juce::DialogWindow> closeDialog;
    MainContentComponent* mainContent = nullptr; // owned as the window's content
    juce::Component::SafePointer<juce::DialogWindow> loadingDialog;
    int maximisedTop = 0;
    bool restoreFixDone = true;
    bool restoreFixArmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
