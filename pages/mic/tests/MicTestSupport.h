#pragma once

#include "pages/mic/AudioSettings.h"
#include "pages/mic/MicConfig.h"

#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "library/MicProfileManager.h"
#include "testing/ModelWriteLog.h"
#include "testing/Screenshot.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

inline bool wasAnnounced (const ModelWriteLog& log, const std::string& change)
{
    return std::find (log.writes.begin(), log.writes.end(), change) != log.writes.end();
}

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

// A mic profile file in the mic profiles folder holding the trees' properties.
inline juce::File writeMicProfileFile (const juce::String& name, std::initializer_list<juce::ValueTree> trees)
{
    juce::XmlElement profile ("MicProfileTree");
    for (const auto& tree : trees)
    {
        auto* child = profile.createNewChildElement (tree.getType().toString() + "MicProfile");
        for (int i = 0; i < tree.getNumProperties(); ++i)
            child->setAttribute (tree.getPropertyName (i), tree[tree.getPropertyName (i)].toString());
    }
    const auto file = getMicProfilesFolder().getChildFile (name + ".ravixMicProfile");
    profile.writeTo (file);
    return file;
}

// The MIC tab on a window-sized host, as the component editor builds it.
struct MicTab
{
    explicit MicTab (int productId, std::shared_ptr<juce::ValueTree> model = makeMicModel())
        : root (std::move (model)), startValues (root->createCopy()), manager (root)
    {
        setConnectedModel (productId);
        // The manager's start gave the mic trees their initial values: the model's own come back,
        // as a loaded profile's would.
        for (const auto& type : { Ids::dspTree, Ids::setupTree })
        {
            auto tree = root->getChildWithName (type);
            AudioSettings::copyTreeProperties (startValues.getChildWithName (type), tree);
        }
        config = std::make_unique<MicConfig> (root, manager);
        config->setBounds (0, 0, 1600, 400);
        config->setVisible (true);
    }

    AudioSettings& page() { return config->getPage(); }
    juce::ValueTree dsp() { return root->getChildWithName (Ids::dspTree); }
    juce::ValueTree profileUI() { return manager.getMicProfileUITree(); }

    std::shared_ptr<juce::ValueTree> root;
    juce::ValueTree startValues;
    MicProfileManager manager;
    std::unique_ptr<MicConfig> config;
};

// A screenshot for a person to look at, in test-output/mic/.
inline void writeMicScreenshot (const juce::Image& image, const juce::String& name)
{
    writeScreenshot (image, "mic", name);
}
