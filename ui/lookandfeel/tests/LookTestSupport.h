#pragma once

#include "ui/lookandfeel/AppFonts.h"
#include "testing/TemporaryHome.h"
#include "ui/lookandfeel/UiScale.h"
#include "core/UserSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

#if JUCE_LINUX
// Under a bare X server (no window manager) the window-manager atoms do not exist
// yet, and the framework then sets and reads properties of atom 0 for any window
// put on the desktop (alert windows do that in their constructor). Interning the
// atoms once, as a window manager would, gives the server what it needs. The
// connection stays open: a bare server forgets its atoms when its last client leaves.
inline void internWindowManagerAtoms()
{
    static juce::DynamicLibrary x11;
    if (! x11.open ("libX11.so.6"))
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = (OpenDisplay) x11.getFunction ("XOpenDisplay");
    auto internAtom = (InternAtom) x11.getFunction ("XInternAtom");

    if (openDisplay == nullptr || internAtom == nullptr)
        return;

    if (auto* display = openDisplay (nullptr))
    {
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW",
                                  "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_MOTIF_WM_HINTS",
                                  "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS",
                                  "_NET_WORKAREA", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_ACTION_MOVE",
                                  "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE",
                                  "_NET_WM_ACTION_CLOSE", "_NET_WM_NAME", "_NET_WM_ICON" })
            internAtom (display, name, 0);
    }
}
#else
inline void internWindowManagerAtoms() {}
#endif

// Framework, fonts and a throw-away settings file for a whole test program.
class LookTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        internWindowManagerAtoms();
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        UserSettings::close();
        UserSettings::open();
        setFontsForLanguage ("EN");
    }

    void TearDown() override
    {
        UserSettings::close();
        initialiser.reset();
        home.reset();
    }

private:
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// Sets the interface scale for one test and puts it back afterwards.
class ScopedUiScale
{
public:
    explicit ScopedUiScale (float scale) : previous (uiScale) { uiScale = scale; }
    ~ScopedUiScale() { uiScale = previous; }

private:
    float previous;
};

// Sets a look on a component for the component's lifetime in a test.
template <typename ComponentType>
struct WithLook : ComponentType
{
    template <typename... Args>
    explicit WithLook (juce::LookAndFeel* look, Args&&... args) : ComponentType (std::forward<Args> (args)...)
    {
        this->setLookAndFeel (look);
    }

    ~WithLook() override { this->setLookAndFeel (nullptr); }
};

inline juce::Image blankImage (int w, int h, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (background);
    return image;
}

// The component painted on its own into an image of its size.
inline juce::Image render (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack)
{
    auto image = blankImage (component.getWidth(), component.getHeight(), background);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

// A drawing routine run into an image of the given size.
inline juce::Image draw (int w, int h, const std::function<void (juce::Graphics&)>& paint,
                         juce::Colour background = juce::Colours::transparentBlack)
{
    auto image = blankImage (w, h, background);
    juce::Graphics g (image);
    paint (g);
    return image;
}

inline juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

// Colours match within a rounding step per channel (images store premultiplied values).
inline bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// True when some pixel of the area has the colour (within a small tolerance).
inline bool areaContains (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (closeTo (image.getPixelAt (x, y), colour, tolerance))
                return true;
        }
    return false;
}

// ARGB hex, so a failing probe prints something readable.
inline std::string hex (juce::Colour colour)
{
    return colour.toDisplayString (true).toStdString();
}

#define EXPECT_PIXEL(image, x, y, colour) \
    EXPECT_TRUE (closeTo (pixel (image, x, y), colour)) << hex (pixel (image, x, y)) << " at " << (x) << "," << (y) \
                                                        << ", expected " << hex (colour)
