#include "AppFonts.h"

#include "core/JoinedThread.h"

namespace
{
// Joined by the next setFontsForLanguage.
JoinedThread& systemFontReader()
{
    static JoinedThread reader;
    return reader;
}
} // namespace

void startReadingSystemFonts()
{
    auto& reader = systemFontReader();
    if (! reader.isRunning())
        reader.start ([] {
            juce::Font::findAllTypefaceNames();
            // After the list, on the same thread: no font may be made while it is read.
            loadEmbeddedFaces();
        });
}

void waitForSystemFonts()
{
    systemFontReader().wait();
}

juce::Font playFontOfFace (const juce::Typeface::Ptr& face, const juce::Font& byFamily)
{
    if (face == nullptr)
        return byFamily;

    return juce::Font (face);
}
