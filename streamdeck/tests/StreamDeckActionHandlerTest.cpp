/*
 * Checks how the settings of a Stream Deck key become a routing property, a profile comparison or
 * an application command, and how visible keys are remembered per context. Most tests call the
 * handler, the notifier or the instance map directly, without a connection. Released keys run
 * their commands later on the JUCE message thread, so those tests wait with eventually and then
 * settle before comparing exact results. Tests that touch user settings or the handler's state
 * share a fixture that opens the settings inside a temporary home.
 */
#include "streamdeck/StreamDeckActionHandler.h"
#include "streamdeck/StreamdeckActionInstanceMap.h"
#include "streamdeck/StreamdeckNotifier.h"
#include "streamdeck/WebSocketClient.h"

#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"

#include "TestCommandTarget.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <vector>

using nlohmann::json;

namespace
{
// The call made during static initialisation is what counts here; it comes before the tests run,
// and they do not read the reference.
const auto& handlerEnvironment = programEnvironment<JuceTestEnvironment>();

// The action is "Turn Off" although the tests below expect this key to count as active while the
// route is on: the active state follows input and output, not the action.
const json micToHeadphones = { { "RoutingAction", "Turn Off" },
                               { "RoutingInput", "Mic" },
                               { "RoutingOutput", "Headphones" } };

// The home is a member, so it exists before SetUp opens the settings and is removed after TearDown
// has closed them. Opening them in a constructor of a base class would break that order.
class StreamDeckKeys : public ::testing::Test
{
protected:
    void SetUp() override { UserSettings::open(); }
    void TearDown() override { UserSettings::close(); }

    TemporaryHome home;
};
} // namespace

// A property name is the input's name, "To" and the output's name, so "Line In" with "Line Out"
// gives "lineInToLineOut". The display names cannot be converted by a general rule: "Samples"
// loses its last letter and "Broadcast Mix" becomes "Stream".
TEST (StreamDeckRoutingNames, EveryInputAndOutputOfTheRoutingTable)
{
    const std::pair<const char*, const char*> inputs[] { { "Mic", "mic" },         { "Chat", "chat" },
                                                         { "Music", "music" },     { "Game", "game" },
                                                         { "Console", "console" }, { "Line In", "lineIn" },
                                                         { "System", "system" },   { "Samples", "sample" } };
    for (const auto& [display, name] : inputs)
        EXPECT_EQ (StreamDeckActionHandler::routingPropertyName (display, "Headphones"), std::string (name) + "ToHP");

    // The last pair shows that the lookup is case-sensitive and that an unknown name passes
    // through unchanged: "headphones" gives "micToheadphones", not "micToHP".
    const std::pair<const char*, const char*> outputs[] { { "Headphones", "HP" },    { "Broadcast Mix", "Stream" },
                                                          { "Line Out", "LineOut" }, { "Chat Mic", "Chat" },
                                                          { "Sampler", "Sampler" },  { "headphones", "headphones" } };
    for (const auto& [display, name] : outputs)
        EXPECT_EQ (StreamDeckActionHandler::routingPropertyName ("Mic", display), std::string ("micTo") + name);

    EXPECT_EQ (StreamDeckActionHandler::routingPropertyName ("Line In", "Line Out"), "lineInToLineOut");
    EXPECT_EQ (StreamDeckActionHandler::routingPropertyName ("Samples", "Chat Mic"), "sampleToChat");
}

TEST (StreamDeckRoutingNames, OnlyRoutePropertiesCount)
{
    for (const char* name : { "micToHP", "gameToChat", "lineInToLineOut", "sampleToSampler" })
        EXPECT_TRUE (StreamdeckNotifier::isRoutingPropertyName (name)) << name;
    // Containing "To" is not enough, as "MiniLockFadersToLabels" shows, and case counts, since
    // "micTohp" is refused while "micToHP" is accepted.
    for (const char* name : { "headphoneLevel", "MiniLockFadersToLabels", "micTohp", "", "To" })
        EXPECT_FALSE (StreamdeckNotifier::isRoutingPropertyName (name)) << name;
}

