#include "AppFonts.h"

// FreeType typefaces draw a character they lack with the framework's fallback font. The
// family named here is the one the install script installs; it is opened when a text first
// needs it.
void fallBackToTheCjkFamily()
{
    juce::Font::setFallbackFontName ("WenQuanYi Micro Hei");
}

bool isFamilyInstalled (const juce::String& family)
{
    return ! juce::Font::findAllTypefaceStyles (family).isEmpty();
}

void pickDefaultFamilyAhead()
{
    // The framework picks it once a run, looking up its candidates one by one through fontconfig,
    // whose configuration is read by the first look-up.
    juce::Font::getDefaultTypefaceForFont (
        juce::Font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain));
}

juce::Font playFontOfFace (const juce::Typeface::Ptr& face, const juce::Font& byFamily)
{
    if (face == nullptr)
        return byFamily;

    return juce::Font (face);
}
