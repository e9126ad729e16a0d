/*
 * Holds constant tables of names and numbers and answers lookups in them by name. Each table is a
 * static vector created inside its accessor, so its address stays the same and can serve as the
 * key of its index. The lookups by name all go through one function, which builds a sorted map the
 * first time a table is asked about and shares those maps behind a mutex. Two further functions
 * work by number: one lists the channel for each fader source position, the other turns a channel
 * back into its level property.
 */
#include "ControlTables.h"

#include "core/Identifiers.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace
{
// Finds a value by exact, case-sensitive name. The index is kept under the address of rows, so
// callers must pass a table that is never destroyed or changed; a temporary vector could leave a
// stale index for a later one at the same address. A name listed twice keeps its first value,
// because emplace does not overwrite. The name must not be null, as it is converted to
// std::string.
int32_t lookUp (const std::vector<ControlTables::Row>& rows, const char* name)
{
    // Built on first use; the tables never change afterwards.
    static std::map<const std::vector<ControlTables::Row>*, std::map<std::string, int32_t>> indices;
    // The lock has to cover the search as well as the filling: C++ makes the creation of the
    // static maps thread-safe, but not a search in one thread while another inserts.
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock (guard);
    // Creates an empty index for a table not seen before, which the next step takes as the sign to
    // fill it.
    auto& index = indices[&rows];
    if (index.empty())
        for (const auto& row : rows)
            index.emplace (row.name.toString().toStdString(), row.value);
    const auto found = index.find (name);
    // 0 is also a real value in several tables, for instance micLevel is channel 0, so the result
    // alone does not show that a name was missing.
    return found == index.end() ? 0 : found->second;
}
} // namespace

const std::vector<ControlTables::Row>& ControlTables::parameterDefaults()
{
    // The full-size _F values rise by 23 or 24 from band to band (16, 40, 63, 87 and so on),
    // whereas the mini ones are on another scale, from 90 to 7800; do not copy between the two
    // sets. A band's name is not its default either: MIC_MINI_EQ_250HZ_F starts at 160 and
    // MIC_MINI_EQ_3KHZ_F at 4500.
    static const std::vector<ControlTables::Row> rows {
        { "MIC_EQ_31.5HZ_GAIN", 0 },     { "MIC_EQ_31.5HZ_BW", 16 },        { "MIC_EQ_31.5HZ_F", 16 },
        { "MIC_EQ_63HZ_GAIN", 0 },       { "MIC_EQ_63HZ_BW", 16 },          { "MIC_EQ_63HZ_F", 40 },
        { "MIC_EQ_125HZ_GAIN", 0 },      { "MIC_EQ_125HZ_BW", 16 },         { "MIC_EQ_125HZ_F", 63 },
        { "MIC_EQ_250HZ_GAIN", 0 },      { "MIC_EQ_250HZ_BW", 16 },         { "MIC_EQ_250HZ_F", 87 },
        { "MIC_EQ_500HZ_GAIN", 0 },      { "MIC_EQ_500HZ_BW", 16 },         { "MIC_EQ_500HZ_F", 111 },
        { "MIC_EQ_1KHZ_GAIN", 0 },       { "MIC_EQ_1KHZ_BW", 16 },          { "MIC_EQ_1KHZ_F", 135 },
        { "MIC_EQ_2KHZ_GAIN", 0 },       { "MIC_EQ_2KHZ_BW", 16 },          { "MIC_EQ_2KHZ_F", 159 },
        { "MIC_EQ_4KHZ_GAIN", 0 },       { "MIC_EQ_4KHZ_BW", 16 },          { "MIC_EQ_4KHZ_F", 183 },
        { "MIC_EQ_8KHZ_GAIN", 0 },       { "MIC_EQ_8KHZ_BW", 16 },          { "MIC_EQ_8KHZ_F", 207 },
        { "MIC_EQ_16KHZ_GAIN", 0 },      { "MIC_EQ_16KHZ_BW", 16 },         { "MIC_EQ_16KHZ_F", 231 },
        { "MIC_MINI_EQ_90HZ_GAIN", 0 },  { "MIC_MINI_EQ_90HZ_BW", 13 },     { "MIC_MINI_EQ_90HZ_F", 90 },
        { "MIC_MINI_EQ_250HZ_GAIN", 0 }, { "MIC_MINI_EQ_250HZ_BW", 13 },    { "MIC_MINI_EQ_250HZ_F", 160 },
        { "MIC_MINI_EQ_500HZ_GAIN", 0 }, { "MIC_MINI_EQ_500HZ_BW", 13 },    { "MIC_MINI_EQ_500HZ_F", 480 },
        { "MIC_MINI_EQ_1KHZ_GAIN", 0 },  { "MIC_MINI_EQ_1KHZ_BW", 13 },     { "MIC_MINI_EQ_1KHZ_F", 1500 },
        { "MIC_MINI_EQ_3KHZ_GAIN", 0 },  { "MIC_MINI_EQ_3KHZ_BW", 13 },     { "MIC_MINI_EQ_3KHZ_F", 4500 },
        { "MIC_MINI_EQ_8KHZ_GAIN", 0 },  { "MIC_MINI_EQ_8KHZ_BW", 13 },     { "MIC_MINI_EQ_8KHZ_F", 7800 },
        { "MIC_MINI_COMP_SELECT", 1 },   { "MIC_MINI_DYN_COMP_AMOUNT", 0 }, { Ids::MIC_COMP_THRESHOLD, 0 },
        { Ids::MIC_COMP_RATIO, 0 },      { Ids::MIC_COMP_ATTACK, 0 },       { Ids::MIC_COMP_RELEASE, 0 },
        { Ids::MIC_COMP_MAKEUPGAIN, 0 }, { "MIC_GATE_AMOUNT", 0 },          { Ids::MIC_GATE_THRESOLD, -30 },
        { Ids::MIC_GATE_MODE, 2 },       { Ids::MIC_GATE_ATTACK, 0 },       { Ids::MIC_GATE_RELEASE, 38 },
        { Ids::MIC_GATE_ENABLE, 1 },     { Ids::MIC_GATE_ATTEN, -61 },      { Ids::MIC_DEESS_AMOUNT, 50 },
        { Ids::BLEEP_LEVEL, -9 },
    };
    return rows;
}

