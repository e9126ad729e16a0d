/*
 * Reads a mute button's function from the model and turns it into a code: the cough button stores
 * a number, the others a text that parseMuteFunction matches by phrase.
 */
#include "ValueTreeInterface.h"

#include "core/Identifiers.h"

int32_t ValueTreeInterface::getMuteFunction (int32_t index) const
{
    if (index == 5)
        return (int) root.getChildWithName (Ids::muteChat).getProperty (Ids::coughButtonMuteSourceSelection, 0);
    // An index outside 1 to 4 falls back to the first button, so 7 reads "mute1Function".
    const auto element = "mute" + juce::String (index >= 1 && index <= 4 ? index : 1);
    const auto value = root.getChildWithName (element)[juce::Identifier (element + "Function")];
    // A missing property must stop here: parsed as empty text it would give 5, not 0.
    return value.isVoid() ? 0 : parseMuteFunction (value.toString());
}

int32_t ValueTreeInterface::parseMuteFunction (const juce::String& text)
{
    if (text.contains ("All"))
        return 0;
    if (text.contains ("Mute to Stream"))
        return 1;
    if (text.contains ("Mute to Chat Mic") || text.contains ("Mute to Voice Chat"))
        return 2;
    if (text.contains ("Mute to Phones"))
        return 3;
    if (text.contains ("Mute to Line Out"))
        return 4;
    return 5;
}
