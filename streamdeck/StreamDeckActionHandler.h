#pragma once

#include "StreamDeckCommandQueue.h"

#include <juce_data_structures/juce_data_structures.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace juce
{
class ApplicationCommandManager;
}

// What a Stream Deck key means: a released key invokes a "Profile Binds" or "RoutingTable"
// command by its exact short name, and a key shows whether the profile it names was loaded last
// or the route it names is on. Only these two categories can be reached from the plugin.
class StreamDeckActionHandler : private juce::ValueTree::Listener
{
public:
    StreamDeckActionHandler() = default;
    ~StreamDeckActionHandler() override;

    // The mixer tree itself ("mixerTree" of the model); the first valid tree stays attached.
    // Message thread (clearModelTree also under the message-manager lock).
    void setMixerTree (juce::ValueTree mixerTree);
    void clearModelTree();
    bool hasModelTree() const noexcept { return attached.load(); }

    void setCommandManager (juce::ApplicationCommandManager* manager) noexcept { commands = manager; }
    juce::ApplicationCommandManager* getCommandManager() const noexcept { return commands; }

    // Queues the key's command for the message thread, which looks it up in the command list
    // and invokes it there, keys in their order. A member of the wrong type throws the JSON
    // library's error, which ends the handling of the message.
    void handleKeyUp (const nlohmann::json& payload, const std::string& action);

    bool isProfileActive (const nlohmann::json& settings) const;
    // Any thread; never waits for the message thread.
    bool isRoutingActive (const nlohmann::json& settings) const;

    static bool readRoutingSettings (const nlohmann::json& settings, std::string& action, std::string& input,
                                     std::string& output);
    // "Line In", "Line Out" -> "lineInToLineOut"; the model's name of a route.
    static std::string routingPropertyName (const std::string& input, const std::string& output);

private:
    void invokeCommands (const StreamDeckCommandQueue::Command& command);
    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& changed) override;
    void copyProperties();

    juce::ValueTree tree;
    std::atomic<bool> attached { false };
    // The mixer tree's properties as text, kept by the message thread for the network thread:
    // every released routing key brings its settings back, and reading the tree itself under
    // the message-manager lock would queue one message per key ahead of the window's input.
    mutable std::mutex propertiesMutex;
    std::map<std::string, std::string> properties;
    std::atomic<juce::ApplicationCommandManager*> commands { nullptr };
    StreamDeckCommandQueue queue { [this] (const StreamDeckCommandQueue::Command& command) {
        invokeCommands (command);
    } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StreamDeckActionHandler)
};
