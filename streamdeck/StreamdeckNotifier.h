#pragma once

#include "StreamdeckActionInstanceMap.h"

#include "core/UserSettings.h"

#include <juce_data_structures/juce_data_structures.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <string>

class WebSocketClient;

// Keeps the visible keys and asks them for their settings whenever something that decides a
// key's state changes: a route of the mixer tree, any user setting, the end of a profile load.
// The plugin answers with "didReceiveSettings", which the client turns into key states.
class StreamdeckNotifier : public juce::ValueTree::Listener,
                           private UserSettings::Listener
{
public:
    StreamdeckNotifier();
    ~StreamdeckNotifier() override;

    // The mixer tree itself ("mixerTree" of the model); the first valid tree stays attached.
    void setMixerTree (juce::ValueTree mixerTree);
    void clearModelTree();
    bool hasModelTree() const noexcept { return attached; }

    void setClient (WebSocketClient* owner) noexcept { client = owner; }
    // While a profile loads, route changes ask nothing; its end asks the routing-table keys once.
    void setProfileLoading (bool loading);
    bool isProfileLoading() const noexcept { return profileLoading; }

    // Sends a copy of the message to every visible key of its "action", with that key's
    // "action", "context" and "device" filled in.
    void sendMessageToAllInstancesOfAnAction (nlohmann::json message);

    void populateInstances (const nlohmann::json& array);
    void addInstance (const nlohmann::json& message);
    void removeInstance (const nlohmann::json& message);
    bool hasInstance (const nlohmann::json& message);
    void clearInstances();
    std::size_t instanceCount();

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property) override;

    // Whether a property of the mixer tree names a route ("micToHP", "lineInToLineOut").
    static bool isRoutingPropertyName (const juce::String& name);

    // The log lines sent when sending to all keys fails.
    static std::string exceptionLogLine (const std::exception* error);

private:
    // Any change of any user setting, "lastLoadedProfile" after every profile load among them.
    void userSettingsChanged() override;
    bool canPush() const;

    const std::string profileActionId;
    const std::string routingActionId;
    StreamdeckActionInstanceMap instances;
    bool profileLoading = false;
    bool attached = false;
    juce::ValueTree tree;
    std::atomic<WebSocketClient*> client { nullptr };
    std::mutex mutex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StreamdeckNotifier)
};
