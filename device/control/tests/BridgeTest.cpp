/*
 * Changes a fixture model or calls the bridge directly, then compares the vendor commands that a
 * recording target has collected. A trace line gives category, opcode and payload bytes in
 * hexadecimal, with multi-byte values low byte first. Tests on the shared fixture start after the
 * start-up batch has been discarded; those about the first flush build their own bridge. take()
 * hands over the commands and empties the target, so each check sees what has been sent since the
 * last one. The conversion tests call static functions and need no bridge.
 */
#include "CommandTrace.h"
#include "FixtureModel.h"

#include "device/transport/BusConfig.h"
#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/VirtualMixer.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
const auto& bridgeEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// Writes a float's four bytes as they stand in a payload, lowest first: 2.5f has the bits 40200000
// and becomes "00 00 20 40".
juce::String floatHex (float value)
{
    const auto bits = ControlValueChangeListener::floatBits (value);
    juce::String text;
    for (int i = 0; i < 4; ++i)
        text << " " << juce::String::toHexString ((int) ((bits >> (8 * i)) & 0xFF)).paddedLeft ('0', 2).toUpperCase();
    // Drops the space that the loop puts in front of the first byte.
    return text.substring (1);
}

// A connected bridge on the fixture model whose start-up batch has gone out already.
struct ConnectedBridge : ::testing::Test
{
    ConnectedBridge()
    {
        // The order matters: connect, flush the start-up batch, then throw it away. Otherwise
        // every test would find those commands ahead of its own.
        bridge.setDeviceConnected (true);
        bridge.flushPendingChanges();
        target.take();
    }
    // Puts the product id back, so that the test that connects a Mini does not affect the ones
    // after it.
    ~ConnectedBridge() override { setConnectedProduct (0); }

    juce::ValueTree root = makeFixtureModel();
    RecordingTarget target;
    // Declared last because it uses the two members above; it is therefore destroyed before them.
    ControlValueChangeListener bridge { [this] { return &target; }, root };
};

struct PropertyCase
{
    const char* what;
    std::function<void (juce::ValueTree&)> change;
    // The complete trace, one string for each command in sending order. An empty list means that
    // the change must send nothing.
    std::vector<const char*> expected;
};
} // namespace

