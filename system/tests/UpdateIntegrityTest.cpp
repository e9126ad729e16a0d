/*
 * Checks the rules that decide whether update data is accepted: a signature over the manifest's
 * bytes, a digest of a file's bytes, a manifest that parses, and a version newer than the current
 * one. The signature and manifest tests get their input from SignedUpdateServer, while the
 * UpdateIntegrity and UpdateManifest functions give the verdicts. Each test builds its own data,
 * so they share no state and can run in any order.
 */
#include "SignedUpdateServer.h"

#include "system/UpdateIntegrity.h"
#include "system/UpdateManifest.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock blockOf (const std::string& text)
{
    // The length is passed explicitly because the bytes may contain zeros, as the changed image in
    // the digest test does. The block holds its own copy, so a temporary string may be passed.
    return juce::MemoryBlock (text.data(), text.size());
}
} // namespace

TEST (UpdateIntegrity, OnlyASignatureOfTheExactBytesByATrustedKeyCounts)
{
    // Two signers with different keys: the table is checked against maker's keys alone, so
    // stranger supplies a genuine signature by the wrong key.
    SignedUpdateServer maker, stranger;
    const std::string manifest = SignedUpdateServer::manifestText ({ { "version", "2.1.5" } });
    auto changed = manifest;
    // Flipping the lowest bit always changes the byte and keeps the length, so only the content
    // differs from what was signed.
    changed[changed.size() / 2] ^= 1;
    auto wrongSignature = maker.sign (manifest);
    // The replacement depends on the old digit, since writing a fixed '0' over a '0' would leave
    // the signature valid. The length stays right.
    wrongSignature[0] = wrongSignature[0] == '0' ? '1' : '0';

    struct Case
    {
        const char* what;
        std::string bytes, signature;
        bool trusted;
    };
    const Case cases[] {
        { "signed by the maker", manifest, maker.sign (manifest), true },
        { "with a line end after the digits", manifest, maker.sign (manifest) + "\r\n", true },
        { "no signature", manifest, "", false },
        { "a wrong signature", manifest, wrongSignature, false },
        { "signed by a key nobody trusts", manifest, stranger.sign (manifest), false },
        { "one byte changed after signing", changed, maker.sign (manifest), false },
        { "a signature one digit short", manifest, maker.sign (manifest).substr (1), false },
        { "an error page instead of a signature", manifest, "<html>Not Found</html>", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UpdateIntegrity::isSignedByOneOf (blockOf (c.bytes), c.signature, maker.anchors().manifestKeys),
                   c.trusted)
            << c.what;

    // A rotated key: either of the two trusted keys may sign.
    auto both = maker.anchors().manifestKeys;
    // Stranger's signature failed in the table above; adding its key to the list is all that makes
    // it pass here.
    both.addArray (stranger.anchors().manifestKeys);
    EXPECT_TRUE (UpdateIntegrity::isSignedByOneOf (blockOf (manifest), stranger.sign (manifest), both));
    // A build that trusts nobody accepts nothing.
    EXPECT_FALSE (UpdateIntegrity::isSignedByOneOf (blockOf (manifest), maker.sign (manifest), {}));
}

TEST (UpdateIntegrity, DigestsMustBeGivenAndMatch)
{
    const std::string image (4096, '\x5a');
    auto changed = image;
    changed[100] = 0;
    const auto digest = SignedUpdateServer::sha256 (image);
    EXPECT_EQ (UpdateIntegrity::sha256 (image.data(), image.size()), digest);
    EXPECT_TRUE (UpdateIntegrity::hasDigest (blockOf (image), digest));
    // Letter case in the hex text makes no difference.
    EXPECT_TRUE (UpdateIntegrity::hasDigest (blockOf (image), digest.toUpperCase()));
    EXPECT_FALSE (UpdateIntegrity::hasDigest (blockOf (changed), digest));
    EXPECT_FALSE (UpdateIntegrity::hasDigest (blockOf (image), {}));
    // Two hex characters are one byte, so 62 of the 64 digits still match; a correct beginning is
    // not enough.
    EXPECT_FALSE (UpdateIntegrity::hasDigest (blockOf (image), digest.dropLastCharacters (2)));
    // An empty file has a digest of its own, which a missing digest never equals.
    EXPECT_FALSE (UpdateIntegrity::hasDigest ({}, {}));
}

TEST (UpdateManifest, TheArchiveNameMustBeAPlainFileName)
{
    // Separators and drive prefixes of Windows count on every platform. "C:RavixSetup.zip" has no
    // separator at all, yet on Windows it names a file in drive C's current directory.
    const std::pair<const char*, bool> names[] {
        { "RavixSetup_1.7.0.zip", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "..\\RavixSetup.zip", false },
        { "../RavixSetup.zip", false },
        { "sub/RavixSetup.zip", false },
        { "C:RavixSetup.zip", false },
        { "C:\\Windows\\RavixSetup.zip", false },
        { "/tmp/RavixSetup.zip", false },
        { "\\\\server\\share\\RavixSetup.zip", false },
    };
    for (const auto& [name, plain] : names)
    {
        const auto manifest = UpdateManifest::parse (
            SignedUpdateServer::manifestText ({ { "appVersion", "1.7.0" }, { "appFileName", name } }));
        // A bad name makes the whole parse fail, so callers never get a manifest holding one.
        EXPECT_EQ (manifest.has_value(), plain) << name;
    }
}

TEST (UpdateManifest, MissingAttributesReadAsEmptyOrFalse)
{
    const auto manifest = UpdateManifest::parse (SignedUpdateServer::manifestText (
        { { "version", "2.1.5" }, { "miniOptional", "true" }, { "appFileName", "a.zip" } }));
    // Stops the test here on failure, because the lines below dereference the optional.
    ASSERT_TRUE (manifest.has_value());
    EXPECT_EQ (manifest->version, "2.1.5");
    EXPECT_FALSE (manifest->optional);
    EXPECT_TRUE (manifest->miniOptional);
    EXPECT_TRUE (manifest->appVersion.isEmpty());
    EXPECT_TRUE (manifest->firmwareSha256.isEmpty());
    EXPECT_FALSE (UpdateManifest::parse ("no XML at all").has_value());
    EXPECT_FALSE (UpdateManifest::parse ("").has_value());
}

TEST (UpdateManifest, XmlTheParserCannotFinishIsNoManifest)
{
    // The tags balance, 700,000 characters in all, so depth is the only reason to refuse this
    // text.
    const auto deep = juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000);
    // The name a.zip is acceptable in itself, so each refusal comes from the XML and not from the
    // file name check.
    const std::pair<const char*, juce::String> texts[] {
        { "nested 100,000 deep (a crash before)", "<M appFileName=\"a.zip\">" + deep + "</M>" },
        { "a processing instruction inside the root (the parser looped for ever before)",
          "<M appFileName=\"a.zip\"><?p?>a</M>" },
        { "bytes that are not UTF-8, as they come from the server (read past the text before)",
          [] {
        // F0 opens a four-byte UTF-8 sequence, but a quote follows it. Subtracting 1 leaves out
        // the literal's terminating zero.
        const char bytes[] = "<M appFileName=\"a.zip\" appUpdateInfo=\"\xF0\"/>";
        return juce::MemoryBlock (bytes, sizeof (bytes) - 1).toString();
         }() },
        { "an entity declared in a document type", "<!DOCTYPE M [<!ENTITY e \"a.zip\">]><M appFileName=\"&e;\"/>" },
        };
    for (const auto& [what, text] : texts)
        EXPECT_FALSE (UpdateManifest::parse (text).has_value()) << what;
}

TEST (UpdateManifest, VersionsCompareNumberByNumber)
{
    struct Case
    {
        const char* candidate;
        const char* current;
        bool newer;
    };
    const Case cases[] {
        { "1.2", "1.2.0.0", false },    { "1.2.0.1", "1.2", true },  { "1.6.4.014", "1.6.4.14", false },
        { "1.6.5", "1.6.4.014", true }, { "1.10", "1.9.9.9", true }, { "1.6.4.013", "1.6.4.014", false },
        { "2.x.1", "2.0.0", true },     { "", "0.0.0.0", false },    { "99999999999999999999999", "1", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UpdateManifest::isNewerVersion (c.candidate, c.current), c.newer)
            << c.candidate << " vs " << c.current;
}
