#pragma once

#include "lighting/ChannelStyle.h"

#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "testing/Eventually.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The four channels' element trees as a profile holds them: channel 2 (index 1) with TOP red and
// BOTTOM cyan, every mute with its own off style.
inline void addChannelElements (juce::ValueTree& root)
{
    const char* displays[] { "TWO COLOR", "TWO COLOR", "GRADIENT", "METER" };
    const char* offStyles[] { "DIMMED", "COLOUR2", "DIMMEDCOLOUR2", "COLOUR2" };
    for (int i = 0; i < 4; ++i)
    {
        const auto fader = "FaderMeter" + juce::String (i);
        auto faderTree = root.getOrCreateChildWithName (fader, nullptr);
        faderTree.setProperty (fader + "Display", displays[i], nullptr);
        faderTree.setProperty (fader + "colour0", i == 1 ? "FFFF0000" : "FF10203" + juce::String (i), nullptr);
        faderTree.setProperty (fader + "colour1", i == 1 ? "FF00FFFF" : "FF40506" + juce::String (i), nullptr);

        const auto mute = "mute" + juce::String (i + 1);
        auto muteTree = root.getOrCreateChildWithName (mute, nullptr);
        muteTree.setProperty (mute + "offStyle", offStyles[i], nullptr);
        muteTree.setProperty (mute + "colour0", "FFFF000" + juce::String (i), nullptr);
        muteTree.setProperty (mute + "colour1", "FF00FF0" + juce::String (i), nullptr);

        const auto scribble = "scribble" + juce::String (i + 1);
        auto scribbleTree = root.getOrCreateChildWithName (scribble, nullptr);
        scribbleTree.setProperty (scribble + "colour0", "FF2040" + juce::String (60 + i), nullptr);
    }
}

// What a page does with the message loop once a user action was delivered.
inline void settlePage()
{
    settle (40);
}

// A click on a list's row: the row turns on and the list announces it at once.
inline void chooseRow (StaticItemListComponent& list, int index)
{
    list.getItem (index)->setToggleState (true, juce::sendNotification);
    settlePage();
}

// A colour the user picks on a picker.
inline void pickColour (ColourSelectionManager& picker, juce::Colour colour)
{
    picker.setColour (colour, true);
    picker.dispatchPendingMessages();
    settlePage();
}

// Counts one property's announcements, with the value each carried.
struct AnnouncementLog : juce::ValueTree::Listener
{
    explicit AnnouncementLog (juce::Identifier p) : property (p) {}
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed) override
    {
        if (changed == property)
            values.add (tree[changed].toString());
    }
    juce::Identifier property;
    juce::StringArray values;
};

inline juce::File scribbleFile (int channel)
{
    return getAppDataFolder().getChildFile ("scribble" + juce::String (channel) + ".png");
}

// The full-size model's four channels with the icon renderer in place; the scribble pictures the
// pages write are removed afterwards. The fixture's own page goes first in its TearDown.
class ChannelElementsTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        DefaultFiles::setIconRenderer (LookResources::iconImage);
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdFull);
        addChannelElements (*root);
    }

    void TearDown() override
    {
        UserSettings::get().removeValue (SettingKeys::lastConnectedProdID);
        DefaultFiles::setIconRenderer ({});
        for (int channel = 1; channel <= 4; ++channel)
            scribbleFile (channel).deleteFile();
        WidgetTest::TearDown();
    }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
};
