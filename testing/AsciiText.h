#pragma once

#include <string>
#include <string_view>

// Test texts are ASCII (at most Latin-1): one byte is one wide code unit and back. Char is
// the code unit the code under test takes (wchar_t, or char16_t where Windows' UTF-16 is kept
// off Windows).
template <typename Char = wchar_t>
std::basic_string<Char> asciiToWide (std::string_view text)
{
    std::basic_string<Char> wide;
    wide.reserve (text.size());
    for (const unsigned char c : text)
        wide += static_cast<Char> (c);
    return wide;
}

// Code units above 255 become "?".
template <typename Char>
std::string wideToAscii (std::basic_string_view<Char> text)
{
    std::string narrow;
    narrow.reserve (text.size());
    for (const Char unit : text)
        narrow += static_cast<unsigned long> (unit) < 256 ? static_cast<char> (unit) : '?';
    return narrow;
}

template <typename Char>
std::string wideToAscii (const std::basic_string<Char>& text)
{
    return wideToAscii (std::basic_string_view<Char> (text));
}

template <typename Char>
std::string wideToAscii (const Char* text)
{
    return wideToAscii (std::basic_string_view<Char> (text));
}