const std::vector<ControlTables::Row>& ControlTables::deviceParameters()
{
    // The numbers cannot be worked out from a row's place. Within an equaliser band they run F,
    // GAIN, BW although the rows list GAIN, BW, F: for 63HZ that is 248, 249, 250. The bands are
    // out of order too, as 31.5HZ starts at 294, above 63HZ. In the vocoder HIGH (310 to 312)
    // comes before MID (313 to 315).
    static const std::vector<ControlTables::Row> rows {
        { "REVERB_OUT_LEVEL", 118 },
        { "REVERB_TYPE", 46 },
        { "REVERB_DECAY", 47 },
        { "REVERB_PREDELAY", 48 },
        { "REVERB_DIFFUSE", 49 },
        { "REVERB_LOCOLOR", 50 },
        { "REVERB_HICOLOR", 51 },
        { "REVERB_HIFACTOR", 52 },
        { "REVERB_MODSPEED", 53 },
        { "REVERB_MODDEPTH", 54 },
        { "REVERB_EARLYLEVEL", 55 },
        { "REVERB_TAILLEVEL", 56 },
        { "REVERB_DRYLEVEL", 57 },
        { "DELAY_OUT_LEVEL", 117 },
        { "DELAY_SOURCE", 30 },
        { "DELAY_TEMPO", 31 },
        { "DELAY_DIV_L", 32 },
        { "DELAY_DIV_R", 33 },
        { "DELAY_TIME_L", 34 },
        { "DELAY_TIME_R", 35 },
        { "DELAY_FB_L", 36 },
        { "DELAY_FB_R", 37 },
        { "DELAY_XFB_L_R", 38 },
        { "DELAY_XFB_R_L", 39 },
        { "DELAY_FB_CONTROL", 40 },
        { "DELAY_FILTER_STYLE", 42 },
        { "PITCH_SHIFT", 93 },
        { "PITCH_SHIFT_THRESHOLD", 345 },
        { "PITCH_SHIFT_INST_RATIO", 359 },
        { "GENDER_AMOUNT", 96 },
        { "MEGAPHONE_STYLE", 58 },
        { "TRANS_DIST_AMT", 60 },
        { "TRANS_HP", 61 },
        { "TRANS_LP", 62 },
        { "TRANS_PREGAIN", 63 },
        { "TRANS_POSTGAIN", 64 },
        { "TRANS_DIST_TYPE", 65 },
        { "TRANS_PRESENCE_GAIN", 66 },
        { "TRANS_PRESENCE_FC", 67 },
        { "TRANS_PRESENCE_BW", 68 },
        { "TRANS_BEATBOX_ENABLE", 69 },
        { "TRANS_FILTER_CONTROL", 70 },
        { "TRANS_FILTER", 71 },
        { "TRANS_DRIVE_POT_GAIN_COMP_MID", 72 },
        { "TRANS_DRIVE_POT_GAIN_COMP_MAX", 73 },
        { "HARDTUNE_KEYSOURCE", 89 },
        { "HARDTUNE_AMOUNT", 90 },
        { "HARDTUNE_WINDOW", 91 },
        { "HARDTUNE_RATE", 92 },
        { "HARDTUNE_SCALE", 94 },
        { "HARDTUNE_PITCH_AMT", 95 },
        { "ROBOT_DRY_MIX", 333 },
        { "ROBOT_SYNTHOSC_PULSEWIDTH", 326 },
        { "ROBOT_SYNTHOSC_WAVEFORM", 327 },
        { "ROBOT_SYNTHOSC_PITCHBEND", 328 },
        { "ROBOT_SYNTHOSC_DETUNE", 329 },
        { "ROBOT_SYNTHOSC_GAIN", 330 },
        { "ROBOT_SYNTHOSC_LEADMIX", 339 },
        { "ROBOT_SYNTHOSC_CARRIERMIX", 340 },
        { "ROBOT_SYNTHOSC_RESOLUTION", 341 },
        { "ROBOT_SYNTHOSC_ESSLEVEL", 342 },
        { "ROBOT_VOCODER_LOW_FREQ", 307 },
        { "ROBOT_VOCODER_LOW_GAIN", 308 },
        { "ROBOT_VOCODER_LOW_BW", 309 },
        { "ROBOT_VOCODER_MID_FREQ", 313 },
        { "ROBOT_VOCODER_MID_GAIN", 314 },
        { "ROBOT_VOCODER_MID_BW", 315 },
        { "ROBOT_VOCODER_HIGH_FREQ", 310 },
        { "ROBOT_VOCODER_HIGH_GAIN", 311 },
        { "ROBOT_VOCODER_HIGH_BW", 312 },
        { "ROBOT_VOCODER_GATE_THRESHOLD", 343 },
        { "BLOCK_HARDTUNE", 216 },
        { "BLOCK_DELAY", 213 },
        { "BLOCK_REVERB", 214 },
        { "BLOCK_MEGAPHONE", 215 },
        { "BLOCK_ROBOT", 334 },
        { "BLOCK_GENDER", 336 },
        { "BLOCK_PITCH", 337 },
        { "MIC_INPUT_MUTE", 344 },
        { "MIC_EQ_31.5HZ_GAIN", 295 },
        { "MIC_EQ_31.5HZ_BW", 296 },
        { "MIC_EQ_31.5HZ_F", 294 },
        { "MIC_EQ_63HZ_GAIN", 249 },
        { "MIC_EQ_63HZ_BW", 250 },
        { "MIC_EQ_63HZ_F", 248 },
        { "MIC_EQ_125HZ_GAIN", 276 },
        { "MIC_EQ_125HZ_BW", 277 },
        { "MIC_EQ_125HZ_F", 275 },
        { "MIC_EQ_250HZ_GAIN", 298 },
        { "MIC_EQ_250HZ_BW", 299 },
        { "MIC_EQ_250HZ_F", 297 },
        { "MIC_EQ_500HZ_GAIN", 279 },
        { "MIC_EQ_500HZ_BW", 280 },
        { "MIC_EQ_500HZ_F", 278 },
        { "MIC_EQ_1KHZ_GAIN", 286 },
        { "MIC_EQ_1KHZ_BW", 287 },
        { "MIC_EQ_1KHZ_F", 285 },
        { "MIC_EQ_2KHZ_GAIN", 301 },
        { "MIC_EQ_2KHZ_BW", 302 },
        { "MIC_EQ_2KHZ_F", 300 },
        { "MIC_EQ_4KHZ_GAIN", 289 },
        { "MIC_EQ_4KHZ_BW", 290 },
        { "MIC_EQ_4KHZ_F", 288 },
        { "MIC_EQ_8KHZ_GAIN", 266 },
        { "MIC_EQ_8KHZ_BW", 267 },
        { "MIC_EQ_8KHZ_F", 265 },
        { "MIC_EQ_16KHZ_GAIN", 304 },
        { "MIC_EQ_16KHZ_BW", 305 },
        { "MIC_EQ_16KHZ_F", 303 },
        { "MIC_BASS_GAIN", 246 },
        { "MIC_BASS_F", 245 },
        { "MIC_TREBLE_GAIN", 269 },
        { "MIC_TREBLE_F", 268 },
        { Ids::MIC_COMP_SELECT, 331 },
        { "MIC_DYN_COMP_AMOUNT", 2 },
        { Ids::MIC_COMP_THRESHOLD, 317 },
        { Ids::MIC_COMP_RATIO, 316 },
        { Ids::MIC_COMP_ATTACK, 318 },
        { Ids::MIC_COMP_RELEASE, 319 },
        { Ids::MIC_COMP_MAKEUPGAIN, 320 },
        { "MIC_GATE_AMOUNT", 335 },
        { Ids::MIC_GATE_THRESOLD, 17 },
        { Ids::MIC_GATE_MODE, 16 },
        { Ids::MIC_GATE_ATTACK, 22 },
        { Ids::MIC_GATE_RELEASE, 23 },
        { Ids::MIC_GATE_ENABLE, 20 },
        { Ids::MIC_GATE_ATTEN, 21 },
        { Ids::MIC_DEESS_AMOUNT, 11 },
        { Ids::BLEEP_LEVEL, 115 },
        { Ids::MIC_SUBMIX_BOOL, 353 },
    };
    return rows;
}

