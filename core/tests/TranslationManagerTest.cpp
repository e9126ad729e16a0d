/*
 * Loads small language packs from text, bytes and files and checks what TranslationManager then
 * looks up. A pack is a table split at bars: a header row, then rows of number, phrase and
 * translation. Lookup tries the phrase, then the phrase in quotes, and otherwise hands the text
 * back. Several tests load a good pack first and then offer one that must be rejected, because a
 * failed load has to leave the earlier texts in force.
 */
#include "core/TranslationManager.h"

#include <juce_graphics/juce_graphics.h>

#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <string>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
// Rows as a spreadsheet export writes them; quotes carried over from program
// source arrive as backslash-escaped doubled quotes.
const char* const pack = "|phrase|ZH|ZHStatus|ZHNotes\r\n"
                         "1|Profiles|PROFILE-ZH|done|\r\n"
                         "2|\"Press \\\"\"OK\\\"\" now\"|\"ZH-press \\\"\"OK\"\"\\ now\"|done\r\n"
                         "3|Profiles|SECOND-ROW|dup\r\n"
                         "\r\n"
                         "4|Only key\r\n"
                         "5||empty key|x\r\n"
                         "6|Chinese|ZHONGWEN\n"
                         "7|Trailing|T|\n"
                         "8|Samples\n";
} // namespace