TEST (StreamDeckRoutingNames, SettingsNeedThreeTexts)
{
    std::string action, input, output;
    EXPECT_TRUE (StreamDeckActionHandler::readRoutingSettings (micToHeadphones, action, input, output));
    EXPECT_EQ (action + "|" + input + "|" + output, "Turn Off|Mic|Headphones");

    // The output is missing, empty and a number in turn, and the last text is an array instead of
    // an object. A refusal is reported by the return value, not by an exception.
    for (const char* text : { R"({"RoutingAction":"Toggle","RoutingInput":"Mic"})",
                              R"({"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":""})",
                              R"({"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":3})", R"([])" })
        EXPECT_FALSE (StreamDeckActionHandler::readRoutingSettings (json::parse (text), action, input, output)) << text;
}

TEST_F (StreamDeckKeys, RouteIsActiveWhileItsPropertyIsOn)
{
    juce::ValueTree mixer (Ids::mixerTree);
    StreamDeckActionHandler handler;
    EXPECT_FALSE (handler.isRoutingActive (micToHeadphones)) << "no tree attached";
    handler.setMixerTree (mixer);
    // If this tree replaced the first, the property changes made on mixer below would go unseen
    // and the cases that expect true would fail.
    handler.setMixerTree (juce::ValueTree ("another")); // the first tree stays

    // The value counts as a number that must be above zero, so 8192 is on and -1 is off. Text is
    // read by its leading digits: " 12x" gives 12 and is on, "0" is off.
    const std::pair<juce::var, bool> values[] { { true, true }, { false, false }, { 8192, true },
                                                { "0", false }, { -1, false },    { " 12x", true } };
    for (const auto& [value, active] : values)
    {
        mixer.setProperty (Ids::micToHP, value, nullptr);
        EXPECT_EQ (handler.isRoutingActive (micToHeadphones), active) << value.toString();
    }
    mixer.removeProperty (Ids::micToHP, nullptr);
    EXPECT_FALSE (handler.isRoutingActive (micToHeadphones)) << "missing";

    // The property is switched on after the handler let go of the tree, so a handler that still
    // held it would report the route as active.
    handler.clearModelTree();
    mixer.setProperty (Ids::micToHP, true, nullptr);
    EXPECT_FALSE (handler.isRoutingActive (micToHeadphones));
}

TEST_F (StreamDeckKeys, ClientHandsTheModelsMixerTreeOnAsItIs)
{
    auto root = ModelTree::createRoot();
    auto mixer = root->getOrCreateChildWithName (Ids::mixerTree, nullptr);
    mixer.setProperty (Ids::micToHP, true, nullptr);

    // A ValueTree is a handle to shared data, so the property set before the handover must be
    // visible through the client. One call has to reach both the action handler and the notifier.
    WebSocketClient client;
    client.setMixerTree (mixer);
    EXPECT_TRUE (client.getActionHandler().isRoutingActive (micToHeadphones));
    EXPECT_TRUE (client.getNotifier().hasModelTree());
}

// The setting holds a file name with its extension while the key holds the bare profile name.
// "Default" matches "Default.ravix" but not "default.ravix".
TEST_F (StreamDeckKeys, ProfileIsActiveByteForByte)
{
    StreamDeckActionHandler handler;
    auto& settings = UserSettings::get();
    const json defaultKey = { { "SelectedProfile", "Default" } };

    settings.setValue (SettingKeys::lastLoadedProfile, "Default.ravix");
    EXPECT_TRUE (handler.isProfileActive (defaultKey));
    settings.setValue (SettingKeys::lastLoadedProfile, "default.ravix");
    EXPECT_FALSE (handler.isProfileActive (defaultKey));

    EXPECT_FALSE (handler.isProfileActive (json::object()));
    // A missing name and a name that is a number both act as an empty one, so they match once the
    // setting is empty. The check just above shows that the same empty object does not match a
    // real profile.
    settings.setValue (SettingKeys::lastLoadedProfile, "");
    EXPECT_TRUE (handler.isProfileActive (json::object())) << "no name against an empty setting";
    EXPECT_TRUE (handler.isProfileActive (json { { "SelectedProfile", 5 } }));
}

