// The development stand-in of the empty-file step: Windows paths name POSIX files.
#include "installer/customactions/EmptyFile.h"
#include "testing/TestOutputFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

class EmptyFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testOutputFolder() / ("empty-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // A folder left by an earlier run with the same seed would upset the check that the folder
        // is empty.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Widens the folder's path byte by byte, so that path has to be ASCII; the name keeps its
    // UTF-16 units untouched, lone surrogates included.
    brenwick::BWWString In(std::u16string name) const
    {
        const std::string base = folder.string();
        return brenwick::BWWString(base.begin(), base.end()) + u"\\" + name;
    }

    fs::path folder;
};
} // namespace

TEST_F(EmptyFileTest, BackslashesAndSurrogatePairsNameTheFile)
{
    // A missing parent folder is reported as error 3 and not created on the way.
    const auto result = bwica::CreateEmptyFile(In(u"sub\\caf\u00E9 \U0001F600.txt"));
    EXPECT_EQ(result.createError, 3u) << "the folder sub does not exist";

    fs::create_directories(folder / "sub");
    const auto created = bwica::CreateEmptyFile(In(u"sub\\caf\u00E9 \U0001F600.txt"));
    EXPECT_EQ(created.createError, 0u);
    EXPECT_EQ(created.closeError, 0u);
    // The surrogate pair must become one four-byte UTF-8 sequence, not two sequences of three
    // bytes.
    EXPECT_TRUE(fs::exists(folder / "sub" / "caf\xC3\xA9 \xF0\x9F\x98\x80.txt"));
}

TEST_F(EmptyFileTest, ALoneSurrogateIsRefusedAndNoOtherFileAppears)
{
    // A high surrogate before an ordinary character, a low one alone, and a high one at the end.
    // The first literal is split because the b would otherwise be read as another hex digit.
    for (const std::u16string name : {std::u16string(u"a\xD800"
                                                     u"b.txt"),
                                      std::u16string(u"a\xDC00.txt"),
                                      std::u16string(u"a\xD800")})
    {
        const auto result = bwica::CreateEmptyFile(In(name));
        EXPECT_EQ(result.createError, 123u); // ERROR_INVALID_NAME
        // Guards against a file created under a replaced or shortened name.
        EXPECT_TRUE(fs::is_empty(folder));
    }
}
