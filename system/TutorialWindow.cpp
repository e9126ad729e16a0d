/*
 * Steps through a start text and five numbered pages, with pageIndex as the only changing state.
 * The constructor prepares the texts and pictures of all pages, and the buttons move the index and
 * call showPage, which copies that page's content into the controls. Picture and dots are bitmaps
 * drawn to the size of their components, so resized draws them again. On a welcome start key the
 * index never moves: NEXT can only end the dialog.
 */
#include "TutorialWindow.h"

#include "core/MainContentServices.h"
#include "core/TranslationManager.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/DialogPanelStyle.h"

namespace
{
constexpr juce::uint32 tutorialButtonColour = 0xff3b413f;
constexpr juce::uint32 inactiveDotColour = 0xff3b413f;

// In the same order as headers and texts in the constructor: entry 0 is the picture of page 0, and
// so on.
const char* const pagePictureNames[TutorialWindow::numberOfPages] = { "the_ravix_app_png", "the_broswer_panel_png",
                                                                      "the_device_view_png",
                                                                      "the_configuration_view_png", "tutorial_bg_png" };
} // namespace

TutorialWindow::TutorialWindow (const juce::String& nameOfComponent, const juce::String& key,
                                MainContentServices* ownerServices)
    : juce::Component (nameOfComponent), owner (ownerServices), startKey (key)
{
    for (auto* button : { &prevButton, &nextButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (tutorialButtonColour));
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    prevButton.setButtonText (translateText ("BACK"));
    // The loop above has made both buttons visible. BACK is hidden again until showPage reaches
    // the second page.
    prevButton.setVisible (false);
    nextButton.setButtonText (translateText ("NEXT"));
    addAndMakeVisible (picture);

    message.setJustification (juce::Justification::topLeft);
    message.setColour (juce::TextEditor::textColourId, juce::Colour (DialogPanelStyle::bodyTextColour));
    // With the background and both outlines at alpha 0, only the text shows on the panel colour
    // that paint fills in.
    message.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white.withAlpha (0.0f));
    message.setColour (juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha (0.0f));
    message.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::white.withAlpha (0.0f));
    message.setMultiLine (true, true);
    message.setReadOnly (true);
    message.setCaretVisible (false);
    addAndMakeVisible (message);

    header.setText (translateText ("WELCOME"), juce::dontSendNotification);
    header.setColour (juce::Label::textColourId, juce::Colour (DialogPanelStyle::headingTextColour));
    addAndMakeVisible (header);
    // Added hidden, because the dots belong to the numbered pages; showPage turns them on.
    addChildComponent (dots);

    const auto welcomeText = translateText (
        "Before we show you around, let's set your microphone level. Speak into your microphone in your normal "
        "speaking voice and set the gain so your volume remains in the \"Good\" range.");
    startTexts["WelcomeConnected"] = welcomeText;
    startTexts["WelcomeNotConnected"] = welcomeText;
    startTexts["TutorialContinue"] = translateText (
        "Now that your gain is set up, let's run through a little tutorial to get you acquainted with the App and "
        "Device.");

    const char* const headers[numberOfPages] = { "THE RAVIX APP", "THE BROWSER PANEL", "THE DEVICE VIEW PANEL",
                                                 "THE CONFIGURATION PANEL", "START PLAYING!" };
    const char* const texts[numberOfPages] = {
        "The Ravix app is divided into 3 panels: Browser, Device View, and Configuration.",
        "The Browser panel is where you can save and load profiles as well as view and load samples you've uploaded "
        "to the Ravix app or have recorded in the past.",
        "The Device View panel is a live representation of your current settings on Ravix. The Device View panel "
        "shows you where your knobs and sliders are set as well as what lighting effects you have assigned. If you "
        "want to change something, click on the button, knob, or slider in the Device View panel and the Ravix app "
        "will take you to the proper settings in the Configuration Panel.",
        "The Configuration panel is where you will make all of your adjustments to Ravix. Here you can change how "
        "your microphone sounds, control your effects presets, and determine which inputs go to your headphones, "
        "chat program, and broadcast software.",
        "That's the gist of it! Now go ahead, explore, and start making cool things!"
    };
    // Translated and loaded once, so turning a page only copies what is stored here.
    for (int page = 0; page < numberOfPages; ++page)
    {
        pageHeaders[(size_t) page] = translateText (headers[page]);
        pageTexts[(size_t) page] = translateText (texts[page]);
        pageImages[(size_t) page] = LookResources::image (pagePictureNames[page]);
    }

    // A key without a start text gives an empty message. It does not count as a welcome key
    // either, so NEXT leads to page 0.
    const auto start = startTexts.find (startKey);
    message.setText (start != startTexts.end() ? start->second : juce::String(), false);
}

TutorialWindow::~TutorialWindow()
{
    prevButton.removeListener (this);
    nextButton.removeListener (this);
}

