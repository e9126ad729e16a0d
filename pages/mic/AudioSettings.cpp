/*
 * Shows and edits the microphone processing: gate, equaliser, compressor and de-esser beside a
 * profile browser. The DSP tree holds the values. A slider move enters at sliderValueChanged and
 * is stored through writeDsp, which leaves this object out of the notification; the update and
 * load methods carry tree values back into the controls. Simple mode offers macro sliders whose
 * positions are worked out from the detailed values, so a change to those values has to be
 * followed by the matching update call. Mode flags live in the profile UI tree, and a change there
 * comes back through valueTreePropertyChanged, which rebuilds or refreshes the section concerned.
 */
#include "AudioSettings.h"

#include "MicParameterMaths.h"

#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "library/MicProfileManager.h"
#include "ui/lookandfeel/UiScale.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
// One slider of a section. parameter is the key under which sliderValueChanged receives and stores
// the value, so it has to match the identifiers used for the DSP tree. tooltip may be null, and
// then none is set.
struct SectionSlider
{
    const char* title;
    const char* parameter;
    double minimum, maximum, step;
    bool advanced;
    int kind;
    const char* suffix;
    const char* tooltip;
};

const char* const attenuationTooltip =
    "Adjusts the amount of gating that occurs once the threshold has been crossed. 100%% is \"the door fully "
    "closed\" (no sound at all) and 0% is \"the door is almost all the way open\" (-6dB of attenuation).";

// Only the Amount row is a simple-mode slider. It is a macro: moving it sets threshold and make-up
// gain through applyCompressorMacro instead of storing a value under its own name.
const SectionSlider compressorSliders[] {
    { "Amount", "MIC_COMP_MACRO", 0, 100, 5, false, 0, "", "Dynamically controls several compressor parameters" },
    { "Threshold", "MIC_COMP_THRESHOLD", -40, 0, 1, true, 0, "dB",
      "The level that the compressor begins acting on the signal" },
    { "Ratio", "MIC_COMP_RATIO", 0, 14, 1, true, 1, "",
      "How much compression happens as you go over the threshold. Higher ratios compress more." },
    { "Attack", "MIC_COMP_ATTACK", 0, 19, 1, true, 2, "ms",
      "How fast the compressor starts acting after the signal goes over the threshold" },
    { "Release", "MIC_COMP_RELEASE", 0, 19, 1, true, 3, "ms",
      "How long the compressor waits to stop compressing after the signal goes below the threshold" },
    { "Make-up Gain", "MIC_COMP_MAKEUPGAIN", 0, 24, 1, true, 0, "dB",
      "When a signal is compressed, it reduces its overall level. Makeup gain adds that level back into the "
      "signal." },
};

// The spelling MIC_GATE_THRESOLD is the key used in the tree and in the comparison in
// sliderValueChanged; changing it in one place would cut the slider off from its value.
const SectionSlider gateSliders[] {
    { "Amount", "MIC_GATE_MACRO_AMOUNT", 0, 100, 2, false, 0, "", "Dynamically controls several gate parameters" },
    { "Threshold", "MIC_GATE_THRESOLD", -59, 0, 1, true, 6, "dB", "Points in decibels at which the gate will OPEN" },
    { "Attenuation", "MIC_GATE_ATTEN", 0, 100, 1, true, 0, "%", attenuationTooltip },
    { "Attack", "MIC_GATE_ATTACK", 0, 45, 1, true, 5, "ms", "Time in milliseconds to fully OPEN the gate" },
    { "Release", "MIC_GATE_RELEASE", 0, 45, 1, true, 5, "ms", "Time in milliseconds to fully CLOSE the gate" },
};

const SectionSlider deEsserSliders[] {
    { "Amount", "MIC_DEESS_AMOUNT", 0, 100, 1, false, 0, "", "Reduces \"ess\" sounds in the signal" },
};

const SectionSlider chatCompressorSliders[] {
    { "Amount", "CHAT_DYN_COMP_AMOUNT", 0, 100, 1, false, 0, "", nullptr },
    { "Threshold", "CHAT_COMP_THRESHOLD", -60, 0, 1, true, 0, "dB", nullptr },
    { "Ratio", "CHAT_COMP_RATIO", 0, 14, 1, true, 1, "", nullptr },
    { "Attack", "CHAT_COMP_ATTACK", 0, 19, 1, true, 2, "ms", nullptr },
    { "Release", "CHAT_COMP_RELEASE", 0, 19, 1, true, 3, "ms", nullptr },
};

