#include "TemporarySibling.h"

namespace
{
const juce::String suffix (".tmp");
constexpr int hexDigits = 8;
constexpr int maxNameBytes = 255;
} // namespace

juce::File TemporarySibling::fileFor (const juce::File& target)
{
    // File systems take names of at most 255 bytes (UTF-16 units on Windows, never more than the
    // UTF-8 bytes): as much of the target's name is kept as leaves room for the ending, or a
    // target named as long as the folder takes could never be written again.
    auto kept = target.getFileName();
    while ((int) kept.getNumBytesAsUTF8() > maxNameBytes - 1 - hexDigits - suffix.length())
        kept = kept.dropLastCharacters (1);
    for (;;)
    {
        const auto digits = juce::String::toHexString (
                                (juce::int64) (juce::uint32) juce::Random::getSystemRandom().nextInt())
                                .paddedLeft ('0', hexDigits);
        const auto file = target.getSiblingFile (kept + "." + digits + suffix);
        if (! file.exists())
            return file;
    }
}

bool TemporarySibling::isTemporary (const juce::File& file)
{
    const auto name = file.getFileName();
    if (! name.endsWith (suffix))
        return false;
    const auto stem = name.dropLastCharacters (suffix.length());
    const auto dot = stem.length() - hexDigits - 1;
    return dot > 0 && stem[dot] == '.' && stem.substring (dot + 1).containsOnly ("0123456789abcdef");
}

void TemporarySibling::removeStale (const juce::File& folder)
{
    if (! folder.isDirectory())
        return;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*" + suffix,
                                                            juce::File::findFiles | juce::File::ignoreHiddenFiles))
        if (isTemporary (entry.getFile()))
            entry.getFile().deleteFile();
}
