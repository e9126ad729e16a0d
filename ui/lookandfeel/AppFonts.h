#pragma once

#include <juce_graphics/juce_graphics.h>

// The two application fonts all drawing code copies from. Drawing never changes
// them; it takes a copy with its own height and kerning (fontWithHeight).
extern juce::Font appRegularFont;
extern juce::Font appBoldFont;

// Chooses the application fonts for a language code, compared exactly: "EN" takes
// the embedded Play family, "ZH" and "DEBUG" a plain "Microsoft YaHei" at height 12
// (where it is missing, the installed "WenQuanYi Micro Hei"), any other code the
// framework's default font. A character that a font lacks (Chinese in the Play family) is
// drawn in the CJK family where the platform leaves that to the program (one file per
// platform).
void setFontsForLanguage (const juce::String& languageCode);

// A copy of the font with the given height and extra kerning factor.
juce::Font fontWithHeight (const juce::Font& font, float height, float extraKerning = 0.0f);

// The Play font of an embedded face once loaded, or the same font asked for by family and
// style where the platform needs that (one file per platform).
juce::Font playFontOfFace (const juce::Typeface::Ptr& face, const juce::Font& byFamily);

// Where the platform draws a character missing from a font with the framework's fallback
// font, makes that the CJK family. Nothing is looked up before a character needs it.
void fallBackToTheCjkFamily();

// Whether a font family of that name is installed (one file per platform: on Linux the family
// is looked up alone, as the list of all the system's fonts costs a read of every font file).
bool isFamilyInstalled (const juce::String& family);

// Where the platform picks the framework's default family from the installed fonts (the main
// window's title is drawn in it), picks it on the calling thread, ahead of the first paint.
void pickDefaultFamilyAhead();
