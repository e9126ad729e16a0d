#include "system/UpdateDownloadBackgroundThread.h"
#include "system/UpdateDownloadTask.h"
#include "system/UpdateFileDownload.h"

#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

namespace
{
const auto& downloadEnvironment = programEnvironment<JuceTestEnvironment>();

struct DownloadCase
{
    const char* what;
    std::vector<LoopbackHttpServer::Reply> replies;
    bool serverRunning;
    int status;
};

std::vector<DownloadCase> downloadCases()
{
    return {
        { "200", { { 200, std::string (5000, 'x') } }, true, 200 },
        { "404", { { 404, "missing" } }, true, 404 },
        { "500", { { 500, "broken" } }, true, 500 },
        { "refused port", {}, false, 404 },
        { "no Content-Length",
          { { 200, std::string (5000, 'x'), std::chrono::milliseconds (0), false, true } },
          true,
          200 },
    };
}

class UpdateDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override { UpdateWorkerWindow::setWindowsShown (false); }

    juce::URL sourceFor (const DownloadCase& c)
    {
        if (! c.serverRunning)
            return juce::URL (juce::String (refusingAddress()) + "/file.bin");
        server.script ("/file.bin", c.replies);
        return juce::URL (juce::String (server.baseAddress()) + "/file.bin");
    }

    // An address on which nothing listens: a server's port after it has been closed.
    static std::string refusingAddress()
    {
        auto closed = std::make_unique<LoopbackHttpServer>();
        const auto address = closed->baseAddress();
        closed.reset();
        return address;
    }

    LoopbackHttpServer server;
    juce::TemporaryFile target { ".bin" };
};

struct MessageRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
} // namespace

TEST_F (UpdateDownloadTest, TheDownloadWindowEndsWithTheServersStatus)
{
    for (const auto& c : downloadCases())
    {
        UpdateDownloadTask task (sourceFor (c), target.getFile(), UpdateFileDownload::limitedTo (5000));
        EXPECT_TRUE (task.runModally()) << c.what;
        EXPECT_EQ (task.getStatus(), c.status) << c.what;
        EXPECT_FALSE (task.wasDownloadCancelled()) << c.what;
        if (c.status == 200)
        {
            EXPECT_EQ (target.getFile().getSize(), 5000) << c.what;
        }
    }
}

TEST_F (UpdateDownloadTest, TheCheckingWindowAnnouncesTheStatus)
{
    for (const auto& c : downloadCases())
    {
        MessageRecorder recorder;
        UpdaterComponent::UpdateDownloadBackgroundThread thread (sourceFor (c), target.getFile());
        thread.addActionListener (&recorder);
        thread.launch();
        ASSERT_TRUE (eventually ([&] { return recorder.messages.size() == 1; }, std::chrono::seconds (20))) << c.what;
        EXPECT_EQ (recorder.messages[0], "UpdateInfo:" + juce::String (c.status)) << c.what;
        thread.removeActionListener (&recorder);
    }
}

TEST_F (UpdateDownloadTest, CancelDuringASlowBodyStopsTheDownload)
{
    // One slow answer for each of the two downloads below.
    server.script ("/slow.bin", { { 200, "late", std::chrono::milliseconds (3000) },
                                  { 200, "late", std::chrono::milliseconds (3000) } });
    const juce::URL source (juce::String (server.baseAddress()) + "/slow.bin");

    UpdateDownloadTask task (source, target.getFile(), {});
    juce::Timer::callAfterDelay (200, [&task] { task.cancel(); });
    EXPECT_FALSE (task.runModally());
    EXPECT_TRUE (task.wasDownloadCancelled());
    EXPECT_EQ (task.getStatus(), 0);

    MessageRecorder recorder;
    {
        UpdaterComponent::UpdateDownloadBackgroundThread thread (source, target.getFile());
        thread.addActionListener (&recorder);
        thread.launch();
        juce::Thread::sleep (200);
        thread.stopThread (10000);
        ASSERT_TRUE (eventually ([&] { return recorder.messages.size() == 1; }));
        thread.removeActionListener (&recorder);
    }
    EXPECT_EQ (recorder.messages[0], "UpdateInfo:Cancelled");
}

