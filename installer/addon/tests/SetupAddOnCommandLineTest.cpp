/*
 * Checks the add-on's command line in two stages, as the program uses it: Parse sorts the
 * arguments and fails on options or a missing verb, and Check rejects a wrong verb or a missing
 * installer ID. The composed texts are compared as whole strings. The code runs no process and
 * reads no registry.
 */
#include "installer/addon/SetupAddOnCommandLine.h"
#include "testing/AsciiText.h"

#include <gtest/gtest.h>

namespace brenwick
{
namespace
{

constexpr auto W = asciiToWide<BWWChar>;

TEST(SetupAddOnCommandLine, OnlyContinueWithAnInstallerIdIsAccepted)
{
    struct Case
    {
        std::vector<const char*> args;
        uint32_t check;
    };
    // The verb is compared with its case, so "Continue" is refused. "-5" is no option to the
    // parser and therefore lands in the verb, where Check refuses it.
    const std::vector<Case> cases = {
        {{"addon", "continue", "RavixSetup"}, 0},
        {{"addon", "continue", "RavixSetup", "extra", "-5"}, 0},
        {{"addon", "Continue", "RavixSetup"}, 0xEE002001},
        {{"addon", "CONTINUE", "RavixSetup"}, 0xEE002001},
        {{"addon", "continue"}, 0xEE002001},
        {{"addon", "-5", "RavixSetup"}, 0xEE002001},
        {{"addon", "install", "RavixSetup"}, 0xEE002001},
    };
    for (const Case& c : cases)
    {
        std::vector<BWWString> args;
        for (const char* arg : c.args)
            args.push_back(W(arg));
        SetupAddOnCommandLine commandLine;
        std::string messages;
        // Parse succeeds for each row, the refused ones too, and stays silent; the difference
        // shows only in Check.
        EXPECT_EQ(commandLine.Parse(args, [&](const std::string& text) { messages += text; }).value, 0u);
        EXPECT_EQ(commandLine.Check().value, c.check) << c.args[1];
        EXPECT_TRUE(messages.empty());
        if (c.check == 0)
        {
            EXPECT_EQ(commandLine.InstallerId(), W("RavixSetup"));
        }
    }
}

TEST(SetupAddOnCommandLine, OptionsAndAMissingVerbFailTheParseWithAMessage)
{
    // The three rows are no verb at all, an option before the verb and an option after the ID.
    for (const std::vector<const char*>& argv : std::vector<std::vector<const char*>>{
             {"addon"}, {"addon", "-v", "continue", "X"}, {"addon", "continue", "X", "--log"}})
    {
        std::vector<BWWString> args;
        for (const char* arg : argv)
            args.push_back(W(arg));
        SetupAddOnCommandLine commandLine;
        std::string messages;
        EXPECT_NE(commandLine.Parse(args, [&](const std::string& text) { messages += text; }).value, 0u);
        // A search that starts at position 0 backwards can match only there, so this tests that
        // the message begins with the program name.
        EXPECT_EQ(messages.rfind("addon: ", 0), 0u) << messages;
    }
}

TEST(SetupAddOnCommandLine, TextsOfTheContinuedSetup)
{
    EXPECT_EQ(ContinueKeyPath(W("RavixSetup")), W("SOFTWARE\\RavixSetup\\continue"));
    EXPECT_EQ(MsiexecPath(W("C:\\Windows\\system32")), W("C:\\Windows\\system32\\msiexec.exe"));
    EXPECT_EQ(MsiexecCommandLine(W("C:\\Windows\\system32\\msiexec.exe"), W("/i \"C:\\p.msi\"")),
              W("\"C:\\Windows\\system32\\msiexec.exe\" /i \"C:\\p.msi\""));
    EXPECT_EQ(CrashDumpFileName(W("C:\\Temp"), W("bwsetupaddon"), 2024, 1, 30, 6, 2, 49),
              W("C:\\Temp\\bwsetupaddon_20240130060249.dmp"));
}

} // namespace
} // namespace brenwick
