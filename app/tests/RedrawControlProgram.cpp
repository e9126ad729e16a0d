// The control for the main window's redraw after a modal dialog: an empty application, built
// as Ravix App is, whose one window has the main window's options (its own title bar, sizable,
// on the task bar) and none of its code (no frame hook, loading window or tray icon). It shows an
// alert window modally, closes it, changes its content from red to green and reads back what the
// screen shows. Prints "redrawn" and exits 0 when the screen shows green, "stale" and exits 1
// when it still shows red. An optional argument names a PNG file for the screen's picture;
// "--no-dialog" changes the content without the dialog, the control's own control.
#include "ScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
class Content : public juce::Component
{
public:
    Content() { setSize (600, 400); }

    void setColour (juce::Colour newColour)
    {
        colour = newColour;
        repaint();
    }

    void paint (juce::Graphics& g) override { g.fillAll (colour); }

private:
    juce::Colour colour = juce::Colours::red;
};

class ControlWindow : public juce::DocumentWindow
{
public:
    ControlWindow() : juce::DocumentWindow ("Redraw control", juce::Colours::black, allButtons, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (39);
        setResizable (true, true);
        setContentOwned (content = new Content(), true);
        setTopLeftPosition (100, 100);
        setVisible (true);
    }

    // As the main window's: always a caption and a sizing frame, whatever the own title bar.
    int getDesktopWindowStyleFlags() const override
    {
        return juce::DocumentWindow::getDesktopWindowStyleFlags() | juce::ComponentPeer::windowAppearsOnTaskbar
               | juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable
               | juce::ComponentPeer::windowHasMaximiseButton;
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }

    Content* content = nullptr;
};

class ControlApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "RedrawControl"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        auto arguments = juce::StringArray::fromTokens (commandLine, true);
        withDialog = ! arguments.contains ("--no-dialog");
        arguments.removeString ("--no-dialog");
        pictureFile = arguments.joinIntoString (" ").unquoted().trim();
        window = std::make_unique<ControlWindow>();
        juce::Timer::callAfterDelay (1500, [this] {
            if (withDialog)
                showDialog();
            else
                changeContent();
        });
    }

    void shutdown() override
    {
        alert.reset();
        window.reset();
    }

private:
    void showDialog()
    {
        alert = std::make_unique<juce::AlertWindow> ("Update Check Failed", "A modal dialog",
                                                     juce::MessageBoxIconType::NoIcon);
        alert->addButton ("OK", 1);
        alert->enterModalState (true, nullptr, false);
        juce::Timer::callAfterDelay (1500, [this] {
            alert->exitModalState (1);
            alert.reset();
            changeContent();
        });
    }

    void changeContent()
    {
        window->content->setColour (juce::Colours::green);
        juce::Timer::callAfterDelay (1500, [this] { judge(); });
    }

    void judge()
    {
        const auto area = window->content->getScreenBounds().reduced (20);
        const auto picture = ScreenCapture::capture (area);
        if (pictureFile.isNotEmpty() && picture.isValid())
        {
            juce::File file (pictureFile);
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }
        const auto centre = picture.isValid() ? picture.getPixelAt (picture.getWidth() / 2, picture.getHeight() / 2)
                                              : juce::Colours::transparentBlack;
        const bool redrawn = centre.getGreen() > 100 && centre.getRed() < 100;
        std::cout << (redrawn ? "redrawn" : "stale") << " (centre " << centre.toDisplayString (false) << ")"
                  << std::endl;
        setApplicationReturnValue (redrawn ? 0 : 1);
        quit();
    }

    juce::String pictureFile;
    bool withDialog = true;
    std::unique_ptr<ControlWindow> window;
    std::unique_ptr<juce::AlertWindow> alert;
};
} // namespace

START_JUCE_APPLICATION (ControlApplication)
