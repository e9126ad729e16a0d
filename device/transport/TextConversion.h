#pragma once

#include <string>

namespace kelva::dice
{

/** UTF-16 text of the driver and the registry to UTF-8 and back, for the code below the
    framework (JUCE code converts with juce::String). Unpaired surrogates, and each byte of
    malformed UTF-8 (overlong, encoded surrogates, cut short), become U+FFFD. */
std::string toUtf8 (const std::u16string& text);
std::u16string fromUtf8 (const std::string& text);

/** Widens a plain ASCII text one character at a time (the class id). */
std::u16string widenAscii (const std::string& text);

} // namespace kelva::dice