const std::vector<ControlTables::Row>& ControlTables::controlIndices()
{
    // Numbering starts again at 0 in each family, so an index means something only together with
    // its family: effects1, sampleBankA and swear are all 0. The clear buttons count as members:
    // sampleClear takes 0, which puts the pads at 1 to 4, while fxClear comes last at 3, after
    // megaphone, robot and hardtune.
    static const std::vector<ControlTables::Row> rows {
        { "scribble1", 0 },        { "scribble2", 1 },         { "scribble3", 2 },       { "scribble4", 3 },
        { Ids::mute1, 0 },         { Ids::mute2, 1 },          { Ids::mute3, 2 },        { Ids::mute4, 3 },
        { "FaderMeter0", 0 },      { "FaderMeter1", 1 },       { "FaderMeter2", 2 },     { "FaderMeter3", 3 },
        { "effects1", 0 },         { "effects2", 1 },          { "effects3", 2 },        { "effects4", 3 },
        { "effects5", 4 },         { "effects6", 5 },          { "pitchEncoder", 0 },    { "genderEncoder", 1 },
        { "reverbEncoder", 2 },    { "echoEncoder", 3 },       { "sampleBankA", 0 },     { "sampleBankB", 1 },
        { "sampleBankC", 2 },      { "sampleClear", 0 },       { "sampleTopLeft", 1 },   { "sampleTopRight", 2 },
        { "sampleBottomLeft", 3 }, { "sampleBottomRight", 4 }, { "megaphoneEffect", 0 }, { "robotEffect", 1 },
        { "hardtuneEffect", 2 },   { "fxClear", 3 },           { "swear", 0 },           { Ids::muteChat, 1 },
    };
    return rows;
}

