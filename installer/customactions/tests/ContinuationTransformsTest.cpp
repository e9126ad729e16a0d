/*
 * Checks how a list of transforms is rewritten so that a continued setup finds each file beside
 * its package copy, and which files must be copied under which names.
 */
#include "installer/customactions/ContinuationTransforms.h"

#include <gtest/gtest.h>

namespace bwica
{
namespace
{
// Widens character by character, which is right for ASCII text only.
brenwick::BWWString W(const char* ascii)
{
    brenwick::BWWString text;
    for (const char* c = ascii; *c != 0; ++c)
        text += static_cast<brenwick::BWWChar>(*c);
    return text;
}

TEST(ContinuationTransforms, EveryTransformFileLandsBesideThePackageCopy)
{
    struct Case
    {
        const char* transforms;
        const char* list;
        std::vector<std::pair<const char*, const char*>> copies;
    };
    // Commas and semicolons both separate entries, but the new list uses semicolons. An embedded
    // transform stays in the list without a copy. In the last row the second x.mst comes from
    // another folder and becomes x_2.mst, while the third repeats the first source and reuses its
    // name without another copy.
    const std::vector<Case> cases = {
        {"@", "@", {}},
        {"|", "|", {}},
        {"@de.mst;:embedded", "@de.mst;:embedded", {{"C:\\Pkg\\de.mst", "de.mst"}}},
        {"|C:\\Mst\\fr.mst", "@fr.mst", {{"C:\\Mst\\fr.mst", "fr.mst"}}},
        {"a.mst,b.mst", "a.mst;b.mst", {{"a.mst", "a.mst"}, {"b.mst", "b.mst"}}},
        {"C:\\A\\x.mst;D:\\B\\x.mst;C:\\A\\x.mst", "x.mst;x_2.mst;x.mst", {{"C:\\A\\x.mst", "x.mst"}, {"D:\\B\\x.mst", "x_2.mst"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.transforms);
        const ContinuationTransforms built = BuildContinuationTransforms(W(c.transforms), W("C:\\Pkg"));
        EXPECT_EQ(built.list, W(c.list));
        ASSERT_EQ(built.copies.size(), c.copies.size());
        for (size_t i = 0; i < c.copies.size(); ++i)
        {
            EXPECT_EQ(built.copies[i].source, W(c.copies[i].first));
            EXPECT_EQ(built.copies[i].targetName, W(c.copies[i].second));
        }
    }
}
} // namespace
} // namespace bwica
