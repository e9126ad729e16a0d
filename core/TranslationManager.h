#pragma once

#include <juce_core/juce_core.h>

#include <map>

// The process-wide table of translations, loaded once at start-up from the language
// pack of the chosen language. Every text the user sees passes through translateText.
class TranslationManager
{
public:
    using LanguageMap = std::map<juce::String, juce::String>;

    TranslationManager();
    ~TranslationManager();

    // Created on first use; after deleteInstance it stays gone for the rest of the run.
    JUCE_DECLARE_SINGLETON (TranslationManager, true)

    juce::String translate (const juce::String& text) const;

    // A two-letter code is taken as it is, "DEBUG" too; longer values are matched
    // against the display names. Loads nothing.
    void setLanguage (const juce::String& codeOrName);
    juce::String getLanguage() const { return language; }

    void loadLanguagePack (const juce::String& code);
    void reload() { loadLanguagePack (language); }

    // Loads a pack from its text (the first line is a header).
    void loadLanguagePackText (const juce::String& packText);
    // Loads a pack from a file's bytes; bytes that are not UTF-8 text keep the current texts.
    bool loadLanguagePackBytes (const juce::MemoryBlock& pack, juce::String& error);

    LanguageMap getLanguageMap() const;
    juce::StringArray getLanguageNames() const;
    juce::String getLanguageName (const juce::String& code) const;
    int getLanguageIndex (const juce::String& code) const;
    juce::String getLanguageCode (const juce::String& displayName) const;
    juce::String untranslate (const juce::String& text) const;

    juce::File getPackFolder() const { return juce::File (packFolder); }
    juce::File getPackFile (const juce::String& code) const;

    // The family the Chinese texts are drawn with: "Microsoft YaHei" where it is
    // installed, else the WenQuanYi Micro Hei family that stands in for it.
    static juce::String getChineseTypefaceName();

private:
    juce::String language { "EN" };
    juce::String packFolder;
    std::map<juce::String, juce::String> translations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TranslationManager)
};

juce::String translateText (const juce::String& text);
