/*
 * Keeps a constant table with one row for each effect group and copies a row into an
 * EffectComponent on request. Both public methods find the row through findEntry() by exact,
 * case-sensitive name, and an unknown group leads to no action or an empty string. The rows hold
 * untranslated texts; translation happens in configure(), so a block keeps the language that was
 * active when it was filled. Parameter and property names are never translated, since they are the
 * keys that tie the controls to the model.
 */
#include "EffectBlockSetup.h"

#include "core/EmbeddedResources.h"
#include "core/TranslationManager.h"

namespace
{
// One row of a block's style list: the text to translate and the name under which the embedded
// style data is looked up.
struct StyleEntry
{
    const char* displayName;
    const char* resourceName;
};

// One advanced slider. The fields are handed on in configure(), which adds a step of 1.0 for each
// of them, so a row cannot ask for a finer step; setSliderInterval() on the block can change it
// later.
struct SliderEntry
{
    const char* title;
    const char* suffix;
    // The key by which the block finds the slider again, for values from the tree as well as for
    // tooltips. It must match the model's property name exactly.
    const char* parameter;
    double minimum, maximum;
    // Passed on unchanged to the SettingsSlider, which alone interprets it; nothing in this table
    // depends on its value.
    int kind;
};

// A tooltip is matched to a slider by parameter name, not by position. It may also name the amount
// slider, which has no row here because the block makes it in its own constructor.
struct TooltipEntry
{
    const char* parameter;
    const char* text;
};

struct BlockEntry
{
    const char* group;
    // Cannot be derived from the group name: "echoEncoder" stores its style under "DELAY_STYLE".
    // EffectComponent recognises a style property by finding exactly "STYLE" after the first
    // underscore, so a name with a further underscore before it would be missed.
    const char* styleProperty;
    const char* titleTooltip;
    const char* styleTooltip;
    // The order is part of the stored data, because the model keeps only the index. For reverb, 0
    // is "Library" and 2 is "Music Club"; inserting or moving a row would make saved indices
    // select another style.
    std::vector<StyleEntry> styles;
    // The order here is the order from left to right on screen. The list may be empty, as for the
    // gender block, which then has only its amount slider.
    std::vector<SliderEntry> sliders;
    std::vector<TooltipEntry> sliderTooltips;
};

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid. It is constant, and C++ makes the first construction thread-safe.
const std::vector<BlockEntry>& blockEntries()
{
    // Neighbouring robot bands overlap slightly in their frequency values: low ends at 88 where
    // mid starts at 86, and mid ends at 184 where high starts at 182.
    static const std::vector<BlockEntry> entries {
        { "reverbEncoder",
          "REVERB_STYLE",
          "Reverb changes the \"room\" effect of your voice.",
          "Reverb style indicates the type of \"room\" you're trying to emulate. The bigger the room, the longer the "
          "tail.",
          { { "Library", "REVERB_LIBRARY_json" },
            { "Dark Bloom", "REVERB_DARK_BLOOM_json" },
            { "Music Club", "REVERB_MUSIC_CLUB_json" },
            { "Real Plate", "REVERB_REAL_PLATE_json" },
            { "Chapel", "REVERB_CHAPEL_json" },
            { "Hockey Arena", "REVERB_HOCKEY_ARENA_json" } },
          { { "DECAY", "ms", "REVERB_DECAY", 1, 290, 4 },
            { "EARLY LEVEL", "dB", "REVERB_EARLYLEVEL", -25, 0, 0 },
            { "TAIL LEVEL", "dB", "REVERB_TAILLEVEL", -25, 0, 0 },
            { "PREDELAY", "ms", "REVERB_PREDELAY", 0, 100, 0 },
            { "LO COLOR", "", "REVERB_LOCOLOR", -50, 50, 0 },
            { "HI COLOR", "", "REVERB_HICOLOR", -50, 50, 0 },
            { "HI FACTOR", "", "REVERB_HIFACTOR", -25, 25, 0 },
            { "DIFFUSE", "", "REVERB_DIFFUSE", -50, 50, 0 },
            { "MODSPEED", "", "REVERB_MODSPEED", -25, 25, 0 },
            { "MODDEPTH", "", "REVERB_MODDEPTH", -25, 25, 0 } },
          { { "REVERB_KNOB_POSITION",
              "The greater the amount of reverb, the less of your \"dry\" mic signal you will hear." } } },
        { "echoEncoder",
          "DELAY_STYLE",
          "Echo recreates a series of sounds created by your mic and sends it back to the listener - like yelling in "
          "a cave.",
          "Echo Style refers to the different types of echoes that you can choose from.",
          { { "Quarter", "ECHO_QUARTER_json" },
            { "Eighth", "ECHO_EIGHTH_json" },
            { "Triplet", "ECHO_TRIPLET_json" },
            { "Ping Pong", "ECHO_PING_PONG_3_json" },
            { "Classic Slap", "ECHO_CLASSIC_SLAP_json" },
            { "MultiTap", "ECHO_MULTITAP_2_json" } },
          { { "FEEDBACK", "%", "DELAY_FB_CONTROL", 0, 100, 0 },
            { "TEMPO", "BPM", "DELAY_TEMPO", 45, 300, 0 },
            { "DELAY L", "ms", "DELAY_TIME_L", 0, 2500, 0 },
            { "DELAY R", "ms", "DELAY_TIME_R", 0, 2500, 0 },
            { "FEEDBACK L", "%", "DELAY_FB_L", 0, 100, 0 },
            { "XFB L to R", "%", "DELAY_XFB_L_R", 0, 100, 0 },
            { "FEEDBACK R", "%", "DELAY_FB_R", 0, 100, 0 },
            { "XFB R to L", "%", "DELAY_XFB_R_L", 0, 100, 0 } },
          { { "DELAY_KNOB_POSITION",
              "The Echo Amount refers to how long your voice will echo. Tap the physical active preset button on the "
              "Ravix face to set the tempo." } } },
        { "pitchEncoder",
          "PITCH_STYLE",
          "Raises or lowers the pitch of your voice",
          "\"Narrow\" allows you go up or down 12 semi-tones (1 octave), while \"Wide\" allows you pitch up or down 24 "
          "semi-tones (2 octaves).",
          { { "Narrow", "PITCH_NARROW_json" }, { "Wide", "PITCH_WIDE_json" } },
          { { "CHARACTER", "%", "PITCH_SHIFT_INST_RATIO", 0, 100, 0 } },
          { { "PITCH_KNOB_POSITION",
              "The Pitch Amount determines how many semi-tones higher or lower you want your voice to sound." },
            { "PITCH_SHIFT_INST_RATIO",
              "Adjusts the type of pitch shifting between a more character style shift and musical one. Lower values "
              "will be more true to your original voice but introduce more artifacts while higher values will sound "
              "more obviously different." } } },
        { "genderEncoder",
          "GENDER_STYLE",
          "Gender allows you to change the formant and timbre of your voice beyond pitch shifting. While \"Pitch\" is "
          "up and down, \"Gender\" is narrow and wide.",
          "The wider the Gender Style, the more extreme the effect. For smaller timbre changes, use \"Narrow.\" For "
          "large ones, use \"Wide.\"",
          { { "Narrow", "GENDER_NARROW_json" }, { "Medium", "GENDER_MEDIUM_json" }, { "Wide", "GENDER_WIDE_json" } },
          {},
          { { "GENDER_KNOB_POSITION",
              "The Amount refers to how drastic the formant shift is. Smaller amounts are less drastic than larger "
              "amounts." } } },
        { "megaphoneEffect",
          "MEGAPHONE_STYLE",
          "Megaphone will change your voice to make you sound like you're coming out of a AM speaker, walkie talkie, "
          "or similar.",
          "You can change the megaphone presets to best suit the situation and your voice.",
          { { "Megaphone", "MEGAPHONE_MEGAPHONE_json" },
            { "Radio", "MEGAPHONE_RADIO_json" },
            { "On The Phone", "MEGAPHONE_ON_THE_PHONE_json" },
            { "Overdrive", "MEGAPHONE_OVERDRIVE_json" },
            { "Buzz Cutt", "MEGAPHONE_BUZZ_CUTT_json" },
            { "Tweed", "MEGAPHONE_TWEED_json" } },
          { { "AMOUNT", "%", "TRANS_DIST_AMT", 0, 100, 0 }, { "POST GAIN", "dB", "TRANS_POSTGAIN", -20, 20, 0 } },
          {} },
        { "robotEffect",
          "ROBOT_STYLE",
          "The Robot effect ... makes your voice sound ... like a robot.",
          "We created 3 \"default\" robot voices for you.",
          { { "Robot 1", "ROBOT_1_json" }, { "Robot 2", "ROBOT_2_json" }, { "Robot 3", "ROBOT_3_json" } },
          { { "LOW GAIN", "dB", "ROBOT_VOCODER_LOW_GAIN", -12, 12, 0 },
            { "LOW FREQ", "", "ROBOT_VOCODER_LOW_FREQ", 0, 88, 7 },
            { "LOW WIDTH", "", "ROBOT_VOCODER_LOW_BW", 0, 32, 8 },
            { "MID GAIN", "dB", "ROBOT_VOCODER_MID_GAIN", -12, 12, 0 },
            { "MID FREQ", "", "ROBOT_VOCODER_MID_FREQ", 86, 184, 7 },
            { "MID WIDTH", "", "ROBOT_VOCODER_MID_BW", 0, 32, 8 },
            { "HI GAIN", "dB", "ROBOT_VOCODER_HIGH_GAIN", -12, 12, 0 },
            { "HI FREQ", "", "ROBOT_VOCODER_HIGH_FREQ", 182, 240, 7 },
            { "HI WIDTH", "", "ROBOT_VOCODER_HIGH_BW", 0, 32, 8 },
            { "WAVEFORM", "", "ROBOT_SYNTHOSC_WAVEFORM", 0, 2, 9 },
            { "PULSE WIDTH", "%", "ROBOT_SYNTHOSC_PULSEWIDTH", 0, 100, 0 },
            { "THRESHOLD", "dB", "ROBOT_VOCODER_GATE_THRESHOLD", -36, 0, 0 },
            { "DRY MIX", "dB", "ROBOT_DRY_MIX", -36, 0, 0 } },
          {} },
        { "hardtuneEffect",
          "HARDTUNE_STYLE",
          "Hardtune will pitch correct your voice to the determined source so that even YOU can sing in key!",
          "Hardtune comes with 3 different styles. Natural is a subtle pitch correction, while Hard will force your "
          "voice to the \"correct\" note.",
          { { "Natural", "HARDTUNE_NATURAL_json" },
            { "Medium", "HARDTUNE_COUNTRY_json" },
            { "Hard", "HARDTUNE_POP_json" } },
          { { "AMOUNT", "", "HARDTUNE_AMOUNT", 0, 100, 0 },
            { "RATE", "", "HARDTUNE_RATE", 0, 100, 0 },
            { "WINDOW", "", "HARDTUNE_WINDOW", 0, 600, 0 } },
          { { "HARDTUNE_AMOUNT", "Determines how \"slammin\" or robotic the hardtune effect is" },
            { "HARDTUNE_RATE", "How quickly does the hardtune move you to the \"correct\" note" },
            { "HARDTUNE_WINDOW",
              "How far from the correct note does hardtune begin moving you closer. A smaller window will sound more "
              "natural." } } },
    };
    return entries;
}

// A linear search is enough for so short a table. The result points into the static table, so
// callers must not delete it, and it is null for an unknown group.
const BlockEntry* findEntry (const juce::String& group)
{
    for (const auto& entry : blockEntries())
        if (group == entry.group)
            return &entry;
    return nullptr;
}
} // namespace

