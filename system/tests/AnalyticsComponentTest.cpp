/*
 * Runs the analytics destination against a loopback HTTP server and a temporary home folder,
 * checking batching, the wait after failures and the file that carries unsent events over to the
 * next start. The fixture puts the server's address and the tracking id into freshly opened
 * settings before a test makes its destination. The tests then compare the categories parsed out
 * of the received bodies with the names of the events, which shows a lost, doubled or misplaced
 * event at once. The last test works on the event file alone.
 */
#include "system/AnalyticsComponent.h"
#include "system/AnalyticsEventFile.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/LoopbackHttpServer.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
const auto& analyticsEnvironment = programEnvironment<JuceTestEnvironment>();

using Event = juce::AnalyticsDestination::AnalyticsEvent;

Event namedEvent (const juce::String& name, juce::uint32 timestamp = 1)
{
    juce::StringPairArray parameters, properties;
    parameters.set ("value", "3");
    properties.set ("version", "1.6.4.014");
    return { name, 0, timestamp, parameters, "U", properties };
}

std::deque<Event> namedEvents (const juce::String& stem, int count)
{
    std::deque<Event> events;
    for (int i = 0; i < count; ++i)
        events.push_back (namedEvent (stem + juce::String (i)));
    return events;
}

// The event category of each line: the event's name for the application's own events.
juce::StringArray categoriesOf (const std::string& body)
{
    juce::StringArray categories;
    // Each line adds one entry, an empty one if it has no "&ec=", so the size of the result is
    // also the number of lines in the body.
    for (const auto& line : juce::StringArray::fromTokens (juce::String (body), "\n", {}))
        categories.add (line.fromFirstOccurrenceOf ("&ec=", false, false).upToFirstOccurrenceOf ("&", false, false));
    return categories;
}

juce::StringArray categoriesReceived (const LoopbackHttpServer& server)
{
    juce::StringArray all;
    for (const auto& request : server.requests())
        all.addArray (categoriesOf (request.body));
    return all;
}

class AnalyticsComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members are built before SetUp runs, so the temporary home and the server both exist
        // when the settings are opened and given the server's address.
        UserSettings::close();
        UserSettings::open();
        UserSettings::get().setValue (SettingKeys::analyticsEndpoint, juce::String (server->baseAddress()));
        UserSettings::get().setValue (SettingKeys::analyticsTrackingId, "T");
        server->script ("/batch", { {} });
    }

    // Members are destroyed after TearDown, so the settings are closed while the temporary home
    // still exists.
    void TearDown() override { UserSettings::close(); }

    TemporaryHome home;
    std::unique_ptr<LoopbackHttpServer> server = std::make_unique<LoopbackHttpServer>();
    // Has to stay below home: members are built in the order of declaration, and the default
    // location must be asked for with the temporary home in place.
    const juce::File savedEvents = AnalyticsEventFile::defaultLocation();
};
} // namespace

TEST_F (AnalyticsComponentTest, TwentyFiveEventsLeaveAsTwentyLinesAndThenFive)
{
    // The file is written before the destination exists, so all 25 events are waiting when it
    // starts. Logged one by one, they could be split over requests by timing instead of by the
    // limit of 20.
    ASSERT_TRUE (AnalyticsEventFile::save (savedEvents, namedEvents ("e", 25)));
    AnalyticsComponent destination;
    ASSERT_TRUE (eventually ([this] { return server->requestCount() >= 2; }, std::chrono::seconds (10)));

    const auto requests = server->requests();
    ASSERT_EQ (requests.size(), 2u);
    for (const auto& request : requests)
    {
        EXPECT_EQ (request.method, "POST");
        EXPECT_EQ (request.path, "/batch");
        EXPECT_NE (request.body.back(), '\n');
        // With position 0, rfind can match at the start of the body only, so this is a test for
        // the prefix.
        EXPECT_EQ (request.body.rfind ("v=1&aip=1&tid=T&cid=U&", 0), 0u);
    }
    EXPECT_EQ (categoriesOf (requests[0].body).size(), 20);
    EXPECT_EQ (categoriesOf (requests[1].body).size(), 5);
    juce::StringArray expected;
    for (int i = 0; i < 25; ++i)
        expected.add ("e" + juce::String (i));
    EXPECT_EQ (categoriesReceived (*server), expected);
    EXPECT_FALSE (savedEvents.exists());
}

TEST_F (AnalyticsComponentTest, FailuresDoubleThePeriodUpToFiveMinutesAndASuccessResetsIt)
{
    AnalyticsComponent destination;
    const juce::Array<Event> batch { namedEvent ("probe") };

    // The receiver is gone: every connection is refused.
    const auto port = server->port();
    server.reset();
    // Each failure doubles the period from its starting value of 1000 ms, which gives 2000, 4000
    // and 8000.
    for (const int expected : { 2000, 4000, 8000 })
    {
        EXPECT_FALSE (destination.logBatchedEvents (batch));
        EXPECT_EQ (destination.getBatchPeriod(), expected);
    }

    // The new server takes the old port, so the address in the settings is valid again. It knows
    // nothing of the old one's script and needs its own.
    server = std::make_unique<LoopbackHttpServer> (port);
    server->script ("/batch", { {} });
    EXPECT_TRUE (destination.logBatchedEvents (batch));
    EXPECT_EQ (destination.getBatchPeriod(), 1000);

    // A receiver failing for long: the period stops at five minutes, never overflows.
    LoopbackHttpServer::Reply failing;
    failing.status = 500;
    server->script ("/batch", { failing });
    // From 1000 ms, eight failures give 256000; the ninth would give 512000 and is held at 300000.
    // The remaining 31 show that it stays there: doubling without a limit would leave the range of
    // a 32-bit int at the 22nd failure.
    for (int failure = 1; failure <= 40; ++failure)
    {
        EXPECT_FALSE (destination.logBatchedEvents (batch));
        ASSERT_LE (destination.getBatchPeriod(), 300000) << failure;
        ASSERT_GE (destination.getBatchPeriod(), 2000) << failure;
    }
    EXPECT_EQ (destination.getBatchPeriod(), 300000);
}