// The range and step apply only to the frequency sliders of fine tune, in kilohertz when kilohertz
// is set and in hertz otherwise. group is the index of the band's macro in macroGroups.
struct BandLayout
{
    const char* label; // with fine tune
    double minimum, maximum, step; // of the frequency slider, in its unit
    int group;
    bool kilohertz;
    const char* tooltip; // without fine tune
};

// Rows are matched by position with Ids::micEqGainIds and Ids::micEqFreqIds. Bands of one group
// share the same range, so fine tune can leave their frequencies in any order;
// sortBandsByFrequency puts them right afterwards.
const BandLayout fullSizeBands[] {
    { "31.5Hz", 30, 300, 0.5, 0, false, nullptr }, { "63Hz", 30, 300, 0.5, 0, false, nullptr },
    { "125Hz", 30, 300, 0.5, 0, false, nullptr },  { "250Hz", 30, 300, 0.5, 0, false, nullptr },
    { "500Hz", 0.3, 2.0, 0.1, 1, true, nullptr },  { "1KHz", 0.3, 2.0, 0.1, 1, true, nullptr },
    { "2KHz", 0.3, 2.0, 0.1, 1, true, nullptr },   { "4KHz", 2.1, 18, 0.1, 2, true, nullptr },
    { "8KHz", 2.1, 18, 0.1, 2, true, nullptr },    { "16KHz", 2.1, 18, 0.1, 2, true, nullptr },
};

// Matched by position with the Mini identifiers. The ranges follow each other and meet only at 800
// Hz, so these bands stay in ascending order without sorting.
const BandLayout miniBands[] {
    { "90Hz", 30, 90, 1, 0, false, "Very low voice range, rumble" },
    { "160Hz", 100, 300, 1, 0, false, "Thickness and fullness" },
    { "480Hz", 310, 800, 1, 1, false, "Honk or boxiness" },
    { "1.5KHz", 0.8, 2.5, 0.1, 1, true, "Nasal sounds" },
    { "4.5KHz", 2.6, 5.0, 0.1, 2, true, "Presence or \"in your face\"" },
    { "7.8KHz", 5.1, 18, 0.1, 2, true, "\"Air\" and \"Siblance(ess sounds)\"" },
};

// The band ranges are half open: fullFirst 4 and fullEnd 7 mean bands 4, 5 and 6. They have to
// agree with the group numbers in the two band tables.
struct MacroGroup
{
    const char* title;
    const char* property;
    int fullFirst, fullEnd, miniFirst, miniEnd;
    const char* tooltip;
};

const MacroGroup macroGroups[] {
    { "Bass", "MIC_BASS_MACRO", 0, 4, 0, 2, "Controls several low frequencies simultaneously" },
    { "Mid", "MIC_MID_MACRO", 4, 7, 2, 4, "Controls several mid frequencies simultaneously" },
    { "Treble", "MIC_TREBLE_MACRO", 7, 10, 4, 6, "Controls several high frequencies simultaneously" },
};

// The table's length is taken from the array type, so adding a row needs no separate count.
template <size_t count>
void fillSection (DSPComponent& section, const SectionSlider (&sliders)[count])
{
    for (const auto& s : sliders)
    {
        // The argument order differs from the struct: the maximum comes before the step, and the
        // minimum goes last.
        section.addSlider (translateText (s.title), s.parameter, s.maximum, s.step, s.advanced, s.kind, s.suffix,
                           s.minimum);
        if (s.tooltip != nullptr)
            section.setControlTooltip (s.parameter, translateText (s.tooltip));
    }
}

bool connectedToMini()
{
    // Reads the stored setting at every call instead of the productId member, and takes a missing
    // entry as the full-size device.
    return UserSettings::get().getIntValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull)
           == kelva::dice::kProductIdMini;
}

void logModeEvent (const juce::String& property, bool advanced)
{
    juce::StringPairArray parameters;
    parameters.set ("property", property);
    parameters.set ("value", advanced ? "true" : "false");
    juce::Analytics::getInstance()->logEvent ("Mic DSP Parameter", parameters);
}
} // namespace

