/*
 * Declares a page that stands between its buttons, the windows they open and the listeners of its
 * action messages. The constructor fills the button slots once, and the other methods rely on
 * that. Messages from the settings dialog come in through actionListenerCallback() and leave
 * through the broadcaster base.
 */
#pragma once

#include "ui/widgets/GlobalSettingsDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GlobalSettingsDialog;

// The SYSTEM page: seven buttons that open the program's own windows or start its actions. It
// owns the one window it opened and relays the Stream Deck reconnect of the settings dialog.
class GlobalSettings : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ActionBroadcaster,
                       public juce::ActionListener
{
public:
    explicit GlobalSettings (std::shared_ptr<juce::ValueTree> modelRoot);
    ~GlobalSettings() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void actionListenerCallback (const juce::String& message) override;

    juce::Button* getButton (const juce::String& name) const;
    // Null while no window is open. The page keeps ownership, so the pointer is valid only until
    // that window is dismissed or replaced.
    juce::DialogWindow* getOpenWindow() const { return openWindow.get(); }
    bool isDeveloperChordHeld() const noexcept { return developerChord; }

    static const juce::String& acknowledgementText();

private:
    void createButton (std::unique_ptr<GlobalSettingsDrawableButton>& slot, const juce::String& name, const char* icon,
                       const juce::String& text);
    void showWindow (juce::Component* content, int width, int height, const juce::String& title);
    void showAbout();

    std::unique_ptr<GlobalSettingsDrawableButton> firmwareUpdate, tutorial, manual, aboutRavix, acknowledgements,
        analytics, globalSettings;
    std::unique_ptr<juce::DialogWindow> openWindow;
    // May be null; the page then works without a model and hands the settings dialog an invalid
    // tree.
    std::shared_ptr<juce::ValueTree> root;
    juce::Label deviceLabel { "deviceLabel" };
    bool developerChord = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettings)
};
