/*
 * Turns changes of routes, settings and profile loading into getSettings requests, one for each
 * matching key. The triggers all end in sendMessageToAllInstancesOfAnAction, which looks the keys
 * up in the instance map and sends through the client. The mutex guards that map, and the client
 * pointer is atomic because the network thread sets it when the link opens while other threads
 * read it. Without a client nothing is sent.
 */
#include "StreamdeckNotifier.h"

#include "StreamDeckMessages.h"
#include "WebSocketClient.h"

#include <regex>

using nlohmann::json;

StreamdeckNotifier::StreamdeckNotifier()
    : profileActionId (StreamDeckMessages::profileActionId), routingActionId (StreamDeckMessages::routingActionId)
{
    UserSettings::addListener (this);
}

StreamdeckNotifier::~StreamdeckNotifier()
{
    // Both listeners go first, so that no change is reported to an object whose members are being
    // destroyed.
    UserSettings::removeListener (this);
    clearModelTree();
    client = nullptr;
}

void StreamdeckNotifier::setMixerTree (juce::ValueTree mixerTree)
{
    if (attached || ! mixerTree.isValid())
        return;
    tree = mixerTree;
    // JUCE ties a listener to the ValueTree object it was added through, not to the shared data.
    // It is therefore added to the member, which lives on, and not to the parameter.
    tree.addListener (this);
    attached = true;
}

void StreamdeckNotifier::clearModelTree()
{
    if (! attached)
        return;
    // Removed while the member still refers to the tree; clearing attached afterwards lets
    // setMixerTree attach again.
    tree.removeListener (this);
    tree = {};
    attached = false;
}

void StreamdeckNotifier::setProfileLoading (bool loading)
{
    // Only the step from true to false goes past this test. Repeated calls with the same value,
    // and the start of a load, just store the flag.
    if (loading == profileLoading || loading)
    {
        profileLoading = loading;
        return;
    }
    profileLoading = false;
    sendMessageToAllInstancesOfAnAction (makeGetSettingsMessage (routingActionId, {}));
}

bool StreamdeckNotifier::canPush() const
{
    // Loaded once, so that the null test and the status call see the same pointer even if another
    // thread clears it in between.
    const auto* owner = client.load();
    return owner != nullptr && owner->getStatus() == WebSocketClient::open;
}

void StreamdeckNotifier::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // A ValueTree listener also hears changes in child trees, so the comparison keeps just the
    // properties of the mixer tree itself.
    if (profileLoading || changed != tree || ! canPush())
        return;
    if (isRoutingPropertyName (property.toString()))
        sendMessageToAllInstancesOfAnAction (makeGetSettingsMessage (routingActionId, {}));
}

void StreamdeckNotifier::userSettingsChanged()
{
    if (! canPush())
        return;
    // Profile loading is not looked at here, so a setting changed during a load still asks the
    // keys.
    sendMessageToAllInstancesOfAnAction (makeGetSettingsMessage (profileActionId, {}));
    sendMessageToAllInstancesOfAnAction (makeGetSettingsMessage (routingActionId, {}));
}

bool StreamdeckNotifier::isRoutingPropertyName (const juce::String& name)
{
    // The whole name must match: "micToHP" splits into "mic", "To", "H" and "P". "monitorTone"
    // fails because a capital has to follow "To", and a name with a digit fails too.
    static const std::regex routingName ("[a-z]*[A-Z]*[a-z]*To[A-Z][a-z]*[A-Z]*[a-z]*", std::regex::ECMAScript);
    return std::regex_match (name.toStdString(), routingName);
}

std::string StreamdeckNotifier::exceptionLogLine (const std::exception* error)
{
    if (error != nullptr)
        return std::string ("Exception Thrown in: \t\t\tStreamdeckNotifier::sendMessageToAllInstancesOfAnAction(...)")
               + error->what();
    return "Unknown Exception Caught in: StreamdeckNotifier::sendMessageToAllInstancesOfAnAction(...)";
}

void StreamdeckNotifier::sendMessageToAllInstancesOfAnAction (json message)
{
    auto* owner = client.load();
    if (owner == nullptr)
        return;

    std::string failure;
    {
        // Held while sending as well, so no key is added or removed halfway through. The client's
        // send must therefore never call back into a method that takes this mutex.
        const std::lock_guard<std::mutex> lock (mutex);
        try
        {
            // Copied out first, because the loop overwrites the message's own action.
            const auto action = message.at ("action").get<std::string>();
            for (const auto& record : instances.getInstancesOfAction (action))
            {
                // The one message is reused for each key, so all three members have to be set
                // every time. An exception ends the loop, and the keys before it have already been
                // sent to.
                message["action"] = record.at ("action");
                message["context"] = record.at ("context");
                message["device"] = record.at ("device");
                owner->send (StreamDeckMessages::toText (message));
            }
        }
        catch (const std::exception& error)
        {
            failure = exceptionLogLine (&error);
        }
        catch (...)
        {
            failure = exceptionLogLine (nullptr);
        }
    }
    // Logged after the mutex is released.
    if (! failure.empty())
        owner->logMessage (failure);
}

void StreamdeckNotifier::populateInstances (const json& array)
{
    const std::lock_guard<std::mutex> lock (mutex);
    instances.populateFromJSONArray (array);
}

void StreamdeckNotifier::addInstance (const json& message)
{
    // A message without a usable context throws through here to the caller, and the guard releases
    // the mutex on the way.
    const std::lock_guard<std::mutex> lock (mutex);
    instances.addInstance (message);
}

void StreamdeckNotifier::removeInstance (const json& message)
{
    const std::lock_guard<std::mutex> lock (mutex);
    instances.removeInstance (message);
}

bool StreamdeckNotifier::hasInstance (const json& message)
{
    const std::lock_guard<std::mutex> lock (mutex);
    return instances.containsInstance (message);
}

void StreamdeckNotifier::clearInstances()
{
    const std::lock_guard<std::mutex> lock (mutex);
    instances.clear();
}

std::size_t StreamdeckNotifier::instanceCount()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return instances.size();
}