// modelRoot is moved into root first, so the later initialisers have to use root.
AudioSettings::AudioSettings (std::shared_ptr<juce::ValueTree> modelRoot, MicProfileManager& profileManager)
    : root (std::move (modelRoot)), dspTree (root->getOrCreateChildWithName (Ids::dspTree, nullptr)),
      profileUITree (profileManager.getMicProfileUITree()), manager (profileManager),
      micProfileFilter ("*.ravixMicProfile", {}, translateText ("All Ravix Mic Profile Files")),
      browser (getMicProfilesFolder(), manager, &micProfileFilter, root), micSetup ("micSetup", root),
      compressor ("MIC_COMP", translateText ("COMPRESSOR"), true), gate ("MIC_GATE", translateText ("GATE"), true),
      deEsser ("MIC_DEESS", translateText ("DE-ESSER"), false),
      chatCompressor ("CHAT_COMP", translateText ("COMPRESSOR"), true),
      equaliser (root, profileUITree, "MIC_EQ", true, translateText ("EQUALIZER"), this)
{
    auto& settings = UserSettings::get();
    productId = settings.getIntValue (SettingKeys::connectedProdID, kelva::dice::kProductIdFull);
    const int lastProductId = settings.getIntValue (SettingKeys::lastConnectedProdID, 0);
    setupTree = root->getOrCreateChildWithName (Ids::setupTree, nullptr);

    // A listener on the root also hears changes in the trees below it. writeDsp excludes this
    // object, so the values written during the set-up below do not come back here.
    root->addListener (this);
    profileUITree.addListener (this);

    addAndMakeVisible (viewport);
    addAndMakeVisible (content);
    addAndMakeVisible (browser);
    content.addAndMakeVisible (micSetup);
    content.addAndMakeVisible (equaliser);

    equaliser.addSliderListener (this);
    rebuildEqualiser (productId);
    buildSections();
    // Comes after buildSections, which makes the sections visible, the de-esser among them.
    if (lastProductId == kelva::dice::kProductIdMini)
        deEsser.setVisible (false);

    fillSection (chatCompressor, chatCompressorSliders);
    addChildComponent (chatCompressor);

    equaliser.setAdvanced ((bool) profileUITree.getProperty (Ids::eqAdvanced, false));
    updateEqualiserMode();
    updateCompressorMode();
    updateGateMode (gate.isAdvanced());

    // Moves content from this component into the viewport. The false keeps ownership here, since
    // content is a member.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarThickness (8);
    for (auto* bar : { &viewport.getHorizontalScrollBar(), &viewport.getVerticalScrollBar() })
        bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
}

AudioSettings::~AudioSettings()
{
    root->removeListener (this);
    profileUITree.removeListener (this);
    manager.removeChangeListener (this);
    // Lets go of content before the members are destroyed.
    viewport.setViewedComponent (nullptr, false);
}

// Fills the three sections, connects them and restores their saved modes. Sliders come first, so
// that the values loaded by updateGateMode have controls to go to.
void AudioSettings::buildSections()
{
    const std::pair<DSPComponent*, const char*> titled[] {
        { &compressor, "Controls the loudest and softest mic sounds to give a more even sound" },
        { &gate, "Shuts off your mic when input goes below the set threshold" },
        { &deEsser, "Reduces \"ess\" sounds in the signal" },
    };
    fillSection (compressor, compressorSliders);
    fillSection (gate, gateSliders);
    fillSection (deEsser, deEsserSliders);
    for (const auto& [section, tooltip] : titled)
    {
        content.addAndMakeVisible (*section);
        section->setTitleTooltip (translateText (tooltip));
        section->addSliderListener (this);
        section->addChangeListener (this);
    }

    compressor.setAdvanced ((bool) profileUITree.getProperty (Ids::compAdvanced, false));
    // Makes sure that the property exists and is a whole number: 37.6 becomes 37 and an absent
    // value becomes 0. updateGateMode below therefore shows 0 in that case, not its own fallback
    // of 100.
    writeDsp (Ids::MIC_GATE_ATTEN, (int) dspTree.getProperty (Ids::MIC_GATE_ATTEN, 0));
    updateGateMode ((bool) profileUITree.getProperty (Ids::gateAdvanced, false));
}

// Other listeners still hear the change, while this object does not, although it listens on the
// root. As with any tree write, storing an equal value notifies no one; callers that need an
// announcement anyway send it themselves.
void AudioSettings::writeDsp (const juce::Identifier& name, const juce::var& value)
{
    dspTree.setPropertyExcludingListener (this, name, value, nullptr);
}

double AudioSettings::dspNumber (const juce::Identifier& name, double fallback) const
{
    return (double) dspTree.getProperty (name, fallback);
}

