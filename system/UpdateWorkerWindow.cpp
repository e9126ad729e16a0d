#include "UpdateWorkerWindow.h"

namespace
{
std::atomic<bool> workerWindowsShown { true };
UpdateWorkerWindow* currentModalWorkerWindow = nullptr;
} // namespace

class UpdateWorkerWindow::Content : public juce::Component,
                                    private juce::Timer
{
public:
    explicit Content (UpdateWorkerWindow& ownerWindow) : owner (ownerWindow), bar (shownProgress)
    {
        setName (owner.look.title.trim());
        title.setText (owner.look.title.trim(), juce::dontSendNotification);
        title.setJustificationType (juce::Justification::centred);
        addAndMakeVisible (title);
        if (owner.look.showsProgress)
            addAndMakeVisible (bar);
        if (owner.look.cancelText.isNotEmpty())
        {
            cancelButton.setButtonText (owner.look.cancelText);
            cancelButton.onClick = [this] { owner.cancel(); };
            addAndMakeVisible (cancelButton);
        }
        setSize (360, 140);
        refresh();
        startTimer (50);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void resized() override
    {
        auto area = getLocalBounds().reduced (16);
        title.setBounds (area.removeFromTop (40));
        area.removeFromTop (8);
        bar.setBounds (area.removeFromTop (22));
        area.removeFromTop (12);
        cancelButton.setBounds (area.removeFromTop (28).withSizeKeepingCentre (110, 28));
    }

    // Closes the window of a launched worker once it has ended.
    bool closesWhenEnded = false;

private:
    void timerCallback() override
    {
        refresh();
        if (closesWhenEnded && ! owner.isThreadRunning())
        {
            stopTimer();
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Content> (this)] {
                if (safe != nullptr)
                    safe->owner.closeWindow();
            });
        }
    }

    void refresh() { shownProgress = owner.progress.load(); }

    UpdateWorkerWindow& owner;
    double shownProgress = 0.0;
    juce::Label title;
    juce::ProgressBar bar;
    juce::TextButton cancelButton;
};

UpdateWorkerWindow::UpdateWorkerWindow (Look windowLook)
    : juce::Thread (windowLook.title.trim().isNotEmpty() ? windowLook.title.trim() : "Update worker"),
      look (std::move (windowLook))
{}

UpdateWorkerWindow::~UpdateWorkerWindow()
{
    stopThread (look.stopTimeoutMs);
    closeWindow();
}

void UpdateWorkerWindow::setWindowsShown (bool shown)
{
    workerWindowsShown = shown;
}

UpdateWorkerWindow* UpdateWorkerWindow::getCurrentModal() noexcept
{
    return currentModalWorkerWindow;
}

juce::Component& UpdateWorkerWindow::getContent()
{
    if (content == nullptr)
        content = std::make_unique<Content> (*this);
    return *content;
}

void UpdateWorkerWindow::cancel()
{
    cancelPressed = true;
    signalThreadShouldExit();
}

void UpdateWorkerWindow::showWindow()
{
    if (! workerWindowsShown)
        return;
    auto& shown = getContent();
    frame = std::make_unique<juce::DocumentWindow> (shown.getName(), juce::Colours::black, 0);
    frame->setUsingNativeTitleBar (false);
    frame->setTitleBarHeight (0);
    frame->setContentNonOwned (&shown, true);
    frame->centreWithSize (frame->getWidth(), frame->getHeight());
    frame->setVisible (true);
}

void UpdateWorkerWindow::closeWindow()
{
    if (frame != nullptr)
        frame->clearContentComponent();
    frame.reset();
}

bool UpdateWorkerWindow::runModally()
{
    cancelPressed = false;
    showWindow();
    const juce::ScopedValueSetter<UpdateWorkerWindow*> modal (currentModalWorkerWindow, this);
    startThread();
    while (isThreadRunning())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    closeWindow();
    return ! cancelPressed;
}

void UpdateWorkerWindow::launch()
{
    cancelPressed = false;
    showWindow();
    if (content != nullptr)
        content->closesWhenEnded = true;
    startThread();
}
