/*
 * Pins down how the command line parser tells options from plain arguments, where it stores each,
 * and which status and message each failure gives. The targets are variables of the test, handed
 * over before Parse, so the tests read results from those variables and not from the parser.
 * Messages are collected through the output callback and compared as whole lists, which also
 * catches a problem reported twice. Both narrow and wide argument lists are covered.
 */
#include "installer/addon/BWCmdLineParserT.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brenwick
{
namespace
{

using Parser = BWCmdLineParserT<char>;

// A parser as the add-on builds it (one required verb, the rest in a wide list), recording
// what it reports.
struct AddOnParser
{
    // The parser writes into this object's own members and the callback captures its address, so
    // the object has to stay where it was built.
    AddOnParser()
    {
        parser.AddArgument(std::make_unique<Parser::Argument<BWWString>>(verb, true));
        parser.SetWideFurtherArguments(&further);
        parser.SetOutput([this](const std::string& text) { messages.push_back(text); });
    }
    BWSTATUS Parse(const std::vector<std::string>& args) { return parser.Parse(args); }

    Parser parser;
    BWWString verb;
    std::vector<BWWString> further;
    std::vector<std::string> messages;
};

TEST(BWCmdLineParser, SortsVerbAndFurtherArgumentsAndReportsEachProblemOnce)
{
    struct Case
    {
        std::vector<std::string> args;
        uint32_t status;
        std::string verb;
        std::vector<std::string> further;
        std::string message;
    };
    // In these rows "-x" and "--long" count as options, while "-", "--", "-5", "--5" and a dash
    // before a non-ASCII letter pass as plain arguments. The "--long" row also shows that what was
    // sorted before the failure stays stored.
    const std::vector<Case> cases = {
        {{"C:\\a\\addon.exe"}, 0xEE000010, "", {}, "C:\\a\\addon.exe: Missing argument.\n"},
        {{"p", "-x"}, 0xEE000013, "", {}, "p: Unknown option -x.\n"},
        {{"p", "continue", "ID", "-5"}, 0, "continue", {"ID", "-5"}, ""},
        {{"p", "--"}, 0, "--", {}, ""},
        {{"p", "-"}, 0, "-", {}, ""},
        {{"p", "--5", "x"}, 0, "--5", {"x"}, ""},
        {{"p", "continue", "ID", "--long"}, 0xEE000013, "continue", {"ID"}, "p: Unknown option --long.\n"},
        {{"p", "-\xC3\xA4"}, 0, "-\xC3\xA4", {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.back());
        AddOnParser parser;
        EXPECT_EQ(parser.Parse(c.args).value, c.status);
        std::string verb;
        // The verb is stored wide, so it is converted back to UTF-8 to compare with the narrow
        // text of the row.
        ASSERT_EQ(BWUtf16ToUtf8(parser.verb, verb).value, 0u);
        EXPECT_EQ(verb, c.verb);
        std::vector<std::string> further;
        for (const BWWString& text : parser.further)
        {
            further.emplace_back();
            BWUtf16ToUtf8(text, further.back());
        }
        EXPECT_EQ(further, c.further);
        // An empty message in the row stands for no message at all, so a successful parse that
        // reports something fails here.
        EXPECT_EQ(parser.messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST(BWCmdLineParser, WithoutAFurtherListSurplusArgumentsAreRejectedOrDropped)
{
    std::string first;
    Parser parser;
    parser.AddArgument(std::make_unique<Parser::Argument<std::string>>(first, true));
    std::vector<std::string> messages;
    parser.SetOutput([&](const std::string& text) { messages.push_back(text); });
    parser.SetProgramName("tool");
    // The name set by SetProgramName replaces the first argument in the message. "a" is already
    // stored when the surplus "b" ends the parse.
    EXPECT_EQ(parser.Parse(std::vector<std::string>{"ignored-as-name", "a", "b"}).value, 0xEE000084u);
    EXPECT_EQ(messages, std::vector<std::string>{"tool: Unexpected argument b.\n"});
    EXPECT_EQ(first, "a");

    std::string again;
    Parser lenient;
    lenient.AddArgument(std::make_unique<Parser::Argument<std::string>>(again, true));
    lenient.SetIgnoreUnexpectedArguments(true);
    EXPECT_EQ(lenient.Parse(std::vector<std::string>{"p", "a", "b"}).value, 0u);
}

TEST(BWCmdLineParser, OptionsTakeValuesAndRequiredOnesAreChecked)
{
    std::string level;
    bool verbose = false;
    bool levelGiven = false;
    Parser parser;
    // The third parameter says whether a value follows and the fifth whether the option is
    // required: level takes a value and may be left out, verbose takes none and must be given.
    parser.AddOption(std::make_unique<Parser::Option<std::string>>("l", "level", true, level, false, &levelGiven));
    parser.AddOption(std::make_unique<Parser::Option<bool>>("v", "verbose", false, verbose, true));
    std::vector<std::string> messages;
    parser.SetOutput([&](const std::string& text) { messages.push_back(text); });

    // "-5" is taken as the value of --level, and it stays stored although the parse then fails for
    // the missing -v.
    EXPECT_EQ(parser.Parse(std::vector<std::string>{"p", "--level", "-5"}).value, 0xEE000011u);
    EXPECT_EQ(level, "-5");
    EXPECT_TRUE(levelGiven);
    EXPECT_EQ(messages, std::vector<std::string>{"p: Missing required option v (verbose).\n"});

    std::string value;
    Parser missingValue;
    missingValue.AddOption(std::make_unique<Parser::Option<std::string>>("l", "level", true, value, false));
    // Both parsers report into the same list, so the first one's message has to go before the
    // second is checked.
    messages.clear();
    missingValue.SetOutput([&](const std::string& text) { messages.push_back(text); });
    EXPECT_EQ(missingValue.Parse(std::vector<std::string>{"p", "-l"}).value, 0xEE000012u);
    EXPECT_EQ(messages, std::vector<std::string>{"p: Missing value for option -l.\n"});
}

TEST(BWCmdLineParser, UnknownOptionsCanBeSkippedWithANote)
{
    BWWString verb;
    Parser parser;
    parser.AddArgument(std::make_unique<Parser::Argument<BWWString>>(verb, true));
    parser.SetIgnoreUnknownOptions(true);
    std::vector<std::string> messages;
    parser.SetOutput([&](const std::string& text) { messages.push_back(text); });
    // Only "-q" itself is skipped; the argument after it is not taken for its value and still
    // becomes the verb.
    EXPECT_EQ(parser.Parse(std::vector<std::string>{"p", "-q", "continue"}).value, 0u);
    EXPECT_EQ(verb, BW_WIDE("continue"));
    EXPECT_EQ(messages, std::vector<std::string>{"p: Ignoring unknown option -q.\n"});
}

TEST(BWCmdLineParser, WideArgumentsAreConvertedBothWays)
{
    AddOnParser parser;
    const BWWString path = BW_WIDE("C:\\\u00C4\\addon.exe");
    const BWWString id = {u'I', 0xD83D, 0xDE00}; // a character outside the basic plane
    std::vector<BWWString> args = {path, BW_WIDE("continue"), id};
    EXPECT_EQ(parser.parser.Parse(args).value, 0u);
    ASSERT_EQ(parser.further.size(), 1u);
    EXPECT_EQ(parser.further[0], id);

    AddOnParser broken;
    // D83D without its low half has no valid UTF-8 form, so the parse must fail, with a single
    // message, instead of storing a damaged ID.
    args[2] = BWWString{u'I', 0xD83D}; // unpaired surrogate
    EXPECT_EQ(broken.parser.Parse(args).value, 0xEE00003Bu);
    EXPECT_EQ(broken.messages.size(), 1u);
}

} // namespace
} // namespace brenwick
