// The fix for secured transforms on a product registration laid out as the Windows Installer
// keeps it.
#include "installer/customactions/Exports.h"
#include "RegistryTestSupport.h"
#include "installer/customactions/SecuredTransforms.h"
#include "testing/TestOutputFolder.h"

#include <cstdlib>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

// Builds a made-up product registration in the real registry, runs the apply and disable actions
// on it and reads the values back. The first two tests call the matching and list-rewriting
// functions directly, without the registry. The others start with registerProduct, or a registry
// import, then call apply, which rewrites the transform list and package name and saves the
// originals, and disable, which puts them back. The keys lie inside the Windows Installer's own
// branches, so the fixture clears exactly its own subtrees before and after each test.
BWICA_EXPORT CaApplyFix4SecuredTransforms(MsiHandle hInstall);
BWICA_EXPORT CaDisableFix4SecuredTransforms(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
TransformTable Table(const std::vector<std::pair<std::string, std::string>>& entries)
{
    TransformTable table;
    for (const auto& [name, cached] : entries)
        table.emplace(Text(name), Text(cached));
    return table;
}

// "C:/Setup/lang-de.mst" contains both "de.mst" and "lang-de.mst"; the longer name wins and gives
// 2.mst, where the shorter would pick the wrong transform. The name may stand anywhere in the
// piece, as "my-lang-de.mst.bak" shows, and "xab" is matched by "ab".
TEST(TransformMatchingTest, ExactNamesComeFirstThenTheLongestNameInsideThePiece)
{
    const TransformTable table = Table({{"de.mst", "1.mst"}, {"lang-de.mst", "2.mst"}, {"ab", "3.mst"}});
    const struct
    {
        const char* piece;
        const char* cached; // null: no entry
    } cases[] = {{"de.mst", "1.mst"}, {"lang-de.mst", "2.mst"}, {"C:\\Setup\\de.mst", "1.mst"}, {"C:/Setup/lang-de.mst", "2.mst"}, {"my-lang-de.mst.bak", "2.mst"}, {"xab", "3.mst"}, {"fr.mst", nullptr}};
    for (const auto& c : cases)
    {
        const auto* entry = MatchTransform(table, Text(c.piece));
        if (c.cached == nullptr)
            EXPECT_EQ(entry, nullptr) << c.piece;
        else
            EXPECT_TRUE(entry != nullptr && entry->second == Text(c.cached)) << c.piece;
    }
}

// Either prefix, "@" or "|", comes out as "|". Pieces keep their order, one starting with ":" is
// passed on unchanged, "x/1.mst" gets backslashes, and a folder that already ends in a backslash
// gets no second one.
TEST(TransformMatchingTest, TheListIsRewrittenToTheCachedCopies)
{
    const TransformTable table = Table({{"a.mst", "x/1.mst"}, {"b.mst", "2.mst"}});
    MsiString rewritten;
    MsiString unmatched;
    ASSERT_TRUE(RewriteTransformList(Text("@:emb.mst;b.mst;a.mst"), table, Text("C:\\Cache"), rewritten, unmatched));
    EXPECT_EQ(FakeMsi::Narrow(rewritten), "|:emb.mst;C:\\Cache\\2.mst;C:\\Cache\\x\\1.mst");
    ASSERT_TRUE(RewriteTransformList(Text("|a.mst"), table, Text("C:\\"), rewritten, unmatched));
    EXPECT_EQ(FakeMsi::Narrow(rewritten), "|C:\\x\\1.mst");

    // A trailing ";" leaves an empty last piece, which counts as a transform without an entry; the
    // unmatched name is then empty although the call failed.
    EXPECT_FALSE(RewriteTransformList(Text("@a.mst;"), table, Text("C:\\Cache"), rewritten, unmatched));
    EXPECT_EQ(unmatched, Text(""));
    // One piece without an entry fails the whole list, even though a.mst before it was found.
    EXPECT_FALSE(RewriteTransformList(Text("@a.mst;c.mst"), table, Text("C:\\Cache"), rewritten, unmatched));
    EXPECT_EQ(unmatched, Text("c.mst"));
}

const char* const kUserData = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData";
const char* const kProductCode = "{5A1C7E20-3B4D-4F61-9C8A-2E7D1B0F6A93}";
// Neither key name is a real SID, so the test's entries cannot collide with those of a real user.
const char* const kUserKey = "S-1-5-21-RavixCaTest";
const char* const kEmptyUserKey = "S-1-5-21-RavixCaTestNoProducts";
// The last part must equal the name in braces of the product key in registerProduct: the action
// finds the product under UserData and goes from its id, without the braces, to this key.
const char* const kRegistration = "SOFTWARE\\Classes\\Installer\\Products\\RavixCaTestPacked";

class SecuredTransformsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Clean();
    }
    void TearDown() override
    {
        Clean();
        FrameTest::TearDown();
    }
    // Deletes the three subtrees the tests create and nothing above them, because the parent keys
    // hold the registrations of really installed products. Running it in SetUp too removes what an
    // aborted run left.
    static void Clean()
    {
        const auto root = RegistryKey::New();
        ASSERT_EQ(root->OpenKey(RegistryRoot::LocalMachine, MsiString(), RegistryAccess::All).value, 0u);
        for (const std::string path : {std::string(kUserData) + "\\" + kUserKey, std::string(kUserData) + "\\" + kEmptyUserKey, std::string(kRegistration)})
            root->DeleteTree(Text(path));
    }

    // Hands back the open key, owned by the caller, so values can be set on it directly. A failed
    // creation is reported here, but the test goes on.
    static std::unique_ptr<RegistryKey> Created(const std::string& path)
    {
        auto key = RegistryKey::New();
        EXPECT_EQ(key->Create(RegistryRoot::LocalMachine, Text(path)).value, 0u);
        return key;
    }
    // A missing key and a missing value both read as "<missing>", which lets a test check that
    // nothing was written.
    static std::string Read(const std::string& path, const char* name)
    {
        const auto key = RegistryKey::New();
        MsiString value;
        if (key->OpenKey(RegistryRoot::LocalMachine, Text(path), RegistryAccess::Read) != 0 || key->QueryString(Text(name), value) != 0)
            return "<missing>";
        return FakeMsi::Narrow(value);
    }

    // A product installed with a secured transform list, a user without products beside it.
    void registerProduct(const std::string& transforms, const std::string& uninstallCode = kProductCode)
    {
        // The search has to get past a user key without any products below it.
        Created(std::string(kUserData) + "\\" + kEmptyUserKey);
        const std::string product = std::string(kUserData) + "\\" + kUserKey + "\\Products\\{RavixCaTestPacked}";
        auto properties = Created(product + "\\InstallProperties");
        // The product code is found inside this command, not in a value of its own; a test can
        // register another code here while apply and disable keep asking for kProductCode.
        properties->SetString(Text("UninstallString"), Text(std::string("MsiExec.exe /X") + uninstallCode), RegistryType::ExpandString);
        // Both parts of this path are used by apply: 1a2b.msi becomes the PackageName, and
        // C:\Windows\Installer becomes a further source and the folder of the cached transforms.
        properties->SetString(Text("LocalPackage"), Text("C:\\Windows\\Installer\\1a2b.msi"), RegistryType::String);
        auto cached = Created(product + "\\Transforms");
        // Maps the transform's original name to its cached file, so "@Lang.mst" becomes
        // "|C:\Windows\Installer\3c4d.mst".
        cached->SetString(Text("Lang.mst"), Text("3c4d.mst"), RegistryType::String);
        cached->SetString(Text("Custom.mst"), Text("5e6f.mst"), RegistryType::String);
        Created(kRegistration)->SetString(Text("Transforms"), Text(transforms), RegistryType::ExpandString);
        Created(std::string(kRegistration) + "\\SourceList")->SetString(Text("PackageName"), Text("setup.msi"), RegistryType::String);
        Created(std::string(kRegistration) + "\\SourceList\\Net")->SetString(Text("1"), Text("D:\\Media\\"), RegistryType::ExpandString);
    }

    // The data is set anew for each call, so apply and disable can be called in any order and more
    // than once.
    uint32_t apply()
    {
        msi.setDeferred(Text(std::string("K_PCODE=") + kProductCode));
        return CaApplyFix4SecuredTransforms(FakeMsi::kInstall);
    }
    uint32_t disable()
    {
        msi.setDeferred(Text(std::string("K_PCODE=") + kProductCode));
        return CaDisableFix4SecuredTransforms(FakeMsi::kInstall);
    }
};