// The rows of the tables that are not plain copies: unit conversions, Mini ids, light indexes.
TEST_F (ConnectedBridge, EachKindOfPropertyBecomesItsCommand)
{
    // The returned function runs after this call has ended, so it captures its arguments by value.
    // It creates the child tree if the fixture has none of that name.
    const auto set = [] (const char* tree, const char* property, juce::var value) {
        return [=] (juce::ValueTree& model) {
            model.getOrCreateChildWithName (tree, nullptr).setProperty (property, value, nullptr);
        };
    };
    // These strings are named locals because the table below keeps bare pointers to their text,
    // which must stay valid until the loop has finished.
    const auto ratio = "080B 00 : 00 03 06 00 " + floatHex (2.5f);
    // An amount of 50 stands for -18, sent as the integer EE FF FF FF in one command and as a
    // float in the other.
    const auto attenuation = "080B 00 : 00 09 03 00 " + floatHex (-18.0f);
    const auto miniFrequency = "080B 00 : 00 00 05 00 " + floatHex (1500.0f);
    // The integer command carries -12 itself, while the float one carries it multiplied by 65536,
    // which is -786432.
    const auto bleep = "080B 00 : 00 01 07 00 " + floatHex (-12.0f * 65536.0f);
    // Index 99 goes out unchanged as the integer 63 hex, but its float is limited to the table's
    // last ratio, 64.
    const auto clampedRatio = "080B 00 : 00 03 06 00 " + floatHex (64.0f);

    // The rows share one model and run in this order, so each change stays in place for the later
    // ones. For the route, 8192 is 0x2000: it lands in row 6, column 2 as bytes 4 and 5, and in
    // row 7, column 3 as bytes 6 and 7. In the submix row, opcode 15 is channel 5 plus 10 hex for
    // the second mix.
    const PropertyCase cases[] {
        { "mixer level", set ("mixerTree", "musicLevel", 200), { "0806 07 : C8" } },
        { "submix level", set ("submixerTree", "chatLevel", 100), { "0806 15 : 64" } },
        { "bleep level has no channel command", set ("mixerTree", "bleepLevel", 100), {} },
        { "shared fader level", set ("globalTree", "gameLevel", 50), { "0806 04 : 32" } },
        { "shared headphone level is ignored", set ("globalTree", "headphoneLevel", 50), {} },
        { "route",
          set ("mixerTree", "consoleToStream", 8192),
          { "0804 06 : 00 00 00 00 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
            "0804 07 : 00 00 00 00 00 00 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" } },
        { "equaliser frequency in hertz becomes an index",
          set ("dspTree", "MIC_EQ_63HZ_F", 125),
          { "0801 00 : F8 00 00 00 3F 00 00 00" } },
        { "compressor ratio index",
          set ("dspTree", "MIC_COMP_RATIO", 7),
          { "0801 00 : 3C 01 00 00 07 00 00 00", ratio.toRawUTF8() } },
        { "ratio index outside the table",
          set ("dspTree", "MIC_COMP_RATIO", 99),
          { "0801 00 : 3C 01 00 00 63 00 00 00", clampedRatio.toRawUTF8() } },
        { "gate attenuation",
          set ("dspTree", "MIC_GATE_ATTEN", 50),
          { "0801 00 : 15 00 00 00 EE FF FF FF", attenuation.toRawUTF8() } },
        { "Mini equaliser frequency stays in hertz",
          set ("dspTree", "MIC_MINI_EQ_1KHZ_F", 1500),
          { miniFrequency.toRawUTF8() } },
        { "bleep", set ("dspTree", "BLEEP_LEVEL", -12), { "0801 00 : 73 00 00 00 F4 FF FF FF", bleep.toRawUTF8() } },
        { "reverb knob of the selected bank",
          [] (juce::ValueTree& model) {
        // Bank 1 is the selected one, so the knob is sent: 18 hex is the position 24, and a
        // parameter command goes ahead of it.
        model.getChildWithName ("reverbEncoder")
            .getChildWithName ("reverbEncoderpreset1")
            .setProperty ("REVERB_KNOB_POSITION", 24, nullptr);
         },
          { "0801 00 : 76 00 00 00 00 00 00 00", "080A 02 : 18" } },
        { "a removed parameter of the selected bank reads as 0",
          [] (juce::ValueTree& model) {
        // Removing a property counts as a change too, and the command then carries 0 in place of
        // the missing value.
        model.getChildWithName ("reverbEncoder")
            .getChildWithName ("reverbEncoderpreset1")
            .removeProperty ("REVERB_DECAY", nullptr);
         },
          { "0801 00 : 2F 00 00 00 00 00 00 00" } },
        { "a removed effect parameter reads as 0",
          [] (juce::ValueTree& model) {
        model.getChildWithName ("megaphoneEffect")
            .getChildWithName ("megaphoneEffectpreset1")
            .removeProperty ("TRANS_DIST_AMT", nullptr);
         },
          { "0801 00 : 3C 00 00 00 00 00 00 00" } },
        { "knob of another bank",
          [] (juce::ValueTree& model) {
        // The same change as in the earlier knob case, but in a bank that is not selected; the
        // model keeps it and nothing is sent.
        model.getChildWithName ("reverbEncoder")
            .getChildWithName ("reverbEncoderpreset2")
            .setProperty ("REVERB_KNOB_POSITION", 24, nullptr);
         },
          {} },
        { "fader source", set ("FaderMeter0", "FaderMeter0listIndex", 2), { "0805 00 : 07 00 00 00" } },
        { "fader display",
          set ("FaderMeter1", "FaderMeter1Display", "METER"),
          // Marked displays go again with each flush of the group.
          { "0814 00 : 00 00", "0814 01 : 00 01", "0814 02 : 00 01", "0814 03 : 01 01" } },
        { "headphone mix", set ("mixRoutingTree", "headphone", 2), { "0818 00 : 01" } },
        { "mix assignment", set ("mixRoutingTree", "stream", 2), { "0817 00 : 04 06 0E 08 0E 0E 02 0E" } },
        { "sample pad light",
          set ("sampleTopLeft", "sampleTopLeftstate", "Playing"),
          { "0808 00 : 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" } },
        { "animation mode", set ("animationTree", "animationMode", 2), { "0816 00 : 01 02 00 00 00" } },
        };

    // No flush is needed, as sending is enabled and a change goes out at once. Joining the
    // expected lines makes a surplus, missing or reordered command fail the comparison, and the
    // case's description says which one it was.
    for (const auto& c : cases)
    {
        c.change (root);
        juce::StringArray expected;
        for (const auto* line : c.expected)
            expected.add (line);
        const auto commands = target.take();
        EXPECT_EQ (traceText (commands), expected.joinIntoString ("\n")) << c.what;
    }
}

