#pragma once

#include "pages/mic/AudioSettings.h"
#include "pages/mic/MicConfig.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "library/MicProfileManager.h"
#include "testing/TestOutputFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

// Every announced property change below a tree, as "tree.property=value", in order.
struct AnnouncedChanges : juce::ValueTree::Listener
{
    explicit AnnouncedChanges (juce::ValueTree treeToWatch) : tree (treeToWatch) { tree.addListener (this); }
    ~AnnouncedChanges() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property) override
    {
        changes.push_back (
            (changed.getType().toString() + "." + property.toString() + "=" + changed[property].toString())
                .toStdString());
    }

    bool contains (const std::string& change) const
    {
        return std::find (changes.begin(), changes.end(), change) != changes.end();
    }

    juce::ValueTree tree;
    std::vector<std::string> changes;
};

// A model with the mic trees of a small mic setup: full-size bands at their defaults with a few
// gains, Mini bands at their defaults, compressor and gate values.
inline std::shared_ptr<juce::ValueTree> makeMicModel()
{
    auto root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    auto dsp = root->getOrCreateChildWithName (Ids::dspTree, nullptr);
    const double fullHertz[] { 31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 };
    const double miniHertz[] { 90, 160, 480, 1500, 4500, 7800 };
    for (int band = 0; band < 10; ++band)
    {
        dsp.setProperty (Ids::micEqFreqIds[band], fullHertz[band], nullptr);
        dsp.setProperty (Ids::micEqGainIds[band], band % 3 - 1, nullptr);
    }
    for (int band = 0; band < 6; ++band)
    {
        dsp.setProperty (Ids::micMiniEqFreqIds[band], miniHertz[band], nullptr);
        dsp.setProperty (Ids::micMiniEqGainIds[band], 1, nullptr);
    }
    dsp.setProperty (Ids::MIC_COMP_THRESHOLD, -18, nullptr);
    dsp.setProperty (Ids::MIC_COMP_RATIO, 7, nullptr);
    dsp.setProperty (Ids::MIC_COMP_ATTACK, 4, nullptr);
    dsp.setProperty (Ids::MIC_COMP_RELEASE, 12, nullptr);
    dsp.setProperty (Ids::MIC_COMP_MAKEUPGAIN, 6, nullptr);
    dsp.setProperty (Ids::MIC_GATE_THRESOLD, -30, nullptr);
    dsp.setProperty (Ids::MIC_GATE_ATTEN, 70, nullptr);
    dsp.setProperty (Ids::MIC_GATE_ATTACK, 3, nullptr);
    dsp.setProperty (Ids::MIC_GATE_RELEASE, 20, nullptr);
    dsp.setProperty (Ids::MIC_DEESS_AMOUNT, 40, nullptr);
    auto setup = root->getOrCreateChildWithName (Ids::setupTree, nullptr);
    setup.setProperty (Ids::MIC_TYPE, 1, nullptr);
    setup.setProperty (Ids::CONDENSER_MIC_GAIN, 1966080, nullptr);
    return root;
}

inline void setConnectedModel (int productId)
{
    UserSettings::get().setValue (SettingKeys::connectedProdID, productId);
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, productId);
    UserSettings::get().saveIfNeeded();
}

// The MIC tab on a window-sized host, as the component editor builds it.
struct MicTab
{
    explicit MicTab (int productId, std::shared_ptr<juce::ValueTree> model = makeMicModel())
        : root (std::move (model)), manager (root)
    {
        setConnectedModel (productId);
        config = std::make_unique<MicConfig> (root, manager);
        config->setBounds (0, 0, 1600, 400);
        config->setVisible (true);
    }

    AudioSettings& page() { return config->getPage(); }
    juce::ValueTree dsp() { return root->getChildWithName (Ids::dspTree); }
    juce::ValueTree profileUI() { return manager.getMicProfileUITree(); }

    std::shared_ptr<juce::ValueTree> root;
    MicProfileManager manager;
    std::unique_ptr<MicConfig> config;
};

// A screenshot for a person to look at, in test-output/mic/.
inline void writeMicScreenshot (const juce::Image& image, const juce::String& name)
{
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    const auto file = juce::File (testOutputFolder().u8string()).getChildFile ("mic").getChildFile (name + ".png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
    EXPECT_GT (file.getSize(), 1000) << name;
}