const std::vector<ControlTables::Row>& ControlTables::miniParameters()
{
    // Storing the id plus one keeps id 0 apart from no id at all: MIC_TYPE is held as 0x1 and
    // stands for id 0, MIC_MINI_EQ_90HZ_F as 0x40001 for 0x40000. The six equaliser bands are
    // split, with 90HZ to 500HZ from 0x40001 and 1KHZ to 8KHZ from 0x50001, three entries to a
    // band in the order F, GAIN, BW.
    static const std::vector<ControlTables::Row> rows {
        { Ids::MIC_TYPE, 0x1 },
        { "MIC_GAIN_DYNAMIC", 0x2 },
        { "MIC_GAIN_CONDENSER", 0x3 },
        { "MIC_GAIN_TRS", 0x4 },
        { "MIC_MINI_EQ_90HZ_F", 0x40001 },
        { "MIC_MINI_EQ_90HZ_GAIN", 0x40002 },
        { "MIC_MINI_EQ_90HZ_BW", 0x40003 },
        { "MIC_MINI_EQ_250HZ_F", 0x40004 },
        { "MIC_MINI_EQ_250HZ_GAIN", 0x40005 },
        { "MIC_MINI_EQ_250HZ_BW", 0x40006 },
        { "MIC_MINI_EQ_500HZ_F", 0x40007 },
        { "MIC_MINI_EQ_500HZ_GAIN", 0x40008 },
        { "MIC_MINI_EQ_500HZ_BW", 0x40009 },
        { "MIC_MINI_EQ_1KHZ_F", 0x50001 },
        { "MIC_MINI_EQ_1KHZ_GAIN", 0x50002 },
        { "MIC_MINI_EQ_1KHZ_BW", 0x50003 },
        { "MIC_MINI_EQ_3KHZ_F", 0x50004 },
        { "MIC_MINI_EQ_3KHZ_GAIN", 0x50005 },
        { "MIC_MINI_EQ_3KHZ_BW", 0x50006 },
        { "MIC_MINI_EQ_8KHZ_F", 0x50007 },
        { "MIC_MINI_EQ_8KHZ_GAIN", 0x50008 },
        { "MIC_MINI_EQ_8KHZ_BW", 0x50009 },
        { Ids::MIC_GATE_THRESOLD, 0x30201 },
        { Ids::MIC_GATE_ATTACK, 0x30401 },
        { Ids::MIC_GATE_RELEASE, 0x30601 },
        { Ids::MIC_GATE_ATTEN, 0x30901 },
        { Ids::MIC_COMP_THRESHOLD, 0x60201 },
        { Ids::MIC_COMP_RATIO, 0x60301 },
        { Ids::MIC_COMP_ATTACK, 0x60401 },
        { Ids::MIC_COMP_RELEASE, 0x60601 },
        { Ids::MIC_COMP_MAKEUPGAIN, 0x60701 },
        { Ids::BLEEP_LEVEL, 0x70101 },
        { "CHAT_COMP_THRESHOLD", 0 },
        { "CHAT_COMP_RATIO", 0 },
        { "CHAT_COMP_ATTACK", 0 },
        { "CHAT_COMP_RELEASE", 0 },
        { "CHAT_COMP_MAKEUPGAIN", 0 },
    };
    return rows;
}

