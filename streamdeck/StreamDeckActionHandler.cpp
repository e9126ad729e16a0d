#include "StreamDeckActionHandler.h"

#include "StreamDeckMessages.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

using nlohmann::json;

namespace
{
const json* settingsOf (const json& payload)
{
    if (! payload.is_object())
        return nullptr;
    const auto found = payload.find ("settings");
    return found != payload.end() && found->is_object() ? &*found : nullptr;
}

bool readOptionalText (const json& settings, const char* name, std::string& text)
{
    const auto found = settings.find (name);
    if (found == settings.end())
    {
        text.clear();
        return true;
    }
    if (! found->is_string())
        return false;
    text = found->get<std::string>();
    return true;
}
} // namespace

StreamDeckActionHandler::StreamDeckActionHandler (std::shared_ptr<MessageThreadGate> sharedGate)
    : gate (std::move (sharedGate))
{}

void StreamDeckActionHandler::setMixerTree (juce::ValueTree mixerTree)
{
    if (attached || ! mixerTree.isValid())
        return;
    tree = mixerTree;
    attached = true;
}

void StreamDeckActionHandler::clearModelTree()
{
    if (! attached)
        return;
    tree = {};
    attached = false;
}

void StreamDeckActionHandler::handleKeyUp (const json& payload, const std::string& action)
{
    const auto lowerAction = StreamDeckMessages::lowerCaseAction (action);
    const auto* settings = settingsOf (payload);
    if (settings == nullptr)
        return;

    if (lowerAction == StreamDeckMessages::profileActionId)
    {
        if (! settings->contains ("SelectedProfile"))
            return;
        const auto name = settings->at ("SelectedProfile").get<std::string>();
        queue.push ({ StreamDeckMessages::profileCategory, juce::String::fromUTF8 (name.c_str()) });
    }
    else if (lowerAction == StreamDeckMessages::routingActionId)
    {
        std::string routingAction, input, output;
        if (! readRoutingSettings (*settings, routingAction, input, output))
            return;
        queue.push ({ StreamDeckMessages::routingCategory,
                      juce::String::fromUTF8 ((routingAction + ":" + input + ":" + output).c_str()) });
    }
}

void StreamDeckActionHandler::invokeCommands (const StreamDeckCommandQueue::Command& command)
{
    auto* manager = commands.load();
    if (manager == nullptr)
        return;

    // Every command of that name, normally one; the manager finds its target from the head of
    // the command chain.
    const int count = manager->getNumCommands();
    for (int i = 0; i < count; ++i)
    {
        const auto* info = manager->getCommandForIndex (i);
        if (info == nullptr || info->categoryName != command.category || info->shortName != command.shortName)
            continue;
        juce::ApplicationCommandTarget::InvocationInfo invocation (info->commandID);
        invocation.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::direct;
        manager->invoke (invocation, false);
    }
}

bool StreamDeckActionHandler::isProfileActive (const json& settings) const
{
    std::string name;
    if (settings.is_object())
    {
        const auto found = settings.find ("SelectedProfile");
        if (found != settings.end() && found->is_string())
            name = found->get<std::string>() + ".ravix";
    }
    const auto last = UserSettings::get().getValue (SettingKeys::lastLoadedProfile).toStdString();
    return name == last;
}

bool StreamDeckActionHandler::readRoutingSettings (const json& settings, std::string& action, std::string& input,
                                                   std::string& output)
{
    if (! settings.is_object())
        return false;
    if (! readOptionalText (settings, "RoutingAction", action) || ! readOptionalText (settings, "RoutingInput", input)
        || ! readOptionalText (settings, "RoutingOutput", output))
        return false;
    return ! action.empty() && ! input.empty() && ! output.empty();
}

std::string StreamDeckActionHandler::routingPropertyName (const std::string& input, const std::string& output)
{
    auto in = juce::String::fromUTF8 (input.c_str()).toLowerCase();
    if (in.contains ("line"))
        in = "lineIn";
    else if (in.contains ("samples"))
        in = "sample";

    std::string out = output;
    if (output == "Headphones")
        out = "HP";
    else if (output == "Broadcast Mix")
        out = "Stream";
    else if (output == "Line Out")
        out = "LineOut";
    else if (output == "Chat Mic")
        out = "Chat";

    return in.toStdString() + "To" + out;
}

bool StreamDeckActionHandler::isRoutingActive (const json& settings)
{
    std::string action, input, output;
    if (! readRoutingSettings (settings, action, input, output))
        return false;
    const juce::Identifier name (juce::String::fromUTF8 (routingPropertyName (input, output).c_str()));

    juce::String value ("-1");
    {
        const MessageThreadGate::Access access (*gate);
        access.require();
        if (attached)
            value = tree.getProperty (name, -1).toString();
    }
    // Read as atoi reads: leading blanks and a sign, then digits; none gives 0.
    const long long number = std::strtoll (value.toRawUTF8(), nullptr, 10);
    return number != 0 && number != -1;
}
