/*
 * Turns the properties of a profile tree into usage analytics events by matching parts of property
 * names and tree types. The walk over a profile hands each property to one method, which first
 * reads the user's participation setting and then runs through its rules. Most rules stand on
 * their own, so one property can raise several events. Stored colours and indexes are turned into
 * readable names through the tables below and the fader names given at construction.
 */
#include "ProfileAnalytics.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
// Compared with the whole tree type, case included, whereas the other type tests accept a part of
// it.
const juce::StringArray elementNames { "mute1",
                                       "mute2",
                                       "mute3",
                                       "mute4",
                                       "effects1",
                                       "effects2",
                                       "effects3",
                                       "effects4",
                                       "effects5",
                                       "effects6",
                                       "megaphoneEffect",
                                       "robotEffect",
                                       "hardtuneEffect",
                                       "fxClear",
                                       "sampleBankA",
                                       "sampleBankB",
                                       "sampleBankC",
                                       "swear",
                                       "muteChat",
                                       "sampleTopLeft",
                                       "sampleTopRight",
                                       "sampleBottomLeft",
                                       "sampleBottomRight",
                                       "sampleClear" };
// A name's position is the number stored in the profile, so reordering or inserting entries
// changes what is reported; the same holds for the play orders.
const juce::StringArray playModes { "Play-Next", "Play-Stop", "Play-Fade", "Stop On Release", "Fade On Release" };
const juce::StringArray playOrders { "Sequential", "Random" };
const std::pair<const char*, const char*> colourNames[] { { "FFFFFFFF", "White" },  { "FFFF3C00", "Orange" },
                                                          { "FFFFC300", "Yellow" }, { "FF008000", "Green" },
                                                          { "FF0000FF", "Blue" },   { "FF800080", "Purple" },
                                                          { "FFFF0000", "Red" },    { "FFFF00FF", "Magenta" },
                                                          { "FF00FFFF", "Cyan" },   { "00000000", "No Colour" } };
// The underscore is part of the match: a name that merely ends in "PITCH" does not count.
const char* effectParameterParts[] { "TRANS_",  "MEGAPHONE_", "HARDTUNE_", "ROBOT_",
                                     "REVERB_", "DELAY_",     "PITCH_",    "GENDER_" };

// The text holds an index: "2" among the play modes gives "Play-Fade", while "5" or "-1" gives an
// empty string. Text that does not start with a number reads as 0 and so gives the first entry.
juce::String entryAt (const juce::StringArray& table, const juce::String& text)
{
    const int index = text.getIntValue();
    return juce::isPositiveAndBelow (index, table.size()) ? table[index] : juce::String();
}

// An empty value is left out of the event, but an empty action is still sent, as happens for a
// colour or index that no table knows.
void logEvent (const juce::String& name, const juce::String& property, const juce::String& action,
               const juce::String& value = {})
{
    juce::StringPairArray parameters;
    parameters.set ("property", property);
    parameters.set ("action", action);
    if (value.isNotEmpty())
        parameters.set ("value", value);
    juce::Analytics::getInstance()->logEvent (name, parameters, 0);
}
} // namespace

ProfileAnalytics::ProfileAnalytics (juce::StringArray faderSourceNames) : faderSources (std::move (faderSourceNames))
{}

// The match is exact, with eight upper-case digits: "FFFF0000" gives "Red", "ffff0000" gives an
// empty string.
juce::String ProfileAnalytics::colourName (const juce::String& text)
{
    for (const auto& [hex, name] : colourNames)
        if (text == hex)
            return name;
    return {};
}

void ProfileAnalytics::reportProfileContents (const juce::ValueTree& root) const
{
    for (const auto& child : root)
    {
        for (int i = 0; i < child.getNumProperties(); ++i)
            reportProfileProperty (child, child.getPropertyName (i));
        for (const auto& grandChild : child)
            for (int i = 0; i < grandChild.getNumProperties(); ++i)
                reportProfileProperty (grandChild, grandChild.getPropertyName (i));
    }
}

