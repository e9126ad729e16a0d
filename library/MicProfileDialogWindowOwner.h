#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MicProfileBrowserComponent;
class MicProfileManager;

// One question about mic profiles: a shared dialog panel in a modal dialog window, whose answer
// the callback installed by the owner's class applies. Message thread only.
class MicProfileDialogWindowOwner
{
public:
    using ResultCallback = std::function<void (int result)>;

    // Takes the panel (its name is the dialog's title). The parent is the mic profile browser that
    // asks, or the shell's component when there is none; the dialog is centred on its window.
    MicProfileDialogWindowOwner (MicProfileManager& manager, juce::Component* contentPanel, juce::Component* parent);
    virtual ~MicProfileDialogWindowOwner();

    // Unscaled; the panel gets them times the interface scale.
    void setContentBounds (int x, int y, int width, int height);
    juce::Rectangle<int> getContentBounds() const noexcept { return contentBounds; }

    // Synchronous: waits for the answer, applies it and returns it. Otherwise returns -1 at once
    // and applies the answer when it comes.
    virtual int show (bool synchronous);

    // Replaces the class's own handling of the answer; the callback then deletes the window itself.
    void setResultCallback (ResultCallback callback) { resultCallback = std::move (callback); }

    juce::DialogWindow* getDialogWindow() const { return dialogWindow.getComponent(); }
    // The save step of the change tracker, run only when the current profile holds unsaved changes;
    // false when it was run and failed (the profile has said so and stays dirty).
    static bool saveCurrentProfileIfDirty (MicProfileManager& manager);
    juce::Component* getContent() const { return content.getComponent(); }

protected:
    virtual void installDefaultCallback() = 0;

    // The browser that asked, or null when the shell asked.
    MicProfileBrowserComponent* getBrowser() const;
    void deleteDialogWindow();

    MicProfileManager& manager;
    juce::Component::SafePointer<juce::Component> parent;
    ResultCallback resultCallback;

private:
    void applyContentBounds();
    void answer (int result);

    std::unique_ptr<juce::Component> ownedContent;
    juce::Component::SafePointer<juce::Component> content;
    juce::String title;
    juce::Component::SafePointer<juce::DialogWindow> dialogWindow;
    juce::Rectangle<int> contentBounds { 0, 0, 450, 186 };
    std::shared_ptr<MicProfileDialogWindowOwner*> self = std::make_shared<MicProfileDialogWindowOwner*> (this);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfileDialogWindowOwner)
};
