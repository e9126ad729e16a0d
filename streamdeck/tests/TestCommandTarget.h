/*
 * Numbers the listed commands from 1000 by their place in the list, and appends the id of each
 * invocation to a log behind a lock. A test compares the copy from getPerformed with the ids it
 * expects. The manager must outlive this object, whose destructor still calls it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <utility>
#include <vector>

// Commands of the test's own under the categories the link invokes ("Profile Binds",
// "RoutingTable"), registered in a real command manager; records which ran, and on which thread.
class TestCommandTarget : public juce::ApplicationCommandTarget
{
public:
    struct Command
    {
        juce::String category, shortName;
    };

    TestCommandTarget (juce::ApplicationCommandManager& manager, std::vector<Command> list)
        : commands (manager), registered (std::move (list))
    {
        // Registration calls back into getAllCommands and getCommandInfo at once, so the list must
        // already be in its member here.
        commands.registerAllCommandsForTarget (this);
        commands.setFirstCommandTarget (this);
    }

    ~TestCommandTarget() override { commands.setFirstCommandTarget (nullptr); }

    static constexpr int firstId = 1000;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override
    {
        for (int i = 0; i < (int) registered.size(); ++i)
            ids.add (firstId + i);
    }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // Valid just for ids getAllCommands gave out: 1002 reads entry 2.
        const auto& command = registered[(size_t) (id - firstId)];
        info.setInfo (command.shortName, "test command", command.category, 0);
    }
    bool perform (const InvocationInfo& info) override
    {
        const juce::ScopedLock lock (performedLock);
        performed.push_back (info.commandID);
        // Set once and never reset, so one check at the end of a test covers the commands before
        // it.
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            offMessageThread = true;
        return true;
    }

    std::vector<int> getPerformed() const
    {
        const juce::ScopedLock lock (performedLock);
        return performed;
    }

    std::atomic<bool> offMessageThread { false };

private:
    juce::ApplicationCommandManager& commands;
    std::vector<Command> registered;
    juce::CriticalSection performedLock;
    std::vector<int> performed;
};