TEST_F (ConnectedBridge, ColoursLandInTheirWords)
{
    struct ColourCase
    {
        const char* element;
        const char* suffix;
        const char* offStyle;
        std::vector<int> words;
        // The model's text is "7F123456"; the leading 7F does not reach the device, and the
        // remaining three bytes form the word.
        uint32_t expected;
    };
    const ColourCase cases[] {
        { "mute2", "colour0", "DIMMED", { 14 }, 0x123456 },
        { "mute3", "colour1", "DIMMED", { 17 }, 0 }, // second colour only shown with COLOUR2 styles
        { "mute3", "colour1", "COLOUR2", { 17 }, 0x123456 },
        { "FaderMeter2", "colour1", "", { 49 }, 0x123456 },
        { "pitchEncoder", "colour2", "", { 91 }, 0x123456 },
        { "echoEncoder", "colour1", "", { 98 }, 0x123456 },
        { "fxClear", "colour0", "", { 124 }, 0x123456 },
        { "sampleBottomRight", "colour1", "", { 117 }, 0x123456 },
        { "logoX", "colour1", "DIMMEDCOLOUR2", { 9, 11 }, 0x123456 },
        { "muteChat", "colour0", "", { 128 }, 0x123456 },
    };
    for (const auto& c : cases)
    {
        auto element = root.getOrCreateChildWithName (c.element, nullptr);
        element.setProperty (juce::String (c.element) + "offStyle", c.offStyle, nullptr);
        // A ValueTree reports a property only when its value changes. The colour is removed first,
        // so that setting it counts as a change even where an earlier row gave the same element
        // the same colour.
        element.removeProperty (juce::String (c.element) + c.suffix, nullptr);
        // Discards what the style change and the removal have sent, leaving the colour command
        // alone to be checked.
        target.take();
        element.setProperty (juce::String (c.element) + c.suffix, "7F123456", nullptr);
        const auto commands = target.take();
        // Asserted rather than expected, since the lines below index into the first command.
        ASSERT_EQ (commands.size(), 1u) << c.element;
        ASSERT_EQ (commands[0].category, 0x803);
        // The whole colour table goes out each time: 520 bytes are 130 words of four bytes.
        ASSERT_EQ (commands[0].payload.size(), 520u);
        for (const int word : c.words)
        {
            // Word 14 starts at byte 56. An element can fill more than one word, as logoX does
            // with 9 and 11.
            const auto* bytes = commands[0].payload.data() + 4 * word;
            // The top byte is made unsigned before the shift, because a value of 80 hex or more
            // would not fit into a signed int after moving 24 bits.
            const uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
            EXPECT_EQ (value, c.expected) << c.element << c.suffix << " word " << word;
        }
    }
}

TEST_F (ConnectedBridge, MiniAnimationModeFourIsSentAsFive)
{
    // The product has to be set before the property, since the command is built as soon as the
    // change arrives.
    setConnectedProduct (kelva::dice::kProductIdMini);
    root.getChildWithName ("animationTree").setProperty ("animationMode", 4, nullptr);
    const auto commands = target.take();
    ASSERT_EQ (commands.size(), 2u);
    EXPECT_EQ (commands[0].toString(), "0816 00 : 00 05 00 00 00");
    EXPECT_EQ (commands[1].category, 0x803); // the colours take over from the animation
}

