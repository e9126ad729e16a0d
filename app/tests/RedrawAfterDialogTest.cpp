// The application as a user meets it under Wine: its start-up shows a modal message box, the
// user closes it with a click on OK and clicks the SYSTEM tab, and the screen must then show the
// SYSTEM page. The clicks reach the native window found at their point, and the screen is read
// back from the desktop, so a window that no longer redraws reads as the stale page it shows.
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"

#include "ScreenCapture.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/Screenshot.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <iostream>

namespace
{
const auto& redrawEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& redrawAudio = programEnvironment<VirtualSamplerAudio>();

// A left click at a screen point: the system finds the window there and gets the button's
// messages, as from the mouse. (Input sent through the system's queue can reach no window under
// Wine without a window manager once another program's windows have come and gone.)
void clickAt (juce::Point<int> point)
{
    SetCursorPos (point.x, point.y);
    POINT at { point.x, point.y };
    HWND window = WindowFromPoint (at);
    ASSERT_NE (window, nullptr);

    ScreenToClient (window, &at);
    const auto position = MAKELPARAM (at.x, at.y);
    for (const auto& [message, buttons] :
         { std::pair<UINT, WPARAM> { WM_MOUSEMOVE, 0 }, std::pair<UINT, WPARAM> { WM_LBUTTONDOWN, MK_LBUTTON },
           std::pair<UINT, WPARAM> { WM_LBUTTONUP, 0 } })
    {
        PostMessageW (window, message, buttons, position);
        settle (200);
    }
}

// The mean difference of two pictures of the same size, per channel (0 to 255).
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getWidth() == 0)
        return 255.0;
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); y += 2)
        for (int x = 0; x < a.getWidth(); x += 2)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * ((a.getWidth() + 1) / 2) * ((a.getHeight() + 1) / 2));
}

juce::AlertWindow* openAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

juce::Button* buttonOf (juce::Component& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}
} // namespace

TEST (RedrawAfterDialog, AfterTheFirstMessageBoxTheClickedTabIsShown)
{
    const TemporaryHome home;
    auto& settings = UserSettings::get();
    settings.setValue (SettingKeys::AnalyticsAsked, "1");
    settings.setValue (SettingKeys::TutorialRan, "1");
    // Where a simulated device is registered, no gain set-up window opens at its connection.
    settings.setValue (SettingKeys::firstConnect, false);
    UserSettings::close();

    auto app = std::make_unique<RavixControlApplication>();
    app->initialise ("Ravix App.exe");
    auto* window = app->getMainWindow();
    ASSERT_NE (window, nullptr);

    // The start-up tells in a modal message box that there is no driver on this machine or, where
    // a simulated device is registered, that its update check failed.
    ASSERT_TRUE (
        eventually ([] { return openAlert() != nullptr && openAlert()->isShowing(); }, std::chrono::seconds (20)));
    settle (1000);
    auto* ok = buttonOf (*openAlert(), "OK");
    ASSERT_NE (ok, nullptr);
    clickAt (ok->getScreenBounds().getCentre());
    ASSERT_TRUE (eventually ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                             std::chrono::seconds (10)));
    settle (1000);

    auto& tabs = window->getMainContent().getContentComponent().getSetupArea().getEditor().getTabs();
    const int systemTab = tabs.getTabNames().indexOf ("SYSTEM");
    ASSERT_GE (systemTab, 0) << tabs.getTabNames().joinIntoString (", ");
    ASSERT_NE (tabs.getCurrentTabIndex(), systemTab);
    auto* page = tabs.getCurrentContentComponent();
    ASSERT_NE (page, nullptr);
    const auto pageArea = page->getScreenBounds();
    const auto before = ScreenCapture::capture (pageArea);

    clickAt (tabs.getTabbedButtonBar().getTabButton (systemTab)->getScreenBounds().getCentre());
    ASSERT_EQ (tabs.getCurrentTabIndex(), systemTab);
    settle (1500);

    auto* systemPage = tabs.getCurrentContentComponent();
    ASSERT_NE (systemPage, nullptr);
    const auto shown = ScreenCapture::capture (systemPage->getScreenBounds());
    // The page as the window draws it now, with the backgrounds behind it.
    const auto drawn = window->createComponentSnapshot (window->getLocalArea (systemPage, systemPage->getLocalBounds()),
                                                        true, 1.0f);
    writeScreenshot (before, "redraw-after-dialog", "before-tab-click");
    writeScreenshot (shown, "redraw-after-dialog", "after-tab-click");
    writeScreenshot (drawn, "redraw-after-dialog", "system-page-drawn");

    // The screen shows the SYSTEM page as the page draws itself, not the page it left.
    const auto fromDrawn = meanDifference (shown, drawn), fromBefore = meanDifference (shown, before);
    std::cout << "mean difference from the page drawn " << fromDrawn << ", from the page before " << fromBefore
              << std::endl;
    EXPECT_LT (fromDrawn, 4.0);
    EXPECT_GT (fromBefore, 8.0);

    app->shutdown();
    app.reset();
}
