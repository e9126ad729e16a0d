/*
 * Checks which analytics events the reporter sends for profile XML given as text. A destination
 * registered with JUCE's analytics singleton turns each event into one line in a string list owned
 * by the fixture. The helper report() clears that list, runs the reporter over the parsed XML and
 * returns a copy, so a case is compared with its own events alone. SetUp writes the participation
 * setting that the reporter obeys, and the second test changes it to see what is still sent
 * without consent.
 */
#include "library/ProfileAnalytics.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <juce_analytics/juce_analytics.h>

#include <gtest/gtest.h>

namespace
{
const auto& profileAnalyticsEnvironment = programEnvironment<JuceTestEnvironment>();

// Captures what the report logs, as the application's destination would receive it.
struct CapturingDestination : juce::AnalyticsDestination
{
    // Keeps a reference, so the list passed in has to outlive this destination, which the
    // analytics singleton owns.
    explicit CapturingDestination (juce::StringArray& target) : events (target) {}
    void logEvent (const AnalyticsEvent& event) override
    {
        // A missing parameter reads as an empty string, so an event without an action still ends
        // in " | ", which several expected lines rely on.
        auto text = event.name + " | " + event.parameters["property"] + " | " + event.parameters["action"];
        // The fourth field appears only when the event carries a value, as in "Stack Size |
        // sampleTopLeft stackSize | Stack Size | 3"; the other events give three fields.
        if (event.parameters.containsKey ("value"))
            text << " | " << event.parameters["value"];
        events.add (text);
    }
    juce::StringArray& events;
};

class ProfileReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::Analytics::getInstance()->addDestination (new CapturingDestination (events));
        UserSettings::get().setValue (SettingKeys::AnalyticsParticipate, "1");
    }
    void TearDown() override
    {
        // Clearing deletes the destinations. The singleton lives on after the test, and a
        // destination left in it would write into the destroyed events list.
        juce::Analytics::getInstance()->getDestinations().clear();
        // Closed here because home is destroyed only after TearDown, so the settings are let go
        // while their folder still exists.
        UserSettings::close();
    }

    juce::StringArray report (const juce::String& xml, const juce::StringArray& faderSources = {})
    {
        events.clear();
        ProfileAnalytics (faderSources).reportProfileContents (juce::ValueTree::fromXml (xml));
        return events;
    }

    TemporaryHome home;
    juce::StringArray events;
};
} // namespace

TEST_F (ProfileReport, EventsOfTheRules)
{
    const struct
    {
        const char* what;
        const char* model;
        // In logging order. An empty list means that no event may be sent, while a line ending in
        // " | " means an event was sent whose action is empty.
        juce::StringArray expected;
    } cases[] {
        { "a button colour", R"(<r><mute1 mute1colour0="FFFF0000"/></r>)", { "Button colour0 | mute1colour0 | Red" } },
        { "lower-case hexadecimal has no name",
          R"(<r><mute1 mute1colour0="ffff0000"/></r>)",
          { "Button colour0 | mute1colour0 | " } },
        { "muteChat is an element",
          R"(<r><muteChat muteChatcolour0="FFFF3C00"/></r>)",
          { "Button colour0 | muteChatcolour0 | Orange" } },
        { "channel number shown",
          R"(<r><scribble1 scribble1string0="1"/></r>)",
          { "Scribble Showing Channel Number | scribble1string0 | True" } },
        { "no icon",
          R"(<r><scribble1 scribble1iconFile=""/></r>)",
          { "Scribble Has Icon | scribble1iconFile | False" } },
        { "play mode below its pad",
          R"(<r><sampleTopLeft><sampleStackA playbackMode="1"/></sampleTopLeft></r>)",
          { "Sample Playback Mode | sampleTopLeft sampleStackA playbackMode | Play-Stop" } },
        { "an unknown play mode",
          R"(<r><sampleTopLeft><sampleStackA playbackMode="5"/></sampleTopLeft></r>)",
          { "Sample Playback Mode | sampleTopLeft sampleStackA playbackMode | " } },
        { "a negative gate threshold",
          R"(<r><micTree MIC_GATE_THRESOLD="-40"/></r>)",
          { "Mic DSP Paramter Value | MIC_GATE_THRESOLD | false" } },
        { "the gate mode is not a mic parameter here", R"(<r><micTree MIC_GATE_MODE="3"/></r>)", {} },
        { "a mic gain is reported as it is",
          R"(<r><micTree MIC_GAIN_DYNAMIC="30"/></r>)",
          { "Mic DSP Paramter Value | MIC_GAIN_DYNAMIC | 30" } },
        { "several rules, one event each in table order",
          R"(<r><scribble2 scribble2colour0inverted="1"/></r>)",
          { "Scribble colour0inverted | scribble2colour0inverted | ",
            "Scribble Inverted | scribble2colour0inverted | True" } },
        { "stack size with its value",
          R"(<r><sampleTopLeft><sampleStackA stackSize="3"/></sampleTopLeft></r>)",
          { "Stack Size | sampleTopLeft stackSize | Stack Size | 3" } },
        { "an empty stack reports nothing",
          R"(<r><sampleTopLeft><sampleStackA stackSize="0"/></sampleTopLeft></r>)",
          {} },
        { "the assigned fader names its source",
          R"(<r><FaderMeter0 FaderMeter0listIndex="1"/></r>)",
          { "Assigned Fader | FaderMeter0listIndex | Chat" } },
        { "the root's properties and deeper levels are not reported",
          R"(<r loudness="1"><a><b><c mute1colour0="FFFF0000"/></b></a></r>)",
          {} },
    };
    // Each case runs with the same two fader sources. The index counts from zero, so
    // FaderMeter0listIndex="1" picks the second one, Chat.
    for (const auto& c : cases)
        EXPECT_EQ (report (c.model, { "Mic", "Chat" }), c.expected) << c.what;
}

TEST_F (ProfileReport, OptedOutReportsOnlyTheNumberOfProfiles)
{
    // Both a stored "0" and a setting that is absent count as opted out; the empty entry makes the
    // loop remove the key instead of writing it.
    for (const char* setting : { "0", "" })
    {
        if (*setting == 0)
            UserSettings::get().removeValue (SettingKeys::AnalyticsParticipate);
        else
            UserSettings::get().setValue (SettingKeys::AnalyticsParticipate, setting);
        EXPECT_TRUE (report (R"(<r><mute1 mute1colour0="FFFF0000"/></r>)").isEmpty()) << setting;
        // The event's value is one more than the argument, so 4 is reported as 5. The report()
        // call above has emptied the list, so this is its only line.
        ProfileAnalytics::reportProfileCount (4);
        EXPECT_EQ (events, juce::StringArray ("Number of Profiles | Number of Profiles | Number of Profiles | 5"));
    }
}