TEST (TranslationManager, LooksUpTextsThenQuotedTextsElseKeepsThem)
{
    TranslationManager manager;
    // Its rows end in CRLF or LF and one is blank, and neither may disturb the rows around it.
    manager.loadLanguagePackText (pack);

    struct Case
    {
        const char* text;
        const char* expected;
    };
    // In the quoted row each \"" of the key becomes ", which leaves "Press "OK" now" with its
    // outer quotes. The plain text is not found, so it is tried again inside quotes and matches.
    // The outer quotes of the translation stay in the result. An empty phrase is a key like the
    // others.
    const Case cases[] = {
        { "Profiles", "PROFILE-ZH" }, // first row of a repeated key counts
        { "Press \"OK\" now", "\"ZH-press \"OK\" now\"" }, // found through the quoted key
        { "Missing text", "Missing text" },
        { "Only key", "Only key" }, // short row skipped
        { "Samples", "Samples" }, // two fields only: skipped
        { "", "empty key" },
        { "Trailing", "T" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (manager.translate (c.text), juce::String::fromUTF8 (c.expected)) << c.text;

    // The reverse lookup also returns a text it does not know unchanged.
    EXPECT_EQ (manager.untranslate ("PROFILE-ZH"), "Profiles");
    EXPECT_EQ (manager.untranslate ("not there"), "not there");
}

TEST (TranslationManager, QuoteRewritingOfKeyAndTranslation)
{
    TranslationManager manager;
    manager.loadLanguagePackText ("h\n"
                                  "1|a\\\"\"b|c\\\"\"d\"\"\\e|\n"
                                  "2|\"\"\\x|\"\"\\y|\n");
    EXPECT_EQ (manager.translate ("a\"b"), "c\"d\"e");
    // Only the translation gets the second rewriting.
    EXPECT_EQ (manager.translate ("\"\"\\x"), "\"y");
}

TEST (TranslationManager, SetLanguageByCodeOrName)
{
    TranslationManager manager;
    struct Case
    {
        const char* value;
        const char* expected;
    };
    // The names Chinese and English become their codes, and an unknown or empty value falls back
    // to EN. F is taken for ZH, while FR stays as it is although it is not among the names
    // offered.
    const Case cases[] = {
        { "ZH", "ZH" },      { "F", "ZH" },       { "FR", "FR" },      { "DEBUG", "DEBUG" },
        { "Chinese", "ZH" }, { "English", "EN" }, { "Klingon", "EN" }, { "", "EN" },
    };
    for (const auto& c : cases)
    {
        manager.setLanguage (c.value);
        EXPECT_EQ (manager.getLanguage(), c.expected) << c.value;
    }
    EXPECT_EQ (manager.getPackFile ("FR").getFileName(), "FR.tr");
}

TEST (TranslationManager, LanguageNamesAndIndices)
{
    TranslationManager manager;
    EXPECT_EQ (manager.getLanguageNames(), juce::StringArray ("English", "Chinese"));
    // Positions count from 1, leaving 0 for a code that has no place in the list. DEBUG shares the
    // place of English.
    EXPECT_EQ (manager.getLanguageIndex ("EN"), 1);
    EXPECT_EQ (manager.getLanguageIndex ("ZH"), 2);
    EXPECT_EQ (manager.getLanguageIndex ("DEBUG"), 1);
    EXPECT_EQ (manager.getLanguageIndex ("FR"), 0);
    EXPECT_EQ (manager.getLanguageCode ("Chinese"), "ZH");
    // An unknown name comes back as it is, unlike in setLanguage, which falls back to EN.
    EXPECT_EQ (manager.getLanguageCode ("Elvish"), "Elvish");

    // A pack that translates "English" hides DEBUG from the list, which shows "English" untranslated.
    manager.loadLanguagePackText ("h\n1|English|YINGWEN|\n");
    EXPECT_EQ (manager.getLanguageIndex ("DEBUG"), 0);
    // The name of the language is now the translated one, and it must still lead back to the code.
    EXPECT_EQ (manager.getLanguageCode ("YINGWEN"), "EN");
}

TEST (TranslationManager, MissingOrForeignPackKeepsEnglish)
{
    TranslationManager manager;
    manager.loadLanguagePack ("XX");
    EXPECT_EQ (manager.translate ("Profiles"), "Profiles");

    manager.loadLanguagePackText (pack);
    // Two of these codes carry path parts that would lead outside the pack folder. Like the
    // unknown and the empty code they must change nothing, so the phrase keeps its loaded
    // translation.
    for (const char* code : { "XX", "../ZH", "/tmp/ZH", "" })
    {
        manager.loadLanguagePack (code);
        EXPECT_EQ (manager.translate ("Profiles"), "PROFILE-ZH") << code;
    }
}

TEST (TranslationManager, PackThatIsNoRegularFileOrTooLargeIsNotReadAndKeepsTheTexts)
{
    // Declared before the manager, so it is in place when the manager is built and outlives it.
    TemporaryHome home;
    TranslationManager manager;
    ASSERT_TRUE (manager.getPackFolder().createDirectory().wasOk());
    manager.loadLanguagePackText (pack);
    // 1,126,400 bytes of padding follow a valid row, so reading the file in spite of its size
    // would show up as HUGE.
    ASSERT_TRUE (manager.getPackFile ("ZH").replaceWithText ("|phrase|ZH|ZHStatus|ZHNotes\n1|Profiles|HUGE|\n"
                                                             + juce::String::repeatedString ("x", 1100 * 1024)));
    manager.loadLanguagePack ("ZH");
    EXPECT_EQ (manager.translate ("Profiles"), "PROFILE-ZH");
#if ! JUCE_WINDOWS
    // Its open would wait for a writer for ever.
    ASSERT_TRUE (manager.getPackFile ("ZH").deleteFile());
    // mkfifo fails when the name is taken, so the large pack had to be deleted first.
    ASSERT_EQ (::mkfifo (manager.getPackFile ("ZH").getFullPathName().toRawUTF8(), 0600), 0);
    manager.loadLanguagePack ("ZH");
    EXPECT_EQ (manager.translate ("Profiles"), "PROFILE-ZH");
#endif
}

TEST (TranslationManager, PackThatIsNotUtf8TextIsNotReadAndKeepsTheTexts)
{
    TemporaryHome home;
    TranslationManager manager;
    ASSERT_TRUE (manager.getPackFolder().createDirectory().wasOk());
    manager.loadLanguagePackText (pack);
    // A row ending in a cut-short three-byte sequence: splitting it read past the end of the text.
    const std::string broken = "|phrase|ZH|ZHStatus|ZHNotes\n1|Profiles|BROKEN|\xe4\xb8";
    // Written as raw bytes, so that no text conversion can alter the broken sequence on its way to
    // the file.
    ASSERT_TRUE (manager.getPackFile ("ZH").replaceWithData (broken.data(), broken.size()));
    manager.loadLanguagePack ("ZH");
    EXPECT_EQ (manager.translate ("Profiles"), "PROFILE-ZH");

    juce::String error;
    // Given the same bytes directly, the load returns false and also says why.
    EXPECT_FALSE (manager.loadLanguagePackBytes (juce::MemoryBlock (broken.data(), broken.size()), error));
    EXPECT_EQ (error, "it is not UTF-8 text");
    const std::string good = "|phrase|ZH|ZHStatus|ZHNotes\n1|Profiles|\xe4\xb8\xad|Done|";
    // Here 0xad completes the three-byte sequence, so the pack is accepted and its text replaces
    // PROFILE-ZH.
    EXPECT_TRUE (manager.loadLanguagePackBytes (juce::MemoryBlock (good.data(), good.size()), error));
    EXPECT_EQ (manager.translate ("Profiles"), juce::String::fromUTF8 ("\xe4\xb8\xad"));
}

TEST (TranslationManager, ChineseTypefaceIsInstalledOrTheStandIn)
{
    // The answer depends on the fonts of the machine, so the test accepts either name and insists
    // on WenQuanYi Micro Hei only where that font is installed and Microsoft YaHei is not.
    const auto name = TranslationManager::getChineseTypefaceName();
    const auto installed = juce::Font::findAllTypefaceNames();
    EXPECT_TRUE (name == "Microsoft YaHei" || name == "WenQuanYi Micro Hei") << name;
    if (! installed.contains ("Microsoft YaHei") && installed.contains ("WenQuanYi Micro Hei"))
    {
        EXPECT_EQ (name, "WenQuanYi Micro Hei");
    }
}
