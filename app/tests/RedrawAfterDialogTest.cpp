// The application as a user meets it under Wine: its start-up shows a modal message box (here
// the driver error of a machine without the driver), the user closes it with a click on OK and
// clicks the SYSTEM tab, and the screen must then show the SYSTEM page. The clicks go through
// the system's input queue and the screen is read back from the desktop, so a window that no
// longer redraws reads as the stale page it shows.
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

// A left click at a screen point, as the mouse gives it: moved there first, then pressed and
// released, each step given time to arrive.
void clickAt (juce::Point<int> point)
{
    const auto width = juce::jmax (2, GetSystemMetrics (SM_CXSCREEN)),
               height = juce::jmax (2, GetSystemMetrics (SM_CYSCREEN));
    const DWORD flags[] { MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP };
    for (const auto flag : flags)
    {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dx = (LONG) (point.x * 65535 / (width - 1));
        input.mi.dy = (LONG) (point.y * 65535 / (height - 1));
        input.mi.dwFlags = flag;
        SendInput (1, &input, sizeof (INPUT));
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
    UserSettings::close();

    auto app = std::make_unique<RavixControlApplication>();
    app->initialise ("Ravix App.exe");
    auto* window = app->getMainWindow();
    ASSERT_NE (window, nullptr);

    // No driver on this machine: the start-up tells so in a modal message box.
    ASSERT_TRUE (
        eventually ([] { return openAlert() != nullptr && openAlert()->isShowing(); }, std::chrono::seconds (20)));
    settle (1000);
    auto* ok = buttonOf (*openAlert(), "OK");
    ASSERT_NE (ok, nullptr);
    clickAt (ok->getScreenBounds().getCentre());
    ASSERT_TRUE (eventually ([] { return openAlert() == nullptr; }, std::chrono::seconds (10)));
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
