#include "app/SingleInstanceGuard.h"

#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if ! JUCE_WINDOWS
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#if ! JUCE_WINDOWS
namespace
{
enum ReadOnlyRun
{
    refused = 0,
    secondRan = 1,
    firstRefused = 2,
    notReadOnly = 3,
    noReadOnlyMount = 77
};

// In a child process of its own: the folder is mounted read-only in a mount namespace of the
// child's (a user namespace too when it is not root), then two guards start, each with a runtime
// folder of its own, as two starts from different sessions would.
ReadOnlyRun guardsInReadOnlyFolder (const juce::File& folder, const juce::File& runtimeA, const juce::File& runtimeB)
{
    const auto uid = ::getuid();
    const auto gid = ::getgid();
    if (::unshare (uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return noReadOnlyMount;
    if (uid != 0)
    {
        juce::File ("/proc/self/setgroups").replaceWithText ("deny");
        juce::File ("/proc/self/uid_map").replaceWithText ("0 " + juce::String (uid) + " 1");
        juce::File ("/proc/self/gid_map").replaceWithText ("0 " + juce::String (gid) + " 1");
    }
    const auto path = folder.getFullPathName().toStdString();
    if (::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount (path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0
        || ::mount (nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return noReadOnlyMount;
    if (folder.getChildFile ("probe").create().wasOk())
        return notReadOnly;

    ::setenv ("XDG_RUNTIME_DIR", runtimeA.getFullPathName().toRawUTF8(), 1);
    SingleInstanceGuard first (folder, {});
    if (! first.acquire())
        return firstRefused;
    ::setenv ("XDG_RUNTIME_DIR", runtimeB.getFullPathName().toRawUTF8(), 1);
    SingleInstanceGuard second (folder, {});
    return second.acquire() ? secondRan : refused;
}
} // namespace

// A home on a file system mounted read-only: the lock file an earlier run left is locked for
// reading, and where there is none, the folder itself; a second instance is refused there too.
TEST (SingleInstanceGuard, AReadOnlyHomeStillRefusesASecondInstance)
{
    TemporaryHome home;
    const auto runtimeA = home.getFolder().getChildFile ("runtime-a");
    const auto runtimeB = home.getFolder().getChildFile ("runtime-b");
    ASSERT_TRUE (runtimeA.createDirectory().wasOk());
    ASSERT_TRUE (runtimeB.createDirectory().wasOk());
    for (const bool lockFileThere : { true, false })
    {
        SCOPED_TRACE (lockFileThere ? "the lock file of an earlier run is there" : "no lock file");
        const auto folder = home.getFolder().getChildFile (lockFileThere ? "with-lock" : "without-lock");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        if (lockFileThere)
            ASSERT_TRUE (folder.getChildFile ("instance.lock").create().wasOk());

        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
            ::_exit (guardsInReadOnlyFolder (folder, runtimeA, runtimeB));
        int status = 0;
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        ASSERT_TRUE (WIFEXITED (status));
        if (WEXITSTATUS (status) == noReadOnlyMount)
            GTEST_SKIP() << "no read-only mount can be made here (no mount namespace)";
        const char* const outcomes[] { "refused", "a second instance ran beside the first",
                                       "the first instance was refused", "the folder was still writable" };
        EXPECT_EQ (WEXITSTATUS (status), refused) << outcomes[juce::jlimit (0, 3, WEXITSTATUS (status))];
    }
}
#endif