TEST_F (UpdateDownloadTest, ADownloadStopsAtItsLimitAndLeavesNothingBehind)
{
    const std::string chunk (64 * 1024, 'x');
    constexpr juce::int64 limit = 100 * 1024;
    struct Case
    {
        const char* what;
        LoopbackHttpServer::Reply reply;
        int status;
        juce::int64 kept; // the size of the file left, or -1 for none
    };
    const Case cases[] {
        { "an endless body", { 200, chunk, {}, false, false, false, true }, UpdateFileDownload::statusTooLarge, -1 },
        // The HTTP client itself reads no further than the length the server gave.
        { "a body longer than its Content-Length",
          { 200, std::string (300 * 1024, 'x'), {}, false, false, false, false, 1000 },
          200,
          1000 },
        { "a Content-Length over the limit",
          { 200, chunk, {}, false, false, false, false, 2'000'000'000 },
          UpdateFileDownload::statusTooLarge,
          -1 },
        { "a body without length over the limit",
          { 200, std::string (limit + 1, 'x'), {}, false, true },
          UpdateFileDownload::statusTooLarge,
          -1 },
        { "exactly the limit", { 200, std::string (limit, 'x') }, 200, limit },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        server.script ("/file.bin", { c.reply });
        const juce::URL source (juce::String (server.baseAddress()) + "/file.bin");
        {
            UpdateDownloadTask task (source, target.getFile(), UpdateFileDownload::limitedTo (limit));
            EXPECT_TRUE (task.runModally());
            EXPECT_EQ (task.getStatus(), c.status);
        }
        EXPECT_EQ (target.getFile().exists() ? target.getFile().getSize() : -1, c.kept);

        MessageRecorder recorder;
        {
            UpdaterComponent::UpdateDownloadBackgroundThread thread (source, target.getFile(),
                                                                     UpdateFileDownload::limitedTo (limit));
            thread.addActionListener (&recorder);
            thread.launch();
            ASSERT_TRUE (eventually ([&] { return recorder.messages.size() == 1; }, std::chrono::seconds (20)));
            thread.removeActionListener (&recorder);
        }
        EXPECT_EQ (recorder.messages[0], "UpdateInfo:" + juce::String (c.status));
    }
}

TEST_F (UpdateDownloadTest, AServerThatNeverAnswersTimesOutAndAStopEndsTheWaitAtOnce)
{
    server.script ("/silent.bin", { { 200, {}, {}, false, false, true } });
    const juce::URL source (juce::String (server.baseAddress()) + "/silent.bin");

    // Asked to stop while the server says nothing (as at quit): the worker ends by itself, its
    // thread is never killed, and the check ends as cancelled.
    MessageRecorder recorder;
    {
        UpdaterComponent::UpdateDownloadBackgroundThread thread (source, target.getFile());
        thread.addActionListener (&recorder);
        thread.launch();
        ASSERT_TRUE (eventually ([&] { return server.requestCount() == 1; }));
        EXPECT_TRUE (thread.stopThread (5000));
        ASSERT_TRUE (eventually ([&] { return recorder.messages.size() == 1; }));
        thread.removeActionListener (&recorder);
    }
    EXPECT_EQ (recorder.messages[0], "UpdateInfo:Cancelled");

    // Left alone, the download ends when the server has been silent for the time-out.
    recorder.messages.clear();
    auto limits = UpdateFileDownload::limitedTo (1024);
    limits.silenceTimeoutMs = 1000;
    {
        UpdaterComponent::UpdateDownloadBackgroundThread thread (source, target.getFile(), limits);
        thread.addActionListener (&recorder);
        thread.launch();
        ASSERT_TRUE (eventually ([&] { return recorder.messages.size() == 1; }, std::chrono::seconds (20)));
        thread.removeActionListener (&recorder);
    }
    EXPECT_EQ (recorder.messages[0], "UpdateInfo:404");
}

// A quit while a download talks with a server that never answers, or one that sends a byte now
// and then: the worker stops at once (its window's loop ends with the quit) and the quit's wait
// for the downloads' own threads ends. Where the HTTP client lets itself be cancelled none of
// them is left; Wine's cannot be, and its thread ends by itself once the server lets go.
TEST_F (UpdateDownloadTest, AfterAQuitDuringADownloadNoThreadTalksWithTheServer)
{
    LoopbackHttpServer::Reply trickling { 200, std::string (4000, 'x') };
    trickling.trickle = std::chrono::milliseconds (100);
    const std::pair<const char*, LoopbackHttpServer::Reply> servers[] {
        { "never answers", { 200, {}, {}, false, false, true } },
        { "trickles", trickling },
    };
    for (const auto& [what, reply] : servers)
    {
        SCOPED_TRACE (what);
        auto slow = std::make_unique<LoopbackHttpServer>();
        slow->script ("/slow.bin", { reply });
        const juce::URL source (juce::String (slow->baseAddress()) + "/slow.bin");
        {
            UpdateDownloadTask task (source, target.getFile(), UpdateFileDownload::limitedTo (100000));
            task.launch();
            ASSERT_TRUE (eventually ([&] { return slow->requestCount() > 0; }));
            settle (300); // the trickle's first bytes are under way
            EXPECT_EQ (UpdateFileDownload::exchangesRunning(), 1);
            // What the quit does: the window and its worker go.
        }
        UpdateFileDownload::finishExchanges();
#if ! JUCE_WINDOWS
        EXPECT_EQ (UpdateFileDownload::exchangesRunning(), 0);
#endif
        slow.reset();
        EXPECT_TRUE (eventually ([] { return UpdateFileDownload::exchangesRunning() == 0; }));
    }
}
