#pragma once

#include "ui/lookandfeel/AppFonts.h"
#include "core/EmbeddedResources.h"
#include "core/TranslationManager.h"
#include "testing/ImageProbes.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"
#include "ui/lookandfeel/UiScale.h"
#include "core/UserSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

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
        for (const char* name : { "WM_PROTOCOLS",
                                  "WM_TAKE_FOCUS",
                                  "WM_DELETE_WINDOW",
                                  "_NET_WM_PING",
                                  "WM_CHANGE_STATE",
                                  "WM_STATE",
                                  "_NET_WM_USER_TIME",
                                  "_NET_ACTIVE_WINDOW",
                                  "_NET_WM_PID",
                                  "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_COMBO",
                                  "_MOTIF_WM_HINTS",
                                  "_NET_WM_ALLOWED_ACTIONS",
                                  "_NET_WM_STATE_FULLSCREEN",
                                  "_NET_FRAME_EXTENTS",
                                  "_NET_WORKAREA",
                                  "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_ACTION_MOVE",
                                  "_NET_WM_ACTION_RESIZE",
                                  "_NET_WM_ACTION_FULLSCREEN",
                                  "_NET_WM_ACTION_MINIMIZE",
                                  "_NET_WM_ACTION_CLOSE",
                                  "_NET_WM_NAME",
                                  "_NET_WM_ICON" })
            internAtom (display, name, 0);
    }
}
#else
inline void internWindowManagerAtoms()
{}
#endif

// Framework, fonts and a throw-away settings file for a whole test program.
class LookTestEnvironment : public JuceTestEnvironment
{
public:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        internWindowManagerAtoms();
        JuceTestEnvironment::SetUp();
        UserSettings::close();
        UserSettings::open();
        setFontsForLanguage ("EN");
    }

    void TearDown() override
    {
        UserSettings::close();
        JuceTestEnvironment::TearDown();
        home.reset();
    }

private:
    std::unique_ptr<TemporaryHome> home;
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

// The built-in languages, each with its texts and its fonts, for one part of a test; English
// and its fonts come back afterwards.
inline const char* const builtInLanguages[] { "EN", "ZH", "DEBUG" };

class ScopedLanguage
{
public:
    explicit ScopedLanguage (const juce::String& code)
    {
        int size = 0;
        const char* pack = EmbeddedResources::find ((code + "_tr").toRawUTF8(), size);
        TranslationManager::getInstance()->loadLanguagePackText (pack != nullptr ? juce::String::fromUTF8 (pack, size)
                                                                                 : juce::String ("|phrase|"));
        setFontsForLanguage (code);
    }
    ~ScopedLanguage()
    {
        TranslationManager::getInstance()->loadLanguagePackText ("|phrase|");
        setFontsForLanguage ("EN");
    }

    JUCE_DECLARE_NON_COPYABLE (ScopedLanguage)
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