const std::vector<ControlTables::Row>& ControlTables::levelChannels()
{
    // Channels 0 to 10 must agree with the array in levelPropertyForChannel, which is the way
    // back; bleepLevel at 11 must agree with kBleepLevelChannel.
    static const std::vector<ControlTables::Row> rows {
        { Ids::micLevel, 0 },       { Ids::lineInLevel, 1 },
        { Ids::consoleLevel, 2 },   { Ids::systemLevel, 3 },
        { Ids::gameLevel, 4 },      { Ids::chatLevel, 5 },
        { Ids::sampleLevel, 6 },    { Ids::musicLevel, 7 },
        { Ids::headphoneLevel, 8 }, { Ids::mic2headphoneSubLevel, 9 },
        { Ids::lineOutLevel, 10 },  { "bleepLevel", 11 },
    };
    return rows;
}

const std::vector<ControlTables::Row>& ControlTables::lightIndices()
{
    // One numbering runs through all 24 elements here, unlike controlIndices, so the same name can
    // have two different numbers: effects5 is control 4 but light 1. Scribbles, encoders and fader
    // meters have no row and would come back as 0, the light of effects1.
    static const std::vector<ControlTables::Row> rows {
        { "effects1", 0 },         { "effects5", 1 },           { "sampleBankA", 2 },  { "sampleTopLeft", 3 },
        { Ids::mute1, 4 },         { "effects2", 5 },           { "effects6", 6 },     { "sampleBankB", 7 },
        { "sampleTopRight", 8 },   { Ids::mute2, 9 },           { "effects3", 10 },    { "robotEffect", 11 },
        { "sampleBankC", 12 },     { "sampleBottomRight", 13 }, { Ids::mute3, 14 },    { "effects4", 15 },
        { "hardtuneEffect", 16 },  { "sampleBottomLeft", 17 },  { "sampleClear", 18 }, { Ids::mute4, 19 },
        { "megaphoneEffect", 20 }, { "fxClear", 21 },           { "swear", 22 },       { Ids::muteChat, 23 },
    };
    return rows;
}

