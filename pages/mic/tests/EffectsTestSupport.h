/*
 * Supplies what tests of the effects page share: a model tree, the page hosted on it, and a
 * fixture for the settings around them. makeEffectsModel() turns the defaults table into one
 * element per group with six bank trees each. EffectsTab passes that tree to an EffectsConfig and
 * keeps a pointer to it, so a test can write the model and look at the page, or the reverse.
 * EffectsPageFixture changes process-wide state before the test body and undoes the handler, path
 * and slider kinds afterwards, so a tab should live inside the body.
 */
#pragma once

#include "pages/mic/EffectsConfig.h"
#include "pages/mic/PresetFile.h"
#include "pages/mic/ValueEntrySliders.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "library/LibraryAlerts.h"
#include "ui/deviceview/StylePreset.h"
#include "ui/lookandfeel/UiScale.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The style and the leading parameters each group's bank trees start with, as the device picture
// makes them.
struct EffectGroupDefaults
{
    // Also the prefix of the derived names: "echoEncoder" gives the property "echoEncoderstate"
    // and the trees "echoEncoderpreset1" to "echoEncoderpreset6".
    const char* group;
    const char* leading;
    const char* style;
    const char* resource;
};

inline const EffectGroupDefaults effectGroupDefaults[] {
    { "reverbEncoder", "REVERB_KNOB_POSITION", "REVERB_STYLE", "REVERB_LIBRARY_json" },
    { "echoEncoder", "DELAY_KNOB_POSITION", "DELAY_STYLE", "ECHO_QUARTER_json" },
    { "pitchEncoder", "PITCH_KNOB_POSITION", "PITCH_STYLE", "PITCH_NARROW_json" },
    { "genderEncoder", "GENDER_KNOB_POSITION", "GENDER_STYLE", "GENDER_NARROW_json" },
    { "megaphoneEffect", "megaphoneEffectstate", "MEGAPHONE_STYLE", "MEGAPHONE_MEGAPHONE_json" },
    { "robotEffect", "robotEffectstate", "ROBOT_STYLE", "ROBOT_1_json" },
    { "hardtuneEffect", "hardtuneEffectstate", "HARDTUNE_STYLE", "HARDTUNE_NATURAL_json" },
};

// A ValueTree is a handle to shared data, so a write to the returned tree changes the model
// itself. A group or bank that does not exist gives an invalid tree, which holds no properties.
inline juce::ValueTree bankTreeOf (juce::ValueTree& root, const juce::String& group, int bank)
{
    return root.getChildWithName (group).getChildWithName (group + "preset" + juce::String (bank));
}

// Six banks of the seven groups at their first styles; bank N's reverb knob stands at N, so that
// a test sees which bank a block shows. Bank 1 is the active one.
inline std::shared_ptr<juce::ValueTree> makeEffectsModel()
{
    auto root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    for (const auto& defaults : effectGroupDefaults)
    {
        auto element = root->getOrCreateChildWithName (defaults.group, nullptr);
        element.setProperty (juce::String (defaults.group) + "state", false, nullptr);
        for (int bank = 1; bank <= 6; ++bank)
        {
            juce::ValueTree tree (juce::String (defaults.group) + "preset" + juce::String (bank));
            // The ending decides the type of the first value: "robotEffectstate" starts as the
            // boolean false, "REVERB_KNOB_POSITION" as the integer 0.
            const bool isState = juce::String (defaults.leading).endsWith ("state");
            tree.setProperty (defaults.leading, isState ? juce::var (false) : juce::var (0), nullptr);
            tree.setProperty (defaults.style, 0, nullptr);
            StylePreset::apply (tree, StylePreset::parseResource (defaults.resource));
            // A tree can have one parent at a time, which is why each bank gets a tree made inside
            // the loop.
            element.appendChild (tree, nullptr);
        }
    }
    // Runs after the loop above because bankTreeOf() needs the bank trees to be in place. The knob
    // position written here replaces the 0 from that loop.
    for (int bank = 1; bank <= 6; ++bank)
    {
        bankTreeOf (*root, "reverbEncoder", bank).setProperty ("REVERB_KNOB_POSITION", bank, nullptr);
        bankTreeOf (*root, "echoEncoder", bank).setProperty ("DELAY_TEMPO", 120, nullptr);
        root->getOrCreateChildWithName ("effects" + juce::String (bank), nullptr);
    }
    // The active bank is stored as the name of its child tree, "effects1", not as a number.
    root->getOrCreateChildWithName ("selectedContext", nullptr).setProperty ("selectedEffectBank", "effects1", nullptr);
    return root;
}

// The EFFECTS tab on a window-sized host, as the component editor builds it.
struct EffectsTab
{
    // The default argument is evaluated at each call, so two tabs made without a model do not
    // share one.
    explicit EffectsTab (std::shared_ptr<juce::ValueTree> model = makeEffectsModel()) : root (std::move (model))
    {
        config = std::make_unique<EffectsConfig> (root);
        config->setBounds (0, 0, 1600, 400);
        config->setVisible (true);
    }

    EffectsSettings& page() { return config->getPage(); }
    juce::ValueTree bank (const juce::String& group, int number) { return bankTreeOf (*root, group, number); }
    juce::ValueTree element (const juce::String& group) { return root->getChildWithName (group); }
    juce::ValueTree context() { return root->getChildWithName ("selectedContext"); }
    juce::String itemText (int index) { return page().getPresetList().getItem (index)->getButtonText(); }
    juce::Slider& slider (const juce::String& group, const juce::String& parameter)
    {
        // The result of findSlider() is used unchecked, so the parameter has to name a slider the
        // block has.
        return page().getBlock (group).findSlider (parameter)->getSlider();
    }

    // Declared before config, so the page is destroyed first, while this pointer still holds the
    // tree.
    std::shared_ptr<juce::ValueTree> root;
    std::unique_ptr<EffectsConfig> config;
};

// A test of the page at scale 1 with the value-entry sliders, its alerts collected, and a presets
// folder of its own that starts with the seven built-in presets.
class EffectsPageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        ValueEntrySliders::registerKinds();
        // The handler captures this fixture, so TearDown() has to put the previous one back before
        // the fixture is gone.
        previousAlerts = LibraryAlerts::setHandler (
            [this] (const juce::String& title, const juce::String& message) { alerts.add (title + ": " + message); });
        // The random part of the name keeps tests that run at the same time out of each other's
        // folders.
        area = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ravix-presets-" + juce::Uuid().toString());
        area.createDirectory();
        // The path is set before getPresetsFolder() is called, so that the folder lies inside the
        // temporary area.
        UserSettings::get().setValue (SettingKeys::presetPath, area.getChildFile ("Presets").getFullPathName());
        presets = getPresetsFolder();
    }

    void TearDown() override
    {
        UserSettings::get().setValue (SettingKeys::presetPath, juce::String());
        // Write access comes back through the whole folder first, as read-only entries left by a
        // test could stop the recursive delete.
        area.setReadOnly (false, true);
        area.deleteRecursively();
        LibraryAlerts::setHandler (previousAlerts);
        ValueEntrySliders::unregisterKinds();
    }

    juce::StringArray alerts;
    LibraryAlerts::Handler previousAlerts;
    juce::File area, presets;
};