TEST_F (StreamDeckKeys, ReleasedKeysInvokeTheirCommandOnTheMessageThread)
{
    juce::ApplicationCommandManager commands;
    // Ids follow the order of this list: the route gets 1000 and the profile 1001. The third
    // command has the same name as the profile but another category, so a search by name alone
    // could pick the wrong one.
    TestCommandTarget target (
        commands, { { "RoutingTable", "Turn On:Mic:Headphones" }, { "Profile Binds", "Stage" }, { "Other", "Stage" } });
    StreamDeckActionHandler handler;
    handler.setCommandManager (&commands);

    // The action id is in capitals and must still be recognised. The profile key goes first, so
    // the expected order 1001, 1000 is that of the keys and not that of the ids.
    handler.handleKeyUp (json { { "settings", { { "SelectedProfile", "Stage" } } } },
                         "COM.OSTWERK.RAVIX.PROFILECHANGE");
    handler.handleKeyUp (
        json { { "settings",
                 { { "RoutingAction", "Turn On" }, { "RoutingInput", "Mic" }, { "RoutingOutput", "Headphones" } } } },
        "com.ostwerk.ravix.routingtable");
    EXPECT_TRUE (target.getPerformed().empty()) << "invoked asynchronously";
    ASSERT_TRUE (eventually ([&] { return target.getPerformed().size() == 2; }));
    EXPECT_EQ (target.getPerformed(), (std::vector<int> { 1001, 1000 }));

    // Nothing for a missing output, a foreign action, a name that no command has, or no settings.
    handler.handleKeyUp (json { { "settings", { { "RoutingAction", "Turn On" }, { "RoutingInput", "Mic" } } } },
                         "com.ostwerk.ravix.routingtable");
    handler.handleKeyUp (json { { "settings", { { "SelectedProfile", "Stage" } } } }, "com.other.key");
    // Unlike the action id, the profile name is compared with its case, so "stage" does not find
    // the command "Stage".
    handler.handleKeyUp (json { { "settings", { { "SelectedProfile", "stage" } } } },
                         "com.ostwerk.ravix.profilechange");
    handler.handleKeyUp (json::object(), "com.ostwerk.ravix.profilechange");
    // A profile of the wrong type throws to the caller, whereas a missing settings object is
    // passed over quietly.
    EXPECT_THROW (
        handler.handleKeyUp (json { { "settings", { { "SelectedProfile", 1 } } } }, "com.ostwerk.ravix.profilechange"),
        json::exception);
    // Gives a command that one of these calls might have queued time to run, so that the count of
    // two below means something.
    settle (100);
    EXPECT_EQ (target.getPerformed().size(), 2u);
    EXPECT_FALSE (target.offMessageThread);
}

