/*
 * Pins the exact text AnalyticsBatchLine makes of an event, and the joining of several lines into
 * one request body. Events come from makeEvent with the same user and version, so each expected
 * line is the shared prefix plus the part that depends on the event's name, parameters and type.
 */
#include "system/AnalyticsBatchLine.h"

#include <gtest/gtest.h>

namespace
{
AnalyticsBatchLine::Event makeEvent (const juce::String& name, juce::StringPairArray parameters = {}, int type = 0)
{
    juce::StringPairArray properties;
    properties.set ("version", "1.6.4.014");
    return { name, type, 1234u, parameters, "U", properties };
}

// The closing "&" belongs to the prefix even when nothing follows: an event of type 1 yields just
// this text.
const juce::String prefix = "v=1&aip=1&tid=T&cid=U&t=screenview&an=Ravix_App&av=1.6.4.014&cd=Main&";
} // namespace

TEST (AnalyticsBatchLineTest, EachEventBecomesItsLine)
{
    juce::StringPairArray profiles;
    profiles.set ("value", "7");

    // Reserved characters and UTF-8 bytes come out percent-encoded: "a&b=c d" as a%26b%3Dc%20d,
    // the accented letter as its two bytes %C3%A9. The value "x" is no number and goes out as
    // ev=0.
    juce::StringPairArray awkward;
    awkward.set ("property", "a&b=c d");
    awkward.set ("action", juce::String::fromUTF8 ("caf\xc3\xa9"));
    awkward.set ("value", "x");

    const struct
    {
        AnalyticsBatchLine::Event event;
        juce::String line;
    } cases[] = {
        { makeEvent ("startup"), prefix + "t=event&ec=info&ea=appStarted" },
        { makeEvent ("shutdown"), prefix + "t=event&ec=info&ea=appStopped" },
        { makeEvent ("crash"), prefix + "t=event&ec=crash&ea=crash" },
        { makeEvent ("Number of Profiles", profiles), prefix + "t=event&ec=Number%20of%20Profiles&el=&ea=&ev=7" },
        { makeEvent ("Colour_Used-1.~()", awkward),
          prefix + "t=event&ec=Colour_Used-1.~()&el=a%26b%3Dc%20d&ea=caf%C3%A9&ev=0" },
        { makeEvent ("startup", {}, 1), prefix },
    };

    for (const auto& c : cases)
        EXPECT_EQ (AnalyticsBatchLine::format (c.event, "T"), c.line) << c.event.name;
}

TEST (AnalyticsBatchLineTest, TheBodyJoinsTheLinesWithoutATrailingNewline)
{
    const juce::Array<AnalyticsBatchLine::Event> events { makeEvent ("startup"), makeEvent ("shutdown") };
    EXPECT_EQ (AnalyticsBatchLine::batchBody (events, "T"),
               prefix + "t=event&ec=info&ea=appStarted\n" + prefix + "t=event&ec=info&ea=appStopped");
}
