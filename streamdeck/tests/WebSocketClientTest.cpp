/*
 * Runs a real WebSocketClient against a loopback server that plays the plugin, and compares the
 * frames, command ids and status texts that come out with exact expectations. The fixture holds
 * the server, the command manager, the mixer tree and the client; a test opens a link with
 * connectClient, sends frames through answersTo or changes the model, and collects the replies up
 * to the end marker's. Some tests build the client by hand, because they look at the states before
 * the link is open or after it has failed. The test thread is also the message thread, so what the
 * client leaves to that thread waits until the test lets its loop run.
 */
#include "streamdeck/StreamDeckActionHandler.h"
#include "streamdeck/StreamdeckNotifier.h"
#include "streamdeck/WebSocketClient.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/StatusPosting.h"
#include "core/UserSettings.h"

#include "LoopbackStreamDeckServer.h"
#include "TestCommandTarget.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using Frames = std::vector<std::string>;

namespace
{
const auto& conversationEnvironment = programEnvironment<JuceTestEnvironment>();

const std::string routing = "com.ostwerk.ravix.routingtable";
const std::string profile = "com.ostwerk.ravix.profilechange";
const std::string announcement = R"({"device":"Ravix","event":"ravixConnectionEvent"})";
// A foreign key's appearance: its one reply marks the end of what came before it.
const std::string endMarker = R"({"event":"willAppear","action":"com.other.key","context":"end","device":"dev"})";
// Replies are compared as text, so the order of the members in these expected strings counts as
// much as their values.
const std::string endReply = R"({"action":"com.other.key","context":"end","event":"setState","payload":{"state":1}})";

std::string getSettings (const std::string& action, const std::string& context)
{
    return R"({"action":")" + action + R"(","context":")" + context + R"(","event":"getSettings"})";
}

// With the device: the question put to known keys after a connection event or a change in the
// model or settings. The direct reply to a key's own event, built by getSettings, has no device.
std::string getSettingsOf (const std::string& action, const std::string& context)
{
    return R"({"action":")" + action + R"(","context":")" + context + R"(","device":"dev","event":"getSettings"})";
}

// State 0 is expected for a route that is on or a profile that is the loaded one, and 1 for the
// rest, a foreign key or a key without settings included.
std::string setState (const std::string& action, const std::string& context, int state)
{
    return R"({"action":")" + action + R"(","context":")" + context + R"(","event":"setState","payload":{"state":)"
           + std::to_string (state) + "}}";
}

std::string profileList (const std::string& context)
{
    return R"({"action":"com.ostwerk.ravix.profilechange","context":")" + context
           + R"(","event":"sendToPropertyInspector","payload":{"Profiles":[null,"A","B"]}})";
}

// An empty payload leaves the member out altogether, while "{}" sends an empty object; the table
// of events uses both.
std::string keyEvent (const std::string& event, const std::string& action, const std::string& context,
                      const std::string& payload = {})
{
    return R"({"event":")" + event + R"(","action":")" + action + R"(","context":")" + context + R"(","device":"dev")"
           + (payload.empty() ? std::string() : R"(,"payload":)" + payload) + "}";
}

// The three values joined by colons give "Toggle:Mic:Headphones", the short name of the command
// with id 1000; the route they name is the mixer's micToHP property.
const std::string micToHeadphones =
    R"({"settings":{"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":"Headphones"}})";

// The texts the link posts for the status bar.
struct PostedTexts
{
    PostedTexts()
    {
        // Texts still on their way from an earlier client are not this test's.
        settle (200);
        // The text is stored with its position in front, as in "2:Connected to Stream Deck", so
        // one comparison checks both. The lock lets the carrier be called from a thread other than
        // the one that reads.
        StatusPosting::setCarrier ([this] (const juce::String& text, int position) {
            const std::lock_guard<std::mutex> lock (mutex);
            texts.add (juce::String (position) + ":" + text);
        });
    }
    // The carrier holds a pointer to this object, so it is taken away before the list and the
    // mutex are destroyed.
    ~PostedTexts() { StatusPosting::setCarrier ({}); }
    juce::StringArray get()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return texts;
    }

    std::mutex mutex;
    juce::StringArray texts;
};