// A flood of keys: a message that comes after them (a click) must not wait for all their
// commands, and each key's command runs once, in the order of the keys.
TEST_F (StreamDeckKeys, AFloodOfKeysLeavesTheWindowItsTurnAndKeepsItsOrder)
{
    // Each command costs the message thread a little, as a route sent to the device does.
    struct CostlyCommands : TestCommandTarget
    {
        using TestCommandTarget::TestCommandTarget;
        bool perform (const InvocationInfo& info) override
        {
            // Spins instead of sleeping, because a sleep this short may last far longer. At 0.02
            // ms a command, 10000 keys cost the message thread about 200 ms.
            const auto until = juce::Time::getMillisecondCounterHiRes() + 0.02;
            while (juce::Time::getMillisecondCounterHiRes() < until)
            {}
            return TestCommandTarget::perform (info);
        }
    };
    // The order must match that of the commands registered below, as the expected id is computed
    // as firstId plus the index into this array.
    const char* routingActions[] { "Turn On", "Turn Off", "Toggle" };
    juce::ApplicationCommandManager commands;
    CostlyCommands target (commands, { { "RoutingTable", "Turn On:Mic:Headphones" },
                                       { "RoutingTable", "Turn Off:Mic:Headphones" },
                                       { "RoutingTable", "Toggle:Mic:Headphones" } });
    StreamDeckActionHandler handler;
    handler.setCommandManager (&commands);

    constexpr int keys = 10000;
    std::vector<int> sent;
    for (int i = 0; i < keys; ++i)
    {
        // Rotates the order from one group of three to the next: i = 0 to 8 gives 0, 1, 2, then 1,
        // 2, 0, then 2, 0, 1. A plain repeating pattern would hide a shift by three keys.
        const int which = (i * 7 + i / 3) % 3;
        auto settings = micToHeadphones;
        settings["RoutingAction"] = routingActions[which];
        handler.handleKeyUp (json { { "settings", settings } }, "com.ostwerk.ravix.routingtable");
        sent.push_back (TestCommandTarget::firstId + which);
    }
    // Starts at the full count so that the check below fails if the click did not run. The click
    // is posted after the last key, yet it must find fewer than 5000 commands done.
    size_t performedAtClick = keys;
    juce::MessageManager::callAsync ([&] { performedAtClick = target.getPerformed().size(); });

    ASSERT_TRUE (eventually ([&] { return target.getPerformed().size() >= (size_t) keys; }, std::chrono::seconds (60)));
    settle (50);
    EXPECT_LT (performedAtClick, (size_t) keys / 2);
    // Comparing the whole list catches lost, repeated and swapped commands; the wait above accepts
    // any count from 10000 up.
    EXPECT_EQ (target.getPerformed(), sent);
}

// A key whose work arrives later on the message thread, as a toggle's click does: that work is
// done before the next key's command runs (a later "Turn On" must not overtake an earlier
// toggle), and a timer started meanwhile, as the window's repaint is, gets its turn while keys
// remain instead of after the work of them all.
TEST_F (StreamDeckKeys, WorkThatAKeyPostsIsDoneBeforeTheNextKeyAndTimersKeepTheirTurn)
{
    // Fires once and notes how many posted effects were done by then; -1 stands until it has
    // fired.
    struct Repaint : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            fired = true;
            effectsAtFirstCall = effects;
        }
        bool fired = false;
        int effects = 0, effectsAtFirstCall = -1;
    };
    struct PostingCommands : TestCommandTarget
    {
        PostingCommands (juce::ApplicationCommandManager& manager, std::vector<Command> list, Repaint& timer)
            : TestCommandTarget (manager, std::move (list)), repaint (timer)
        {}
        // Logs the id when the command runs and the negated id when its posted work is done, so
        // correct handling gives strict pairs such as 1001, -1001, 1000, -1000. The id is captured
        // by value because info is a reference that may be gone when the posted work runs.
        bool perform (const InvocationInfo& info) override
        {
            events.push_back (info.commandID);
            juce::MessageManager::callAsync ([this, id = info.commandID] {
                const auto until = juce::Time::getMillisecondCounterHiRes() + 0.05;
                while (juce::Time::getMillisecondCounterHiRes() < until)
                {}
                events.push_back (-id);
                // The first effect starts the timer. With 0.05 ms of work per effect, a 1 ms timer
                // falls due after roughly 20 of the 2000 effects, far below the limit of half of
                // them.
                if (repaint.effects++ == 0)
                    repaint.startTimer (1);
            });
            return TestCommandTarget::perform (info);
        }
        Repaint& repaint;
        std::vector<int> events;
    };
    Repaint repaint;
    juce::ApplicationCommandManager commands;
    PostingCommands target (
        commands, { { "RoutingTable", "Toggle:Mic:Headphones" }, { "RoutingTable", "Turn On:Mic:Headphones" } },
        repaint);
    StreamDeckActionHandler handler;
    handler.setCommandManager (&commands);

    constexpr int keys = 2000;
    std::vector<int> expected;
    for (int i = 0; i < keys; ++i)
    {
        auto settings = micToHeadphones;
        settings["RoutingAction"] = i % 3 == 0 ? "Turn On" : "Toggle";
        handler.handleKeyUp (json { { "settings", settings } }, "com.ostwerk.ravix.routingtable");
        // "Turn On" is second in the command list and "Toggle" first, hence the offsets 1 and 0.
        const int id = TestCommandTarget::firstId + (i % 3 == 0 ? 1 : 0);
        expected.insert (expected.end(), { id, -id });
    }
    // Waits for the effects and not for the commands, because the last key's posted work ends
    // after its command has returned.
    ASSERT_TRUE (eventually ([&] { return repaint.effects == keys; }, std::chrono::seconds (60)));
    settle (50);
    EXPECT_EQ (target.events, expected);
    ASSERT_TRUE (repaint.fired);
    EXPECT_LT (repaint.effectsAtFirstCall, keys / 2);
}

