/*
 * Pins the JSON texts exchanged with the Stream Deck plugin, in both directions. The builder tests
 * compare whole serialised messages, so a changed member or value shows up at once. The reader
 * tests feed raw text to IncomingStreamDeckMessage::read and check two levels of failure: text
 * that is refused yields no value, while a member of the wrong type merely reads as empty. A state
 * is converted on request and throws if it is not a number or a boolean, and the last test bounds
 * how much one frame may hold.
 */
#include "streamdeck/IncomingStreamDeckMessage.h"
#include "streamdeck/StreamDeckMessages.h"
#include "streamdeck/StreamdeckNotifier.h"

#include "TestCommandTarget.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
const auto& messagesEnvironment = programEnvironment<JuceTestEnvironment>();
using StreamDeckMessages::toText;
} // namespace

TEST (StreamDeckMessageBuilders, WriteTheExactTexts)
{
    using namespace StreamDeckMessages;
    // The members appear in alphabetical order because nlohmann::json keeps object keys sorted, so
    // these texts do not depend on the order in which a builder sets them.
    const std::pair<nlohmann::json, const char*> cases[] {
        { makeConnectionAnnouncement(), R"({"device":"Ravix","event":"ravixConnectionEvent"})" },
        { makeGetSettingsMessage (routingActionId, "ctx1"),
          R"({"action":"com.ostwerk.ravix.routingtable","context":"ctx1","event":"getSettings"})" },
        { makeSetStateMessage (routingActionId, 0, "ctx1"),
          R"({"action":"com.ostwerk.ravix.routingtable","context":"ctx1","event":"setState","payload":{"state":0}})" },
        { makeSetStateMessage ("com.other.key", 1, "c"),
          R"({"action":"com.other.key","context":"c","event":"setState","payload":{"state":1}})" },
        { makeLogMessage ("line \"one\""), R"({"event":"logMessage","payload":{"message":"line \"one\""}})" },
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ (toText (message), text);
}

TEST (StreamDeckMessageBuilders, ProfileListIsIndexedByTheCommandsPositions)
{
    juce::ApplicationCommandManager commands;
    // Without a profile command the payload is null and not an empty list, both for a manager with
    // no commands and for one that has only routes.
    EXPECT_EQ (
        toText (makeProfileListMessage ("pi", &commands)),
        R"({"action":"com.ostwerk.ravix.profilechange","context":"pi","event":"sendToPropertyInspector","payload":null})");

    {
        TestCommandTarget onlyRouting (commands, { { "RoutingTable", "Turn On:Mic:Headphones" } });
        EXPECT_EQ (
            toText (makeProfileListMessage ("pi", &commands)),
            R"({"action":"com.ostwerk.ravix.profilechange","context":"pi","event":"sendToPropertyInspector","payload":null})");
    }
    // Removes what the target above registered, so that positions in the next list count from an
    // empty manager.
    commands.clearCommands();

    // The route takes position 0, which has no profile and therefore becomes null, while "A" and
    // "B" land at 1 and 2. A reader of the list must expect such gaps.
    TestCommandTarget target (
        commands, { { "RoutingTable", "Turn On:Mic:Headphones" }, { "Profile Binds", "A" }, { "Profile Binds", "B" } });
    EXPECT_EQ (
        toText (makeProfileListMessage ("pi", &commands)),
        R"({"action":"com.ostwerk.ravix.profilechange","context":"pi","event":"sendToPropertyInspector","payload":{"Profiles":[null,"A","B"]}})");
}

// The exception's text follows the prefix directly, with no separator, and a null pointer selects
// the line for an unknown exception.
TEST (StreamDeckMessageBuilders, SendingFailuresBecomeLogLines)
{
    const std::runtime_error error ("boom");
    EXPECT_EQ (StreamdeckNotifier::exceptionLogLine (&error),
               "Exception Thrown in: \t\t\tStreamdeckNotifier::sendMessageToAllInstancesOfAnAction(...)boom");
    EXPECT_EQ (StreamdeckNotifier::exceptionLogLine (nullptr),
               "Unknown Exception Caught in: StreamdeckNotifier::sendMessageToAllInstancesOfAnAction(...)");
}