TEST_F (ConnectedBridge, HeldSendingSendsOneBatchWhenReleased)
{
    // With sending held, changes are gathered by group, and repeated ones to the same value
    // replace one another.
    bridge.setSendingEnabled (false);
    auto mixer = root.getChildWithName ("mixerTree");
    mixer.setProperty ("musicLevel", 10, nullptr);
    mixer.setProperty ("musicLevel", 20, nullptr);
    mixer.setProperty ("micLevel", 30, nullptr);
    root.getChildWithName ("dspTree").setProperty ("MIC_EQ_125HZ_GAIN", 4, nullptr);
    root.getChildWithName ("dspTree").setProperty ("MIC_GATE_THRESOLD", -20, nullptr);
    root.getChildWithName ("dspTree").setProperty ("MIC_EQ_125HZ_GAIN", 5, nullptr);
    EXPECT_TRUE (target.commands.empty());

    bridge.setSendingEnabled (true);
    const auto commands = target.take();
    // Six changes become four commands: two levels, one parameter batch and one for the Mini.
    ASSERT_EQ (commands.size(), 4u);
    // The mic was changed after the music but goes first. For the music the later value, 20 or 14
    // hex, is sent and the 10 is not.
    EXPECT_EQ (commands[0].toString(), "0806 00 : 1E");
    EXPECT_EQ (commands[1].toString(), "0806 07 : 14");
    // One entry per parameter, the latest value last.
    EXPECT_EQ (commands[2].toString(), "0801 00 : 11 00 00 00 EC FF FF FF 14 01 00 00 05 00 00 00");
    EXPECT_EQ (commands[3].category, 0x80B); // the Mini's threshold
}

TEST_F (ConnectedBridge, NothingGoesOutWithoutDevice)
{
    // The level changed below is not lost: it waits for the next connection.
    bridge.setDeviceConnected (false);
    root.getChildWithName ("mixerTree").setProperty ("musicLevel", 10, nullptr);
    EXPECT_TRUE (target.commands.empty());
    bridge.setSendingEnabled (true); // enabling without a device flushes nothing
    EXPECT_TRUE (target.commands.empty());
    bridge.setDeviceConnected (true);
    bridge.flushPendingChanges();
    // Just the waiting level goes out, 10 as 0A. Connecting again does not repeat the start-up
    // batch.
    EXPECT_EQ (traceText (target.take()), "0806 07 : 0A");
}

TEST (Bridge, CurrentMicGainGoesWithTheFirstFlush)
{
    // Every type gets a new model and bridge, because the subject is the first flush and a bridge
    // has just one.
    for (int micType : { 0, 1, 2 })
    {
        auto root = makeFixtureModel();
        // Set before the bridge exists, so the type is part of the starting state and not a change
        // to be sent.
        root.getChildWithName ("setupTree").setProperty ("MIC_TYPE", micType, nullptr);
        RecordingTarget target;
        ControlValueChangeListener bridge ([&target] { return &target; }, root);
        bridge.setDeviceConnected (true);
        bridge.flushPendingChanges();
        juce::StringArray micCommands;
        for (const auto& command : target.take())
            if (command.category == 0x80B && command.payload.size() == 8)
                micCommands.add (command.toString());
        // Indexed by the mic type, so the order of the rows must match the list in the loop. Type
        // 2 expects four commands where the others expect two.
        const juce::StringArray expected[] {
            { "080B 00 : 00 00 00 00 00 00 00 00", "080B 00 : 01 00 00 00 00 00 29 00" },
            { "080B 00 : 00 00 00 00 01 00 00 00", "080B 00 : 02 00 00 00 00 00 1E 00" },
            { "080B 00 : 00 00 00 00 00 00 00 00", "080B 00 : 01 00 00 00 00 00 29 00",
              "080B 00 : 02 00 00 00 00 00 1E 00", "080B 00 : 03 00 00 00 00 00 1E 00" },
        };
        EXPECT_EQ (micCommands, expected[micType]) << "mic type " << micType;

        // Nothing of the gains is left for a later flush.
        root.getChildWithName ("mixerTree").setProperty ("musicLevel", 1, nullptr);
        // A later change brings just its own command, which shows that the first flush emptied the
        // gains' pending data.
        EXPECT_EQ (traceText (target.take()), "0806 07 : 01");
    }
}

TEST (Bridge, FirstFlushSendsEveryRoutingRowThenOnlyChangedOnes)
{
    auto root = makeFixtureModel();
    RecordingTarget target;
    ControlValueChangeListener bridge ([&target] { return &target; }, root);
    bridge.setDeviceConnected (true);
    bridge.flushPendingChanges();
    int rows = 0;
    for (const auto& command : target.take())
        rows += command.category == 0x804 ? 1 : 0;
    // One command for each row of the matrix, whatever the row holds.
    EXPECT_EQ (rows, 18);

    // The route covers a left and a right cell, in rows 16 and 17, so exactly two rows go out.
    bridge.setRoutingCell ("sampleToStream", 0x2000);
    bridge.flushPendingChanges();
    const auto commands = target.take();
    ASSERT_EQ (commands.size(), 2u);
    EXPECT_EQ (commands[0].opcode, 16);
    EXPECT_EQ (commands[1].opcode, 17);
}

