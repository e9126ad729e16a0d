/*
 * Fills a mic tree with its starting values and, in the same pass, moves values out of the older
 * user settings. A table built on the first call names the tree, settings key and fallback of each
 * property. A call walks that table and uses the entries that fit the tree's type and the
 * product's equaliser. Found keys are removed, so a second call on the same tree would set the
 * fallbacks over the values taken over.
 */
#include "LegacyMicSettings.h"

#include "core/Identifiers.h"
#include "device/transport/BusConfig.h"

#include <vector>

namespace
{
enum class EqualiserRows
{
    both,
    fullSize,
    mini
};

struct InitialValue
{
    juce::Identifier tree;
    juce::Identifier property;
    juce::String settingsKey; // the property's name when empty
    // Used as text for plain entries; gain entries leave it empty, as the old common gain stands
    // in for it.
    juce::var fallback;
    EqualiserRows model = EqualiserRows::both;
    bool isGain = false; // the setting holds dB; the tree holds dB times 65536
};

// The band loops run over the id lists and take range key and frequency by the same index, so
// those arrays need an entry for each id, in the same order.
std::vector<InitialValue> makeInitialValues()
{
    std::vector<InitialValue> values;
    const int miniHertz[] { 90, 160, 480, 1500, 4500, 7800 };
    const juce::StringArray miniRanges {
        "MIC_MINI_EQ_90HZ_RANGE", "MIC_MINI_EQ_250HZ_RANGE", "MIC_MINI_EQ_500HZ_RANGE",
        "MIC_MINI_EQ_1KHZ_RANGE", "MIC_MINI_EQ_3KHZ_RANGE",  "MIC_MINI_EQ_8KHZ_RANGE"
    };
    const double fullHertz[] { 31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 };
    const juce::StringArray fullRanges { "MIC_EQ_31.5HZ_RANGE", "MIC_EQ_63HZ_RANGE",  "MIC_EQ_125HZ_RANGE",
                                         "MIC_EQ_250HZ_RANGE",  "MIC_EQ_500HZ_RANGE", "MIC_EQ_1KHZ_RANGE",
                                         "MIC_EQ_2KHZ_RANGE",   "MIC_EQ_4KHZ_RANGE",  "MIC_EQ_8KHZ_RANGE",
                                         "MIC_EQ_16KHZ_RANGE" };

    for (const auto& gain : Ids::micMiniEqGainIds)
        values.push_back ({ Ids::dspTree, gain, {}, 0, EqualiserRows::mini });
    for (int band = 0; band < Ids::micMiniEqFreqIds.size(); ++band)
        values.push_back (
            { Ids::dspTree, Ids::micMiniEqFreqIds[band], miniRanges[band], miniHertz[band], EqualiserRows::mini });
    for (const auto& gain : Ids::micEqGainIds)
        values.push_back ({ Ids::dspTree, gain, {}, 0, EqualiserRows::fullSize });
    for (int band = 0; band < Ids::micEqFreqIds.size(); ++band)
        values.push_back (
            { Ids::dspTree, Ids::micEqFreqIds[band], fullRanges[band], fullHertz[band], EqualiserRows::fullSize });
    values.push_back ({ Ids::dspTree, Ids::MIC_DEESS_AMOUNT, {}, 0, EqualiserRows::fullSize });

    const std::pair<juce::Identifier, int> shared[] {
        { Ids::MIC_COMP_THRESHOLD, 0 },  { Ids::MIC_COMP_RATIO, 9 },      { Ids::MIC_COMP_ATTACK, 1 },
        { Ids::MIC_COMP_RELEASE, 9 },    { Ids::MIC_COMP_MAKEUPGAIN, 0 }, { Ids::MIC_GATE_MACRO_AMOUNT, 0 },
        { Ids::MIC_GATE_THRESOLD, -30 }, { Ids::MIC_GATE_MODE, 2 },       { Ids::MIC_GATE_ATTACK, 0 },
        { Ids::MIC_GATE_RELEASE, 19 },   { Ids::MIC_GATE_ENABLE, 1 },     { Ids::MIC_GATE_ATTEN, 100 },
    };
    for (const auto& [property, fallback] : shared)
        values.push_back ({ Ids::dspTree, property, {}, fallback });

    values.push_back ({ Ids::setupTree, Ids::MIC_TYPE, {}, 0 });
    for (const auto& gain : { Ids::DYNAMIC_MIC_GAIN, Ids::CONDENSER_MIC_GAIN, Ids::TRS_MIC_GAIN })
        values.push_back ({ Ids::setupTree, gain, {}, {}, EqualiserRows::both, true });

    for (const auto& view : { Ids::eqAdvanced, Ids::compAdvanced, Ids::gateAdvanced, Ids::eqFineTuneEnabled })
        values.push_back ({ Ids::micProfileUI, view, {}, 0 });
    return values;
}

// The gain of all three microphone types in older versions; 30 dB when it was never set.
double legacyGain (juce::PropertiesFile& settings)
{
    // -1.0 marks a missing key, so a stored -1 also counts as never set. Reading removes the key,
    // which is why the caller reads once before its loop and reuses the number for all three
    // gains.
    const auto gain = settings.getDoubleValue ("MIC_GAIN", -1.0);
    if (gain == -1.0)
        return 30.0;
    settings.removeValue ("MIC_GAIN");
    return gain;
}
} // namespace

void LegacyMicSettings::giveInitialValues (juce::ValueTree& tree, juce::PropertiesFile& settings, int productId)
{
    static const auto initialValues = makeInitialValues();
    const auto model = productId == kelva::dice::kProductIdMini ? EqualiserRows::mini : EqualiserRows::fullSize;
    const bool hasGains = tree.hasType (Ids::setupTree);
    bool tookOver = false;
    // Asked for the setup tree only: a read while another tree is filled would remove the key
    // before the gains are set.
    const double gain = hasGains ? legacyGain (settings) : 0.0;

    for (const auto& entry : initialValues)
    {
        if (! tree.hasType (entry.tree) || (entry.model != EqualiserRows::both && entry.model != model))
            continue;
        const auto key = entry.settingsKey.isNotEmpty() ? entry.settingsKey : entry.property.toString();
        if (entry.isGain)
        {
            // A gain stored under its own name goes before the common one. With neither present,
            // 30 dB gives 30 * 65536 = 1966080 in the tree.
            const double decibels = settings.containsKey (key) ? settings.getValue (key).getDoubleValue() : gain;
            tree.setProperty (entry.property, juce::roundToInt (decibels * 65536.0), nullptr);
        }
        else
        {
            // Read as text whatever the fallback's type, so the tree gets a string: a missing
            // MIC_GATE_THRESOLD gives "-30", not the number.
            tree.setProperty (entry.property, settings.getValue (key, entry.fallback.toString()), nullptr);
        }
        // Has to be asked before the key is removed below, or no value would count as taken over.
        tookOver = tookOver || settings.containsKey (key);
        settings.removeValue (key);
    }
    // Only values taken over from an older version are this function's to store at once; other
    // changes waiting in the file are their owners' (the start saves once, after its window).
    if (tookOver)
        settings.saveIfNeeded();
}
