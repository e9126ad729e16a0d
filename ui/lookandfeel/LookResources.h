#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Pictures and drawings the looks take from the program's embedded files.
class LookResources
{
public:
    // The picture through the framework's image cache; invalid when the name is unknown.
    static juce::Image image (const char* resourceName);

    // The picture decoded anew, kept by nobody but the caller; for large pictures that are
    // needed once.
    static juce::Image decodedImage (const char* resourceName);

    // A new drawing made from an embedded SVG; null when missing or unreadable.
    static std::unique_ptr<juce::Drawable> drawable (const char* resourceName);

    // A new drawing made from SVG text; null when the text does not parse. Each text is parsed
    // once a run; later calls get copies.
    static std::unique_ptr<juce::Drawable> drawableFromSvg (const char* svgText);
    // Parse an embedded SVG, or an SVG text, into the store above without making a drawing: a
    // thread of their own can so prepare, ahead of time, what a window will ask for.
    static void parseAhead (const char* resourceName);
    static void parseTextAhead (const char* svgText);
    // How many different SVG texts have been parsed so far.
    static int svgTextsParsed();

    // An embedded SVG drawn centred into a transparent square image of the given size;
    // invalid when missing or unreadable. The icons folder is seeded with these.
    static juce::Image iconImage (const char* resourceName, int size);
};
