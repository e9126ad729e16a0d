/*
 * Holds the rows in memory, acts as its own list model and, unless transient, loads and stores
 * them in the user settings. addItem and the context menu store their result, while renameItem,
 * deleteItem and refreshItems change only the memory until saveItems is called. selectedText
 * follows clicks, selection calls and painting, and is set before a change message goes out, so
 * listeners can read it.
 */
#include "InputSelectorList.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/DialogWindowLookAndFeel.h"
#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"
#include "TextListStorage.h"
#include "core/ModelTree.h"
#include "core/TranslationManager.h"
#include "ui/lookandfeel/UiScale.h"
#include "core/UserSettings.h"

namespace
{
// One prompt serves all lists; being a local static, it is created on first use.
InputSelectorList::RenamePrompt& renamePrompt()
{
    static InputSelectorList::RenamePrompt prompt;
    return prompt;
}

// Blocks in a modal loop until a button is chosen. The result is the button's number, 1 for rename
// and 0 for cancel, and text is left untouched on cancel.
bool promptWithAlertWindow (juce::Component& list, juce::String& text)
{
    juce::AlertWindow window (translateText ("Enter Input Name"), {}, juce::MessageBoxIconType::NoIcon, &list);
    window.setLookAndFeel (DialogWindowLookAndFeel::getInstance());
    window.addTextEditor ("textField", text, translateText ("Input Name"));
    window.getTextEditor ("textField")->setInputRestrictions (ModelTree::maxTextLength);
    window.addButton (translateText ("RENAME"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton (translateText ("CANCEL"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    const auto confirmed = window.runModalLoop() != 0;

    if (confirmed)
        text = window.getTextEditorContents ("textField");

    window.setLookAndFeel (nullptr);
    return confirmed;
}
} // namespace

void InputSelectorList::setRenamePrompt (RenamePrompt prompt)
{
    renamePrompt() = std::move (prompt);
}

InputSelectorList::InputSelectorList (const juce::String& nameOfComponent, const juce::StringArray& defaultRows,
                                      bool isTransient)
    : juce::ListBox (nameOfComponent, nullptr), defaults (defaultRows), transient (isTransient)
{
    if (! transient)
    {
        // The key comes from the component name, so lists with the same name share their stored
        // rows. An empty stored value counts as none and brings the defaults.
        const auto stored = UserSettings::get().getValue (getSettingsKey());
        items = stored.isNotEmpty() ? TextListStorage::splitStoredValue (stored) : defaults;
    }

    setModel (this);
    // Hover tracking needs the moves over the rows too.
    getViewport()->addMouseListener (this, true);
    getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
    updateContent();
}

InputSelectorList::~InputSelectorList()
{
    // The base list box still exists here, so its pointers to this object, as listener and as
    // model, are withdrawn before the object goes away.
    getViewport()->removeMouseListener (this);
    setModel (nullptr);
}

// Returns true when the text was refused and the user told. The message box is asynchronous, so
// the caller continues at once; title is passed untranslated.
bool InputSelectorList::refuseDuplicate (const juce::String& text, const juce::String& title) const
{
    // Transient lists accept duplicates. Elsewhere "Lead" is refused when "lead" is present.
    if (transient || ! items.contains (text, true))
        return false;

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, translateText (title),
                                            translateText ("This text is already included in your list"),
                                            translateText ("OK"));
    return true;
}

bool InputSelectorList::addItem (const juce::String& text)
{
    if (refuseDuplicate (text, "Text could not be added"))
        return false;

    items.add (text);
    saveItems();
    updateContent();
    return true;
}

// An index outside the list appends the text instead of failing. The duplicate check includes the
// row being renamed, so a change of letter case alone is refused.
bool InputSelectorList::renameItem (int index, const juce::String& text)
{
    if (refuseDuplicate (text, "Text could not be renamed"))
        return false;

    if (juce::isPositiveAndBelow (index, items.size()))
    {
        // Inserting at the removed index keeps the order, even for the last row: with three rows
        // and index 2, two remain and the insertion lands at the end.
        items.remove (index);
        items.insert (index, text);
    }
    else
    {
        items.add (text);
    }

    updateContent();
    return true;
}

void InputSelectorList::deleteItem (int index)
{
    if (! juce::isPositiveAndBelow (index, items.size()))
        return;

    items.remove (index);
    updateContent();
}

// Goes back to the defaults, or to no rows when transient; the stored rows stay as they are until
// saveItems.
void InputSelectorList::refreshItems()
{
    items.clear();

    if (! transient)
        items = defaults;

    updateContent();
}

void InputSelectorList::saveItems()
{
    if (transient)
        return;

    auto& settings = UserSettings::get();
    settings.setValue (getSettingsKey(), TextListStorage::joinRows (items));
    UserSettings::save();
}

// Selects without sending a change message; an index outside the list leaves the selection alone.
void InputSelectorList::selectItem (int index)
{
    if (! juce::isPositiveAndBelow (index, items.size()))
        return;

    selectedText = items[index];
    selectRow (index);
}

void InputSelectorList::selectItemByText (const juce::String& text)
{
    // The comparison is exact, unlike the duplicate check. The loop runs on after a match, so
    // among equal rows the last one ends up selected; with no match nothing changes.
    for (int i = 0; i < items.size(); ++i)
    {
        if (items[i] == text)
        {
            selectRow (i);
            selectedText = text;
        }
    }
}

void InputSelectorList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, items.size()))
        return;