// Carries a value from the tree to a control. The fallback is only handed to the control; it is
// not written to the tree here.
void AudioSettings::loadDspControl (DSPComponent& section, const juce::Identifier& name, double fallback)
{
    section.setControlValue (name.toString(), false, dspNumber (name, fallback));
}

void AudioSettings::loadEqualiserControl (const juce::Identifier& name, double fallback)
{
    equaliser.setControlValue (name.toString(), false, dspNumber (name, fallback));
}

// Throws away the equaliser's sliders and builds those for the given device and the current fine
// tune state. The id is a parameter because valueTreePropertyChanged calls this before it updates
// productId. It is also the way to refresh the frequency labels, which are fixed when a band
// slider is added.
void AudioSettings::rebuildEqualiser (int forProductId)
{
    equaliser.clearSliders();
    // Advanced mode is switched off while sliders are added and switched back on once the bands
    // are complete.
    const bool wasAdvanced = equaliser.isAdvanced();
    if (wasAdvanced)
        equaliser.setAdvanced (false);

    for (int group = 0; group < 3; ++group)
        equaliser.addMacroSlider (translateText (macroGroups[group].title), macroGroups[group].property, group, -9.0,
                                  9.0, 1.0);
    equaliser.setTitleTooltip (translateText ("Controls various frequencies to shape the sound of your voice"));
    for (const auto& macro : macroGroups)
        equaliser.setControlTooltip (macro.property, translateText (macro.tooltip));

    // Id 0 counts as full size. Any other unknown id gets the macro sliders only and leaves the
    // de-esser's visibility as it was.
    const bool fullSize = forProductId == kelva::dice::kProductIdFull || forProductId == 0;
    const bool mini = forProductId == kelva::dice::kProductIdMini;
    if (fullSize || mini)
    {
        const auto* layout = fullSize ? fullSizeBands : miniBands;
        const auto& gains = fullSize ? Ids::micEqGainIds : Ids::micMiniEqGainIds;
        const auto& frequencies = fullSize ? Ids::micEqFreqIds : Ids::micMiniEqFreqIds;
        const bool fineTune = equaliser.isFineTuneEnabled();
        // Has to run before the loop, which reads the frequencies for the labels. With fine tune
        // on, the bands keep their places while their frequencies are being changed.
        if (fullSize && ! fineTune)
            sortBandsByFrequency();

        // band indexes gains, frequencies and layout together, so a table needs at least as many
        // rows as there are gain identifiers.
        for (int band = 0; band < gains.size(); ++band)
        {
            const auto& shape = layout[band];
            const auto gain = gains[band].toString();
            if (fineTune)
            {
                equaliser.addFineTuneBand (shape.label, gain, shape.kilohertz, shape.group, -9.0, 9.0, 1.0,
                                           shape.minimum, shape.maximum, shape.step);
                continue;
            }
            // Without fine tune the label comes from the stored frequency, not from the table.
            equaliser.addBandSlider (MicParameterMaths::bandFrequencyLabel (dspNumber (frequencies[band], 0.0)), gain,
                                     shape.group, -9.0, 9.0, 1.0);
            if (shape.tooltip != nullptr)
                equaliser.setControlTooltip (gain, translateText (shape.tooltip));
        }
        deEsser.setVisible (fullSize);
    }

    if (wasAdvanced)
        equaliser.setAdvanced (true);
    // The new sliders hold no stored values yet; this and the next call bring them in from the
    // tree.
    updateEqualiserMode();
    equaliser.setControlValuesFromTree (dspTree);
    equaliser.setSize (equaliser.getPreferredWidth(), equaliser.getHeight());
    // setSize calls resized only when the size really changes, so an unchanged width would leave
    // the new sliders without a layout.
    equaliser.resized();
    layOutAgain();
}

// Called when the sections' widths may have changed while this component's own size has not; no
// resize would reach it or its parent then.
void AudioSettings::layOutAgain()
{
    resized();
    if (auto* parent = getParentComponent())
        parent->resized();
}

// Gives every band from firstBand up to, but not including, endBand the macro's value, in the
// control and in the tree. Both are needed, as writeDsp sends nothing back to this object.
void AudioSettings::applyEqualiserMacro (int firstBand, int endBand, bool mini, int value)
{
    const auto& gains = mini ? Ids::micMiniEqGainIds : Ids::micEqGainIds;
    for (int band = firstBand; band < endBand; ++band)
    {
        equaliser.setControlValue (gains[band].toString(), false, value);
        writeDsp (gains[band], value);
    }
}

