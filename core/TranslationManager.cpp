/*
 * Turns a language pack into a table from key to translation; a text without an entry comes back
 * unchanged. A pack passes through a capped file read, a UTF-8 check and the row parser, and the
 * old table is dropped only in the last of these. Choosing a language stores just its code, so the
 * texts change only after a load. No lock guards the table: a load must not overlap a lookup on
 * another thread.
 */
#include "TranslationManager.h"

#include "AppFolders.h"
#include "RegularFile.h"

#include <juce_graphics/juce_graphics.h>

namespace
{
// Splits at "|" without trimming; a separator at the very end adds no empty field.
juce::StringArray splitFields (const juce::String& line)
{
    // "a||b|" gives "a", "" and "b": empty fields in the middle count, so the columns keep their
    // positions. An empty line gives no fields.
    juce::StringArray fields;
    int start = 0;
    for (;;)
    {
        const int bar = line.indexOfChar (start, '|');
        if (bar < 0)
        {
            if (start < line.length())
                fields.add (line.substring (start));
            return fields;
        }
        fields.add (line.substring (start, bar));
        start = bar + 1;
    }
}
} // namespace

TranslationManager::TranslationManager() : packFolder (AppFolders::getLanguagePacksLocation().getFullPathName())
{}

TranslationManager::~TranslationManager()
{
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (TranslationManager)

juce::String TranslationManager::translate (const juce::String& text) const
{
    if (auto found = translations.find (text); found != translations.end())
        return found->second;
    // A pack may hold its key inside quotation marks, so Save is also looked up as "Save" with the
    // marks.
    if (auto quoted = translations.find ("\"" + text + "\""); quoted != translations.end())
        return quoted->second;
    return text;
}

void TranslationManager::setLanguage (const juce::String& value)
{
    if (value.length() == 2 || value == "DEBUG")
    {
        language = value;
        return;
    }
    if (value.length() < 3)
        return;
    // The names are compared as the loaded pack translates them. A value that matches none leaves
    // the language as it was.
    for (const auto& [code, name] : getLanguageMap())
    {
        if (name == value)
        {
            language = code;
            return;
        }
    }
}

juce::File TranslationManager::getPackFile (const juce::String& code) const
{
    return juce::File (packFolder).getChildFile (code + ".tr");
}

void TranslationManager::loadLanguagePack (const juce::String& code)
{
    // The code comes from the settings file: it names a file in the pack folder and nothing else.
    if (code.isEmpty() || code.containsAnyOf ("/\\:") || code.startsWith ("."))
        return;

    // The built-in pack has 15 KB. A FIFO, a device or a huge file keeps the current texts.
    constexpr juce::int64 maxPackBytes = 1024 * 1024;
    juce::MemoryBlock pack;
    juce::String why;
    if (! RegularFile::read (getPackFile (code), maxPackBytes, pack, why))
    {
        juce::Logger::writeToLog ("Language pack " + code + " not read: " + why);
        return;
    }
    if (! loadLanguagePackBytes (pack, why))
        juce::Logger::writeToLog ("Language pack " + code + " not read: " + why);
}

bool TranslationManager::loadLanguagePackBytes (const juce::MemoryBlock& pack, juce::String& error)
{
    if (! RegularFile::isUtf8Text (pack))
    {
        error = "it is not UTF-8 text";
        return false;
    }
    loadLanguagePackText (pack.toString());
    return true;
}

void TranslationManager::loadLanguagePackText (const juce::String& packText)
{
    // From here the old texts are gone, even when the new pack has no usable row; lookups then
    // return their keys.
    translations.clear();

    juce::StringArray lines;
    lines.addLines (packText);
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto fields = splitFields (lines[i]);
        // Packs live in a folder the user can write to: a short row is skipped, never read past its end.
        if (fields.size() < 3)
            continue;

        auto key = fields[1].replace ("\\\"\"", "\"");
        auto text = fields[2].replace ("\\\"\"", "\"").replace ("\"\"\\", "\"");
        // With duplicate keys the first row wins, since emplace leaves an existing entry alone.
        translations.emplace (key, text);
    }
}

TranslationManager::LanguageMap TranslationManager::getLanguageMap() const
{
    // The map sorts by code, so EN comes before ZH whatever the translated names are; the list
    // positions rest on this.
    return { { "EN", translate ("English") }, { "ZH", translate ("Chinese") } };
}

juce::StringArray TranslationManager::getLanguageNames() const
{
    juce::StringArray names;
    for (const auto& entry : getLanguageMap())
        names.add (entry.second);
    return names;
}

juce::String TranslationManager::getLanguageName (const juce::String& code) const
{
    if (code == "DEBUG")
        return "English";
    const auto map = getLanguageMap();
    if (auto found = map.find (code); found != map.end())
        return found->second;
    return code;
}

int TranslationManager::getLanguageIndex (const juce::String& code) const
{
    // Counts from 1, with 0 for a code not in the list: "FR" comes back as its own name, indexOf
    // gives -1, and the sum is 0.
    return getLanguageNames().indexOf (getLanguageName (code)) + 1;
}

juce::String TranslationManager::getLanguageCode (const juce::String& displayName) const
{
    for (const auto& [code, name] : getLanguageMap())
        if (name == displayName)
            return code;
    return displayName;
}

juce::String TranslationManager::untranslate (const juce::String& text) const
{
    // Searches every entry in key order, so of several keys with the same translation the first is
    // returned.
    for (const auto& [key, translation] : translations)
        if (translation == text)
            return key;
    return text;
}

juce::String TranslationManager::getChineseTypefaceName()
{
    static const juce::String preferred { "Microsoft YaHei" };
    static const juce::String standIn { "WenQuanYi Micro Hei" };
    const auto installed = juce::Font::findAllTypefaceNames();
    if (installed.contains (preferred) || ! installed.contains (standIn))
        return preferred;
    return standIn;
}

juce::String translateText (const juce::String& text)
{
    // A worker thread may still build a text while the application shuts down.
    if (auto* manager = TranslationManager::getInstance())
        return manager->translate (text);
    return text;
}
