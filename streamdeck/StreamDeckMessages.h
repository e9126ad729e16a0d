#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace juce
{
class ApplicationCommandManager;
}

// The words of the plugin's protocol and the builders of the application's messages. Every
// outgoing message is a compact JSON object whose members are written in ascending byte order
// of their names (the JSON library's default object type keeps them so).
namespace StreamDeckMessages
{
inline constexpr const char* profileActionId = "com.ostwerk.ravix.profilechange";
inline constexpr const char* routingActionId = "com.ostwerk.ravix.routingtable";
inline constexpr const char* connectionEvent = "ravixConnectionEvent";
inline constexpr const char* deviceName = "Ravix";
inline constexpr const char* profileCategory = "Profile Binds";
inline constexpr const char* routingCategory = "RoutingTable";

// {"device":"Ravix","event":"ravixConnectionEvent"}
nlohmann::json makeConnectionAnnouncement();
// {"event":"logMessage","payload":{"message":text}}
nlohmann::json makeLogMessage (const std::string& text);

// The action with A to Z mapped to a to z and every other byte kept.
std::string lowerCaseAction (const std::string& action);

// The text form in which every message leaves the application.
std::string toText (const nlohmann::json& message);
} // namespace StreamDeckMessages

nlohmann::json makeGetSettingsMessage (const std::string& action, const std::string& context);
// state 0: the key's target is active; 1: it is not.
nlohmann::json makeSetStateMessage (const std::string& action, int state, const std::string& context);
// "Profiles" holds each "Profile Binds" command's short name at its position in the manager's
// list, null elsewhere; "payload" is null when there is no such command (or no manager). The
// list belongs to the message thread: call it there or while holding the message-manager lock.
nlohmann::json makeProfileListMessage (const std::string& context, const juce::ApplicationCommandManager* commands);