// Sets threshold and make-up gain only; ratio, attack and release keep their values. The amount
// itself is not stored here, and updateCompressorMode later works it out from the threshold.
void AudioSettings::applyCompressorMacro (int amount)
{
    const auto setting = MicParameterMaths::compressorMacro (amount);
    compressor.setControlValue (Ids::MIC_COMP_THRESHOLD.toString(), false, setting.threshold);
    writeDsp (Ids::MIC_COMP_THRESHOLD, setting.threshold);
    compressor.setControlValue (Ids::MIC_COMP_MAKEUPGAIN.toString(), false, setting.makeUpGain);
    writeDsp (Ids::MIC_COMP_MAKEUPGAIN, setting.makeUpGain);
}

// The threshold is the leading value and the amount follows from it. An absent amount reads as 0,
// so a computed 0 is not written in that case.
void AudioSettings::syncGateMacroFromThreshold()
{
    const int amount = MicParameterMaths::gateAmountForThreshold ((int) dspTree[Ids::MIC_GATE_THRESOLD]);
    if (amount != (int) dspTree[Ids::MIC_GATE_MACRO_AMOUNT])
        writeDsp (Ids::MIC_GATE_MACRO_AMOUNT, amount);
}

void AudioSettings::updateCompressorMode()
{
    writeDsp (Ids::MIC_COMP_SELECT, 1);
    // In simple mode the macro's position is recovered from the stored threshold. The detailed
    // controls below are loaded in both modes, ready for a switch.
    if (! compressor.isAdvanced())
        compressor.setControlValue (
            "MIC_COMP_MACRO", false,
            MicParameterMaths::compressorPosition ((float) dspNumber (Ids::MIC_COMP_THRESHOLD, 0.0)));
    loadDspControl (compressor, Ids::MIC_COMP_THRESHOLD, 0.0);
    loadDspControl (compressor, Ids::MIC_COMP_RATIO, 9.0);
    loadDspControl (compressor, Ids::MIC_COMP_ATTACK, 1.0);
    loadDspControl (compressor, Ids::MIC_COMP_RELEASE, 9.0);
    loadDspControl (compressor, Ids::MIC_COMP_MAKEUPGAIN, 0.0);
}

// Brings the gate's controls and values in line with the given mode. It also sets the mode on the
// section, so callers need not do that first.
void AudioSettings::updateGateMode (bool advanced)
{
    gate.setAdvanced (advanced);
    writeDsp (Ids::MIC_GATE_ENABLE, 1);
    // Comes before the amount is loaded below, so that the control shows the value that belongs to
    // the threshold.
    syncGateMacroFromThreshold();
    if (advanced)
        dspTree.sendPropertyChangeMessage (Ids::MIC_GATE_THRESOLD);
    else
        loadDspControl (gate, Ids::MIC_GATE_MACRO_AMOUNT, 50.0);

    // Removed first, so that the write is announced even when the mode was 2 already.
    dspTree.removeProperty (Ids::MIC_GATE_MODE, nullptr);
    // The removal above does reach this object, because nothing is excluded there, but
    // valueTreePropertyChanged ignores a change in this tree.
    writeDsp (Ids::MIC_GATE_MODE, 2);

    loadDspControl (gate, Ids::MIC_GATE_ATTACK, 0.0);
    loadDspControl (gate, Ids::MIC_GATE_THRESOLD, -30.0);
    loadDspControl (gate, Ids::MIC_GATE_MACRO_AMOUNT, 50.0);
    loadDspControl (gate, Ids::MIC_GATE_RELEASE, 19.0);
    loadDspControl (gate, Ids::MIC_GATE_ATTEN, 100.0);
    // Announced even if unchanged, like the threshold above, but in both modes.
    dspTree.sendPropertyChangeMessage (Ids::MIC_GATE_ATTEN);
}

