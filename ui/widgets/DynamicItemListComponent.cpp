/*
 * Frames a selectable list with a title, an add button and a toggle, and turns what the user does
 * into bits for the owner. Clicks, row choices and drops all end in report, which sets a bit and
 * calls the listeners before it returns, so any data that goes with the event must be stored
 * beforehand. Both kinds of drop, from inside the program and from the system, leave their paths
 * in droppedItems.
 */
#include "DynamicItemListComponent.h"

#include "ui/lookandfeel/AlternateAdvancedToggleLookAndFeel.h"
#include "ui/lookandfeel/AppFonts.h"
#include "TextListStorage.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// A plus sign of two bars, 3 thick and 21 long, centred on a transparent 36 x 36 square.
std::unique_ptr<juce::Drawable> makePlusDrawing()
{
    juce::Path square, plus;
    square.addRectangle (0.0f, 0.0f, 36.0f, 36.0f);
    plus.addRectangle (7.5f, 16.5f, 21.0f, 3.0f);
    plus.addRectangle (16.5f, 7.5f, 3.0f, 21.0f);

    // Invisible, but it holds the drawing's bounds at 36 units, so the plus covers 21/36 of the
    // fitted image instead of filling it.
    auto background = std::make_unique<juce::DrawablePath>();
    background->setPath (square);
    background->setFill (juce::Colours::transparentBlack);

    auto bars = std::make_unique<juce::DrawablePath>();
    bars->setPath (plus);
    bars->setFill (juce::Colour (0xffd7d7d7).withAlpha (0.54f));

    auto drawing = std::make_unique<juce::DrawableComposite>();
    // The composite deletes its children, hence the release.
    drawing->addAndMakeVisible (background.release());
    drawing->addAndMakeVisible (bars.release());
    drawing->resetContentAreaAndBoundingBoxToFitChildren();
    return drawing;
}
} // namespace

DynamicItemListComponent::DynamicItemListComponent (const juce::String& name, const juce::String& title,
                                                    const juce::StringArray& defaults, bool showToggle,
                                                    bool acceptsDropsAndTransient)
    : titleLabel ("titleLabel", title), addButton ("addButton", juce::DrawableButton::ImageFitted),
      list (name + "dynamicList", defaults, acceptsDropsAndTransient), acceptsDrops (acceptsDropsAndTransient)
{
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff3b413f));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    const auto plus = makePlusDrawing();
    // The button keeps its own copies, so the local drawing may go at the end of the constructor.
    addButton.setImages (plus.get(), plus.get());
    addButton.setEdgeIndent (scaledLength (2.0f));
    addAndMakeVisible (addButton);

    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));
    addAndMakeVisible (list);

    toggle.setClickingTogglesState (true);
    toggle.setLookAndFeel (AlternateAdvancedToggleLookAndFeel::getInstance());
    addChildComponent (toggle);
    // A hidden toggle still exists and follows the selection, so its state can be read either way.
    toggle.setVisible (showToggle);

    list.addChangeListener (this);
    addButton.addListener (this);
    toggle.addListener (this);
}

DynamicItemListComponent::~DynamicItemListComponent()
{
    list.removeChangeListener (this);
    toggle.setLookAndFeel (nullptr);
}

void DynamicItemListComponent::selectItemByText (const juce::String& text)
{
    // Empty text stands for no choice: the toggle goes off, while the list keeps its selected row.
    if (text.isEmpty())
    {
        toggle.setToggleState (false, juce::dontSendNotification);
        return;
    }

    list.selectItemByText (text);
    // Without a notification, as this is not a click and must not raise toggleClickedBit.
    toggle.setToggleState (true, juce::dontSendNotification);
}

bool DynamicItemListComponent::isAudioFilePath (const juce::String& path)
{
    // Only the last extension counts, so "song.wav.txt" is refused. Trimming matters because a
    // trailing space would become part of the extension.
    const auto extension = juce::File::createFileWithoutCheckingPath (path.trim()).getFileExtension();
    return extension.equalsIgnoreCase (".wav") || extension.equalsIgnoreCase (".mp3");
}

void DynamicItemListComponent::report (uint32_t bit)
{
    // Added to the bits already set, so an event the owner has not cleared yet is kept.
    eventFlags |= bit;
    sendSynchronousChangeMessage();
}

void DynamicItemListComponent::buttonClicked (juce::Button* button)
{
    if (button == &addButton)
        report (addClickedBit);
    else if (button == &toggle)
        report (toggleClickedBit);
}

void DynamicItemListComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &list)
        return;

    // Choosing a row also turns the toggle on, before the report, so the owner already sees the
    // new state.
    toggle.setToggleState (true, juce::dontSendNotification);
    report (rowClickedBit);
}

bool DynamicItemListComponent::isInterestedInDragSource (const SourceDetails& details)
{
    if (! acceptsDrops)
        return false;

    // Every named file must be an audio file, so that a description like
    // "notes.wav.txt" or a folder called "x.mp3s" is not taken for one.
    bool anyAudio = false;

    for (const auto& piece : TextListStorage::splitAtSeparators (details.description.toString()))
    {
        // Blank pieces neither refuse the drag nor count as audio; a description made only of them
        // is refused at the end.
        if (piece.trim().isEmpty())
            continue;

        if (! isAudioFilePath (piece))
            return false;

        anyAudio = true;
    }

    return anyAudio;
}

void DynamicItemListComponent::itemDropped (const SourceDetails& details)
{
    // Replaces the paths of an earlier drop. The pieces are passed on as split, without the
    // trimming used in the check.
    droppedItems = TextListStorage::splitAtSeparators (details.description.toString());
    report (droppedBit);
}

bool DynamicItemListComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // A drag from the system must be exactly one file, whereas an internal one may name several.
    return acceptsDrops && files.size() == 1 && isAudioFilePath (files[0]);
}

void DynamicItemListComponent::filesDropped (const juce::StringArray& files, int, int)
{
    droppedItems = files;
    report (droppedBit);
}

void DynamicItemListComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff353937));
    g.fillRect (getLocalBounds().withTrimmedTop (scaledLength (33.0f)));
}

void DynamicItemListComponent::resized()
{
    // Fonts, row height and indents are set here as well as the bounds, because they depend on the
    // scale and not only on the size.
    titleLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.1f));

    // At least 1, however small the scale makes the row.
    list.setRowHeight (juce::jmax (scaledLength (56.0f), 1));
    list.updateContent();
    list.getViewport()->setScrollBarThickness (scaledLength (5.0f));
    list.getViewport()->setSingleStepSizes (0, scaledLength (5.0f));

    const auto w = getWidth(), h = getHeight();
    titleLabel.setBounds (0, 0, w, scaledLength (33.0f));
    toggle.setBounds (w - scaledLength (29.0f), scaledLength (7.0f), scaledLength (19.0f), scaledLength (19.0f));
    addButton.setBounds ((w - scaledLength (24.0f)) / 2, scaledLength (45.0f), scaledLength (24.0f),
                         scaledLength (24.0f));
    addButton.setEdgeIndent (scaledLength (2.0f));
    // In unscaled units the list starts 82 down and is 98 shorter than the frame, which leaves 16
    // free below it; on the right it reaches the edge.
    list.setBounds (scaledLength (8.0f), scaledLength (82.0f), w - scaledLength (8.0f), h - scaledLength (98.0f));
}