// Without a device interface each group's failure is logged, in every build.
TEST (Bridge, NoDeviceInterfaceDropsThePendingDataAndLogsWhy)
{
    // Collects log lines in memory. It is a local object, so it must be removed as the current
    // logger before the test ends.
    struct RecordingLogger : juce::Logger
    {
        void logMessage (const juce::String& message) override { lines.add (message); }
        juce::StringArray lines;
    } logger;
    juce::Logger::setCurrentLogger (&logger);

    auto root = makeFixtureModel();
    RecordingTarget target;
    // The bridge asks for its target through a lambda that captures this pointer by reference, so
    // assigning it later gives the running bridge a device interface.
    VendorCommandTarget* current = nullptr;
    ControlValueChangeListener bridge ([&current] { return current; }, root);
    bridge.setDeviceConnected (true);
    bridge.flushPendingChanges();
    juce::Logger::setCurrentLogger (nullptr);
    current = &target;
    // A target is available now, yet nothing arrives: the failed flush dropped its data and did
    // not keep it for another attempt.
    bridge.flushPendingChanges();
    EXPECT_TRUE (target.commands.empty());
    EXPECT_TRUE (logger.lines.contains ("Failed to Change Colors")) << logger.lines.joinIntoString ("\n");
    EXPECT_TRUE (logger.lines.contains ("Failed to Change Fader Association"));
}

TEST (Bridge, HardtuneSourceColumn)
{
    auto root = makeFixtureModel();
    RecordingTarget target;
    ControlValueChangeListener bridge ([&target] { return &target; }, root);
    bridge.setDeviceConnected (true);
    bridge.flushPendingChanges();
    // The start-up flush contains all 18 rows; left in place, they would all appear in the first
    // map below.
    target.take();

    // Maps each routing row that was sent to its cell in column 12. A cell takes two bytes, so the
    // column starts at byte 24.
    const auto column12 = [&target] {
        std::map<int, int> cells;
        for (const auto& command : target.take())
            if (command.category == 0x804)
                cells[command.opcode] = command.payload[24] | (command.payload[25] << 8);
        return cells;
    };
    bridge.setHardtuneSource ("ALL");
    bridge.flushPendingChanges();
    // The rows are the left and right ones of lineIn, system, game and music. Comparing whole maps
    // also fails if a further row is sent.
    EXPECT_EQ (column12(), (std::map<int, int> { { 4, 0x400 },
                                                 { 5, 0x400 },
                                                 { 8, 0x400 },
                                                 { 9, 0x400 },
                                                 { 10, 0x400 },
                                                 { 11, 0x400 },
                                                 { 14, 0x400 },
                                                 { 15, 0x400 } }));
    bridge.setHardtuneSource ("GAME");
    bridge.flushPendingChanges();
    // Changing from all sources to one clears the six other rows as well as giving the game's two
    // rows their new value.
    EXPECT_EQ (column12(),
               (std::map<int, int> {
                   { 4, 0 }, { 5, 0 }, { 8, 0 }, { 9, 0 }, { 10, 0x1000 }, { 11, 0x1000 }, { 14, 0 }, { 15, 0 } }));
}

