#include "UpdateFileDownload.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr int readSize = 64 * 1024;
// What the exchange may hold that the worker has not written yet.
constexpr size_t bufferedLimit = 1024 * 1024;
constexpr int pollMs = 50;

std::atomic<int> talksRunning { 0 };

// How long a quit waits for the threads that talk with servers, all together. A client that
// can be cancelled ends at once; Wine's ends only when the server answers or lets go.
constexpr int finishWaitMs = 1000;

// The threads that talk with servers. A download that ended leaves its thread here, asked to
// give up, and goes on at once; the thread is joined by a later download once it has ended, or
// at quit at the latest. One that is still held inside a client's call then is let go: all it
// touches from there on is its own (its exchange, its copy of the address, its client and the
// counter below, which nothing frees), and it ends when that call returns.
class ExchangeThreads
{
public:
    struct Talk
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
        std::function<void()> abandon;
    };

    ~ExchangeThreads() { finish(); }

    void add (Talk talk)
    {
        std::vector<Talk> ended;
        {
            const std::lock_guard<std::mutex> hold (lock);
            for (auto each = talks.begin(); each != talks.end();)
            {
                if (each->ended->load())
                {
                    ended.push_back (std::move (*each));
                    each = talks.erase (each);
                }
                else
                    ++each;
            }
            talks.push_back (std::move (talk));
        }
        for (auto& each : ended)
            each.thread.join();
    }

    void finish()
    {
        std::vector<Talk> waiting;
        {
            const std::lock_guard<std::mutex> hold (lock);
            waiting.swap (talks);
        }
        for (auto& each : waiting)
            each.abandon();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (finishWaitMs);
        for (auto& each : waiting)
        {
            while (! each.ended->load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            if (each.ended->load())
                each.thread.join();
            else
                each.thread.detach();
        }
    }

private:
    std::mutex lock;
    std::vector<Talk> talks;
};

ExchangeThreads& exchangeThreads()
{
    static ExchangeThreads threads;
    return threads;
}
} // namespace

// The talk with the server, on a thread of its own: the HTTP client's calls can block for as long
// as the server stays silent, and not every client (Wine's) gives up or lets itself be cancelled.
// The worker only waits for what arrives here, so it keeps its time-outs and ends when asked; a
// given-up exchange ends by itself once its blocking call returns.
struct UpdateFileDownload::Exchange
{
    juce::CriticalSection lock;
    std::unique_ptr<juce::WebInputStream> stream;
    juce::WaitableEvent activity;
    juce::MemoryBlock pending;
    bool answered = false;
    bool finished = false;
    bool abandoned = false;
    int statusCode = 0;
    juce::int64 total = -1;

    void talk (const juce::URL& source, int timeoutMs)
    {
        auto web = std::make_unique<juce::WebInputStream> (source, false);
        web->withConnectionTimeout (timeoutMs);
        juce::WebInputStream* raw = web.get();
        {
            const juce::ScopedLock locked (lock);
            if (abandoned)
                return;
            stream = std::move (web);
        }
        const bool connected = raw->connect (nullptr);
        {
            const juce::ScopedLock locked (lock);
            answered = true;
            statusCode = connected ? raw->getStatusCode() : 0;
            total = connected ? raw->getTotalLength() : -1;
            finished = ! connected || statusCode <= 0;
        }
        activity.signal();

        juce::HeapBlock<char> buffer (readSize);
        juce::int64 received = 0;
        while (! finished)
        {
            {
                const juce::ScopedLock locked (lock);
                if (abandoned)
                    break;
                // The worker writes slower than this reads: wait for it.
                if (pending.getSize() >= bufferedLimit)
                {
                    const juce::ScopedUnlock unlocked (lock);
                    juce::Thread::sleep (5);
                    continue;
                }
            }
            // Nothing past the length the server gave is read, whatever more it sends.
            const auto wanted = total >= 0 ? juce::jmin ((juce::int64) readSize, total - received)
                                           : (juce::int64) readSize;
            const int n = wanted > 0 && ! raw->isExhausted() ? raw->read (buffer.get(), (int) wanted) : 0;
            {
                const juce::ScopedLock locked (lock);
                if (n > 0)
                {
                    pending.append (buffer.get(), (size_t) n);
                    received += n;
                }
                else
                {
                    finished = true;
                }
            }
            activity.signal();
        }
        const juce::ScopedLock locked (lock);
        stream.reset();
    }

