/*
 * Builds the JSON messages meant for the Stream Deck plugin and turns them into text. The builders
 * keep no state: each returns a fresh value that the caller may still change before toText writes
 * it, as the notifier does with a key's action, context and device. The profile list alone reads
 * live data, from the command manager passed in.
 */
#include "StreamDeckMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

using nlohmann::json;

json StreamDeckMessages::makeConnectionAnnouncement()
{
    return json { { "device", deviceName }, { "event", connectionEvent } };
}

json StreamDeckMessages::makeLogMessage (const std::string& text)
{
    return json { { "event", "logMessage" }, { "payload", json { { "message", text } } } };
}

std::string StreamDeckMessages::lowerCaseAction (const std::string& action)
{
    // Works on bytes and not through the locale, so the bytes of a multi-byte UTF-8 character pass
    // through unchanged.
    std::string lower (action);
    for (auto& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');
    return lower;
}

std::string StreamDeckMessages::toText (const json& message)
{
    // Texts from the plugin may hold invalid UTF-8; they go back replaced, never as an error.
    return message.dump (-1, ' ', false, json::error_handler_t::replace);
}

json makeGetSettingsMessage (const std::string& action, const std::string& context)
{
    return json { { "action", action }, { "context", context }, { "event", "getSettings" } };
}

json makeSetStateMessage (const std::string& action, int state, const std::string& context)
{
    return json { { "action", action },
                  { "context", context },
                  { "event", "setState" },
                  { "payload", json { { "state", state } } } };
}

json makeProfileListMessage (const std::string& context, const juce::ApplicationCommandManager* commands)
{
    // Starts as null and becomes an object at the first matching command.
    json payload;
    if (commands != nullptr)
    {
        const int count = commands->getNumCommands();
        for (int i = 0; i < count; ++i)
        {
            const auto* command = commands->getCommandForIndex (i);
            if (command == nullptr || command->categoryName != StreamDeckMessages::profileCategory)
                continue;
            auto& profiles = payload["Profiles"];
            // Pads with nulls up to the command's index, so that position i in the array means
            // command i in the manager. With matches at 2 and 4 the array is [null, null, first,
            // null, second]; nothing is padded after the last match.
            while (profiles.size() < (size_t) i)
                profiles.push_back (nullptr);
            profiles.push_back (command->shortName.toStdString());
        }
    }
    return json { { "action", StreamDeckMessages::profileActionId },
                  { "context", context },
                  { "event", "sendToPropertyInspector" },
                  { "payload", payload } };
}