// Each test gets its own server, commands, mixer and temporary home. The client is not made here:
// a test calls connectClient or builds one itself.
class StreamDeckConversation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserSettings::open();
        // The route starts out on, so a key with the Mic to Headphones settings is answered with
        // state 0 until a test changes the property.
        mixer.setProperty (Ids::micToHP, true, nullptr);
    }

    void TearDown() override
    {
        // The client goes before the settings close, because its notifier reacts to changes in
        // them; the pause leaves time for work it had already queued.
        client.reset();
        settle (100);
        UserSettings::close();
    }

    // A new client, connected to the server and past its announcement.
    void connectClient()
    {
        // The old client is gone before the list is cleared, so its last frames do not count
        // towards the single announcement awaited below.
        client.reset();
        server.clearReceived();
        client = std::make_unique<WebSocketClient>();
        client->setCommandManager (&commands);
        // Numbers start at 0 in a new client, so the first accepted request returns 0.
        ASSERT_EQ (client->connect (server.address()), 0);
        client->setMixerTree (mixer);
        ASSERT_TRUE (eventually ([this] { return client->isOpen() && server.receivedCount() == 1; }));
        EXPECT_EQ (server.received(), Frames { announcement });
        server.clearReceived();
    }

    // Every frame the client sent after the server sent these, up to the end marker's reply.
    Frames answersTo (const Frames& sent)
    {
        server.clearReceived();
        for (const auto& frame : sent)
            server.sendText (frame);
        return framesUntilEnd();
    }

    // Also used without sending anything first, to collect what a change in the model made the
    // client push. It relies on the marker's reply coming after the frames caused earlier. If that
    // reply does not come in time, the one odd entry returned makes the caller's comparison fail
    // with a readable reason.
    Frames framesUntilEnd()
    {
        server.sendText (endMarker);
        if (! eventually ([this] {
                const auto frames = server.received();
                return ! frames.empty() && frames.back() == endReply;
            }))
            return { "no end marker" };
        auto frames = server.received();
        // The marker's reply is dropped and the list emptied, so the next call starts from
        // nothing.
        frames.pop_back();
        server.clearReceived();
        return frames;
    }

    TemporaryHome home;
    LoopbackStreamDeckServer server;
    juce::ApplicationCommandManager commands;
    // The order fixes the ids the tests expect: 1000 is the routing toggle, 1001 profile A and
    // 1002 profile B.
    TestCommandTarget target {
        commands,
        { { "RoutingTable", "Toggle:Mic:Headphones" }, { "Profile Binds", "A" }, { "Profile Binds", "B" } }
    };
    juce::ValueTree mixer { Ids::mixerTree };
    // Declared last and so destroyed first, while the commands and the tree it was given still
    // exist.
    std::unique_ptr<WebSocketClient> client;
};
} // namespace

