/*
 * Checks that embedded resources are found by their exact name, that the name's hash is built from
 * signed bytes, and that a miss gives null with a size of zero.
 */
#include "EmbeddedResources.h"

#include <gtest/gtest.h>

#include <string>

TEST (EmbeddedResources, HashFollowsSignedBytes)
{
    struct Case { const char* name; unsigned int hash; };
    // The hash so far is multiplied by 31 before the next byte is added: "ab" gives 97 * 31 + 98 =
    // 3105.
    const Case cases[] = {
        { "", 0u },
        { "a", 97u },
        { "ab", 97u * 31u + 98u },
        // 0xE9 counts as -23, so the hash differs from an unsigned reading.
        { "\xE9", static_cast<unsigned int> (-23) },
        { "ZH_tr", 0x0516712fu },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EmbeddedResources::hashName (c.name), c.hash) << c.name;
}

TEST (EmbeddedResources, FindsBuiltInLanguagePack)
{
    int size = -1;
    const char* data = EmbeddedResources::find ("ZH_tr", size);
    ASSERT_NE (data, nullptr);
    ASSERT_GT (size, 0);
    // Built from the reported size, so the check does not depend on a terminating zero.
    const std::string text (data, static_cast<size_t> (size));
    EXPECT_EQ (text.substr (0, text.find ('\n')), "|phrase|ZH|ZHStatus|ZHNotes");
}

TEST (EmbeddedResources, MissingNamesGiveNullAndZeroSize)
{
    for (const char* name : { static_cast<const char*> (nullptr), "", "zh_tr", "ZH_TR", "NoSuchThing_png" })
    {
        // Starts at a value other than zero to show that a miss writes the size. The names in
        // wrong case prove that case counts.
        int size = 123;
        EXPECT_EQ (EmbeddedResources::find (name, size), nullptr) << (name ? name : "(null)");
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResources, FontsAreEmbedded)
{
    for (const char* name : { "PlayRegular_ttf", "PlayBold_ttf" })
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::find (name, size), nullptr) << name;
        EXPECT_GT (size, 10000) << name;
    }
}
