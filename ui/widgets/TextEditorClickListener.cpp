#include "TextEditorClickListener.h"

namespace
{
// The editor's listener is a private member; an explicit instantiation is the one place the
// language lets a program name it, and the function it defines hands out its address.
template <auto listenerMember>
struct DesktopClickListenerOf
{
    friend juce::MouseListener* desktopClickListenerOf (juce::TextEditor& editor)
    {
        // The listener's class derives privately from MouseListener: the cast names the base.
        return (juce::MouseListener*) &(editor.*listenerMember);
    }
};

juce::MouseListener* desktopClickListenerOf (juce::TextEditor& editor);

template struct DesktopClickListenerOf<&juce::TextEditor::globalMouseListener>;
} // namespace

void stopListeningToDesktopClicks (juce::TextEditor& editor)
{
    jassert (! editor.getClicksOutsideDismissVirtualKeyboard());
    juce::Desktop::getInstance().removeGlobalMouseListener (desktopClickListenerOf (editor));
}