TEST (StreamDeckMessageReader, ReadsMembersOnlyWithTheirTypes)
{
    struct Case
    {
        const char* name;
        const char* text;
        // The expected values; an empty string stands for a member that is missing or has the
        // wrong type.
        std::string event, action, context;
        bool payloadIsArray, hasSettings;
    };
    const Case cases[] {
        { "key event",
          R"({"event":"willAppear","action":"com.ostwerk.ravix.routingtable","context":"c","device":"d","payload":{"settings":{"RoutingAction":"Toggle"}}})",
          "willAppear", "com.ostwerk.ravix.routingtable", "c", false, true },
        { "action in capitals", R"({"event":"keyUp","action":"COM.OSTWERK.RAVIX.ProfileChange","context":"c"})",
          "keyUp", "com.ostwerk.ravix.profilechange", "c", false, false },
        { "event a number", R"({"event":7,"action":"a","context":"c"})", "", "a", "c", false, false },
        { "context not text", R"({"event":"keyUp","context":["c"]})", "keyUp", "", "", false, false },
        { "payload an array", R"({"event":"ravixConnectionEvent","payload":[{"context":"c"}]})", "ravixConnectionEvent",
          "", "", true, false },
        { "payload a string", R"({"event":"willAppear","payload":"settings"})", "willAppear", "", "", false, false },
        { "settings not an object", R"({"event":"willAppear","payload":{"settings":[1]}})", "willAppear", "", "", false,
          false },
        { "not an object", R"(["event","keyUp"])", "", "", "", false, false },
    };
    for (const auto& c : cases)
    {
        // Reading succeeds for each of these texts, even for the array at the top level, which
        // gives a message with empty members. One bad member does not spoil the others: with a
        // number as event, action "a" and context "c" are still read. The action comes back in
        // lower case.
        const auto read = IncomingStreamDeckMessage::read (c.text, true);
        ASSERT_TRUE (read.has_value()) << c.name;
        EXPECT_EQ (read->event, c.event) << c.name;
        EXPECT_EQ (read->action, c.action) << c.name;
        EXPECT_EQ (read->context, c.context) << c.name;
        EXPECT_EQ (read->payload.is_array(), c.payloadIsArray) << c.name;
        EXPECT_EQ (read->hasSettings, c.hasSettings) << c.name;
    }

    // An unfinished object and a JSON comment are both refused, and with false as the second
    // argument even well-formed text gives no value.
    EXPECT_FALSE (IncomingStreamDeckMessage::read ("{\"event\":\"keyUp\"", true).has_value());
    EXPECT_FALSE (IncomingStreamDeckMessage::read ("{/*c*/\"event\":\"keyUp\"}", true).has_value());
    EXPECT_FALSE (IncomingStreamDeckMessage::read (R"({"event":"keyUp"})", false).has_value());
}

TEST (StreamDeckMessageReader, StateIsANumberOrTheMessageEnds)
{
    // Booleans count as 1 and 0, and fractions are cut towards zero, so 1.9 gives 1 and -1.9 gives
    // -1. A value beyond the range is clamped: 4294967296 gives the largest 32-bit int, not the 0
    // that wrapping would leave.
    const std::pair<const char*, int> numbers[] {
        { R"({"payload":{"state":true}})", 1 },  { R"({"payload":{"state":false}})", 0 },
        { R"({"payload":{"state":0}})", 0 },     { R"({"payload":{"state":1.9}})", 1 },
        { R"({"payload":{"state":-1.9}})", -1 }, { R"({"payload":{"state":4294967296}})", 2147483647 },
    };
    for (const auto& [text, state] : numbers)
        EXPECT_EQ (IncomingStreamDeckMessage::read (text, true)->readState(), state) << text;

    // The text itself is read without trouble in these cases; the exception comes from readState,
    // so a caller that does not need the state is not affected.
    for (const char* text : { R"({"payload":{"state":"0"}})", R"({"payload":{"state":null}})", R"({"payload":{}})",
                              R"({"payload":"state"})", R"({"event":"keyUp"})" })
        EXPECT_THROW (IncomingStreamDeckMessage::read (text, true)->readState(), nlohmann::json::exception) << text;
}

// A frame the size of the library's limit must not cost the network thread seconds and
// thirty times its size in memory: the document is built only for what a real message holds.
TEST (StreamDeckMessageReader, FramesHoldingMoreThanAnyMessageAreRefused)
{
    // A connection event listing a thousand visible keys: more than any set of decks shows.
    std::string keys;
    for (int i = 0; i < 1000; ++i)
        keys += std::string (i == 0 ? "" : ",") + R"({"action":"com.ostwerk.ravix.routingtable","context":"key)"
                + std::to_string (i) + R"(","device":"D1"})";
    const auto event = IncomingStreamDeckMessage::read (R"({"event":"ravixConnectionEvent","payload":[)" + keys + "]}",
                                                        true);
    ASSERT_TRUE (event.has_value());
    EXPECT_EQ (event->payload.size(), 1000u);

    // Builds one outer array around count empty ones, for example "[[],[]]" for 2, at about three
    // bytes per item. That packs many items into little text, so the item limit is tested and not
    // the text's length.
    const auto emptyArrays = [] (std::size_t count) {
        std::string text = "[";
        text.reserve (count * 3 + 2);
        for (std::size_t i = 0; i < count; ++i)
            text += i == 0 ? "[]" : ",[]";
        return text + "]";
    };
    constexpr auto limit = IncomingStreamDeckMessage::maxItems;
    // The outer array counts as an item too: limit - 1 inner arrays make exactly the limit and
    // pass, and one more is refused.
    EXPECT_TRUE (IncomingStreamDeckMessage::read (emptyArrays (limit - 1), true).has_value());
    EXPECT_FALSE (IncomingStreamDeckMessage::read (emptyArrays (limit), true).has_value());
    // Ten million of them, 30 MB, just under the library's frame limit.
    EXPECT_FALSE (IncomingStreamDeckMessage::read (emptyArrays (10'000'000), true).has_value());
    // Nesting must be refused as breadth is: this is limit + 1 arrays, one inside the other, the
    // same number as in the smallest refused flat case.
    const auto deep = std::string (limit + 1, '[') + std::string (limit + 1, ']');
    EXPECT_FALSE (IncomingStreamDeckMessage::read (deep, true).has_value());
}
