/*
 * Turns a received frame into a checked message in two passes: a counting scan that rejects
 * malformed or oversized text without building anything, then a real parse whose members are
 * copied out by type. Members of the wrong type are treated as absent rather than as errors. The
 * state is different: it is converted only when readState is called, and that call can throw.
 */
#include "IncomingStreamDeckMessage.h"

#include "StreamDeckMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace
{
// Counts what a document tree would hold, and stops the scan once there is too much.
struct ItemCounter : nlohmann::json_sax<json>
{
    // Returning false stops the parser, so the 10000th item still passes and the next one ends the
    // scan. Closing brackets are not counted: {"a":[1,2]} makes five items, namely the object, the
    // key, the array and two numbers.
    bool count() { return ++items <= IncomingStreamDeckMessage::maxItems; }

    bool null() override { return count(); }
    bool boolean (bool) override { return count(); }
    bool number_integer (number_integer_t) override { return count(); }
    bool number_unsigned (number_unsigned_t) override { return count(); }
    bool number_float (number_float_t, const string_t&) override { return count(); }
    bool string (string_t&) override { return count(); }
    bool binary (binary_t&) override { return count(); }
    bool start_object (std::size_t) override { return count(); }
    bool key (string_t&) override { return count(); }
    bool end_object() override { return true; }
    bool start_array (std::size_t) override { return count(); }
    bool end_array() override { return true; }
    bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    std::size_t items = 0;
};

std::string textMember (const json& message, const char* name)
{
    if (! message.is_object())
        return {};
    const auto found = message.find (name);
    return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
}
} // namespace

std::optional<IncomingStreamDeckMessage> IncomingStreamDeckMessage::read (const std::string& frame, bool isText)
{
    if (! isText)
        return std::nullopt;

    ItemCounter counter;
    if (! json::sax_parse (frame, &counter))
        return std::nullopt;

    IncomingStreamDeckMessage read;
    // The two false arguments turn off exceptions and comments in the text; a failure then shows
    // as a discarded value.
    read.message = json::parse (frame, nullptr, false, false);
    if (read.message.is_discarded())
        return std::nullopt;

    read.event = textMember (read.message, "event");
    read.context = textMember (read.message, "context");
    read.actionAsReceived = textMember (read.message, "action");
    read.action = StreamDeckMessages::lowerCaseAction (read.actionAsReceived);
    read.device = textMember (read.message, "device");

    if (read.message.is_object())
    {
        const auto payload = read.message.find ("payload");
        if (payload != read.message.end() && (payload->is_object() || payload->is_array()))
            read.payload = *payload;
    }
    // An array payload, or none, leaves settings null and hasSettings false. An empty settings
    // object still sets hasSettings.
    if (read.payload.is_object())
    {
        const auto settings = read.payload.find ("settings");
        if (settings != read.payload.end() && settings->is_object())
        {
            read.settings = *settings;
            read.hasSettings = true;
        }
    }
    return read;
}

int IncomingStreamDeckMessage::readState() const
{
    // This throws when the payload is not an object or lacks the member, so a missing state is not
    // mistaken for 0.
    const auto& state = payload.at ("state");
    if (state.is_boolean())
        return state.get<bool>() ? 1 : 0;
    // Must come before the signed test, which is also true for unsigned numbers: a value above the
    // signed 64-bit range would turn negative there. Here 4294967296 gives 2147483647.
    if (state.is_number_unsigned())
        return (int) std::min<std::uint64_t> (state.get<std::uint64_t>(),
                                              (std::uint64_t) std::numeric_limits<int>::max());
    if (state.is_number_integer())
        return (int) std::clamp<std::int64_t> (state.get<std::int64_t>(), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max());
    if (state.is_number_float())
    {
        // Truncated toward zero; values beyond the integer range keep its end.
        const double value = std::trunc (state.get<double>());
        // Clamping does not remove a NaN, and converting one to int is undefined.
        if (std::isnan (value))
            return 0;
        return (int) std::clamp (value, (double) std::numeric_limits<int>::min(),
                                 (double) std::numeric_limits<int>::max());
    }
    throw json::type_error::create (302, "state is not a number", &state);
}