const std::vector<ControlTables::Row>& ControlTables::displayCodes()
{
    // The codes combine as bits: GRADIENT (0x0001) and METER (0x0100) together make GRADIENT_METER
    // (0x0101). Mind the space in TWO COLOR and the underscore in GRADIENT_METER; a misspelt name
    // gives 0 and so reads as TWO COLOR.
    static const std::vector<ControlTables::Row> rows {
        { "TWO COLOR", 0x0000 },
        { "GRADIENT", 0x0001 },
        { "METER", 0x0100 },
        { "GRADIENT_METER", 0x0101 },
    };
    return rows;
}

const std::vector<ControlTables::Row>& ControlTables::offStyleCodes()
{
    // OFF and COLOUR2 share code 0, so code that has to tell them apart needs the name as well.
    static const std::vector<ControlTables::Row> rows {
        { "OFF", 0 },
        { "DIMMED", 2 },
        { "COLOUR2", 0 },
        { "DIMMEDCOLOUR2", 4 },
    };
    return rows;
}

int32_t ControlTables::parameterDefault (const char* name)
{
    return lookUp (parameterDefaults(), name);
}
// No row of this table holds 0, so here a result of 0 does mean that the name is unknown.
int32_t ControlTables::deviceParameterIndex (const char* name)
{
    return lookUp (deviceParameters(), name);
}
int32_t ControlTables::controlIndex (const char* name)
{
    return lookUp (controlIndices(), name);
}
// Take one off a non-zero result to get the id; 0 comes back for an unknown name and for the
// CHAT_COMP rows alike.
int32_t ControlTables::miniParameterEntry (const char* name)
{
    return lookUp (miniParameters(), name);
}
int32_t ControlTables::levelChannel (const char* name)
{
    return lookUp (levelChannels(), name);
}
int32_t ControlTables::lightIndex (const char* name)
{
    return lookUp (lightIndices(), name);
}
int32_t ControlTables::displayCode (const char* name)
{
    return lookUp (displayCodes(), name);
}
int32_t ControlTables::offStyleCode (const char* name)
{
    return lookUp (offStyleCodes(), name);
}

const std::vector<int32_t>& ControlTables::faderSourceChannels()
{
    // Holds 0 to 10 once each, in list order instead of channel order: position 1 is channel 5,
    // chatLevel. Near the end position 9 is channel 10 and position 10 is channel 9. Indexing a
    // vector with [] does no range check, so test a position against the size first.
    static const std::vector<int32_t> channels { 0, 5, 7, 4, 2, 1, 3, 6, 8, 10, 9 };
    return channels;
}

juce::Identifier ControlTables::levelPropertyForChannel (int32_t channel)
{
    static const juce::Identifier names[] {
        Ids::micLevel,    Ids::lineInLevel, Ids::consoleLevel, Ids::systemLevel,    Ids::gameLevel,
        Ids::chatLevel,   Ids::sampleLevel, Ids::musicLevel,   Ids::headphoneLevel, Ids::mic2headphoneSubLevel,
        Ids::lineOutLevel
    };
    // The literal 11 is the length of names; adding a channel means changing both. The test comes
    // before the access, so -1 and 11, the bleep channel, both give the null Identifier without
    // touching the array.
    return channel >= 0 && channel < 11 ? names[channel] : juce::Identifier();
}
