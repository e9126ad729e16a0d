#include "app/MainContentComponent.h"

#include "MainWindowWithoutDriver.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

namespace
{
const auto& tooltipEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& tooltipAudio = programEnvironment<VirtualSamplerAudio>();

using MainWindowTooltips = MainWindowWithoutDriver;

juce::TooltipWindow* tooltipWindowOf (juce::Component& content)
{
    for (auto* child : content.getChildren())
        if (auto* tips = dynamic_cast<juce::TooltipWindow*> (child))
            return tips;
    return nullptr;
}
} // namespace

// The tooltip window hears the clicks of the main window itself, not through the desktop.
TEST_F (MainWindowTooltips, AClickInTheWindowHidesTheTip)
{
    MainContentComponent content;
    content.addToDesktop (0);
    content.setVisible (true);
    auto* peer = content.getPeer();
    ASSERT_NE (peer, nullptr);
    const juce::Point<float> inside { 300.0f, 300.0f };
    const auto send = [&] (juce::ModifierKeys buttons) {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inside, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };

    send ({});
    auto* tips = tooltipWindowOf (content);
    ASSERT_NE (tips, nullptr);
    tips->displayTip (content.localPointToGlobal (inside.roundToInt()), "A tip");
    settle (300);
    EXPECT_TRUE (tips->isVisible()) << "the pointer only rests";
    send (juce::ModifierKeys::leftButtonModifier);
    send ({});
    EXPECT_TRUE (eventually ([&] { return ! tips->isVisible(); }));
    content.removeFromDesktop();
}

// The tooltip window, whose timer asks the display where the pointer is, exists only while the
// pointer is over the window.
TEST_F (MainWindowTooltips, TheTipWindowLivesWhileThePointerIsInside)
{
    // The display's own pointer rests away from the window, which opens at the top left.
    if (const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto away = screen->totalArea.getBottomRight() - juce::Point<int> (1, 1);
        juce::Desktop::setMousePosition (away);
        // Asked for again until the display has moved it: a window opened before that opens
        // under the pointer's first place, the middle of the screen.
        EXPECT_TRUE (eventually ([&] { return juce::Desktop::getMousePosition() == away; }));
    }
    MainContentComponent content;
    content.addToDesktop (0);
    content.setVisible (true);
    auto* peer = content.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto moveTo = [&] (juce::Point<float> position) {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };

    settle (100);
#if ! JUCE_WINDOWS
    // The framework's pointer may still believe itself at its first place, inside the window,
    // and hand the window a move from there; a move outside puts it right.
    moveTo ({ -20.0f, -20.0f });
    EXPECT_TRUE (eventually ([&] { return tooltipWindowOf (content) == nullptr; })) << "the pointer is outside";
#else
    EXPECT_EQ (tooltipWindowOf (content), nullptr) << "the pointer has not come in";
#endif
    moveTo ({ 300.0f, 300.0f });
    EXPECT_NE (tooltipWindowOf (content), nullptr);
#if ! JUCE_WINDOWS
    // Under Wine a move given to the window's peer outside its area does not come out as the
    // pointer leaving; there only the coming in is checked.
    moveTo ({ -20.0f, -20.0f });
    EXPECT_TRUE (eventually ([&] { return tooltipWindowOf (content) == nullptr; }));
    moveTo ({ 310.0f, 300.0f });
    EXPECT_NE (tooltipWindowOf (content), nullptr);
#endif
    content.removeFromDesktop();
}
