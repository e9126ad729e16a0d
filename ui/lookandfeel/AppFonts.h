#pragma once

#include <juce_graphics/juce_graphics.h>

// The two application fonts all drawing code copies from. Drawing never changes
// them; it takes a copy with its own height and kerning (fontWithHeight).
extern juce::Font appRegularFont;
extern juce::Font appBoldFont;

// Chooses the application fonts for a language code, compared exactly: "EN" takes
// the embedded Play family, "ZH" and "DEBUG" a plain "Microsoft YaHei" at height 12
// (where it is missing, the installed "WenQuanYi Micro Hei"), any other code the
// framework's default font.
void setFontsForLanguage (const juce::String& languageCode);

// Where the platform reads the list of the system's fonts before it can make the first font
// (on Linux it opens every font file), starts reading it on a thread of its own, so that it
// overlaps the rest of start-up; setFontsForLanguage waits for it. Nothing may make or draw a
// font in between.
void startReadingSystemFonts();
// Waits until a reading started above has ended (at once when none was started).
void waitForSystemFonts();
// Loads the embedded faces, which the first Play font would otherwise load.
void loadEmbeddedFaces();

// A copy of the font with the given height and extra kerning factor.
juce::Font fontWithHeight (const juce::Font& font, float height, float extraKerning = 0.0f);

// The Play font of an embedded face once loaded, or the same font asked for by family and
// style where the platform needs that (one file per platform).
juce::Font playFontOfFace (const juce::Typeface::Ptr& face, const juce::Font& byFamily);
