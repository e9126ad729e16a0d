/*
 * Turns analytics events into the text of a batch request. batchBody() formats each event as one
 * line, format() writes the fields common to all lines and adds the event's own pairs, and
 * escape() encodes the values of those pairs.
 */
#include "AnalyticsBatchLine.h"

namespace
{
juce::String eventPairs (const AnalyticsBatchLine::Event& event)
{
    const auto pairs = [] (std::initializer_list<std::pair<const char*, juce::String>> list) {
        juce::StringArray joined;
        for (const auto& [key, value] : list)
            joined.add (juce::String (key) + "=" + AnalyticsBatchLine::escape (value));
        return joined.joinIntoString ("&");
    };

    if (event.name == "startup")
        return pairs ({ { "t", "event" }, { "ec", "info" }, { "ea", "appStarted" } });
    if (event.name == "shutdown")
        return pairs ({ { "t", "event" }, { "ec", "info" }, { "ea", "appStopped" } });
    if (event.name == "crash")
        return pairs ({ { "t", "event" }, { "ec", "crash" }, { "ea", "crash" } });
    // Any other event name becomes the category itself. A parameter the event lacks reads as empty
    // text, so it gives "el=" or "ea=", and "ev=0" for a missing value.
    return pairs ({ { "t", "event" },
                    { "ec", event.name },
                    { "el", event.parameters["property"] },
                    { "ea", event.parameters["action"] },
                    { "ev", juce::String (event.parameters["value"].getIntValue()) } });
}
} // namespace

juce::String AnalyticsBatchLine::format (const Event& event, const juce::String& trackingId)
{
    // The text ends with "&" so that the event pairs can follow directly.
    auto line = "v=1&aip=1&tid=" + trackingId + "&cid=" + event.userID
                + "&t=screenview&an=Ravix_App&av=" + event.userProperties["version"] + "&cd=Main&";
    // Events of another type keep only the common screen-view fields.
    if (event.eventType == 0)
        line << eventPairs (event);
    return line;
}

juce::String AnalyticsBatchLine::batchBody (const juce::Array<Event>& events, const juce::String& trackingId)
{
    juce::StringArray lines;
    for (const auto& event : events)
        lines.add (format (event, trackingId));
    return lines.joinIntoString ("\n");
}

juce::String AnalyticsBatchLine::escape (const juce::String& value)
{
    juce::String escaped;
    for (const auto* byte = value.toRawUTF8(); *byte != 0; ++byte)
    {
        // The cast keeps bytes above 0x7F positive, so "é" becomes "%C3%A9". The padding gives
        // small values two digits: a line feed becomes "%0A" and cannot split the line.
        const auto c = (unsigned char) *byte;
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            escaped << (char) c;
        else if (juce::String ("_-.~()").containsChar ((juce::juce_wchar) c))
            escaped << (char) c;
        else
            escaped << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return escaped;
}
