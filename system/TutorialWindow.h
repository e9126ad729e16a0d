#pragma once

#include "ui/panels/InputSelectorTextWindow_Textbutton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>

class MainContentServices;

// The first-run tutorial: a welcome screen for the start keys "WelcomeConnected" and
// "WelcomeNotConnected", whose NEXT ends the hosting dialog with 1 once the owner reports a
// connected device, and five pages for "TutorialContinue" (or any other key), whose last NEXT
// ends the dialog with 0.
class TutorialWindow : public juce::Component,
                       private juce::Button::Listener
{
public:
    static constexpr int numberOfPages = 5;

    TutorialWindow (const juce::String& componentName, const juce::String& startKey, MainContentServices* owner);
    ~TutorialWindow() override;

    const juce::String& getPage() const noexcept { return startKey; }
    // -1 on the welcome screen, then 0 to 4.
    int getPageIndex() const noexcept { return pageIndex; }

    juce::Button& getNextButton() { return nextButton; }
    juce::Button& getBackButton() { return prevButton; }
    juce::Label& getHeader() { return header; }
    juce::TextEditor& getMessage() { return message; }
    juce::ImageComponent& getPicture() { return picture; }
    juce::ImageComponent& getDots() { return dots; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    bool isWelcome() const;
    void showPage();
    void showPageImage (int index);
    void drawPageDots (int index);

    InputSelectorTextWindow_Textbutton prevButton { "prevButton" }, nextButton { "nextButton" };
    juce::ImageComponent picture { "CurrentImage" };
    juce::TextEditor message { "Message" };
    juce::Label header { "Header" };
    MainContentServices* owner;
    juce::ImageComponent dots { "DotsImage" };
    std::map<juce::String, juce::String> startTexts;
    std::array<juce::String, numberOfPages> pageTexts, pageHeaders;
    juce::String startKey;
    std::array<juce::Image, numberOfPages> pageImages;
    int pageIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TutorialWindow)
};