TEST_F (StreamDeckConversation, EveryPluginEventGetsItsExactAnswer)
{
    // Makes A the loaded profile: a key that selects A gets state 0, one that selects B gets state
    // 1.
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "A.ravix");
    struct Row
    {
        const char* name;
        Frames sent, expected;
        // Left out in rows that run no command, which then expect none.
        std::vector<int> invoked {};
    };
    // Two expectations are easy to miss. A released profile key is asked for its settings just
    // when its payload says state 0; with state 1 or no state its command runs without a question.
    // After a connection event the profile key is asked before the routing key, although the array
    // names r2 first, and the foreign key f1 is not asked at all.
    const Row rows[] {
        { "willAppear of a routing key without settings",
          { keyEvent ("willAppear", routing, "r1") },
          { getSettings (routing, "r1"), setState (routing, "r1", 1) } },
        { "willAppear of a routing key whose route is on",
          { keyEvent ("willAppear", routing, "r1", micToHeadphones) },
          { getSettings (routing, "r1"), setState (routing, "r1", 0) } },
        { "willAppear of a profile key",
          { keyEvent ("willAppear", profile, "p1", R"({"settings":{"SelectedProfile":"A"}})") },
          { profileList ("p1"), setState (profile, "p1", 0) } },
        { "willAppear of a foreign key",
          { keyEvent ("willAppear", "com.other.key", "f1") },
          { setState ("com.other.key", "f1", 1) } },
        { "action in capitals is answered in lower case",
          { keyEvent ("willAppear", "COM.OSTWERK.RAVIX.ROUTINGTABLE", "r1") },
          { getSettings (routing, "r1"), setState (routing, "r1", 1) } },
        { "didReceiveSettings of a routing key",
          { keyEvent ("didReceiveSettings", routing, "r1", micToHeadphones) },
          { setState (routing, "r1", 0) } },
        { "didReceiveSettings of a profile key",
          { keyEvent ("didReceiveSettings", profile, "p1", R"({"settings":{"SelectedProfile":"B"}})") },
          { setState (profile, "p1", 1) } },
        { "didReceiveSettings without settings", { keyEvent ("didReceiveSettings", routing, "r1", "{}") }, {} },
        { "keyUp of a profile key with state 0",
          { keyEvent ("keyUp", profile, "p1", R"({"settings":{"SelectedProfile":"B"},"state":0})") },
          { getSettings (profile, "p1") },
          { 1002 } },
        { "keyUp of a profile key with state 1",
          { keyEvent ("keyUp", profile, "p1", R"({"settings":{"SelectedProfile":"B"},"state":1})") },
          {},
          { 1002 } },
        { "keyUp of a profile key without state",
          { keyEvent ("keyUp", profile, "p1", R"({"settings":{"SelectedProfile":"A"}})") },
          {},
          { 1001 } },
        { "keyUp of a routing key",
          { keyEvent ("keyUp", routing, "r1", micToHeadphones) },
          { getSettings (routing, "r1") },
          { 1000 } },
        { "propertyInspectorDidAppear of a profile key",
          { keyEvent ("propertyInspectorDidAppear", profile, "p1") },
          { profileList ("p1"), getSettings (profile, "p1") } },
        { "propertyInspectorDidAppear of a routing key",
          { keyEvent ("propertyInspectorDidAppear", routing, "r1") },
          { getSettings (routing, "r1") } },
        { "ravixConnectionEvent with an array",
          { R"({"event":"ravixConnectionEvent","payload":[{"action":"com.ostwerk.ravix.routingtable","context":"r2","device":"dev"},{"action":"com.ostwerk.ravix.profilechange","context":"p2","device":"dev"}]})" },
          { getSettingsOf (profile, "p2"), getSettingsOf (routing, "r2") } },
        { "ravixConnectionEvent without an array asks the keys already known",
          { keyEvent ("willAppear", "com.other.key", "f1"), keyEvent ("willAppear", profile, "p3"),
            R"({"event":"ravixConnectionEvent","payload":{"context":"x"}})" },
          { setState ("com.other.key", "f1", 1), profileList ("p3"), setState (profile, "p3", 1),
            getSettingsOf (profile, "p3") } },
        { "a text frame that is not JSON", { "{\"event\":\"willAppear\"," }, {} },
        { "an event that is a number", { R"({"event":1,"action":"com.other.key","context":"f1"})" }, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new client for each row, so keys that one row made known cannot be asked in the next.
        connectClient();
        // The command target lives through all the rows and its log keeps growing. With three ids
        // logged before a row that invokes one, only the fourth is compared.
        const auto performedBefore = target.getPerformed().size();
        EXPECT_EQ (answersTo (row.sent), row.expected);
        ASSERT_TRUE (eventually ([&] { return target.getPerformed().size() == performedBefore + row.invoked.size(); }));
        const auto performed = target.getPerformed();
        EXPECT_EQ (std::vector<int> (performed.begin() + (long) performedBefore, performed.end()), row.invoked);
    }
    EXPECT_FALSE (target.offMessageThread);
}

TEST_F (StreamDeckConversation, BinaryFramesChangeNothing)
{
    connectClient();
    server.sendBinary (keyEvent ("willAppear", routing, "r1"));
    EXPECT_EQ (framesUntilEnd(), Frames {});
    // Silence alone would not show that the frame was ignored. A route change asks the visible
    // routing keys for their settings, so a key that had been noted without an answer would speak
    // up here.
    mixer.setProperty (Ids::micToHP, false, nullptr);
    EXPECT_EQ (framesUntilEnd(), Frames {}) << "no routing key was registered";
}

