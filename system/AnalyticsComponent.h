#pragma once

#include <juce_analytics/juce_analytics.h>

#include <atomic>

// The usage-analytics destination: sends the queued events to the receiver's batch endpoint
// in batches of at most 20 lines, backs off while the receiver fails (the period doubles up
// to five minutes, the first success returns to one second) and keeps what it could not send
// in "analytics_events.xml" for the next run.
class AnalyticsComponent : public juce::ThreadedAnalyticsDestination
{
public:
    static constexpr int initialPeriod = 1000;
    static constexpr int longestPeriod = 300000;

    AnalyticsComponent();
    ~AnalyticsComponent() override;

    int getMaximumBatchSize() override { return 20; }
    bool logBatchedEvents (const juce::Array<AnalyticsEvent>& events) override;
    void stopLoggingEvents() override;

    // The period the dispatch thread waits before its next batch.
    int getBatchPeriod() const noexcept { return period; }

    // The user opted out: nothing more is sent, and the queue is dropped instead of saved.
    void discardUnsentEvents();

private:
    void saveUnloggedEvents (const std::deque<AnalyticsEvent>& eventsToSave) override;
    void restoreUnloggedEvents (std::deque<AnalyticsEvent>& restoredEventQueue) override;

    const juce::String batchAddress, trackingId;
    const juce::File savedEventsFile;
    std::atomic<int> period { initialPeriod };
    std::atomic<bool> discarded { false };

    juce::CriticalSection requestLock;
    bool stopRequested = false;
    std::unique_ptr<juce::WebInputStream> requestStream;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyticsComponent)
};