void ProfileAnalytics::reportProfileProperty (const juce::ValueTree& tree, const juce::Identifier& property) const
{
    // A setting that was never stored counts as "0", so nothing is reported until the user takes
    // part. It is read again for each property, so a change of it takes effect at once.
    if (UserSettings::get().getValue (SettingKeys::AnalyticsParticipate, "0").getIntValue() == 0)
        return;
    const auto p = property.toString();
    const auto type = tree.getType().toString();
    const auto v = tree[property].toString();
    const auto parent = tree.getParent().getType().toString();

    if (p.contains ("colour"))
    {
        // Keeps the word "colour" and what follows it, and drops what comes before: a property
        // ending in "colour0" on a tree of type "mute1" is logged as "Button colour0".
        const auto part = p.fromFirstOccurrenceOf ("colour", true, false);
        const auto colour = colourName (v);
        if (elementNames.contains (type))
            logEvent ("Button " + part, p, colour);
        if (type.contains ("scribble"))
            logEvent ("Scribble " + part, p, colour);
        if (type.contains ("Fader"))
            logEvent ("Fader " + part, p, colour);
        if (type.contains ("Encoder"))
            logEvent ("Encoder " + part, p, colour);
    }
    if (p.contains ("offStyle"))
        logEvent ("Button OffStyle", p, v);
    if (p.contains ("inverted"))
        logEvent ("Scribble Inverted", p, v.getIntValue() != 0 ? "True" : "False");
    if (p.contains ("string0") || p.contains ("string1") || p.contains ("icon"))
    {
        // A name that holds more than one of these parts is reported once, with icon before
        // string1 before string0. Only presence is sent, not the text itself; any text counts,
        // even "0".
        const auto name = p.contains ("icon")      ? "Scribble Has Icon"
                          : p.contains ("string1") ? "Scribble Has Text"
                                                   : "Scribble Showing Channel Number";
        logEvent (name, p, v.isNotEmpty() ? "True" : "False");
    }
    if (p.contains ("listIndex"))
        logEvent ("Assigned Fader", p, entryAt (faderSources, v));
    if (p.contains ("Display"))
        logEvent ("Fader Colour Mode", p, v);
    if (p.contains ("Function"))
        logEvent ("Mute Function", p, v);
    for (const char* part : effectParameterParts)
        if (p.contains (part))
        {
            logEvent ("Effect Parameter", p, v);
            // One event per property, even when its name holds several of the parts.
            break;
        }
    // The tree's type and its parent's go into the property text, since the property name alone
    // does not tell which sample it belongs to.
    if (p.contains ("playbackMode"))
        logEvent ("Sample Playback Mode", parent + " " + type + " " + p, entryAt (playModes, v));
    if (p.contains ("playOrder"))
        logEvent ("Sample Playback Order", parent + " " + type + " " + p, entryAt (playOrders, v));
    if (p.contains ("stackSize"))
    {
        const int size = v.getIntValue();
        // Zero, which empty text also reads as, is not reported and ends the method here, before
        // the mic rule.
        if (size == 0)
            return;
        logEvent ("Stack Size", parent + " " + p, "Stack Size", juce::String (size));
    }
    // A gain is sent as stored; the other mic parameters are reduced to true or false, so their
    // numbers do not leave the program through this event.
    if (p.contains ("MIC_") && ! p.contains ("COMP_SELECT") && ! p.contains ("GATE_MODE"))
        logEvent ("Mic DSP Paramter Value", p,
                  p.contains ("GAIN") ? v : (v.getIntValue() > 1 ? juce::String ("true") : juce::String ("false")));
}

void ProfileAnalytics::reportProfileCount (int profiles)
{
    // The number sent is one above the count passed in: 4 is reported as "5".
    logEvent ("Number of Profiles", "Number of Profiles", "Number of Profiles", juce::String (profiles + 1));
}