    const auto inset = scaledLength (5.0f);
    const auto textIndent = scaledLength (8.0f);
    // The unfilled strip at the bottom separates the rows. If the scaled lengths are 5 and 8, a
    // row of 200 by 38 is filled to 195 by 30 and its text is 179 wide.
    const auto rowArea = height - textIndent;
    const auto fontHeight = scaledPointSize (14.0f);

    if (rowIsSelected)
    {
        // Painting records the selection too, so a row reached with the keyboard gets into
        // selectedText without a click.
        selectedText = items[row];
        g.setColour (juce::Colour (0xff59b1b6));
        g.fillRect (0, 0, width - inset, rowArea);
        g.setColour (juce::Colour (0xff2d3230));
        g.setFont (fontWithHeight (appBoldFont, fontHeight, 0.05f));
    }
    else
    {
        g.setColour (juce::Colour (row == hoverRow ? 0xff49514e : 0xff3b413f));
        g.fillRect (0, 0, width - inset, rowArea);
        g.setColour (juce::Colour (0xffd7d7d7));
        g.setFont (fontWithHeight (appRegularFont, fontHeight, 0.05f));
    }

    g.drawText (items[row], textIndent, 0, juce::jmax (width - inset - 2 * textIndent, 0), rowArea,
                juce::Justification::centredLeft, false);
}

void InputSelectorList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
    {
        selectedText = items[row];
        // Listeners run inside this call, before the click handler returns.
        sendSynchronousChangeMessage();
    }
    else if (e.mods.isRightButtonDown() && ! transient)
    {
        showContextMenu (row);
    }
}

void InputSelectorList::showContextMenu (int row)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (PopUpMenuLookAndFeel::getInstance());
    menu.addItem (renameChoice, translateText ("Rename"));
    menu.addItem (deleteChoice, translateText ("Delete"));
    // show blocks and returns 0, the same as noChoice, when the menu is dismissed. The row is
    // checked again afterwards.
    handleMenuChoice (row, menu.show());
}

void InputSelectorList::handleMenuChoice (int row, int choice)
{
    if (choice == renameChoice && juce::isPositiveAndBelow (row, items.size()))
    {
        // The prompt edits a copy, so a cancelled rename leaves the row unchanged.
        auto text = items[row];
        const auto& prompt = renamePrompt();
        const auto confirmed = prompt ? prompt (*this, text) : promptWithAlertWindow (*this, text);

        if (confirmed)
        {
            // The menu's rename may produce a duplicate; only renameItem refuses one.
            items.set (row, text);
            updateContent();
            selectedText = text;

            // The message is only queued here, so listeners hear it after saveItems below has
            // stored the new text.
            sendChangeMessage();
        }
        else
        {
            deselectRow (row);
        }
    }
    else if (choice == deleteChoice && juce::isPositiveAndBelow (row, items.size()))
    {
        items.remove (row);
        updateContent();
    }

    // Whatever was chosen, even nothing, the rows are stored.
    saveItems();
}

void InputSelectorList::mouseMove (const juce::MouseEvent& e)
{
    // The event may come from the viewport or a row inside it, so its position is converted to
    // this list first. Outside the rows the result is -1, which highlights nothing.
    const auto position = e.getEventRelativeTo (this).getPosition();
    hoverRow = getRowContainingPosition (position.x, position.y);
    repaint();
}
