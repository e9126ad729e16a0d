// libFuzzer target: any bytes as a language pack, read the way a pack file's bytes are, then the
// look-ups the application makes with it.
#include "core/TranslationManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static TranslationManager manager;
    const juce::MemoryBlock bytes (data, size);
    juce::String error;
    if (! manager.loadLanguagePackBytes (bytes, error))
        return 0;

    for (const auto* text : { "Profiles", "English", "\"OK\"", "", "\"" })
        (void) manager.untranslate (manager.translate (text));
    (void) manager.getLanguageNames();
    // The pack's own first key, looked up as the application would.
    juce::StringArray lines;
    lines.addLines (bytes.toString());
    if (lines.size() > 1)
        (void) manager.untranslate (manager.translate (
            lines[1].fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false)));
    return 0;
}
