#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The library's built-in icons are drawn in black; its buttons show them in colours of their own.
class LibraryIcons
{
public:
    static std::unique_ptr<juce::Drawable> recoloured (const char* resourceName, juce::Colour colour);
    // The button's normal, mouse-over and pressed images.
    static void setButtonImages (juce::DrawableButton& button, const char* resourceName);
};
