#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

// One file fetched for an update: where from, where to, and how it ended. Shared by the
// download windows; run on their worker thread. The body goes straight to the target file and
// never past its limit, so a broken or hostile server can fill neither memory nor disk.
class UpdateFileDownload
{
public:
    // The most a file of each kind may hold; anything longer is none of ours.
    static constexpr juce::int64 manifestLimit = 64 * 1024;
    static constexpr juce::int64 signatureLimit = 1024;
    static constexpr juce::int64 firmwareImageLimit = 16 * 1024 * 1024;
    static constexpr juce::int64 archiveLimit = 256 * 1024 * 1024;

    // Statuses of our own for downloads that ended without a usable answer (the codes HTTP has
    // for them, so that "Received Status Code" reads right).
    static constexpr int statusNoAnswer = 404;
    static constexpr int statusTimedOut = 408;
    static constexpr int statusTooLarge = 413;

    struct Limits
    {
        juce::int64 maximumBytes = manifestLimit;
        // How long the server may stay silent: for the connection, the answer and each read.
        int silenceTimeoutMs = 8000;
        // The whole download, or 0 for no limit (where the user can cancel).
        int totalTimeoutMs = 0;
    };

    // A file of at most maximumBytes, with the usual time-outs.
    static Limits limitedTo (juce::int64 maximumBytes)
    {
        Limits limits;
        limits.maximumBytes = maximumBytes;
        return limits;
    }

    UpdateFileDownload (juce::URL source, juce::File target, Limits limits);
    ~UpdateFileDownload();

    // Downloads into the target, reporting the fraction done (negative while the total length is
    // unknown). Ends with the server's status, statusNoAnswer when nothing answered,
    // statusTimedOut, or statusTooLarge (the target is then deleted); or, when the worker was
    // asked to stop first, cancelled: a stop request also ends a wait for a silent server at once.
    // False when cancelled.
    bool run (juce::Thread& worker, const std::function<void (double)>& reportProgress);

    // At quit: asks every thread that still talks with a server to give up and waits a second at
    // most for them all. One held inside an HTTP call that cannot be cancelled is left to end
    // when that call returns; it uses only what it owns.
    static void finishExchanges();
    // The threads of that kind that have not ended yet, whether waited for or left.
    static int exchangesRunning();

    const juce::URL& getSource() const noexcept { return source; }
    const juce::File& getTarget() const noexcept { return target; }
    int getStatus() const noexcept { return status; }
    bool wasCancelled() const noexcept { return cancelled; }

private:
    struct Exchange;
    int transfer (juce::Thread& worker, Exchange& exchange, const std::function<void (double)>& reportProgress);

    juce::URL source;
    juce::File target;
    const Limits limits;
    std::atomic<int> status { 0 };
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (UpdateFileDownload)
};