// The plugin's messages are a few kilobytes. A frame of 1 MiB is still answered; one past the
// limit ends the link as too big before the client holds it (a 32 MB frame cost 213 MB).
TEST_F (StreamDeckConversation, AFrameOfOneMebibyteIsAnsweredAndOnePastTheLimitEndsTheLink)
{
    connectClient();
    // A property inspector's appearance, its context filling the frame to the given size.
    const auto contextFor = [] (size_t frameBytes) {
        // The frame around an empty context takes 109 bytes, so a frame of 1,048,576 bytes needs a
        // context of 1,048,467. The size asked for must not be below those 109, or the unsigned
        // subtraction wraps round.
        return std::string (frameBytes - keyEvent ("propertyInspectorDidAppear", profile, "").size(), 'c');
    };
    const auto frameOf = [&] (size_t bytes) {
        return keyEvent ("propertyInspectorDidAppear", profile, contextFor (bytes));
    };
    const auto mebibyte = contextFor (1 << 20);
    ASSERT_EQ (frameOf (1 << 20).size(), (size_t) 1 << 20);
    // Both replies repeat the whole context, so equality also shows that the large frame was read
    // without loss.
    EXPECT_EQ (answersTo ({ frameOf (1 << 20) }), Frames ({ profileList (mebibyte), getSettings (profile, mebibyte) }));
    EXPECT_TRUE (client->isOpen());

    server.sendText (frameOf (WebSocketClient::maxFrameBytes + 1));
    ASSERT_TRUE (eventually ([this] { return client->getStatus() == WebSocketClient::closed; }));
    EXPECT_TRUE (eventually ([this] { return ! server.isConnected(); }));
}

TEST_F (StreamDeckConversation, NotifierAsksTheVisibleKeysWhenTheirStateMayChange)
{
    connectClient();
    // The replies themselves are of no interest; the call returns once the four events are
    // handled. r2 has appeared and gone again, so it must be missing from each list below.
    answersTo ({ keyEvent ("willAppear", routing, "r1"), keyEvent ("willAppear", profile, "p1"),
                 keyEvent ("willAppear", routing, "r2"), keyEvent ("willDisappear", routing, "r2") });

    mixer.setProperty (Ids::micToHP, false, nullptr);
    EXPECT_EQ (framesUntilEnd(), Frames { getSettingsOf (routing, "r1") }) << "a route changed";

    mixer.setProperty ("headphoneLevel", 3, nullptr);
    // A tree's listeners also hear of changes in its children, so the notifier has to tell the
    // mixer itself from a child.
    mixer.getOrCreateChildWithName ("channel", nullptr).setProperty ("gameToChat", 1, nullptr);
    EXPECT_EQ (framesUntilEnd(), Frames {}) << "no route, or not the mixer tree itself";

    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "B.ravix");
    EXPECT_EQ (framesUntilEnd(), (Frames { getSettingsOf (profile, "p1"), getSettingsOf (routing, "r1") }))
        << "any setting";

    // The load begins with the first call and the route changes during it. The second true changes
    // nothing, the first false ends the load and brings the one question, and the second false
    // finds no load to end.
    client->setProfileLoading (true);
    mixer.setProperty (Ids::micToHP, true, nullptr);
    client->setProfileLoading (true);
    client->setProfileLoading (false);
    client->setProfileLoading (false);
    EXPECT_EQ (framesUntilEnd(), Frames { getSettingsOf (routing, "r1") }) << "the end of a profile load, once";

    server.close (1000);
    ASSERT_TRUE (eventually ([this] { return client->getStatus() == WebSocketClient::closed; }));
    // The network thread marks the link closed first, then lets the trees go under the message
    // thread's lock.
    EXPECT_TRUE (eventually ([this] { return ! client->getNotifier().hasModelTree(); }));
    EXPECT_TRUE (eventually ([this] { return ! client->getActionHandler().hasModelTree(); }));
    EXPECT_EQ (client->getNotifier().instanceCount(), 0u);
    // Sending on a link that is not open prints a line, so empty output shows that the notifier
    // did not even try.
    testing::internal::CaptureStdout();
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "A.ravix");
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "") << "nothing is pushed while not open";
}