// Call it once for each block: styles and sliders are appended, so a second call would show them
// twice and shift the new styles to higher indices.
void EffectBlockSetup::configure (EffectComponent& block, const juce::String& group)
{
    const auto* entry = findEntry (group);
    if (entry == nullptr)
        return;

    block.setTitleTooltip (translateText (entry->titleTooltip));
    block.setStyleTooltip (translateText (entry->styleTooltip));
    for (const auto& style : entry->styles)
    {
        // Starts at 0 so that the length is defined even if the lookup leaves it untouched.
        int size = 0;
        const char* data = EmbeddedResources::find (style.resourceName, size);
        // The style is added whether or not data was found, which keeps the later indices in step
        // with the model. A null pointer is caught when the data is read: getStyleData() then
        // returns an empty string.
        block.addStyle (translateText (style.displayName), data, size);
    }
    // The braces fill an EffectSliderSpec by position, so the order of these values must follow
    // the order of its fields.
    for (const auto& slider : entry->sliders)
        block.addSlider ({ translateText (slider.title), slider.parameter, slider.minimum, slider.maximum, 1.0,
                           slider.kind, translateText (slider.suffix) });
    // Comes after the sliders, because setSliderTooltip() silently ignores a name it cannot find.
    // "PITCH_SHIFT_INST_RATIO", for instance, exists only once the loop above has added it.
    for (const auto& tooltip : entry->sliderTooltips)
        block.setSliderTooltip (tooltip.parameter, translateText (tooltip.text));
}

// An empty result means that the group is unknown, so a caller should test for it before using the
// text as a property name: an Identifier must not be empty.
juce::String EffectBlockSetup::styleProperty (const juce::String& group)
{
    const auto* entry = findEntry (group);
    return entry != nullptr ? juce::String (entry->styleProperty) : juce::String();
}