// Loads the equaliser from the tree for the device named in the stored setting. In simple mode
// each macro's position is worked out from the gains of its bands, as it is not stored.
void AudioSettings::updateEqualiserMode()
{
    const bool mini = connectedToMini();
    const auto& gains = mini ? Ids::micMiniEqGainIds : Ids::micEqGainIds;
    const auto& frequencies = mini ? Ids::micMiniEqFreqIds : Ids::micEqFreqIds;

    if (! equaliser.isAdvanced())
    {
        for (const auto& macro : macroGroups)
        {
            juce::Array<int> bandGains;
            // The Mini has fewer bands, so the range has to be chosen together with gains: Mid
            // covers bands 4 to 6 at full size but 2 and 3 on the Mini.
            for (int band = mini ? macro.miniFirst : macro.fullFirst; band < (mini ? macro.miniEnd : macro.fullEnd);
                 ++band)
                bandGains.add ((int) dspTree[gains[band]]);
            equaliser.setControlValue (macro.property, false, MicParameterMaths::macroPosition (bandGains));
        }
    }
    for (int band = 0; band < gains.size(); ++band)
    {
        loadEqualiserControl (gains[band], 0.0);
        loadEqualiserControl (frequencies[band], 0.0);
    }
}

// Reorders the full-size bands in the tree by ascending frequency. Gain travels with its
// frequency: 250 Hz at 2 followed by 100 Hz at 5 becomes 100 Hz at 5 followed by 250 Hz at 2.
void AudioSettings::sortBandsByFrequency()
{
    std::vector<MicParameterMaths::Band> bands;
    for (int band = 0; band < Ids::micEqFreqIds.size(); ++band)
        bands.push_back ({ Ids::micEqFreqIds[band].toString(), (float) dspNumber (Ids::micEqFreqIds[band], 0.0),
                           (int) dspTree[Ids::micEqGainIds[band]] });

    const auto sorted = MicParameterMaths::sortedByFrequency (bands);
    // Only a changed frequency at some position counts as a move. Without one the tree is left
    // alone.
    bool moved = false;
    for (size_t band = 0; band < sorted.size(); ++band)
        moved = moved || sorted[band].frequency != bands[band].frequency;
    if (! moved)
        return;

    for (int band = 0; band < Ids::micEqFreqIds.size(); ++band)
    {
        // The identifiers stay in place and only the values move between them, so the first
        // identifier ends up with the lowest frequency.
        writeDsp (Ids::micEqFreqIds[band], (double) sorted[(size_t) band].frequency);
        writeDsp (Ids::micEqGainIds[band], sorted[(size_t) band].gain);
    }
}

// Copies the properties of one tree but not its children. Properties that only the destination has
// are kept.
void AudioSettings::copyTreeProperties (const juce::ValueTree& source, juce::ValueTree& destination)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        const auto& value = source[name];
        // setProperty stays silent for an equal value, so the change is announced by hand. Loading
        // a profile thus reaches the listeners for all its properties, this object included.
        if (destination.hasProperty (name) && destination[name] == value)
            destination.sendPropertyChangeMessage (name);
        else
            destination.setProperty (name, value, nullptr);
    }
}

// Has to stay in step with resized, which subtracts the browser column and one gap to size the
// content. At scale 1 the fixed part is 240 + 164 + 4 * 16 = 468; taking off 256 leaves 212, which
// is the setup panel and three gaps. A de-esser with a width adds one gap more.
int AudioSettings::getPreferredWidth() const
{
    const int gap = scaledLength (16.0f);
    const int deEsserWidth = deEsser.getPreferredWidth();
    return gate.getPreferredWidth() + equaliser.getPreferredWidth() + compressor.getPreferredWidth() + deEsserWidth
           + scaledLength (240.0f) + scaledLength (164.0f) + 4 * gap + (deEsserWidth != 0 ? gap : 0);
}

