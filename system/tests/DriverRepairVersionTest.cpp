/*
 * Checks the version parsing, the version comparison and the reading of the repair manifest from
 * tables of texts, without a server or a folder. Versions go through parseVersion() before
 * isOlderVersion() compares their numbers. The manifest tests pass text to parse(), which gives
 * either a filled manifest or nothing at all.
 */
#include "SignedUpdateServer.h"

#include "system/DriverRepairContent.h"
#include "system/DriverRepairManifest.h"

#include <gtest/gtest.h>

#include <optional>

TEST (DriverRepairVersions, ParseUpToThreeNumbers)
{
    const struct
    {
        const char* text;
        DriverRepairContent::Version expected;
    } cases[] = {
        { "5.12", { 5, 12, 0 } },   { "5.12.0.7", { 5, 12, 0 } }, { "", { 0, 0, 0 } },       { "2.2.2", { 2, 2, 2 } },
        { "5.12.1", { 5, 12, 1 } }, { "7", { 7, 0, 0 } },         { " 3.x.4", { 3, 0, 4 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DriverRepairContent::parseVersion (c.text), c.expected) << c.text;
}

// The first number that differs decides: 1.1.0 is not older than 1.0.5, although its last number
// is smaller. Equal versions are not older either.
TEST (DriverRepairVersions, OlderOnlyAtTheFirstSmallerNumber)
{
    const struct
    {
        const char *a, *b;
        bool older;
    } cases[] = {
        { "1.1.0", "1.0.5", false },  { "1.1.0", "1.1.2", true },  { "1.1.0", "1.1.0", false },
        { "5.12.0", "5.12.1", true }, { "5.12", "5.12.0", false }, { "", "0.0.1", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (DriverRepairContent::isOlderVersion (DriverRepairContent::parseVersion (c.a),
                                                        DriverRepairContent::parseVersion (c.b)),
                   c.older)
            << c.a << " against " << c.b;
}

TEST (DriverRepairManifestReading, FailSafeFlagAndDefaults)
{
    const struct
    {
        std::optional<juce::String> flag;
        bool on;
    } cases[] = {
        { juce::String ("true"), true }, { juce::String ("1"), true },  { juce::String ("yes"), true },
        { juce::String ("T"), true },    { juce::String (" y"), true }, { juce::String ("false"), false },
        { juce::String ("0"), false },   { std::nullopt, false },
    };
    for (const auto& c : cases)
    {
        // The driver file name has no default; without it parse() would return nothing.
        std::map<juce::String, juce::String> attributes { { "driverFileName", "RavixDriver.zip" } };
        if (c.flag)
            attributes["failSafeFlag"] = *c.flag;
        const auto manifest = DriverRepairManifest::parse (SignedUpdateServer::manifestText (attributes));
        ASSERT_TRUE (manifest.has_value());
        EXPECT_EQ (manifest->failSafe, c.on) << c.flag.value_or ("absent");
        // The values for absent attributes. A driver version of 0 reads as 0.0.0, so such a
        // manifest cannot make a stored version look outdated.
        EXPECT_EQ (manifest->driverVersion, "0");
        EXPECT_EQ (manifest->repairScriptVersion, "1.0.0");
        EXPECT_EQ (manifest->repairScriptFileName, "RavixDriverRepair.zip");
    }
}

TEST (DriverRepairManifestReading, OnlyPlainFileNamesAreAccepted)
{
    const struct
    {
        const char* attribute;
        const char* value;
        bool accepted;
    } cases[] = {
        { "driverFileName", "RavixDriver.zip", true },
        // A name without ".zip" is looked for under the same name.
        { "driverFileName", "RavixDriverInstaller", true },
        { "driverFileName", "", false },
        { "driverFileName", "..", false },
        { "driverFileName", ".", false },
        { "driverFileName", "../RavixDriver.zip", false },
        { "driverFileName", "sub\\RavixDriver.zip", false },
        { "driverFileName", "C:RavixDriver.zip", false },
        { "repairScriptFileName", "/tmp/RavixDriverRepair.zip", false },
        { "repairScriptFileName", "", false },
    };
    for (const auto& c : cases)
    {
        std::map<juce::String, juce::String> attributes { { "driverFileName", "RavixDriver.zip" } };
        // Replaces the good driver name or adds a script name, so that a single attribute decides
        // each outcome.
        attributes[c.attribute] = c.value;
        const auto manifest = DriverRepairManifest::parse (SignedUpdateServer::manifestText (attributes));
        EXPECT_EQ (manifest.has_value(), c.accepted) << c.attribute << "=" << c.value;
    }
    // An absent driver name is refused, while an absent script name gets its default. An empty
    // name is refused for both.
    const auto noDriver = DriverRepairManifest::parse ("<Manifest repairScriptVersion=\"1.4.0\"/>");
    EXPECT_FALSE (noDriver.has_value());
    EXPECT_FALSE (DriverRepairManifest::parse ("not xml").has_value());

    const auto plain = DriverRepairManifest::parse ("<Manifest driverFileName=\"RavixDriverInstaller\"/>");
    ASSERT_TRUE (plain.has_value());
    EXPECT_EQ (plain->driverInstallerName(), "RavixDriverInstaller");
    // Each ".zip" in the name is replaced, not just the last one. The name without any, above,
    // stays as it is.
    const auto zipped = DriverRepairManifest::parse ("<Manifest driverFileName=\"Ravix.zip.zip\"/>");
    ASSERT_TRUE (zipped.has_value());
    EXPECT_EQ (zipped->driverInstallerName(), "Ravix.exe.exe");
}