TEST (Conversions, ValuesFromFilesStayInsideTheirTables)
{
    EXPECT_EQ (ControlValueChangeListener::frequencyIndex (31.5), 16);
    EXPECT_EQ (ControlValueChangeListener::frequencyIndex (63), 40);
    EXPECT_EQ (ControlValueChangeListener::frequencyIndex (20), 0);
    // Zero and NaN are treated like 1 Hz. NaN needs a case of its own because every ordering
    // comparison with it is false, so a range check can miss it.
    EXPECT_EQ (ControlValueChangeListener::frequencyIndex (0), ControlValueChangeListener::frequencyIndex (1));
    EXPECT_EQ (ControlValueChangeListener::frequencyIndex (std::nan ("")),
               ControlValueChangeListener::frequencyIndex (1));

    // Amounts outside 0 to 100 take the value of the nearer end: -5 gives the same as 0, and 1000
    // the same as 100. The pairs 4 and 5, 95 and 96, and 99 and 100 stand on either side of a
    // step.
    const std::pair<int, int> attenuations[] { { -5, -6 },  { 0, -6 },   { 4, -6 },   { 5, -7 },    { 50, -18 },
                                               { 95, -28 }, { 96, -30 }, { 99, -30 }, { 100, -61 }, { 1000, -61 } };
    for (const auto& [amount, expected] : attenuations)
        EXPECT_EQ (ControlValueChangeListener::gateAttenuation (amount), expected) << amount;

    // An index below the table gives the first ratio and one beyond it the last. The three ratios
    // are exact as floats, so plain equality is enough.
    EXPECT_EQ (ControlValueChangeListener::compressorRatio (-1), 1.0f);
    EXPECT_EQ (ControlValueChangeListener::compressorRatio (7), 2.5f);
    EXPECT_EQ (ControlValueChangeListener::compressorRatio (15), 64.0f);
}

TEST (Conversions, PitchKnobSnapsToTheRange)
{
    // With range 24 the knob snaps to steps of 12, and a halfway position moves away from zero: 6
    // gives 12 and 18 gives 24. With range 12 the steps are 24 apart, so 11 falls back to 0 and 13
    // goes up to 24.
    const std::tuple<int, int, int> cases[] { { 5, 24, 0 },  { 9, 24, 12 },  { 19, 24, 24 }, { -20, 24, -24 },
                                              { 11, 12, 0 }, { 13, 12, 24 }, { 6, 24, 12 },  { 18, 24, 24 } };
    for (const auto& [knob, range, expected] : cases)
        EXPECT_EQ (ControlValueChangeListener::snapPitchKnob (knob, range), expected) << knob << " " << range;
}

TEST (Conversions, OpcodesAndNames)
{
    // The second mix adds 10 hex to the channel: channel 10 is 0A, which gives 1A.
    EXPECT_EQ (ControlValueChangeListener::levelOpcode (10, 1), 0x1A);
    EXPECT_EQ (ControlValueChangeListener::levelOpcode (0, 0), 0x00);
    EXPECT_EQ (ControlValueChangeListener::muteFunctionIndex ("Mute to Voice Chat"), 2);
    EXPECT_EQ (ControlValueChangeListener::muteFunctionIndex ("Mute All"), 0);
    // An unknown name falls back to 0, the same index as "Mute All".
    EXPECT_EQ (ControlValueChangeListener::muteFunctionIndex ("nonsense"), 0);
    EXPECT_EQ (ControlValueChangeListener::muteFunctionName (4), "Mute to Line Out");
    // Channel 9 is the mic monitor, which belongs to strip 10 in the mixer.
    EXPECT_EQ (ControlValueChangeListener::levelPropertyForChannel (9).toString(), "mic2headphoneSubLevel");
    EXPECT_EQ (ControlTables::miniParameterEntry ("CHAT_COMP_RATIO"), 0);
    EXPECT_EQ (ControlTables::lightIndex ("sampleClear"), 18);
    EXPECT_EQ (ControlTables::deviceParameterIndex ("PITCH_SHIFT_INST_RATIO"), 359);
}

