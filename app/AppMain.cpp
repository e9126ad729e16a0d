#include <juce_gui_basics/juce_gui_basics.h>

class RavixApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Ravix App"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> ("Ravix App", juce::Colours::black, juce::DocumentWindow::allButtons);
        window->setSize (1152, 770);
        window->setVisible (true);
    }
    void shutdown() override { window = nullptr; }
private:
    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION (RavixApplication)