    void abandon()
    {
        const juce::ScopedLock locked (lock);
        abandoned = true;
        if (stream != nullptr)
            stream->cancel();
    }
};

UpdateFileDownload::UpdateFileDownload (juce::URL sourceUrl, juce::File targetFile, Limits downloadLimits)
    : source (std::move (sourceUrl)), target (std::move (targetFile)), limits (downloadLimits)
{}

UpdateFileDownload::~UpdateFileDownload() = default;

void UpdateFileDownload::finishExchanges()
{
    exchangeThreads().finish();
}

int UpdateFileDownload::exchangesRunning()
{
    return talksRunning.load();
}

bool UpdateFileDownload::run (juce::Thread& worker, const std::function<void (double)>& reportProgress)
{
    status = 0;
    cancelled = false;
    auto exchange = std::make_shared<Exchange>();
    auto ended = std::make_shared<std::atomic<bool>> (false);
    ++talksRunning;
    std::thread talking ([exchange, ended, url = source, timeout = limits.silenceTimeoutMs] {
        exchange->talk (url, timeout);
        --talksRunning;
        *ended = true;
    });

    const int outcome = transfer (worker, *exchange, reportProgress);
    exchange->abandon();
    // The worker does not wait for a client that may not let itself be cancelled at once.
    exchangeThreads().add ({ std::move (talking), std::move (ended), [exchange] { exchange->abandon(); } });
    if (outcome == 0)
    {
        cancelled = true;
        return false;
    }
    if (outcome == statusTooLarge || outcome == statusTimedOut)
        target.deleteFile();
    status = outcome;
    return true;
}

int UpdateFileDownload::transfer (juce::Thread& worker, Exchange& exchange,
                                  const std::function<void (double)>& reportProgress)
{
    const auto started = juce::Time::getMillisecondCounter();
    auto lastActivity = started;
    std::unique_ptr<juce::FileOutputStream> out;
    juce::int64 written = 0;
    for (;;)
    {
        const bool active = exchange.activity.wait (pollMs);
        if (worker.threadShouldExit())
            return 0;
        const auto now = juce::Time::getMillisecondCounter();
        if (active)
            lastActivity = now;
        // No HTTP answer at all (refused, reset, silent) counts as a download that could not be started.
        if (now - lastActivity > (juce::uint32) limits.silenceTimeoutMs)
            return out == nullptr ? statusNoAnswer : statusTimedOut;
        if (limits.totalTimeoutMs > 0 && now - started > (juce::uint32) limits.totalTimeoutMs)
            return statusTimedOut;

        juce::MemoryBlock arrived;
        bool finished = false;
        int code = 0;
        juce::int64 total = -1;
        {
            const juce::ScopedLock locked (exchange.lock);
            if (! exchange.answered)
                continue;
            arrived.swapWith (exchange.pending);
            finished = exchange.finished;
            code = exchange.statusCode;
            total = exchange.total;
        }
        if (code <= 0)
            return statusNoAnswer;
        if (total > limits.maximumBytes)
            return statusTooLarge;
        if (out == nullptr)
        {
            target.deleteFile();
            out = std::make_unique<juce::FileOutputStream> (target);
            if (! out->openedOk())
                return statusNoAnswer;
        }
        written += (juce::int64) arrived.getSize();
        if (written > limits.maximumBytes)
        {
            out.reset();
            return statusTooLarge;
        }
        if (arrived.getSize() > 0 && ! out->write (arrived.getData(), arrived.getSize()))
            return statusNoAnswer;
        if (reportProgress)
            reportProgress (total > 0 ? (double) written / (double) total : -1.0);
        if (finished)
        {
            out->flush();
            if (reportProgress && total > 0)
                reportProgress (1.0);
            return code;
        }
    }
}
