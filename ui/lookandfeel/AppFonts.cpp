#include "AppFonts.h"

#include "core/EmbeddedResources.h"

namespace
{
// The embedded typefaces live for the whole run once loaded.
juce::Typeface::Ptr embeddedTypeface (const char* resourceName)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);

    if (data == nullptr || size <= 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::Font playFont (bool bold)
{
    static const juce::Typeface::Ptr regular = embeddedTypeface ("PlayRegular_ttf");
    static const juce::Typeface::Ptr boldFace = embeddedTypeface ("PlayBold_ttf");
    return playFontOfFace (bold ? boldFace : regular,
                           juce::Font ("Play", bold ? "Bold" : "Regular", juce::Font().getHeight()));
}

// The Chinese interface font; where it is not installed (outside Windows) a
// CJK family of the same design stands in.
juce::String cjkTypefaceName()
{
    const juce::String wanted ("Microsoft YaHei");
    const juce::String standIn ("WenQuanYi Micro Hei");

    if (! isFamilyInstalled (wanted) && isFamilyInstalled (standIn))
        return standIn;

    return wanted;
}
} // namespace

// Loading a typeface needs the framework's font machinery, which is not ready
// during static initialisation; until the language is chosen at start-up the
// fonts name the Play family and the embedded faces are loaded then.
juce::Font appRegularFont ("Play", "Regular", 14.0f);
juce::Font appBoldFont ("Play", "Bold", 14.0f);

void setFontsForLanguage (const juce::String& languageCode)
{
    fallBackToTheCjkFamily();
    if (languageCode == "EN")
    {
        appRegularFont = playFont (false);
        appBoldFont = playFont (true);
    }
    else if (languageCode == "ZH" || languageCode == "DEBUG")
    {
        appRegularFont = juce::Font (cjkTypefaceName(), 12.0f, juce::Font::plain);
        appBoldFont = appRegularFont;
    }
    else
    {
        appRegularFont = juce::Font();
        appBoldFont = juce::Font();
    }
}

juce::Font fontWithHeight (const juce::Font& font, float height, float extraKerning)
{
    auto copy = font.withHeight (height);
    copy.setExtraKerningFactor (extraKerning);
    return copy;
}
