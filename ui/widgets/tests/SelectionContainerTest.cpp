/*
 * Checks a container that holds selectable components together with the current selection.
 * Components are registered first and then selected; clear empties both lists and informs the
 * selection's listeners before it returns.
 */
#include "ui/widgets/SelectionContainer.h"
#include "testing/ChangeCounter.h"

#include <gtest/gtest.h>

TEST (SelectionContainerTest, KeepsEachElementOnceAndClearTellsListenersAtOnce)
{
    SelectionContainer container;
    juce::Component a, b;

    container.addSelectableComponent (&a);
    container.addSelectableComponent (&a);
    container.addSelectableComponent (nullptr);
    container.addSelectableComponent (&b);
    EXPECT_EQ (container.getSelectableComponents().size(), 2);

    ChangeCounter counter;
    container.selection.addChangeListener (&counter);
    container.selection.addToSelection (&a);
    container.selection.addToSelection (&b);
    // Delivers the messages from the two selections now, so that after the reset the counter shows
    // only what clear sends.
    container.selection.dispatchPendingMessages();
    counter.calls = 0;

    container.clear();
    EXPECT_EQ (counter.calls, 1);
    EXPECT_EQ (container.selection.getNumSelected(), 0);
    EXPECT_TRUE (container.getSelectableComponents().isEmpty());

    // Nothing is selected any more, so a second clear stays silent even after the loop has run.
    container.clear();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (counter.calls, 1);

    container.selection.removeChangeListener (&counter);
}
