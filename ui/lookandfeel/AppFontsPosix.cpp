#include "AppFonts.h"

#include <thread>

namespace
{
std::thread& systemFontReader()
{
    static std::thread reader;
    return reader;
}
} // namespace

void startReadingSystemFonts()
{
    auto& reader = systemFontReader();
    if (! reader.joinable())
        reader = std::thread ([] { juce::Font::findAllTypefaceNames(); });
}

void waitForSystemFonts()
{
    if (auto& reader = systemFontReader(); reader.joinable())
        reader.join();
}

juce::Font playFontOfFace (const juce::Typeface::Ptr& face, const juce::Font& byFamily)
{
    if (face == nullptr)
        return byFamily;

    return juce::Font (face);
}
