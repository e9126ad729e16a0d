/*
 * Checks the routing page's commands from registration to the model writes and cell states they
 * cause. A command reaches the page by name through executeRoutingCommand, or by id through a
 * command manager whose first target is the page. Turn On and Turn Off act before the call
 * returns, while Toggle clicks a cell and takes effect later, so its test waits. Writes are
 * compared as an exact ordered list, taken from a log started after the model is prepared.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/RoutingConfig.h"

#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

// The routing commands through a command manager of the test's own, handed to the page as the
// component editor hands over the application's.
namespace
{
const auto& commandsEnvironment = programEnvironment<LookTestEnvironment>();

class RoutingCommands : public ::testing::Test
{
protected:
    RoutingCommands() { commands.setFirstCommandTarget (&config.getMixerSettings()); }
    // The manager keeps a plain pointer to its target, so it is cleared here, before the members
    // are destroyed and the page with them.
    ~RoutingCommands() override { commands.setFirstCommandTarget (nullptr); }

    MixerSettings& page() { return config.getMixerSettings(); }
    juce::ToggleButton* namedCell (const juce::String& name)
    {
        for (auto* child : page().getRoutingTable().getChildren())
            if (child->getName() == name)
                return dynamic_cast<juce::ToggleButton*> (child);
        return nullptr;
    }

    // Order matters: config takes the tree and the manager's address, so it is declared last and
    // destroyed first.
    juce::ValueTree root { ModelTree::rootType };
    juce::ApplicationCommandManager commands;
    RoutingConfig config { root, &commands };
};
} // namespace

TEST_F (RoutingCommands, AllAreRegisteredWithTheirIdsInGeneratedOrder)
{
    // Three verbs of 39 routes make 117: Turn On has 1000 to 1038, Turn Off 1039 to 1077, Toggle
    // 1078 to 1116. The offset within a block picks the route, so Mic:Headphones is 1000, 1039 and
    // 1078. A new route would shift the ids after it, including those written as numbers in other
    // tests.
    EXPECT_EQ (commands.getNumCommands(), 117);
    EXPECT_EQ (commands.getCommandsInCategory ("RoutingTable").size(), 117);
    const std::pair<int, const char*> named[] { { 1000, "Turn On:Mic:Headphones" },
                                                { 1038, "Turn On:Samples:Chat Mic" },
                                                { 1039, "Turn Off:Mic:Headphones" },
                                                { 1078, "Toggle:Mic:Headphones" },
                                                { 1116, "Toggle:Samples:Chat Mic" } };
    for (const auto& [id, name] : named)
        EXPECT_EQ (commands.getNameOfCommand (id), juce::String (name)) << id;
    for (int id = 1000; id <= 1116; ++id)
    {
        const auto* info = commands.getCommandForID (id);
        ASSERT_NE (info, nullptr) << id;
        EXPECT_EQ (info->description, "Alter Routing Table");
        EXPECT_EQ (info->categoryName, "RoutingTable");
        EXPECT_EQ (info->flags, 0);
        EXPECT_FALSE (info->shortName.containsIgnoreCase ("Samples:Sampler"));
    }
    EXPECT_EQ (commands.getCommandForID (999), nullptr);
    EXPECT_EQ (commands.getCommandForID (1117), nullptr);
}

TEST (RoutingCommandsWithoutManager, RegisterNothing)
{
    juce::ValueTree root { ModelTree::rootType };
    RoutingConfig config (root, nullptr);
    juce::Array<juce::CommandID> ids;
    config.getMixerSettings().getAllCommands (ids);
    // Without a manager the page offers no commands, yet the static list of names stays complete.
    EXPECT_TRUE (ids.isEmpty());
    EXPECT_EQ (MixerSettings::commandNames().size(), 117);
}

TEST_F (RoutingCommands, InvocationsWriteTheModelAndSetTheCells)
{
    struct Case
    {
        const char* label;
        juce::String name; // by name when set, else by id
        int id;
        int monitored;
        // Set in mixerTree before the log starts, so these do not show up in writes.
        std::vector<std::pair<const char*, const char*>> routesBefore;
        bool result;
        std::vector<std::string> writes;
    };
    // ValueTree reports a set only when the value changes, so micToHP starts at "0" for a Turn On
    // to be logged. Monitored 1 is the Broadcast Mix: turning Music off there also clears
    // musicToHP, as the headphones carry the monitored mix, while with 0 the same command leaves
    // musicToHP at 8192. A result of true means the command was recognised, not that something
    // changed, as the toggle without a cell shows.
    const Case cases[] {
        { "on by name",
          "Turn On:Mic:Headphones",
          0,
          0,
          { { "micToHP", "0" } },
          true,
          { "mixerTree.micToHP=8192", "dspTree.MIC_SUBMIX_BOOL=8192" } },
        { "on by id",
          {},
          1000,
          0,
          { { "micToHP", "0" } },
          true,
          { "mixerTree.micToHP=8192", "dspTree.MIC_SUBMIX_BOOL=8192" } },
        { "no working cell", "Turn On:Chat:Chat Mic", 0, 0, {}, true, { "mixerTree.chatToChat=8192" } },
        { "toggle of no cell", "Toggle:Chat:Chat Mic", 0, 0, {}, true, {} },
        { "monitored output",
          "Turn Off:Music:Broadcast Mix",
          0,
          1,
          { { "musicToStream", "8192" }, { "musicToHP", "8192" } },
          true,
          { "mixerTree.musicToHP=0", "mixerTree.musicToStream=0" } },
        { "not monitored",
          "Turn Off:Music:Broadcast Mix",
          0,
          0,
          { { "musicToStream", "8192" }, { "musicToHP", "8192" } },
          true,
          { "mixerTree.musicToStream=0" } },
        { "samples", "Turn On:Samples:Line Out", 0, 0, {}, true, { "mixerTree.sampleToLineOut=8192" } },
        { "sample", "Turn On:Sample:Line Out", 0, 0, {}, true, { "mixerTree.sampleToLineOut=8192" } },
        { "by id, samples", {}, 1037, 0, {}, true, { "mixerTree.sampleToLineOut=8192" } },
        { "letter case", "turn on:mic:headphones", 0, 0, { { "micToHP", "0" } }, false, {} },
        { "no colons", "Toggle", 0, 0, {}, false, {} },
        { "below the ids", {}, 999, 0, {}, false, {} },
        { "beyond the ids", {}, 1117, 0, {}, false, {} },
        // While monitoring, the headphones cell edits the saved routes, as a click on it does.
        { "headphones while monitoring",
          "Turn On:Music:Headphones",
          0,
          1,
          { { "musicToHP", "0" } },
          true,
          { "monitorTree.musicToHP=8192" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        juce::ValueTree model { ModelTree::rootType };
        juce::ApplicationCommandManager manager;
        RoutingConfig routing (model, &manager);
        auto& settings = routing.getMixerSettings();
        manager.setFirstCommandTarget (&settings);
        for (const auto& [route, value] : c.routesBefore)
            childOf (model, Ids::mixerTree).setProperty (route, value, nullptr);
        monitorTreeOf (model).setProperty (Ids::monitoredOutput, c.monitored, nullptr);

        ModelWriteLog log (model);
        // The name path calls the page directly; the id path goes through the manager, with false
        // asking for a call that finishes before it returns.
        const bool result = c.name.isNotEmpty() ? settings.executeRoutingCommand (c.name)
                                                : manager.invokeDirectly (c.id, false);
        EXPECT_EQ (result, c.result);
        // Gives delayed writes time to arrive, so an empty list means none came later either.
        settle();
        EXPECT_EQ (log.writes, c.writes);
        // routing is destroyed before manager, which must not be left pointing at its page.
        manager.setFirstCommandTarget (nullptr);
    }
}

TEST_F (RoutingCommands, TurnOnAndOffSetTheCellAtOnce)
{
    auto* micToHeadphones = page().getRoutingTable().getCell (MixerInput::Mic, MixerOutput::Headphones);
    ASSERT_NE (micToHeadphones, nullptr);
    // Turning off first makes the Turn On below a visible change; nothing waits in between, since
    // the cell has to follow within the call.
    EXPECT_TRUE (commands.invokeDirectly (1039, false)); // Turn Off:Mic:Headphones
    EXPECT_FALSE (micToHeadphones->getToggleState());
    EXPECT_TRUE (page().executeRoutingCommand ("Turn On:Mic:Headphones"));
    EXPECT_TRUE (micToHeadphones->getToggleState());

    // The disabled cell stays as created whatever its route does.
    auto* chatToChat = namedCell ("chatToChat");
    ASSERT_NE (chatToChat, nullptr);
    EXPECT_TRUE (page().executeRoutingCommand ("Turn On:Chat:Chat Mic"));
    EXPECT_FALSE (chatToChat->getToggleState());
    EXPECT_FALSE (chatToChat->isEnabled());

    // While monitoring, the headphones cell shows the saved route the command wrote.
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 1, nullptr);
    auto* musicToHeadphones = page().getRoutingTable().getCell (MixerInput::Music, MixerOutput::Headphones);
    EXPECT_TRUE (page().executeRoutingCommand ("Turn On:Music:Headphones"));
    EXPECT_TRUE (musicToHeadphones->getToggleState());
    // The route in use stays "0" although the cell is on: the headphones carry the Broadcast Mix
    // here, and the command went to monitorTree.
    EXPECT_EQ (childOf (root, Ids::mixerTree)["musicToHP"].toString(), "0");
}

TEST_F (RoutingCommands, AToggleClicksTheCellOnALaterTurnOfTheMessageLoop)
{
    ModelWriteLog log (root);
    EXPECT_TRUE (commands.invokeDirectly (1078 + 12, false)); // Toggle:Music:Line Out
    // The click is posted to the message loop, so nothing is written until the loop runs again.
    EXPECT_TRUE (log.writes.empty());
    ASSERT_TRUE (eventually ([&] { return ! log.writes.empty(); }));
    EXPECT_EQ (log.writes, (std::vector<std::string> { "mixerTree.musicToLineOut=8192" }));
    EXPECT_TRUE (page().getRoutingTable().getCell (MixerInput::Music, MixerOutput::LineOut)->getToggleState());
}