// The list holds the three kinds of pieces: a bare name, an embedded transform, which stays as it
// is, and a full path, which is matched by the name Custom.mst inside it.
TEST_F(SecuredTransformsTest, ApplyThenDisableLeavesTheOriginalRegistration)
{
    const std::string original = "@Lang.mst;:Embedded.mst;C:\\Setup\\Custom.mst";
    registerProduct(original);
    ASSERT_EQ(apply(), 0u);
    EXPECT_EQ(Read(kRegistration, "Transforms"), "|C:\\Windows\\Installer\\3c4d.mst;:Embedded.mst;C:\\Windows\\Installer\\5e6f.mst");
    EXPECT_EQ(Read(kRegistration, "BWIOriginalTransforms"), original);
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList", "PackageName"), "1a2b.msi");
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList", "BWIOriginalPackageName"), "setup.msi");
    // The existing source has the name "1", so the added folder takes the next number.
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList\\Net", "2"), "C:\\Windows\\Installer");
    EXPECT_TRUE(logged("ProductId: 'RavixCaTestPacked'"));

    // A second apply cannot map the rewritten paths back and keeps the saved originals.
    EXPECT_EQ(apply(), 1603u);
    // Had the second run saved again, the original list would have been replaced by the rewritten
    // one, and disable could no longer restore it.
    EXPECT_EQ(Read(kRegistration, "BWIOriginalTransforms"), original);

    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    ASSERT_EQ(disable(), 0u);
    EXPECT_EQ(Read(kRegistration, "Transforms"), original);
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList", "PackageName"), "setup.msi");
}

