/*
 * Sends batches from the analytics thread of the JUCE base class and tells it whether each one may
 * leave the queue. The request stream is shared with the thread that stops the sending, so a lock
 * guards its creation and cancelling, while the wait for an answer runs outside the lock.
 */
#include "AnalyticsComponent.h"

#include "AnalyticsBatchLine.h"
#include "AnalyticsEventFile.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"

namespace
{
// Placeholders that reach no real receiver: nothing leaves the machine until the settings name one.
constexpr const char* defaultEndpoint = "https://analytics.ravix.invalid";
constexpr const char* defaultTrackingId = "UA-00000000-0";
constexpr int requestTimeoutMs = 10000;
} // namespace

AnalyticsComponent::AnalyticsComponent()
    : juce::ThreadedAnalyticsDestination ("GoogleAnalyticsThread"),
      batchAddress (
          UserSettings::get().getValue (SettingKeys::analyticsEndpoint, defaultEndpoint).trimCharactersAtEnd ("/")
          + "/batch"),
      trackingId (UserSettings::get().getValue (SettingKeys::analyticsTrackingId, defaultTrackingId)),
      savedEventsFile (AnalyticsEventFile::defaultLocation())
{
    // Started last, because the thread calls the overrides of this class, which need the members
    // above.
    startAnalyticsThread (period);
}

AnalyticsComponent::~AnalyticsComponent()
{
    // A moment for the last events (the shutdown) to leave before the rest is saved.
    if (! discarded)
        juce::Thread::sleep (initialPeriod);
    // Stopped here and not in the base class, while the overrides and members the thread uses
    // still exist.
    stopAnalyticsThread (1000);
}

bool AnalyticsComponent::logBatchedEvents (const juce::Array<AnalyticsEvent>& events)
{
    const auto body = AnalyticsBatchLine::batchBody (events, trackingId);
    {
        const juce::ScopedLock locked (requestLock);
        // Tested under the lock: a stop either comes first and prevents the request, or finds the
        // stream and cancels it.
        if (stopRequested || discarded)
            return false;
        requestStream = std::make_unique<juce::WebInputStream> (juce::URL (batchAddress).withPOSTData (body), true);
        requestStream->withConnectionTimeout (requestTimeoutMs);
    }

    // Only an answer counts, and a server failure (5xx) keeps the batch for a later try.
    const auto connected = requestStream->connect (nullptr);
    const auto status = connected ? requestStream->getStatusCode() : 0;
    // A 404 counts as delivered and its batch is dropped; a 503 or no answer keeps it.
    const auto delivered = connected && status > 0 && status < 500;

    // Repeated failures give 2000, 4000 and so on to 256000, then stay at 300000.
    period = delivered ? initialPeriod : (int) juce::jmin ((juce::int64) period * 2, (juce::int64) longestPeriod);
    setBatchPeriod (period);
    return delivered;
}

void AnalyticsComponent::stopLoggingEvents()
{
    const juce::ScopedLock locked (requestLock);
    // Never cleared again, so a stop is final for this object.
    stopRequested = true;
    if (requestStream != nullptr)
        requestStream->cancel();
}

void AnalyticsComponent::discardUnsentEvents()
{
    // Set before the stop, so the batch that is cancelled is not saved either.
    discarded = true;
    stopLoggingEvents();
}

void AnalyticsComponent::saveUnloggedEvents (const std::deque<AnalyticsEvent>& eventsToSave)
{
    if (! discarded)
        AnalyticsEventFile::save (savedEventsFile, eventsToSave);
}

void AnalyticsComponent::restoreUnloggedEvents (std::deque<AnalyticsEvent>& restoredEventQueue)
{
    if (! discarded)
        AnalyticsEventFile::restore (savedEventsFile, restoredEventQueue);
}
