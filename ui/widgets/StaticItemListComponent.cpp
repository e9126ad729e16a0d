/*
 * Builds and runs a scrolling list of button rows below an optional title. Adding, hiding and
 * showing rows ends in resized(), which counts the visible rows, has computeLayout() turn that
 * count into rectangles and hands these out in row order. Clicks come in through buttonClicked()
 * and drops through itemDroppedOnItem(); both fill the public fields before they send the change
 * message, so the owner reads finished values inside its callback. Flag bits are only set here and
 * add up until the owner clears them.
 */
#include "StaticItemListComponent.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
const juce::Colour titleBackground { 0xff3b413f };
const juce::Colour panelBackground { 0xff353937 };
const juce::Colour lightText { 0xffd7d7d7 };
constexpr int radioGroup = 1;
} // namespace

StaticItemListComponent::StaticItemListComponent (const juce::String&, const juce::String& title, bool notifyFirst,
                                                  bool radio, bool unused, bool draggable)
    : titleLabel ("Title", title), viewport ("viewport"), viewportContent(), notifyFirstSelection (notifyFirst),
      radioMode (radio), unusedFlag (unused), itemsDraggable (draggable)
{
    viewportContent.setName ("viewportComponent");
    titleLabel.setColour (juce::Label::backgroundColourId, titleBackground);
    titleLabel.setColour (juce::Label::textColourId, lightText);
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    // The content is a member, so the viewport is told not to delete it.
    viewport.setViewedComponent (&viewportContent, false);
    viewport.setScrollBarThickness (5);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, lightText);
    addAndMakeVisible (viewport);
}

StaticItemListComponent::~StaticItemListComponent()
{
    // Members are destroyed in reverse order of declaration, so the content goes before the
    // viewport. Detaching it here ends the link while both still exist.
    viewport.setViewedComponent (nullptr, false);
}

void StaticItemListComponent::addItem (const juce::String& nameOfComponent, const juce::String& text)
{
    auto* row = rows.add (new ListButton (nameOfComponent, juce::Justification::centredLeft, 14.0f));
    row->dragEnabled = itemsDraggable;
    row->setButtonText (text);

    if (radioMode)
        row->setRadioGroupId (radioGroup);

    // Copied from the list so that a row added after setAcceptedDropDescriptions() takes the same
    // drops as the earlier ones.
    row->acceptsDrops = acceptsDrops;
    row->acceptedDescriptions = acceptedDescriptions;
    row->addListener (this);

    // A radio list starts with its first row chosen. The listener is already attached, so with
    // notification this choice runs through buttonClicked() and reaches the owner while addItem()
    // is still at work, before the row is placed in the content.
    if (rows.size() == 1 && radioMode)
        row->setToggleState (true, notifyFirstSelection ? juce::sendNotification : juce::dontSendNotification);

    viewportContent.addAndMakeVisible (row);
    resized();
}

ListButton* StaticItemListComponent::getItem (int index) const
{
    return isValidIndex (index) ? rows.getUnchecked (index) : nullptr;
}

void StaticItemListComponent::selectItem (int index, juce::NotificationType notification)
{
    if (! isValidIndex (index))
        return;

    auto* row = rows.getUnchecked (index);
    row->setToggleState (true, notification);
    // Without notification buttonClicked() does not run, so the index has to be stored here as
    // well.
    selectedIndex = index;
    viewport.setViewPosition (row->getPosition());
    repaint();
}

void StaticItemListComponent::deselectItem (int index)
{
    if (! isValidIndex (index))
        return;

    rows.getUnchecked (index)->setToggleState (false, juce::dontSendNotification);
    repaint();
}

void StaticItemListComponent::showOnly (int index)
{
    if (isValidIndex (index))
    {
        selectItem (index, juce::dontSendNotification);
        return;
    }

    // deselectItem() sends nothing and leaves selectedIndex alone, so after a call with -1 no row
    // is lit but the owner still reads the last chosen index.
    for (int i = 0; i < rows.size(); ++i)
        deselectItem (i);
}

void StaticItemListComponent::hideItem (int index)
{
    if (! isValidIndex (index))
        return;

    // The row stays in the array, so no index shifts; only the layout closes the gap. With row 1
    // of three hidden, the last row is still index 2 but sits in the second place.
    rows.getUnchecked (index)->setVisible (false);
    resized();
}

void StaticItemListComponent::showAllItems()
{
    for (auto* row : rows)
        row->setVisible (true);

    resized();
}

int StaticItemListComponent::getNumVisibleItems() const
{
    int visible = 0;

    // isVisible() is the row's own flag, so the count is right even while the list or its page is
    // hidden.
    for (auto* row : rows)
        if (row->isVisible())
            ++visible;

    return visible;
}

void StaticItemListComponent::setItemText (int index, const juce::String& text)
{
    if (isValidIndex (index))
        rows.getUnchecked (index)->setButtonText (text);
}

void StaticItemListComponent::setTitleTooltip (const juce::String& text)
{
    titleLabel.setTooltip (text);
}

void StaticItemListComponent::setItemTooltip (const juce::String& nameOfComponent, const juce::String& text)
{
    // The first row with this name gets the tooltip; an unknown name changes nothing.
    for (auto* row : rows)
    {
        if (row->getName() == nameOfComponent)
        {
            row->setTooltip (text);
            return;
        }
    }
}

