/*
 * Turns a fader's list index into a mixer level property name by its place in one fixed list, so
 * the order of the names is what stored indices mean.
 */
#include "FaderLevelSources.h"

const juce::StringArray& FaderLevelSources::names()
{
    static const juce::StringArray levels { "micLevel",       "chatLevel",    "musicLevel",           "gameLevel",
                                            "consoleLevel",   "lineInLevel",  "systemLevel",          "sampleLevel",
                                            "headphoneLevel", "lineOutLevel", "mic2headphoneSubLevel" };
    return levels;
}

juce::String FaderLevelSources::nameAt (int listIndex)
{
    return juce::isPositiveAndBelow (listIndex, names().size()) ? names()[listIndex] : juce::String();
}
