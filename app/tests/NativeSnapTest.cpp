// The main window's frame hook as Windows itself calls it: the system's own hit-test and
// size messages sent to the native window.
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "core/UserSettings.h"

#include "MainWindowWithoutDriver.h"
#include "StandaloneWindowing.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"

#include "device/control/DiceInterface.h"
#include "core/SettingKeys.h"
#include "testing/ProgramEnvironment.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{
const auto& nativeSnapEnvironment = programEnvironment<JuceTestEnvironment>();
// Engines of this program open the virtual audio device, never one of the system.
const auto& nativeSnapAudio = programEnvironment<VirtualSamplerAudio>();

LPARAM pointParameter (int x, int y)
{
    return MAKELPARAM ((WORD) (SHORT) x, (WORD) (SHORT) y);
}

// The main window as the system shows it, without a driver.
class NativeSnap : public MainWindowWithoutDriver
{};
} // namespace

TEST_F (NativeSnap, FramePressesAreAnsweredForTheSystemAndTheFrameIsClientArea)
{
    MainWindow window ("Ravix App");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    auto* handle = static_cast<HWND> (window.getPeer()->getNativeHandle());
    ASSERT_NE (handle, nullptr);

    // No system frame or caption: the client area is the whole window.
    RECT frame {}, client {};
    GetWindowRect (handle, &frame);
    GetClientRect (handle, &client);
    EXPECT_EQ (client.right - client.left, frame.right - frame.left);
    EXPECT_EQ (client.bottom - client.top, frame.bottom - frame.top);

    // Which row a press counts in depends on where the pointer is; these cases need it
    // outside the title bar, so it is moved below the window first.
    SetCursorPos (frame.left + 10, frame.bottom + 10);
    POINT pointer {};
    GetCursorPos (&pointer);
    ASSERT_FALSE (juce::Rectangle<int> (frame.left, frame.top, frame.right - frame.left, window.getTitleBarHeight())
                      .contains ((int) pointer.x, (int) pointer.y))
        << "the pointer rests on the title bar";

    const int midX = (frame.left + frame.right) / 2, midY = (frame.top + frame.bottom) / 2;
    struct Case
    {
        int x, y;
        LRESULT code;
    };
    const Case cases[] = {
        { frame.left + 2, midY, HTLEFT },
        { frame.right - 3, midY, HTRIGHT },
        { midX, frame.bottom - 3, HTBOTTOM },
        { frame.left + 1, frame.bottom - 1, HTBOTTOMLEFT },
        { frame.right - 1, frame.bottom - 8, HTBOTTOMRIGHT },
        { midX, midY, HTCLIENT },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SendMessageW (handle, WM_NCHITTEST, 0, pointParameter (c.x, c.y)), c.code) << c.x << "," << c.y;

    // Switched off, the frame is left to the framework: a press on the edge is a client press.
    UserSettings::get().setValue (SettingKeys::SnapFeature, false);
    EXPECT_EQ (SendMessageW (handle, WM_NCHITTEST, 0, pointParameter (frame.left + 2, midY)), HTCLIENT);
}
