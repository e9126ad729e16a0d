/*
 * Changes properties of a routing tree and checks what the listener makes of them: eight
 * assignment bytes, a monitored mix and a changed flag for each. The listener sits on the root and
 * hears its child trees through it. Bytes 0 to 3 are mix A and 4 to 7 mix B, both in the order
 * chat, sampler, stream, lineout; an output's value sits in one half and 0x0E fills its slot in
 * the other.
 */
#include "device/control/MixChangeListener.h"

#include "core/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = std::array<uint8_t, 8>;

struct Fixture : ::testing::Test
{
    // Members are built before this body runs, so the listener does not hear the mixRouting child
    // being added. The destructor detaches it while both still exist.
    Fixture() { root.addListener (&listener); }
    ~Fixture() override { root.removeListener (&listener); }

    juce::ValueTree root { "ValueTreeRoot" };
    MixChangeListener listener;
    juce::ValueTree mixRouting = root.getOrCreateChildWithName (Ids::mixRoutingTree, nullptr);
};
} // namespace

TEST_F (Fixture, StartsWithEverythingOnMixAAndNothingChanged)
{
    EXPECT_EQ (listener.getAssignment(), (Bytes { 4, 6, 2, 8, 0x0E, 0x0E, 0x0E, 0x0E }));
    EXPECT_FALSE (listener.isAssignmentChanged());
    EXPECT_FALSE (listener.isMonitoredMixChanged());
}

TEST_F (Fixture, HeadphoneChoosesTheMonitoredMix)
{
    mixRouting.setProperty (Ids::headphone, 2, nullptr);
    EXPECT_TRUE (listener.isMonitoredMixChanged());
    EXPECT_EQ (listener.getMonitoredMix(), 1);
    listener.clearMonitoredMixChanged();
    // Text counts like a number, and the result is zero-based: "1" gives 0 as 2 gave 1.
    mixRouting.setProperty (Ids::headphone, "1", nullptr);
    EXPECT_EQ (listener.getMonitoredMix(), 0);
    EXPECT_FALSE (listener.isAssignmentChanged());
}

TEST_F (Fixture, EachOutputMovesBetweenTheMixesInItsSlot)
{
    struct Case
    {
        const juce::Identifier& output;
        int mix;
        Bytes expected;
    };
    // The rows run on one tree and build on each other, so their order matters: the first moves
    // stream's 2 from slot 2 to slot 6, and the chat row still expects it there.
    const Case cases[] {
        { Ids::stream, 2, { 4, 6, 0x0E, 8, 0x0E, 0x0E, 2, 0x0E } },
        { Ids::chat, 2, { 0x0E, 6, 0x0E, 8, 4, 0x0E, 2, 0x0E } },
        { Ids::lineout, 2, { 0x0E, 6, 0x0E, 0x0E, 4, 0x0E, 2, 8 } },
        { Ids::sampler, 2, { 0x0E, 0x0E, 0x0E, 0x0E, 4, 6, 2, 8 } },
        { Ids::stream, 1, { 0x0E, 0x0E, 2, 0x0E, 4, 6, 0x0E, 8 } },
        { Ids::chat, 0, { 0x0E, 0x0E, 2, 0x0E, 4, 6, 0x0E, 8 } }, // no mix: bytes stay, still reported
    };
    for (const auto& c : cases)
    {
        // Cleared for each row, so that every change has to raise the flag itself.
        listener.clearAssignmentChanged();
        mixRouting.setProperty (c.output, c.mix, nullptr);
        EXPECT_TRUE (listener.isAssignmentChanged()) << c.output.toString();
        EXPECT_EQ (listener.getAssignment(), c.expected) << c.output.toString() << " " << c.mix;
    }
    EXPECT_FALSE (listener.isMonitoredMixChanged());
}

TEST_F (Fixture, OtherTreesAreIgnored)
{
    root.getOrCreateChildWithName (Ids::submixerTree, nullptr).setProperty (Ids::stream, 2, nullptr);
    root.getOrCreateChildWithName (Ids::submixerTree, nullptr).setProperty (Ids::headphone, 2, nullptr);
    EXPECT_FALSE (listener.isAssignmentChanged());
    EXPECT_FALSE (listener.isMonitoredMixChanged());
}

// Only 1 and 2 are mixes: anything else leaves the headphones mix and sends nothing for it,
// and leaves an output's slots while the assignment still goes out again.
TEST_F (Fixture, ValuesThatAreNoMixChangeNothing)
{
    // Both start on mix B, so a stray value that fell back to mix A would show.
    mixRouting.setProperty (Ids::headphone, 2, nullptr);
    mixRouting.setProperty (Ids::stream, 2, nullptr);
    const Bytes assigned { 4, 6, 0x0E, 8, 0x0E, 0x0E, 2, 0x0E };
    // 1.5 would pass as mix 1 if cut to an integer. Each value differs from the one before,
    // because setProperty notifies nobody when the value stays the same.
    for (const juce::var& stray : { juce::var (0), juce::var (3), juce::var ("x"), juce::var ("3"), juce::var (1.5) })
    {
        listener.clearMonitoredMixChanged();
        listener.clearAssignmentChanged();
        mixRouting.setProperty (Ids::headphone, stray, nullptr);
        EXPECT_FALSE (listener.isMonitoredMixChanged()) << stray.toString();
        EXPECT_EQ (listener.getMonitoredMix(), 1) << stray.toString();
        mixRouting.setProperty (Ids::stream, stray, nullptr);
        EXPECT_TRUE (listener.isAssignmentChanged()) << stray.toString();
        EXPECT_EQ (listener.getAssignment(), assigned) << stray.toString();
    }
}

TEST_F (Fixture, AnyOtherPropertyOfTheTreeSendsTheAssignmentAgain)
{
    mixRouting.setProperty ("linked", true, nullptr);
    EXPECT_TRUE (listener.isAssignmentChanged());
    EXPECT_FALSE (listener.isMonitoredMixChanged());
    EXPECT_EQ (listener.getAssignment(), (Bytes { 4, 6, 2, 8, 0x0E, 0x0E, 0x0E, 0x0E }));
}