TEST_F (StreamDeckConversation, ConnectionNumbersAndStatusTexts)
{
    // Made before the client, so that no text of the link is missed.
    PostedTexts posted;
    client = std::make_unique<WebSocketClient>();
    EXPECT_EQ (client->getStatus(), WebSocketClient::closed);
    EXPECT_EQ (client->connect ("not an address"), -1);
    // The status has moved on from closed although the address was refused; the return value of -1
    // is what tells the caller.
    EXPECT_EQ (client->getStatus(), WebSocketClient::connecting);
    EXPECT_EQ (client->connect (server.address()), 0) << "the failed request used up no number";
    // The handshake runs on its own and may already be over, so either state is right.
    EXPECT_TRUE (client->isConnecting() || client->isOpen());
    ASSERT_TRUE (eventually ([this] { return client->isOpen(); }));
    ASSERT_TRUE (eventually ([&] { return posted.get().size() == 1; }));

    server.close (1000);
    ASSERT_TRUE (eventually ([this] { return client->getStatus() == WebSocketClient::closed; }));
    ASSERT_TRUE (eventually ([&] { return posted.get().size() == 2; }));
    EXPECT_EQ (posted.get(),
               juce::StringArray ({ "2:Connected to Stream Deck", "2:Not Connected to Stream Deck App" }));
}

TEST_F (StreamDeckConversation, AFailedConnectionShowsTheBoxOnlyWhenAsked)
{
    int boxes = 0;
    // Counts in place of showing a box. The notice belongs to the class and not to one client, and
    // it refers to a local variable, so it is taken away at the end of the test.
    WebSocketClient::setFailureNotice ([&boxes] { ++boxes; });
    PostedTexts posted;
    // A port where nothing listens: the server's, once it has gone.
    std::string closedPort;
    {
        LoopbackStreamDeckServer gone;
        closedPort = gone.address();
    }

    for (const bool notify : { true, false })
    {
        SCOPED_TRACE (notify ? "asked" : "not asked");
        boxes = 0;
        client = std::make_unique<WebSocketClient>();
        client->setNotifyOnFailure (notify);
        // The request is accepted with number 0 though nothing listens there; the failure shows up
        // later in the status.
        ASSERT_EQ (client->connect (closedPort), 0);
        ASSERT_TRUE (eventually ([this] { return client->getStatus() == WebSocketClient::failed; }));
        // Gives an unwanted box time to appear before the count is read.
        settle (100);
        EXPECT_EQ (boxes, notify ? 1 : 0);
        // Down in both rounds: in the first it was set, and the failure has used it up.
        EXPECT_FALSE (client->getNotifyOnFailure());
        // The recorder outlives both clients, so it holds one text after the first round and two
        // after the second.
        EXPECT_TRUE (eventually ([&] { return posted.get().size() == (notify ? 1 : 2); }));
        EXPECT_EQ (posted.get()[posted.get().size() - 1], "2:Not Connected to Stream Deck App");

        testing::internal::CaptureStdout();
        client->send ("{}");
        EXPECT_EQ (testing::internal::GetCapturedStdout(), "> Connection is not open for id 0\n");
    }
    WebSocketClient::setFailureNotice ({});
}

TEST_F (StreamDeckConversation, DestroyingAnOpenClientSaysGoingAway)
{
    PostedTexts posted;
    connectClient();
    client.reset();
    // The server reports -1 until a close code has come; 1001 is the WebSocket code for an
    // endpoint that is going away.
    ASSERT_TRUE (eventually ([this] { return server.closeCodeFromClient() != -1; }));
    EXPECT_EQ (server.closeCodeFromClient(), 1001);
    // The text of the successful connection comes first in the list, so just the end of the joined
    // string is compared.
    EXPECT_TRUE (
        eventually ([&] { return posted.get().joinIntoString ("|").endsWith ("2:Not Connected to Stream Deck App"); }));
}