void StaticItemListComponent::setItemIcons (const juce::OwnedArray<juce::XmlElement>& svgDocuments)
{
    // Besides having nothing to show, an empty array would make the remainder below divide by
    // zero.
    if (svgDocuments.isEmpty())
        return;

    // Each document is drawn once, when a row showing it is first painted: the lists of pages
    // not shown yet cost nothing at start-up.
    struct Icon
    {
        explicit Icon (const juce::XmlElement& svg) : document (svg) {}

        juce::Image picture()
        {
            if (drawn)
                return image;
            // Set before drawing, so a document that is no SVG or cannot be read is not tried
            // again; its picture stays fully transparent.
            drawn = true;
            image = juce::Image (juce::Image::ARGB, 256, 256, true);
            if (document.hasTagName ("svg"))
            {
                if (auto drawable = juce::Drawable::createFromSVG (document))
                {
                    // Only black parts take the list's text colour; other colours in the drawing
                    // are kept.
                    drawable->replaceColour (juce::Colours::black, lightText);
                    juce::Graphics g (image);
                    drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
                }
            }
            return image;
        }

        // A copy, because the first paint can come after the caller's array is gone.
        const juce::XmlElement document;
        juce::Image image;
        bool drawn = false;
    };

    // Shared pointers let several rows use one icon and its single drawing, and keep it alive as
    // long as a row's function holds it.
    std::vector<std::shared_ptr<Icon>> icons;
    for (const auto* document : svgDocuments)
        icons.push_back (std::make_shared<Icon> (*document));

    for (int i = 0; i < rows.size(); ++i)
    {
        // Documents repeat when there are more rows than icons: with 3 documents, rows 3 and 4
        // show documents 0 and 1.
        auto icon = icons[(size_t) (i % svgDocuments.size())];
        rows.getUnchecked (i)->setIcon ([icon] { return icon->picture(); });
    }
}

void StaticItemListComponent::setAcceptedDropDescriptions (const juce::StringArray& descriptions)
{
    acceptsDrops = true;
    acceptedDescriptions = descriptions;

    for (auto* row : rows)
    {
        row->acceptsDrops = true;
        row->acceptedDescriptions = descriptions;
    }
}

void StaticItemListComponent::itemDroppedOnItem (const juce::String& description, const juce::String& nameOfComponent)
{
    // A click the owner has not handled yet wins over the drop.
    if ((eventFlags & (rightClickBit | doubleClickBit)) != 0)
        return;

    droppedDescription = description;
    eventFlags |= dropBit;

    // The index counts all rows, hidden ones included, and with equal names the first row is
    // taken.
    for (int i = 0; i < rows.size(); ++i)
    {
        if (rows.getUnchecked (i)->getName() == nameOfComponent)
        {
            dropIndex = i;
            break;
        }
    }

    sendSynchronousChangeMessage();
}

StaticItemListComponent::Layout StaticItemListComponent::computeLayout (int width, int height, bool hasTitle,
                                                                        int visibleRows)
{
    Layout layout;
    const auto rowPitch = scaledLength (45.0f);
    // The viewport starts 10 units in and runs to the right edge; content that is another 10 units
    // narrower leaves room for the scroll bar.
    const auto contentWidth = width - scaledLength (20.0f);

    if (hasTitle)
    {
        layout.title = { 0, 0, width, scaledLength (33.0f) };
        layout.viewport = { scaledLength (10.0f), rowPitch, width - scaledLength (10.0f),
                            height - scaledLength (57.0f) };
    }
    else
    {
        layout.title = { 0, 0, width, 0 };
        layout.viewport = { scaledLength (10.0f), scaledLength (12.0f), width - scaledLength (10.0f),
                            height - scaledLength (24.0f) };
    }

    // The gap after the last row is taken off again. With unscaled lengths three rows give 3 * 45
    // - 8 = 127, which is where the last row ends: 90 + 37.
    layout.content = { 0, 0, contentWidth, visibleRows > 0 ? visibleRows * rowPitch - scaledLength (8.0f) : 0 };

    for (int k = 0; k < visibleRows; ++k)
        layout.rows.add ({ 0, k * rowPitch, contentWidth, scaledLength (37.0f) });

    return layout;
}

void StaticItemListComponent::resized()
{
    // Set on each layout because the point size depends on the interface scale, which can differ
    // from the one at construction.
    titleLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.1f));

    const auto layout = computeLayout (getWidth(), getHeight(), titleLabel.getText().isNotEmpty(),
                                       getNumVisibleItems());
    titleLabel.setBounds (layout.title);
    viewport.setBounds (layout.viewport);
    viewportContent.setBounds (layout.content);

    // The layout has one rectangle per visible row, so the slot moves on only for those; using the
    // row's index would run past the end once a row is hidden.
    int slot = 0;

    for (auto* row : rows)
        if (row->isVisible())
            row->setBounds (layout.rows[slot++]);
}

void StaticItemListComponent::paint (juce::Graphics& g)
{
    g.setColour (panelBackground);

    // The title paints its own background, so the panel colour starts below it. The 33 units must
    // match the title height in computeLayout().
    if (titleLabel.getText().isNotEmpty())
        g.fillRect (getLocalBounds().withTrimmedTop (scaledLength (33.0f)));
    else
        g.fillAll();
}

void StaticItemListComponent::buttonClicked (juce::Button* button)
{
    auto* row = dynamic_cast<ListButton*> (button);
    const auto index = rows.indexOf (row);

    // A button that is no row of this list has index -1 and leaves before row is used. In radio
    // mode a row that is now off is ignored, so only the row switched on sets the index and
    // informs the owner.
    if (index < 0 || (radioMode && ! row->getToggleState()))
        return;

    selectedIndex = index;

    // The row's marks are moved into the list's flags and cleared, or the next plain click would
    // count as a right or double click again.
    if (row->rightClicked)
    {
        eventFlags |= rightClickBit;
        row->rightClicked = false;
    }

    if (row->doubleClicked)
    {
        eventFlags |= doubleClickBit;
        row->doubleClicked = false;
    }

    sendSynchronousChangeMessage();
    repaint();
}
