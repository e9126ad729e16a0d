#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

// One message from the plugin, read by the protocol's rules: only a text frame counts, its
// text must be strict JSON, the named members count only with the expected JSON type, and the
// action is compared (and answered) in lower case.
struct IncomingStreamDeckMessage
{
    // Nothing for a frame that is not text, whose text is not JSON, or that holds more than
    // maxItems values and member names.
    static std::optional<IncomingStreamDeckMessage> read (const std::string& frame, bool isText);

    // The plugin's largest message, the connection event, lists the visible keys at seven items
    // each: a few hundred keys fit many times over. The limit is checked by a scan that builds
    // nothing, so a frame of millions of empty arrays costs no more than its own text.
    static constexpr std::size_t maxItems = 10000;

    // payload."state" as a number: a boolean gives 0 or 1, a float is truncated toward zero.
    // Any other type, or no such member, throws the JSON library's type error.
    int readState() const;

    nlohmann::json message;
    std::string event, context, action, device;
    std::string actionAsReceived;
    // An object for key events, an array for the connection event; null when absent.
    nlohmann::json payload;
    nlohmann::json settings;
    bool hasSettings = false;
};
