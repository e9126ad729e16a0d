/*
 * Connects Stream Deck keys to application commands and reports whether a key's profile or route
 * is active. A released key is checked and queued as a category and short name, and invokeCommands
 * later matches that pair against the command list. Route state takes another path: tree callbacks
 * on the message thread keep a text copy of the mixer properties under a mutex, and
 * isRoutingActive reads only that copy.
 */
#include "StreamDeckActionHandler.h"

#include "StreamDeckMessages.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

using nlohmann::json;

namespace
{
// The result points into the payload and is valid only as long as the payload is unchanged.
const json* settingsOf (const json& payload)
{
    if (! payload.is_object())
        return nullptr;
    const auto found = payload.find ("settings");
    return found != payload.end() && found->is_object() ? &*found : nullptr;
}

// An absent member succeeds with empty text; only a member of another type fails, and then text
// keeps its old value.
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

StreamDeckActionHandler::~StreamDeckActionHandler()
{
    tree.removeListener (this);
}

void StreamDeckActionHandler::setMixerTree (juce::ValueTree mixerTree)
{
    // A second tree is ignored until clearModelTree has released the first.
    if (attached || ! mixerTree.isValid())
        return;
    tree = mixerTree;
    tree.addListener (this);
    copyProperties();
    attached = true;
}

void StreamDeckActionHandler::clearModelTree()
{
    if (! attached)
        return;
    tree.removeListener (this);
    tree = {};
    attached = false;
    // Copying from the now empty tree clears the properties, so routes read as off once the model
    // is gone.
    copyProperties();
}

void StreamDeckActionHandler::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // A listener on a tree also hears changes in its child trees; those must not enter the copy.
    if (changed != tree)
        return;
    const auto name = property.toString().toStdString();
    // A removed property is reported as a change too, and then has no value to point to.
    const auto* value = tree.getPropertyPointer (property);
    const std::lock_guard<std::mutex> lock (propertiesMutex);
    if (value == nullptr)
        properties.erase (name);
    else
        properties[name] = value->toString().toStdString();
}

void StreamDeckActionHandler::valueTreeRedirected (juce::ValueTree& changed)
{
    if (changed == tree)
        copyProperties();
}

void StreamDeckActionHandler::copyProperties()
{
    std::map<std::string, std::string> copy;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        copy[name.toString().toStdString()] = tree.getProperty (name).toString().toStdString();
    }
    // The copy is built before locking, so a reader on another thread waits only for the move.
    const std::lock_guard<std::mutex> lock (propertiesMutex);
    properties = std::move (copy);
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
        // Throws when the member is not a string, before anything is queued.
        const auto name = settings->at ("SelectedProfile").get<std::string>();
        queue.push ({ StreamDeckMessages::profileCategory, juce::String::fromUTF8 (name.c_str()) });
    }
    else if (lowerAction == StreamDeckMessages::routingActionId)
    {
        std::string routingAction, input, output;
        if (! readRoutingSettings (*settings, routingAction, input, output))
            return;
        // The three parts joined by colons must equal a command's short name exactly, including
        // case.
        queue.push ({ StreamDeckMessages::routingCategory,
                      juce::String::fromUTF8 ((routingAction + ":" + input + ":" + output).c_str()) });
    }
}

void StreamDeckActionHandler::invokeCommands (const StreamDeckCommandQueue::Command& command)
{
    // Loaded once, so the null check and the calls below use the same pointer even if the manager
    // is replaced meanwhile.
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
        // The false asks for a synchronous call, so the command has run before the next one is
        // looked up.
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
    // The stored name includes the extension, so a key naming "Game" is active when the setting
    // holds "Game.ravix"; case matters.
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
    // Inputs are matched by part and without regard to case, outputs exactly. "Samples" with
    // "Headphones" gives "sampleToHP"; an input matching neither test is used in lower case, and
    // an unlisted output is used as it stands.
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

bool StreamDeckActionHandler::isRoutingActive (const json& settings) const
{
    std::string action, input, output;
    if (! readRoutingSettings (settings, action, input, output))
        return false;

    // A route missing from the copy keeps "-1", which counts as off just as 0 does.
    std::string value ("-1");
    {
        const std::lock_guard<std::mutex> lock (propertiesMutex);
        const auto found = properties.find (routingPropertyName (input, output));
        if (found != properties.end())
            value = found->second;
    }
    // Read as atoi reads: leading blanks and a sign, then digits; none gives 0.
    const long long number = std::strtoll (value.c_str(), nullptr, 10);
    return number != 0 && number != -1;
}