TEST_F (AnalyticsComponentTest, AServerFailureKeepsTheBatchUntilTheServerRecovers)
{
    LoopbackHttpServer::Reply unavailable;
    unavailable.status = 503;
    server->script ("/batch", { unavailable, {} });
    AnalyticsComponent destination;
    destination.logEvent (namedEvent ("first"));
    destination.logEvent (namedEvent ("second"));

    ASSERT_TRUE (eventually ([this] { return server->requestCount() >= 2; }, std::chrono::seconds (10)));
    const auto requests = server->requests();
    // The retry carries the same bytes as the refused request: the batch was kept whole and in
    // order.
    EXPECT_EQ (requests[1].body, requests[0].body);
    EXPECT_EQ (categoriesOf (requests[1].body), juce::StringArray ({ "first", "second" }));
    // The extra wait would catch a third request, sent if the accepted batch were not dropped.
    settle (300);
    EXPECT_EQ (server->requestCount(), 2u);
}

TEST_F (AnalyticsComponentTest, EventsLeftAtTheEndWaitInTheFileAndGoFirstNextTime)
{
    const auto port = server->port();
    server.reset();
    {
        AnalyticsComponent destination;
        auto late = namedEvent ("late", 0xfffffff0u);
        late.parameters.set ("property", "a&b");
        destination.logEvent (namedEvent ("early"));
        destination.logEvent (late);
    }

    const auto xml = juce::parseXML (savedEvents);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("events"));
    ASSERT_EQ (xml->getNumChildElements(), 2);
    const auto* late = xml->getChildElement (1);
    EXPECT_TRUE (late->hasTagName ("google_analytics_event"));
    EXPECT_EQ (late->getStringAttribute ("name"), "late");
    EXPECT_EQ (late->getStringAttribute ("type"), "0");
    // The timestamp is written as a signed 32-bit number: 0xfffffff0 is 4294967280, which is 2^32
    // - 16 and so reads as -16.
    EXPECT_EQ (late->getStringAttribute ("timestamp"), "-16");
    EXPECT_EQ (late->getStringAttribute ("user_id"), "U");
    EXPECT_EQ (late->getChildByName ("parameters")->getStringAttribute ("property"), "a&b");
    EXPECT_EQ (late->getChildByName ("parameters")->getStringAttribute ("value"), "3");
    EXPECT_EQ (late->getChildByName ("user_properties")->getStringAttribute ("version"), "1.6.4.014");

    server = std::make_unique<LoopbackHttpServer> (port);
    server->script ("/batch", { {} });
    AnalyticsComponent next;
    next.logEvent (namedEvent ("newer"));
    // The three events may come in one request or several, so the wait counts lines, not requests.
    ASSERT_TRUE (eventually ([this] { return categoriesReceived (*server).size() >= 3; }, std::chrono::seconds (10)));
    EXPECT_EQ (categoriesReceived (*server), juce::StringArray ({ "early", "late", "newer" }));
    // The "&" in the parameter went through XML and back and must reach the server encoded exactly
    // once.
    EXPECT_TRUE (server->requests()[0].body.find ("&el=a%26b&") != std::string::npos);
    EXPECT_FALSE (savedEvents.exists());
}

TEST (AnalyticsEventFileTest, AnUnreadableFileStaysUntilASaveReplacesItAndSavesAppend)
{
    TemporaryHome home;
    const auto file = home.getFolder().getChildFile ("analytics_events.xml");
    ASSERT_TRUE (file.replaceWithText ("<events><unclosed"));

    std::deque<Event> restored;
    AnalyticsEventFile::restore (file, restored);
    EXPECT_TRUE (restored.empty());
    EXPECT_TRUE (file.existsAsFile());

    // The first save takes the place of the unreadable text, the second adds to the first: two
    // events and one make three, oldest first.
    ASSERT_TRUE (AnalyticsEventFile::save (file, namedEvents ("a", 2)));
    ASSERT_TRUE (AnalyticsEventFile::save (file, namedEvents ("b", 1)));
    AnalyticsEventFile::restore (file, restored);
    ASSERT_EQ (restored.size(), 3u);
    EXPECT_EQ (restored[0].name, "a0");
    EXPECT_EQ (restored[1].name, "a1");
    EXPECT_EQ (restored[2].name, "b0");
    EXPECT_EQ (restored[2].parameters["value"], "3");
    EXPECT_EQ (restored[2].timestamp, 1u);
    // Reading the events back removes the file; if it stayed, the next start would restore and
    // send them again.
    EXPECT_FALSE (file.exists());
}