void AudioSettings::resized()
{
    const auto visible = viewport.getViewArea();
    // The scroll position is kept as a share of the content width, taken before the content is
    // resized. With x = 250 of 1000 the share is 0.25, and at a new width of 1200 the view goes to
    // 300. A view scrolled to the right end counts as 1.0, so it stays at the end when sections
    // grow.
    double proportion = 0.0;
    if (content.getWidth() != 0)
        proportion = visible.getRight() >= content.getWidth() && visible.getX() != 0
                         ? 1.0
                         : (double) visible.getX() / content.getWidth();

    const int columnWidth = scaledLength (240.0f);
    const int gap = scaledLength (16.0f);
    const int outerMargin = scaledLength (32.0f);
    // The preferred width holds the browser column and one gap more than the strip of sections.
    content.setBounds (0, 0, getPreferredWidth() - scaledLength (256.0f), scaledLength (287.0f));
    browser.setBounds (scaledLength ((float) outerMargin), 0, columnWidth, scaledLength (286.0f));

    // Without a parent the width of the display is used, and 0 if no display is found.
    int parentWidth = 0;
    if (auto* parent = getParentComponent())
        parentWidth = parent->getWidth();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        parentWidth = display->userArea.getWidth();
    const int viewportWidth = juce::jmin (parentWidth - gap - columnWidth - scaledLength (64.0f), content.getWidth());
    // Decides whether a centred viewport would run into the browser column. At scale 1 with a
    // parent of 1400 the limit is 700 - 32 - 16 - 240 = 412. Content of 1500 is cut to a viewport
    // of 1080, half of which is 540, so it is placed beside the column at x = 288. Content of 700
    // gives 350 and is centred.
    if (viewportWidth / 2 >= parentWidth / 2 - outerMargin - gap - columnWidth)
        viewport.setBounds (outerMargin + gap + columnWidth, 0, viewportWidth, getHeight());
    else
        viewport.setBounds (
            juce::Rectangle<int> (viewportWidth, getHeight()).withCentre (getLocalBounds().getCentre()));

    const int sectionHeight = scaledLength (286.0f);
    micSetup.setBounds (0, 0, scaledLength (164.0f), scaledLength (287.0f));
    // Starts after the setup panel and one gap, then moves on by each section's width plus a gap.
    int x = gap + scaledLength (164.0f);
    for (auto* section : std::initializer_list<juce::Component*> { &gate, &equaliser, &compressor })
    {
        // The equaliser is not a DSPComponent, so it is asked directly. The cast is valid for the
        // other two entries of the list; a new entry of another type would need its own case.
        const int width = section == &equaliser ? equaliser.getPreferredWidth()
                                                : static_cast<DSPComponent*> (section)->getPreferredWidth();
        section->setBounds (x, 0, width, sectionHeight);
        x += width + gap;
    }
    deEsser.setBounds (x, 0, deEsser.getPreferredWidth(), sectionHeight);

    // Comes last, since the position only makes sense with the new content and viewport sizes. The
    // viewport limits a position beyond the end.
    viewport.setViewPosition ((int) (content.getWidth() * proportion), 0);
}

void AudioSettings::sectionModeChanged (const juce::Identifier& flag, const juce::String& analyticsProperty,
                                        bool advanced)
{
    // The width follows from the sections as they are now, so callers have to rebuild or switch
    // them before calling this.
    setSize (getPreferredWidth(), scaledLength (297.0f));
    layOutAgain();
    // A changed flag calls valueTreePropertyChanged at once, so the section is refreshed there
    // before the event is logged. An unchanged flag sends nothing, and the refresh in
    // changeListenerCallback covers that case.
    profileUITree.setProperty (flag, advanced, nullptr);
    logModeEvent (analyticsProperty, advanced);
}

// Handles mode switches made in a section and profile changes announced by the manager.
void AudioSettings::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &equaliser)
    {
        // Rebuilt first, so that sectionModeChanged measures the equaliser with its new sliders.
        rebuildEqualiser (productId);
        sectionModeChanged (Ids::eqAdvanced, "Mic EQ Advanced", equaliser.isAdvanced());
        updateEqualiserMode();
        equaliser.setControlValuesFromTree (dspTree);
    }
    else if (source == &compressor)
    {
        sectionModeChanged (Ids::compAdvanced, "Mic Comp Advanced", compressor.isAdvanced());
        updateCompressorMode();
        compressor.setControlValuesFromTree (dspTree);
    }
    else if (source == &gate)
    {
        sectionModeChanged (Ids::gateAdvanced, "Mic Gate Advanced", gate.isAdvanced());
        updateGateMode (gate.isAdvanced());
    }
    else if (source == &manager)
    {
        loadCurrentMicProfile();
    }
    repaint();
}

void AudioSettings::loadCurrentMicProfile()
{
    const auto profile = manager.getCurrentProfile();
    const std::pair<const juce::Identifier*, juce::ValueTree*> trees[] {
        { &Ids::dspTree, &dspTree },
        { &Ids::setupTree, &setupTree },
        { &Ids::micProfileUI, &profileUITree },
    };
    // The order matters: the DSP values are in place and shown before the UI tree is copied. Its
    // mode flags then arrive in valueTreePropertyChanged and refresh the sections from the new
    // values. A tree missing from the profile leaves the current one as it is.
    for (const auto& [name, destination] : trees)
    {
        const auto source = profile->getChildTreeByName (*name);
        if (source.isValid())
            copyTreeProperties (source, *destination);
        if (destination == &dspTree)
        {
            updateGateMode (gate.isAdvanced());
            updateCompressorMode();
            updateEqualiserMode();
            // The de-esser has no update method of its own, so its control is loaded directly.
            deEsser.setControlValuesFromTree (dspTree);
        }
    }
}

