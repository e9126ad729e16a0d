/*
 * Pairs a viewport with one content component for its controls and hears from them through the
 * JUCE button, text editor and combo box callbacks. The folder rows sit in one array, so a single
 * row number ties together a settings key, a label, a text field and a browse button. A question
 * to the user hands its result to a callback as an int, and the methods that act on a folder
 * choice or a file move take that int as a parameter.
 */
#pragma once

#include "FolderPathField.h"
#include "UpdateDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>

// The application-wide preferences: the five program folders, the general options and the
// Stream Deck options. Every change is stored at once; closing writes the key bindings file.
class GlobalSettingsDialog : public juce::Component,
                             public juce::Button::Listener,
                             public juce::TextEditor::Listener,
                             public juce::ComboBox::Listener,
                             public juce::ActionBroadcaster
{
public:
    enum FolderRowIndex
    {
        // Counts from 0, so iconsRow is 4 and numFolderRows is 5, which is also the length of the
        // rows array. A new row must go before numFolderRows.
        profilesRow,
        micProfilesRow,
        samplesRow,
        presetsRow,
        iconsRow,
        numFolderRows
    };

    GlobalSettingsDialog (juce::ValueTree modelRoot, juce::ActionListener* listener,
                          juce::ApplicationCommandManager* commandManager = nullptr,
                          std::unique_ptr<UpdateDialogs> questions = nullptr);
    ~GlobalSettingsDialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;

    void commitFolderText (int row);
    void applyFolderChoice (int row, const juce::String& text, int answer);
    void offerToMoveIconFiles (const juce::File& oldFolder, const juce::File& newFolder);
    void moveFilesToNewFolder (const juce::Array<juce::File>& entries, const juce::File& oldFolder,
                               const juce::File& newFolder, int answer);

    // The confirmation or move question that is open, or null.
    juce::DialogWindow* getConfirmationWindow() const { return confirmationWindow.getComponent(); }
    // There is no range check and the row's pointers start out null, so row must lie between
    // profilesRow and iconsRow and its controls must already have been created.
    juce::TextEditor& getFolderField (int row) { return *rows[(size_t) row].field; }
    juce::Button& getBrowseButton (int row) { return *rows[(size_t) row].browse; }
    juce::Component& getContent() { return content; }

    static bool isMiniSelected();

private:
    struct FolderRow
    {
        // Not owned: the text must live as long as the row does, as a string literal would.
        const char* key;
        // A plain function pointer, so it can't hold a lambda that captures anything.
        juce::File (*folder)();
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<FolderPathField> field;
        std::unique_ptr<juce::DrawableButton> browse;
    };

    juce::ToggleButton& addToggle (std::unique_ptr<juce::ToggleButton>& toggle, const juce::String& text,
                                   const char* key, bool defaultValue);
    juce::Label& addLabel (std::unique_ptr<juce::Label>& label, const juce::String& name, const juce::String& text);
    void buildFolderRows();
    void browseForFolder (int row);
    void notifyBrowsers (int row);
    void restoreFolderField (int row);
    void openQuestion (const juce::String& windowTitle, const juce::String& panelTitle, const juce::String& message,
                       std::function<void (int)> onAnswer);
    void commitField (juce::TextEditor& field);
    void showPcRow (bool on);
    void layoutFolderRows (bool mini);
    void applyFonts();
    void saveKeyMappings();

    static int itemIdForStoredValue (const std::map<juce::String, juce::String>& options, const juce::String& stored);

    juce::ValueTree root;
    // Not owned, and null when the caller leaves out the constructor argument, so it needs a check
    // before use.
    juce::ApplicationCommandManager* commands;
    std::unique_ptr<UpdateDialogs> dialogs;

    juce::Viewport viewport { "GlobalSettingsViewport" };
    // Destroyed before the viewport, as members go in reverse order. Being a member, it must never
    // be handed to the viewport for deletion.
    juce::Component content { "globalSettingsViewportComponent" };

    std::array<FolderRow, numFolderRows> rows;
    std::unique_ptr<juce::Label> heading, streamDeckHeading, languageLabel, exitLabel, shutdownProfileLabel,
        reconnectLabel, pcNameLabel;
    std::unique_ptr<juce::ToggleButton> minimizeToggle, voiceChatToggle, updatesToggle, snapToggle, miniLockToggle,
        autoSaveToggle, autoConnectToggle, twoPcToggle;
    std::unique_ptr<juce::ComboBox> languageBox, exitBox, shutdownProfileBox;
    std::unique_ptr<juce::DrawableButton> reconnectButton;
    std::unique_ptr<juce::TextEditor> pcNameField;

    std::map<juce::String, juce::String> exitBehaviourOptions, shutdownProfileOptions;
    // Turns null by itself when the window is deleted, so it never dangles, but it must be tested
    // before each use.
    juce::Component::SafePointer<juce::DialogWindow> confirmationWindow;
    // Lasts between callbacks, since Return and loss of focus arrive as separate calls and one
    // edit can lead to both.
    bool returnKeyHandled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettingsDialog)
};