TEST_F(SecuredTransformsTest, AFolderAlreadyAmongTheSourcesIsNotAddedAgain)
{
    registerProduct("@Lang.mst");
    Created(std::string(kRegistration) + "\\SourceList\\Net")->SetString(Text("2"), Text("C:\\Windows\\Installer"), RegistryType::ExpandString);
    ASSERT_EQ(apply(), 0u);
    // The folder is already there as "2", so a new entry would have been "3".
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList\\Net", "3"), "<missing>");
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList\\Net", "1"), "D:\\Media\\");
}

// The rows are a prefix with nothing behind it, a list without a prefix, an empty last piece and a
// name without a cached copy. A failure has to leave the list untouched and save no original,
// since a half-made change would leave a registration that matches neither state.
TEST_F(SecuredTransformsTest, RegistrationsThatCannotBeFixedFailWithoutWriting)
{
    const struct
    {
        const char* transforms;
        const char* error;
    } cases[] = {{"@", "No transformation found, so this custom action should not be called."},
                 {"Lang.mst", "No prefix for secured transformation found in value 'Lang.mst' of "
                              "'HKLM\\SOFTWARE\\Classes\\Installer\\Products\\RavixCaTestPacked\\Transforms', so this custom action should not be called."},
                 {"@Lang.mst;", "Transformation for '' not found."},
                 {"@Other.mst", "Transformation for 'Other.mst' not found."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.transforms);
        // SetUp runs once for the whole test, so each row has to clear the registration of the row
        // before.
        Clean();
        registerProduct(c.transforms);
        EXPECT_EQ(apply(), 1603u);
        EXPECT_TRUE(logged(std::string("Error 0xee000001: ") + c.error));
        EXPECT_EQ(Read(kRegistration, "Transforms"), c.transforms);
        EXPECT_EQ(Read(kRegistration, "BWIOriginalTransforms"), "<missing>");
    }
}

// The registered code differs from kProductCode only in its lower-case letters, and the comparison
// respects case. An unknown product is an error for apply, but for disable it only means there is
// nothing to undo.
TEST_F(SecuredTransformsTest, TheProductCodeIsFoundOnlyAsWritten)
{
    registerProduct("@Lang.mst", "{5a1c7e20-3b4d-4f61-9c8a-2e7d1b0f6a93}");
    EXPECT_EQ(apply(), 1603u);
    EXPECT_TRUE(logged(std::string("Error 0xee000001: Product key for current setup not found under 'HKLM\\") + kUserData + "'."));
    EXPECT_EQ(disable(), 0u);
    EXPECT_TRUE(logged("Product ID not found. No fix to remove."));
}

