/*
 * Runs the rename path of the list with the real dialog in place. The list's rename choice blocks
 * in a modal loop, so each test schedules the answer first and then makes the choice. The fixture
 * connects list and dialog through the static prompt function.
 */
#include "ui/panels/InputSelectorListTextWindow.h"
#include "ui/widgets/InputSelectorList.h"

#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& renameEnvironment = programEnvironment<LookTestEnvironment>();

// Answers the rename dialog once its modal loop runs: types the text, then presses the button.
void answerRenameDialog (const juce::String& typed, bool rename)
{
    // The delayed call fires inside the modal loop, after this function has returned, so it
    // captures its arguments by value.
    juce::Timer::callAfterDelay (50, [typed, rename] {
        auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        // Makes sure the modal window is the rename dialog before it is typed into.
        EXPECT_EQ (dialog->getName(), "Enter Input Name");
        auto* panel = dynamic_cast<InputSelectorListTextWindow*> (dialog->getContentComponent());
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (panel->getOkButton().getButtonText(), "RENAME");
        panel->getTextField().setText (typed, true);
        (rename ? panel->getOkButton() : panel->getCancelButton()).triggerClick();
    });
}

class RenamePromptTest : public ::testing::Test
{
protected:
    void SetUp() override { InputSelectorList::setRenamePrompt (&InputSelectorListTextWindow::askForInputName); }
    // The prompt is static and would otherwise stay set for tests of other fixtures.
    void TearDown() override { InputSelectorList::setRenamePrompt (nullptr); }
};
} // namespace

TEST_F (RenamePromptTest, ARowTakesTheTypedTextOnRenameAndStaysOnCancel)
{
    InputSelectorList list ("renameTestList", { "Mic", "Music", "Chat" }, false);
    list.setSize (200, 200);

    // Has to come before the choice, which returns after the dialog is answered.
    answerRenameDialog ("Game", true);
    list.handleMenuChoice (1, InputSelectorList::renameChoice);
    EXPECT_EQ (list.items, juce::StringArray ({ "Mic", "Game", "Chat" }));

    answerRenameDialog ("Voice", false);
    list.handleMenuChoice (0, InputSelectorList::renameChoice);
    // Row 0 keeps "Mic" although "Voice" was typed, and row 1 keeps its earlier new name.
    EXPECT_EQ (list.items, juce::StringArray ({ "Mic", "Game", "Chat" }));
}