// Destroys the client at three awkward moments. No time is measured: a destructor that waited for
// something that cannot come would keep the test from ending.
TEST_F (StreamDeckConversation, TeardownNeverWaitsForever)
{
    // While the opening handshake is held back.
    server.holdHandshakes();
    // Built by hand, because connectClient waits for an open link and the held handshake prevents
    // one.
    client = std::make_unique<WebSocketClient>();
    client->setMixerTree (mixer);
    ASSERT_EQ (client->connect (server.address()), 0);
    settle (100);
    EXPECT_TRUE (client->isConnecting());
    // The order matters: the destructor has to return while the handshake is still held, not after
    // its release.
    client.reset();
    server.releaseHandshakes();
    settle (50);

    // While open and idle.
    connectClient();
    client.reset();

    // While the plugin floods the link with key events that need the message thread.
    connectClient();
    server.startFlood ({ keyEvent ("willAppear", routing, "r1", micToHeadphones),
                         keyEvent ("keyUp", profile, "p1", R"({"settings":{"SelectedProfile":"A"},"state":0})"),
                         keyEvent ("didReceiveSettings", routing, "r1", micToHeadphones) });
    // More than ten replies show that the flood is being worked on when the client is destroyed.
    ASSERT_TRUE (eventually ([this] { return server.receivedCount() > 10; }, std::chrono::seconds (20)));
    // The server goes on sending during the destruction; the flood is stopped afterwards.
    client.reset();
    server.stopFlood();
    settle (50);
}

TEST_F (StreamDeckConversation, RoutingKeysAreAnsweredWhileTheMessageThreadIsBusy)
{
    // Every released routing key makes the plugin send its settings back; answering them must
    // not wait for the message thread, or a flood of keys keeps the window from its input.
    connectClient();
    const auto answersWithoutTheMessageLoop = [this] (int keys) {
        server.clearReceived();
        for (int i = 0; i < keys; ++i)
            server.sendText (keyEvent ("didReceiveSettings", routing, "r" + std::to_string (i), micToHeadphones));
        // This thread is the message thread: it only sleeps here.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        // No message loop runs here, so an answer that needed the message thread could not arrive.
        // The deadline then ends the wait, and the comparison fails on the missing frames instead
        // of hanging.
        while (server.receivedCount() < (size_t) keys && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        return server.received();
    };
    EXPECT_EQ (answersWithoutTheMessageLoop (3),
               (Frames { setState (routing, "r0", 0), setState (routing, "r1", 0), setState (routing, "r2", 0) }));

    // The answer follows the model's route as it is now.
    mixer.setProperty (Ids::micToHP, false, nullptr);
    EXPECT_EQ (answersWithoutTheMessageLoop (1), Frames { setState (routing, "r0", 1) });
    // A property holding the text "1" counts as on, as true does.
    mixer.setProperty (Ids::micToHP, "1", nullptr);
    EXPECT_EQ (answersWithoutTheMessageLoop (1), Frames { setState (routing, "r0", 0) });
    // A route the tree does not hold counts as off, hence state 1.
    mixer.removeProperty (Ids::micToHP, nullptr);
    EXPECT_EQ (answersWithoutTheMessageLoop (1), Frames { setState (routing, "r0", 1) });
    settle (50);
}

TEST_F (StreamDeckConversation, ManyRoundsOfConnectConverseAndDestroy)
{
    // The environment variable sets a longer or shorter run. Text that is not a number reads as 0,
    // and then no round runs.
    const int rounds = juce::SystemStats::getEnvironmentVariable ("RAVIX_STREAMDECK_ROUNDS", "100").getIntValue();
    for (int round = 0; round < rounds; ++round)
    {
        connectClient();
        ASSERT_EQ (answersTo ({ keyEvent ("willAppear", routing, "r1", micToHeadphones) }),
                   (Frames { getSettings (routing, "r1"), setState (routing, "r1", 0) }))
            << "round " << round;
        // Odd rounds send a key release and destroy the client without waiting for its effect, so
        // teardown meets a frame or command possibly still under way; even rounds destroy a link
        // that has gone quiet.
        if (round % 2 == 1)
            server.sendText (keyEvent ("keyUp", routing, "r1", micToHeadphones));
        client.reset();
    }
    settle (50);
}
