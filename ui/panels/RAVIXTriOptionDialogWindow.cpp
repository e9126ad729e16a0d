#include "RAVIXTriOptionDialogWindow.h"

#include "DialogPanelPainter.h"

RAVIXTriOptionDialogWindow::RAVIXTriOptionDialogWindow (const juce::String& text, const juce::String& option1,
                                                        const juce::String& option2, const juce::String& option3,
                                                        const juce::String& name)
    : message (text)
{
    setName (name);
    const juce::String labels[] = { option1, option2, option3 };
    for (int i = 0; i < 3; ++i)
    {
        auto& button = buttons[(size_t) i];
        button = std::make_unique<juce::TextButton> (labels[i]);
        button->onClick = [this, i] {
            if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
                dialog->exitModalState (resultForOption (i));
        };
        addAndMakeVisible (*button);
    }
}

void RAVIXTriOptionDialogWindow::resized()
{
    auto row = getLocalBounds().removeFromBottom (56).reduced (16, 10);
    const int width = juce::jmin (150, (row.getWidth() - 24) / 3);
    for (int i = 2; i >= 0; --i)
    {
        buttons[(size_t) i]->setBounds (row.removeFromRight (width));
        row.removeFromRight (12);
    }
}

void RAVIXTriOptionDialogWindow::paint (juce::Graphics& g)
{
    DialogPanelPainter::paintMessage (g, getLocalBounds().withTrimmedBottom (56), message);
}
