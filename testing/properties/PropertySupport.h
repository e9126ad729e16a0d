#pragma once

#include "core/RegularFile.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <rapidcheck.h>

#include <cmath>
#include <string>
#include <vector>

// What the property tests generate: texts that readers have mistaken for numbers or cut short,
// and values of every kind the model holds.
namespace properties
{
// Texts read as numbers, or that a reader once took for one, beside words that merely begin
// like one; a few of every script the app meets.
inline const std::vector<juce::String>& trickyTexts()
{
    static const std::vector<juce::String> texts {
        "inf",
        "nan",
        "Infinity",
        "-Infinity",
        "NaN",
        "-nan",
        "1e999",
        "-1e999",
        "1E9999999999",
        "1e-999",
        "-0",
        "0",
        "",
        "INFO",
        "Infinity.wav",
        "nancy_intro.wav",
        "Nanny",
        "Big Verb",
        "MIC",
        " 7 ",
        "0x1F",
        "1.5e3",
        "-.5",
        "1E2147483648",
        "1E4294967296",
        "\"quoted\"",
        "a<b>&c'd",
        "tab\there",
        "two\nlines",
        "cr\rlf",
        juce::CharPointer_UTF8 ("caf\xc3\xa9 \xc3\x9f"),
        juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac"),
        juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xa4 mic"),
        juce::CharPointer_UTF8 ("\xd0\x9c\xd0\xb8\xd0\xba"),
    };
    return texts;
}

// Characters to build texts from: digits and the letters of numbers, markup, white space and
// characters outside ASCII up to the supplementary planes (never a zero: no file holds one).
inline rc::Gen<char32_t> character()
{
    return rc::gen::oneOf (
        rc::gen::elementOf (std::u32string (U"0123456789.eE+-infatyINFATY")),
        rc::gen::map (rc::gen::inRange (0x20, 0x7f), [] (int c) { return (char32_t) c; }),
        rc::gen::elementOf (std::u32string (U"\t\n\r<>&\"';:,{}[]\\/ ")),
        rc::gen::elementOf (std::u32string (U"\u00e9\u00df\u00a0\u0416\u65e5\u2028\ufeff\U0001F3A4")));
}

inline juce::String fromCharacters (const std::u32string& chars)
{
    juce::String s;
    for (auto c : chars)
        s += juce::String::charToString ((juce::juce_wchar) c);
    return s;
}

inline rc::Gen<juce::String> text()
{
    return rc::gen::oneOf (rc::gen::elementOf (trickyTexts()),
                           rc::gen::map (rc::gen::container<std::u32string> (character()), fromCharacters));
}

inline rc::Gen<juce::String> nonEmptyText()
{
    return rc::gen::suchThat (text(), [] (const juce::String& s) { return s.isNotEmpty(); });
}

// A name the user may give a file the program writes, with its extension: the characters a name
// field lets through, as long as a folder takes (255 bytes) as often as shorter.
inline rc::Gen<juce::String> fileName (const juce::String& extension)
{
    const int room = 255 - (int) extension.getNumBytesAsUTF8();
    const auto allowed = [] (char32_t c) {
        return c >= 0x20 && ! juce::String (RegularFile::forbiddenNameCharacters).containsChar ((juce::juce_wchar) c);
    };
    return rc::gen::map (rc::gen::pair (rc::gen::container<std::u32string> (rc::gen::suchThat (character(), allowed)),
                                        rc::gen::oneOf (rc::gen::just (room), rc::gen::inRange (1, room + 1))),
                         [room, extension] (const std::pair<std::u32string, int>& made) {
        auto name = fromCharacters (made.first) + juce::String::repeatedString ("n", room);
        while ((int) name.getNumBytesAsUTF8() > made.second)
            name = name.dropLastCharacters (1);
        return name + extension;
    });
}

// A name the model may give a tree or a property: a letter, then letters, digits and '_'. Taken
// from a fixed set: the framework keeps every name it has met for the rest of the run, in a list
// that each new one is sorted into, so names made afresh for every case slow long runs down.
inline rc::Gen<juce::String> name()
{
    static const auto names = [] {
        const juce::String letters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const auto rest = letters + "0123456789_";
        std::vector<juce::String> made { "a", "Z", "x_1", "ValueTreeRoot", "mixerTree", "VALUE", "MAPPING" };
        juce::Random random (1187);
        while (made.size() < 512)
        {
            auto n = juce::String::charToString (letters[random.nextInt (letters.length())]);
            for (int length = random.nextInt (13); --length >= 0;)
                n += juce::String::charToString (rest[random.nextInt (rest.length())]);
            made.push_back (n);
        }
        return made;
    }();
    return rc::gen::elementOf (names);
}

// Every kind of value the model holds: texts, whole numbers (also past 32 bits), finite
// doubles and booleans.
inline rc::Gen<juce::var> value()
{
    return rc::gen::oneOf (
        rc::gen::map (text(), [] (const juce::String& s) { return juce::var (s); }),
        rc::gen::map (rc::gen::arbitrary<int>(), [] (int i) { return juce::var (i); }),
        rc::gen::map (rc::gen::arbitrary<juce::int64>(), [] (juce::int64 i) { return juce::var (i); }),
        rc::gen::map (rc::gen::suchThat (rc::gen::arbitrary<double>(), [] (double d) { return std::isfinite (d); }),
                      [] (double d) { return juce::var (d); }),
        rc::gen::map (rc::gen::elementOf (std::vector<double> { 0.0, -0.0, 1e308, -1e-308, 5e-324, 0.1, 3.0, -1.0 }),
                      [] (double d) { return juce::var (d); }),
        rc::gen::map (rc::gen::arbitrary<bool>(), [] (bool b) { return juce::var (b); }));
}
} // namespace properties

namespace rc
{
template <>
struct Arbitrary<juce::String>
{
    static Gen<juce::String> arbitrary() { return properties::text(); }
};
} // namespace rc

// rapidcheck shows the texts of a failing case as they are.
namespace juce
{
inline void showValue (const String& s, std::ostream& os)
{
    os << '"' << s.toStdString() << '"';
}
inline void showValue (const KeyPress& key, std::ostream& os)
{
    os << "key \"" << key.getTextDescription().toStdString() << "\" (code " << key.getKeyCode() << ", modifiers "
       << key.getModifiers().getRawFlags() << ")";
}
inline void showValue (const ValueTree& tree, std::ostream& os)
{
    os << tree.toXmlString().toStdString();
}
inline void showValue (const var& v, std::ostream& os)
{
    os << (v.isString() ? "text " : "value ") << '"' << v.toString().toStdString() << '"';
}
} // namespace juce