bool TutorialWindow::isWelcome() const
{
    // Decided by the key and not by pageIndex, which is also -1 while "TutorialContinue" shows its
    // start text.
    return startKey == "WelcomeConnected" || startKey == "WelcomeNotConnected";
}

void TutorialWindow::buttonClicked (juce::Button* button)
{
    if (button == &nextButton)
    {
        if (isWelcome())
        {
            // Without a connected device the welcome screen has nowhere to go.
            if (owner != nullptr && owner->isDeviceConnected())
                DialogPanelStyle::answer (*this, 1);
            return;
        }
        // The index is raised before the test: the first NEXT takes it from -1 to 0. On the last
        // page it goes from 4 to 5, is put back to 4 and the dialog ends, so pageIndex remains a
        // valid array index.
        if (++pageIndex >= numberOfPages)
        {
            pageIndex = numberOfPages - 1;
            DialogPanelStyle::answer (*this, 0);
            return;
        }
    }
    else if (button == &prevButton)
    {
        // BACK stops at page 0; the start text at -1 cannot be reached again.
        if (pageIndex <= 0)
            return;
        --pageIndex;
    }
    showPage();
}

// Needs pageIndex in 0 to 4, because it indexes the text arrays directly. buttonClicked ensures
// this by returning early in the other cases, so do not call it for the start screen.
void TutorialWindow::showPage()
{
    prevButton.setVisible (pageIndex > 0);
    dots.setVisible (pageIndex >= 0);
    drawPageDots (pageIndex);
    showPageImage (pageIndex);
    message.setText (pageTexts[(size_t) pageIndex], false);
    header.setText (pageHeaders[(size_t) pageIndex], juce::dontSendNotification);
}

void TutorialWindow::showPageImage (int index)
{
    // At least 1 x 1, as a JUCE image needs a positive size and the component has none before the
    // first layout. It starts transparent, so the area around a picture of another shape shows the
    // panel.
    juce::Image shown (juce::Image::ARGB, juce::jmax (1, picture.getWidth()), juce::jmax (1, picture.getHeight()),
                       true);
    // -1 selects the welcome picture, for the start text of "TutorialContinue" as well. An index
    // past the last page gives a null image, which leaves the picture transparent.
    const auto source = index < 0 ? LookResources::image ("welcome_png")
                                  : (index < numberOfPages ? pageImages[(size_t) index] : juce::Image());
    if (source.isValid())
    {
        juce::Graphics g (shown);
        g.drawImageWithin (source, 0, 0, shown.getWidth(), shown.getHeight(), juce::RectanglePlacement::centred);
    }
    picture.setImage (shown);
}

void TutorialWindow::drawPageDots (int index)
{
    // Dot size and spacing are in pixels whatever the interface scale.
    juce::Image shown (juce::Image::ARGB, juce::jmax (1, dots.getWidth()), juce::jmax (1, dots.getHeight()), true);
    juce::Graphics g (shown);
    for (int page = 0; page < numberOfPages; ++page)
    {
        g.setColour (page == index ? juce::Colour (0xffffffff) : juce::Colour (inactiveDotColour));
        // The dots start at x = 0, 12, 24, 36 and 48, each 4 wide, so the row needs 52 pixels and
        // anything beyond the component's width is cut off. An index of -1 leaves them all in the
        // inactive colour.
        g.fillEllipse ((float) (12 * page), 0.0f, 4.0f, 4.0f);
    }
    dots.setImage (shown);
}

void TutorialWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
}

void TutorialWindow::resized()
{
    const auto width = getWidth(), height = getHeight();
    header.setFont (DialogPanelStyle::font (16.0f, 0.1f));
    // Restyles the text already there and also sets the font for the text that showPage puts in
    // later.
    message.applyFontToAllText (DialogPanelStyle::font (13.0f, 0.05f));
    picture.setBounds (scaledLength (12.0f), scaledLength (17.0f), width - scaledLength (24.0f), scaledLength (303.0f));
    header.setBounds (scaledLength (16.0f), scaledLength (335.0f), width - scaledLength (32.0f), scaledLength (22.0f));
    message.setBounds (scaledLength (16.0f), scaledLength (367.0f), width - scaledLength (32.0f),
                       scaledLength (138.0f));
    dots.setBounds (scaledLength (16.0f), height - scaledLength (20.0f), width - scaledLength (204.0f),
                    scaledLength (4.0f));
    // At a scale of 1, BACK runs from width - 236 to width - 128 and NEXT from width - 120 to
    // width - 12, which leaves 8 between them and 12 at the right edge.
    prevButton.setBounds (width - scaledLength (236.0f), height - scaledLength (53.0f), scaledLength (108.0f),
                          scaledLength (37.0f));
    nextButton.setBounds (width - scaledLength (120.0f), height - scaledLength (53.0f), scaledLength (108.0f),
                          scaledLength (37.0f));
    // Must follow the setBounds calls, because both bitmaps take their size from their components.
    // The first call here is also what draws the start picture.
    drawPageDots (pageIndex);
    showPageImage (pageIndex);
}
