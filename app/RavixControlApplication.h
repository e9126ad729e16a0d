#pragma once

#include "core/ApplicationVersion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainWindow;
class QuitSignals;
class SingleInstanceGuard;

// The program's application object: start-up, a second start, system quit,
// suspend and resume, and shutdown.
class RavixControlApplication : public juce::JUCEApplication
{
public:
    RavixControlApplication();
    ~RavixControlApplication() override;

    const juce::String getApplicationName() override { return "Ravix App"; }
    const juce::String getApplicationVersion() override { return applicationVersion; }
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void suspended() override;
    void resumed() override;
    // Commands travel on to the main window and from there down the main content.
    juce::ApplicationCommandTarget* getNextCommandTarget() override;

    void applyColourScheme();
    void writeLanguagePacks();
    void loadKeyBindings();
    void createDefaultFolders (const juce::String& profilePath);
    void writeDefaultProfiles (const juce::File& folder);
    void writeDefaultMicProfiles (const juce::File& folder);
    void applyProfilesOnExit();

    // The process-wide command manager (null outside start-up and shutdown).
    static juce::ApplicationCommandManager* getCommandManager();

    MainWindow* getMainWindow() const { return mainWindow.get(); }
    bool isTestMode() const { return testMode; }
    bool isRunning() const { return startupFinished; }

    // "test" anywhere in the command line, in any letter case.
    static bool asksForTestMode (const juce::String& commandLine);

private:
    void fitWindowToDisplay();

    std::unique_ptr<SingleInstanceGuard> instanceGuard;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<MainWindow> mainWindow;
    bool testMode = false;
    bool startupFinished = false;
    bool profilesAppliedOnExit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RavixControlApplication)
};