// Taps of the device's selected preset button, with the bridge's clock in the test's hands.
TEST_F (ConnectedBridge, TapTempoAveragesTheLastThreeTapRates)
{
    int64_t now = 10000;
    // The clock reads the local variable by reference, so the test moves time by changing it and
    // does not have to wait.
    bridge.setClock ([&now] { return now; });
    // A ValueTree is a handle to shared data, so this one shows what the bridge writes later.
    auto echo = root.getChildWithName ("echoEncoder").getChildWithName ("echoEncoderpreset1");
    const auto tempoAfterTapIn = [&] (int64_t milliseconds) {
        now += milliseconds;
        bridge.tapTempo();
        return (int) echo["DELAY_TEMPO"];
    };

    bridge.tapTempo(); // the first tap only starts the measurement
    EXPECT_FALSE (echo.hasProperty ("DELAY_TEMPO"));
    // 60000 / 500 is 120 beats per minute.
    EXPECT_EQ (tempoAfterTapIn (500), 120);
    // A gap of 250 ms is a rate of 240, and (120 + 120 + 240) / 3 is 160, so the first rate counts
    // twice here.
    EXPECT_EQ (tempoAfterTapIn (250), 160);
    // A gap of 2000 ms is a rate of 30. The tempo stays as it was, and this tap becomes the start
    // of the next interval.
    EXPECT_EQ (tempoAfterTapIn (2000), 160); // below 45 BPM: measurement restarts
    EXPECT_EQ (tempoAfterTapIn (0), 160); // the same instant is no tap
    EXPECT_EQ (tempoAfterTapIn (100), 300); // (120 + 240 + 600) / 3 limited to 300
    // A gap of 1300 ms is about 46.15, just above the limit of 45, so it counts. It pushes out the
    // 120, and the mean of 295.4 is stored as 295.
    EXPECT_EQ (tempoAfterTapIn (1300), 295); // (46.15 + 240 + 600) / 3
}

TEST_F (ConnectedBridge, CopyingAPresetBankCopiesEveryEffectAndTheName)
{
    root.getOrCreateChildWithName ("effects1", nullptr).setProperty ("effects1Name", "Robot Voice", nullptr);
    root.getOrCreateChildWithName ("effects3", nullptr);
    auto reverb = root.getChildWithName ("reverbEncoder");
    auto reverb3 = reverb.getOrCreateChildWithName ("reverbEncoderpreset3", nullptr);
    // Exists in the target bank alone, to show that a copy also removes what the source does not
    // have.
    reverb3.setProperty ("REVERB_HICOLOR", 9, nullptr);

    // Copying a bank onto itself must leave it intact; clearing the target before reading the
    // source would lose the values.
    bridge.copyEffectPreset ("effects1", "effects1");
    EXPECT_EQ ((int) reverb.getChildWithName ("reverbEncoderpreset1")["REVERB_DECAY"], 40);

    bridge.copyEffectPreset ("effects1", "effects3");
    // Read through the handle taken before the copy, so the bank's tree must be refilled in place
    // and not replaced by a new one.
    EXPECT_EQ ((int) reverb3["REVERB_KNOB_POSITION"], 12);
    EXPECT_EQ ((int) reverb3["REVERB_DECAY"], 40);
    EXPECT_FALSE (reverb3.hasProperty ("REVERB_HICOLOR"));
    // The property name contains the bank, so the name moves from effects1Name to effects3Name.
    EXPECT_EQ (root.getChildWithName ("effects3")["effects3Name"].toString(), "Robot Voice");
    // Bank 3 is not selected: nothing of the copy reaches the device.
    EXPECT_TRUE (target.take().empty());
}

// A level the mixer tells for one mix of a linked input, in submix mode, brings the other
// mix along; outputs and unlinked inputs go alone.
TEST_F (ConnectedBridge, LinkedInputSendsBothMixesInSubmixMode)
{
    root.getOrCreateChildWithName ("submixerTree", nullptr).setProperty ("submixMode", true, nullptr);
    auto& mixer = bridge.getVirtualMixer();
    // Stored without telling anyone, so the second mix has a level of its own, 90, for the linked
    // command to carry.
    mixer.setStripLevel (5, 1, 90, false);
    mixer.getStrip (5)->getLinkValue() = true;
    // One level is told, for mix 0, and two commands follow: 120 as 78 hex on opcode 05 and the
    // stored 90 as 5A on 15.
    mixer.setStripLevel (5, 0, 120, true);
    EXPECT_EQ (traceText (target.take()), "0806 05 : 78\n0806 15 : 5A");
    // Both levels are also written back to the model, each to the tree of its mix.
    EXPECT_EQ ((int) root.getChildWithName ("mixerTree")["chatLevel"], 120);
    EXPECT_EQ ((int) root.getChildWithName ("submixerTree")["chatLevel"], 90);

    // Strip 8, the headphones, has a single mix, so linking it adds no second command.
    mixer.getStrip (8)->setLinked (true);
    mixer.setStripLevel (8, 0, 10, true);
    mixer.getStrip (5)->setLinked (false);
    mixer.setStripLevel (5, 0, 121, true);
    EXPECT_EQ (traceText (target.take()), "0806 08 : 0A\n0806 05 : 79");
}
