#include "MainWindow.h"

#include "MainContentComponent.h"
#include "UserSettings.h"

MainWindow::MainWindow (const juce::String& name)
    : juce::DocumentWindow (name, juce::Colours::black, juce::DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (39);
    setResizeLimits (483, 294, 3840, 2160);
    setResizable (true, true);
    setFullScreen (false);

    mainContent = new MainContentComponent();
    setContentOwned (mainContent, true);
    centreWithSize (getWidth(), getHeight());

    setVisible (! UserSettings::get().getBoolValue ("minimizeOnStart", false));
}

MainWindow::~MainWindow()
{
    clearContentComponent();
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
