// The yardstick of scripts/measure-startup.sh: a program of the same framework, compile flags and
// libraries as Ravix App that shows nothing but an empty window of the main window's size.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class EmptyWindow : public juce::DocumentWindow
{
public:
    EmptyWindow() : juce::DocumentWindow ("Empty App", juce::Colours::black, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (false);
        auto* content = new juce::Component();
        content->setSize (1152, 770);
        setContentOwned (content, true);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class EmptyApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Empty App"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    void initialise (const juce::String&) override { window = std::make_unique<EmptyWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<EmptyWindow> window;
};
} // namespace

START_JUCE_APPLICATION (EmptyApp)
