/*
 * Checks that the handle holder releases what it owns once and never releases its empty value. The
 * traits append each released handle to one shared list, so every test clears that list first and
 * reads it only after an inner scope has run the destructors.
 */
#include "installer/support/BWScopedHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace brenwick;

namespace
{

std::vector<int> released;

struct CountingTraits
{
    static int Empty() { return -1; }
    static int Release(int handle) noexcept
    {
        released.push_back(handle);
        // Ten times the handle tells a real release (7 gives 70) from the 0 returned by an empty
        // holder.
        return handle * 10;
    }
};

using Holder = BWScopedHandle<int, CountingTraits>;

} // namespace

TEST(BWScopedHandle, ReleasesExactlyOnce)
{
    released.clear();
    {
        Holder holder(7);
        EXPECT_EQ(70, holder.Release());
        EXPECT_EQ(0, holder.Release()); // nothing left to release
        EXPECT_FALSE(holder.IsSet());
        holder.Reset(8);
    }
    EXPECT_EQ((std::vector<int>{7, 8}), released);
}

TEST(BWScopedHandle, EmptyValueIsNeverReleased)
{
    released.clear();
    {
        Holder defaultEmpty;
        Holder ownEmpty(0, 0); // a holder whose empty value is 0
        Holder nothing(-1);
        EXPECT_FALSE(ownEmpty.IsSet());
        *ownEmpty.Receive() = 3;
        EXPECT_TRUE(ownEmpty.IsSet());
    }
    EXPECT_EQ((std::vector<int>{3}), released);
}

TEST(BWScopedHandle, MovingLeavesTheEmptyValueBehind)
{
    released.clear();
    {
        Holder first(1);
        Holder second(std::move(first));
        EXPECT_FALSE(first.IsSet());
        Holder third(2);
        third = std::move(second); // releases 2, takes 1
        EXPECT_EQ(1, third.Get());
        Holder detached(5);
        // Detach hands 5 to the caller, so it is missing from the released list.
        EXPECT_EQ(5, detached.Detach());
    }
    EXPECT_EQ((std::vector<int>{2, 1}), released);
}