// The slider's parent tells which kind of control moved and under which name the value is stored.
// Macro sliders are recognised before the general case, because they set other values instead.
void AudioSettings::sliderValueChanged (juce::Slider* slider)
{
    auto* parent = slider->getParentComponent();
    const double value = slider->getValue();
    // Cuts towards zero, so -3.7 gives -3. Going through float first turns a value such as
    // 2.999999999 into 3, where a direct cut would give 2.
    const int whole = (int) (float) value;

    if (auto* eqSlider = dynamic_cast<EQSlider*> (parent))
    {
        const auto& name = eqSlider->getPropertyName();
        bool isMacro = false;
        for (const auto& macro : macroGroups)
        {
            if (name.contains (macro.property))
            {
                // Writes the bands of both device layouts, whichever is connected. Bass at 3 sets
                // full-size bands 0 to 3 and Mini bands 0 and 1 to 3.
                applyEqualiserMacro (macro.fullFirst, macro.fullEnd, false, whole);
                applyEqualiserMacro (macro.miniFirst, macro.miniEnd, true, whole);
                isMacro = true;
                break;
            }
        }
        if (! isMacro)
            writeDsp (name, whole);
    }
    else if (auto* settingsSlider = dynamic_cast<SettingsSlider*> (parent))
    {
        const auto& name = settingsSlider->getParameterName();
        if (name.contains ("MIC_COMP_MACRO"))
        {
            applyCompressorMacro (whole);
        }
        else if (name.contains ("MIC_GATE_MACRO_AMOUNT"))
        {
            writeDsp (Ids::MIC_GATE_THRESOLD, MicParameterMaths::gateThreshold (whole));
            // The amount is worked out again from the new threshold, so the stored pair always
            // agrees even if several amounts share one threshold.
            syncGateMacroFromThreshold();
        }
        else if (name.contains ("MIC_GATE_THRESOLD"))
        {
            writeDsp (Ids::MIC_GATE_THRESOLD, whole);
            syncGateMacroFromThreshold();
        }
        else
        {
            writeDsp (name, whole);
        }
    }
    else if (auto* band = dynamic_cast<EQFineTuneSlider*> (parent))
    {
        // Fine tune values are stored with their fraction, unlike the other sliders. The frequency
        // is read through getFrequency, since the slider may run in kilohertz.
        if (slider == &band->getGainSlider())
            writeDsp (band->getGainPropertyName(), value);
        else
            writeDsp (band->getFrequencyPropertyName(), band->getFrequency());
    }
    else
    {
        // A slider in any other parent stores nothing, so the browser is not repainted either.
        return;
    }
    browser.repaint();
}

void AudioSettings::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Checked before the tree is, because this property does not have to lie in the profile UI
    // tree.
    if (property.toString().contains ("ConnectedDeviceID"))
    {
        const int id = tree[property];
        if (id != productId)
        {
            // Uses the new id directly; productId follows afterwards. The same id again causes no
            // rebuild.
            rebuildEqualiser (id);
            productId = id;
        }
        return;
    }
    // Compares the tree objects themselves, not their contents. Changes in the DSP and setup trees
    // end here.
    if (tree != profileUITree)
        return;

    const bool flag = tree[property];
    if (property == Ids::eqAdvanced)
    {
        // The mode is set before the rebuild, which reads it, puts it aside and restores it.
        equaliser.setAdvanced (flag);
        rebuildEqualiser (productId);
        updateEqualiserMode();
    }
    else if (property == Ids::compAdvanced)
    {
        compressor.setAdvanced (flag);
        updateCompressorMode();
    }
    else if (property == Ids::gateAdvanced)
    {
        updateGateMode (flag);
    }
    else if (property == Ids::eqFineTuneEnabled)
    {
        // Fine tune uses another kind of band slider, so the bands have to be built anew. The
        // rebuild also sorts them by frequency when fine tune is switched off on a full-size
        // device.
        equaliser.setFineTuneEnabled (flag);
        rebuildEqualiser (productId);
    }
    // Runs for any property of the profile UI tree, including those without a branch above.
    layOutAgain();
}