// The second record for c1 is dropped whole, although its action and device differ, so a search
// for action "b" finds nothing. Stored records keep action, context and device: "event" is left
// out and a missing device becomes null.
TEST (StreamDeckInstanceMap, KeepsTheFirstRecordPerContext)
{
    StreamdeckActionInstanceMap map;
    map.addInstance (json { { "action", "a" }, { "context", "c1" }, { "device", "d" }, { "event", "willAppear" } });
    map.addInstance (json { { "action", "b" }, { "context", "c1" }, { "device", "e" } });
    map.addInstance (json { { "action", "a" }, { "context", "c2" } });
    EXPECT_EQ (map.size(), 2u);
    const auto ofA = map.getInstancesOfAction ("a");
    ASSERT_EQ (ofA.size(), 2u);
    EXPECT_EQ (ofA[0].dump(), R"({"action":"a","context":"c1","device":"d"})");
    EXPECT_EQ (ofA[1].dump(), R"({"action":"a","context":"c2","device":null})");
    EXPECT_TRUE (map.getInstancesOfAction ("b").empty());

    // Adding and removing throw when the context is not a text, but asking whether an instance is
    // present just answers false. Removing an unknown context changes nothing.
    EXPECT_THROW (map.addInstance (json { { "context", 3 } }), json::exception);
    EXPECT_THROW (map.removeInstance (json::object()), json::exception);
    EXPECT_FALSE (map.containsInstance (json { { "context", 3 } }));
    EXPECT_TRUE (map.containsInstance (json { { "context", "c2" } }));
    map.removeInstance (json { { "context", "c2" } });
    map.removeInstance (json { { "context", "absent" } });
    EXPECT_FALSE (map.containsInstance (json { { "context", "c2" } }));
}

TEST (StreamDeckInstanceMap, ANumericContextEndsTheFilling)
{
    StreamdeckActionInstanceMap map;
    // The third record ends the filling without an exception reaching the caller: k1 and k2 stay,
    // and k4 is not reached although it is well formed.
    map.populateFromJSONArray (json::parse (
        R"([{"action":"a","context":"k1","device":"d"},{"action":"a","context":"k2","device":"d"},{"action":"a","context":3},{"action":"a","context":"k4"}])"));
    EXPECT_EQ (map.size(), 2u);
    EXPECT_TRUE (map.containsInstance (json { { "context", "k2" } }));
    EXPECT_FALSE (map.containsInstance (json { { "context", "k4" } }));

    // A first element that is not an object stops the filling before k5. The size of 2 also shows
    // that a second call does not clear the earlier records.
    map.populateFromJSONArray (json::parse (R"(["text",{"context":"k5"}])"));
    EXPECT_EQ (map.size(), 2u);
}

// Triggers a change of route, a change of profile and both ends of profile loading with no client
// set. These must pass without failing and leave the remembered key in place.
TEST_F (StreamDeckKeys, NotifierWithoutClientSendsNothing)
{
    juce::ValueTree mixer (Ids::mixerTree);
    StreamdeckNotifier notifier;
    notifier.setMixerTree (mixer);
    notifier.addInstance (json { { "action", "com.ostwerk.ravix.routingtable" }, { "context", "k" } });
    mixer.setProperty (Ids::micToHP, true, nullptr);
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "A.ravix");
    notifier.setProfileLoading (true);
    notifier.setProfileLoading (false);
    EXPECT_EQ (notifier.instanceCount(), 1u);
    notifier.clearModelTree();
    EXPECT_FALSE (notifier.hasModelTree());
}
