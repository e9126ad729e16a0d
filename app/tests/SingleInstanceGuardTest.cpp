#include "app/SingleInstanceGuard.h"

#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

TEST (SingleInstanceGuard, SecondGuardIsRefusedAndWakesTheFirst)
{
    if (SingleInstanceGuard::frameworkHandlesSecondStarts())
        GTEST_SKIP() << "the framework handles second starts on this platform";

    TemporaryHome home;
    int wakeUps = 0;
    SingleInstanceGuard first (home.getFolder(), [&wakeUps] { ++wakeUps; });
    ASSERT_TRUE (first.acquire());

    {
        SingleInstanceGuard second (home.getFolder(), [] { FAIL() << "a refused guard never listens"; });
        EXPECT_FALSE (second.acquire());
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);
    EXPECT_EQ (wakeUps, 1);

    // The refused guard took nothing with it: the first still holds the lock.
    SingleInstanceGuard third (home.getFolder(), {});
    EXPECT_FALSE (third.acquire());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);
    EXPECT_EQ (wakeUps, 2);
}

TEST (SingleInstanceGuard, LockIsFreeAgainAfterTheFirstEnds)
{
    TemporaryHome home;
    {
        SingleInstanceGuard first (home.getFolder(), {});
        ASSERT_TRUE (first.acquire());
    }
    SingleInstanceGuard next (home.getFolder(), {});
    EXPECT_TRUE (next.acquire());
}

TEST (SingleInstanceGuard, ALockThatCannotBeOpenedFallsBackAndStillRefusesASecondInstance)
{
    if (SingleInstanceGuard::frameworkHandlesSecondStarts())
        GTEST_SKIP() << "the framework handles second starts on this platform";

    TemporaryHome home;
    // The usual place cannot hold a lock at all: a file stands where the folder should be.
    const auto blocked = home.getFolder().getChildFile ("blocked");
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    {
        int wakeUps = 0;
        SingleInstanceGuard first (blocked, [&wakeUps] { ++wakeUps; });
        ASSERT_TRUE (first.acquire());
        SingleInstanceGuard second (blocked, {});
        EXPECT_FALSE (second.acquire());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (800);
        EXPECT_EQ (wakeUps, 1);
    }

    // The first instance could lock its usual place; the second cannot open it any more.
    const auto folder = home.getFolder().getChildFile ("usual");
    int wakeUps = 0;
    SingleInstanceGuard first (folder, [&wakeUps] { ++wakeUps; });
    ASSERT_TRUE (first.acquire());
    ASSERT_TRUE (folder.getChildFile ("instance.lock").deleteFile());
    ASSERT_TRUE (folder.getChildFile ("instance.lock").createDirectory().wasOk());
    SingleInstanceGuard second (folder, {});
    EXPECT_FALSE (second.acquire());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);
    EXPECT_EQ (wakeUps, 1);
}