// No original values were saved, so disable succeeds and leaves the registration as it found it.
TEST_F(SecuredTransformsTest, DisableWithoutAnEarlierApplyWritesNothing)
{
    registerProduct("@Lang.mst");
    EXPECT_EQ(disable(), 0u);
    EXPECT_EQ(Read(kRegistration, "Transforms"), "@Lang.mst");
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList", "PackageName"), "setup.msi");
    EXPECT_TRUE(logged("Finished successfully."));

    // Missing data is a different matter from a missing product: without a product code disable
    // fails too.
    msi.setDeferred(Text(""));
    EXPECT_EQ(CaDisableFix4SecuredTransforms(FakeMsi::kInstall), 1603u);
    EXPECT_TRUE(logged("Error 0xee000010: Missing product code."));
}
#ifdef _WIN32
// The registration as the platform's own registry tool imports it.
TEST_F(SecuredTransformsTest, ARegistrationImportedWithRegIsRestoredAfterApplyAndDisable)
{
    // The import file needs the root key's full name, while Created and Read take paths below it.
    // The values are imported as plain strings, where registerProduct writes several as expandable
    // ones, so this also covers the other value type.
    const std::string product = std::string("HKEY_LOCAL_MACHINE\\") + kUserData + "\\" + kUserKey + "\\Products\\{RavixCaTestPacked}";
    const std::string registration = std::string("HKEY_LOCAL_MACHINE\\") + kRegistration;
    const std::string output = testOutputFolder().string();
    ASSERT_FALSE(output.empty());
    CreateDirectoryA(output.c_str(), nullptr);
    const std::string file = output + "\\secured-transforms.reg";
    {
        // Binary mode keeps the line ends exactly as written, and the block closes the file before
        // reg.exe opens it. Inside quoted values the import format wants each backslash doubled,
        // hence four in the source; the key paths in brackets take single ones.
        std::ofstream reg(file, std::ios::binary);
        reg << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[" << product << "\\InstallProperties]\r\n"
            << "\"UninstallString\"=\"MsiExec.exe /X" << kProductCode << "\"\r\n"
            << "\"LocalPackage\"=\"C:\\\\Windows\\\\Installer\\\\1a2b.msi\"\r\n\r\n"
            << "[" << product << "\\Transforms]\r\n"
            << "\"Lang.mst\"=\"3c4d.mst\"\r\n\r\n"
            << "[" << registration << "]\r\n"
            << "\"Transforms\"=\"@Lang.mst\"\r\n\r\n"
            << "[" << registration << "\\SourceList]\r\n"
            << "\"PackageName\"=\"setup.msi\"\r\n\r\n"
            << "[" << registration << "\\SourceList\\Net]\r\n"
            << "\"1\"=\"D:\\\\Media\\\\\"\r\n";
    }
    // Not const, because CreateProcessA takes a writable buffer; the quotes keep a path with
    // spaces together.
    std::string commandLine = "reg.exe import \"" + file + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as a failure, so the check below does not pass if the exit code cannot be read.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(exitCode, 0u);
    // Makes sure the import arrived where the test reads, so a later mismatch can be put down to
    // the actions.
    ASSERT_EQ(Read(kRegistration, "Transforms"), "@Lang.mst");

    ASSERT_EQ(apply(), 0u);
    EXPECT_EQ(Read(kRegistration, "Transforms"), "|C:\\Windows\\Installer\\3c4d.mst");
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList", "PackageName"), "1a2b.msi");
    ASSERT_EQ(disable(), 0u);
    EXPECT_EQ(Read(kRegistration, "Transforms"), "@Lang.mst");
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList", "PackageName"), "setup.msi");
    EXPECT_EQ(Read(std::string(kRegistration) + "\\SourceList\\Net", "1"), "D:\\Media\\");
}
#endif
} // namespace
} // namespace bwica::testing
