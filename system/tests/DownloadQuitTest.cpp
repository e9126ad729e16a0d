// A quit while a download window turns the message loop, its server sending a byte now and then:
// the window's loop ends with the quit, the download stops as cancelled, and once the quit has
// waited for the downloads' own threads none of them is left where the HTTP client lets itself be
// cancelled (Wine's ends its thread once the server lets go). Its own program: after the quit the
// message loop of the process takes no more messages.
#include "system/UpdateDownloadTask.h"
#include "system/UpdateFileDownload.h"
#include "system/UpdateWorkerWindow.h"

#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
const auto& downloadQuitEnvironment = programEnvironment<JuceTestEnvironment>();
} // namespace

TEST (DownloadQuit, AQuitEndsTheDownloadWindowAndItsThreads)
{
    UpdateWorkerWindow::setWindowsShown (true);
    auto server = std::make_unique<LoopbackHttpServer>();
    LoopbackHttpServer::Reply trickling { 200, std::string (100, 'x') };
    trickling.trickle = std::chrono::milliseconds (100); // the whole body would take 10 s
    server->script ("/slow.bin", { trickling });
    juce::TemporaryFile target (".bin");

    UpdateDownloadTask task (juce::URL (juce::String (server->baseAddress()) + "/slow.bin"), target.getFile(),
                             UpdateFileDownload::limitedTo (1000));
    juce::Timer::callAfterDelay (500, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    EXPECT_FALSE (task.runModally());
    EXPECT_TRUE (task.wasDownloadCancelled());
    EXPECT_EQ (server->requestCount(), 1u);

    UpdateFileDownload::finishExchanges();
#if ! JUCE_WINDOWS
    EXPECT_EQ (UpdateFileDownload::exchangesRunning(), 0);
#endif
    // Wine's HTTP client reads on until its buffer is full or the server lets go.
    server.reset();
    EXPECT_TRUE (eventually ([] { return UpdateFileDownload::exchangesRunning() == 0; }));
}
