/*
 * Collects changes as pending values and sends them to the device together. Setters such as
 * setLevel store a value and mark its group dirty; flush walks the groups in a fixed order and
 * calls the sender of each marked one, which packs the stored values into vendor commands for
 * send. While sending is disabled, no device is connected, a hold is in force or the device holds
 * commands, flush does nothing and the marks stay, so the latest values go with a later flush.
 * Storing a value sends nothing by itself.
 */
#include "PendingDeviceState.h"

#include "ControlTables.h"
#include "DeviceValues.h"
#include "ScribblePicture.h"
#include "VendorCommand.h"

#include "core/Identifiers.h"

#include <algorithm>
#include <utility>

namespace
{
// Built by shifting, so the byte order does not depend on the host: 0x1000 becomes 00 10 00 00.
void appendLittleEndian (juce::MemoryBlock& block, uint32_t value)
{
    const uint8_t bytes[] { (uint8_t) value, (uint8_t) (value >> 8), (uint8_t) (value >> 16), (uint8_t) (value >> 24) };
    block.append (bytes, sizeof (bytes));
}
} // namespace

PendingDeviceState::PendingDeviceState (DeviceAccess access) : deviceAccess (std::move (access))
{
    // Marked from the start, so the colour block goes out with the first flush even if no colour
    // was set.
    markDirty (coloursGroup);

    routingWorking[2][6] = routingWorking[3][7] = 0x1000;
    // The sent copy starts at 1 so that it differs from working cells holding 0 or 0x1000. The
    // first sendRouting therefore finds such rows changed and sends them, instead of assuming that
    // the device has them already.
    for (auto& row : routingSent)
        row.fill (1);

    queueStartupMuteRouting();
}

void PendingDeviceState::queueStartupMuteRouting()
{
    // Each fader source channel is queued as unmuted. A mute queued for the same channel before
    // the first flush replaces this entry, so that channel is not opened first.
    for (const auto channel : ControlTables::faderSourceChannels())
        queueChannelMute (channel, false);
}

VendorCommandTarget* PendingDeviceState::currentDevice() const
{
    // An accessor that was never set counts as no device, like one that returns null.
    return deviceAccess ? deviceAccess() : nullptr;
}

void PendingDeviceState::setSendingEnabled (bool enabled)
{
    // Changes made while sending is off stay marked, so switching it on with a device connected
    // sends them at once.
    sendingEnabled = enabled;
    if (enabled && deviceConnected)
        flush();
}

//==============================================================================
void PendingDeviceState::assignFader (size_t fader, int32_t channel)
{
    faderAssignments[fader] = { channel, true };
    markDirty (faderAssignmentsGroup);
}

void PendingDeviceState::setFaderDisplay (size_t fader, uint16_t code)
{
    faderDisplays[fader] = { code, true };
    markDirty (faderDisplaysGroup);
}

void PendingDeviceState::queueChannelMute (int32_t channel, bool muted)
{
    // Only a channel's latest state goes out: an earlier one would reach the device as a
    // moment of the wrong mute.
    const auto sameChannel = [channel] (const MuteRouting& entry) { return entry.channel == channel; };
    pendingMuteRouting.erase (std::remove_if (pendingMuteRouting.begin(), pendingMuteRouting.end(), sameChannel),
                              pendingMuteRouting.end());
    pendingMuteRouting.push_back ({ channel, muted ? 1 : 0 });
    markDirty (muteRoutingGroup);
}

void PendingDeviceState::setLevel (int32_t channel, int mix, int32_t level)
{
    markDirty (levelsGroup);
    // A second level for the same channel and mix overwrites the first, so only the latest goes
    // out. The mix must be 0 or 1, the two that sendLevels walks, and the level must fit a byte:
    // 256 would be stored as 0.
    pendingLevels[(size_t) mix][channel] = (uint8_t) level;
}

std::map<int32_t, int32_t>& PendingDeviceState::changeLevels (int mix)
{
    // Marked when the map is handed out, not when it is written. Write through the reference
    // before the next flush; a change made through a kept reference after that flush would wait
    // until something marks the group again.
    markDirty (levelsGroup);
    return pendingLevels[(size_t) mix];
}

void PendingDeviceState::queueEffectParameter (uint32_t deviceIndex, int32_t value)
{
    // An older value for the same index is dropped and the new one goes to the back, so the
    // payload holds each index once, in the order of the latest changes.
    pendingEffectParameters.erase (
        std::remove_if (pendingEffectParameters.begin(), pendingEffectParameters.end(),
                        [deviceIndex] (const EffectParameter& entry) { return entry.index == deviceIndex; }),
        pendingEffectParameters.end());
    pendingEffectParameters.push_back ({ deviceIndex, DeviceValues::effectParameterWord (value) });
    markDirty (effectParametersGroup);
}

void PendingDeviceState::queueNamedEffectParameter (const juce::String& name, int32_t value)
{
    // An index of 0 means that nothing is queued, so a name that the lookup answers with 0 is
    // silently skipped.
    if (const auto index = ControlTables::deviceParameterIndex (name.toRawUTF8()))
        queueEffectParameter ((uint32_t) index, value);
}

void PendingDeviceState::queueMiniParameter (int32_t id, uint32_t value)
{
    pendingMiniParameters[id] = value;
    markDirty (miniParametersGroup);
}

void PendingDeviceState::addScribbleBitmap (const juce::String& fileName)
{
    // A strip shows only its latest picture; an earlier one still waiting is a kilobyte sent for nothing.
    const auto strip = ScribblePicture::stripIndex (fileName);
    pendingScribbleBitmaps.erase (
        std::remove_if (pendingScribbleBitmaps.begin(), pendingScribbleBitmaps.end(),
                        [strip] (const ScribbleBitmap& entry) { return entry.strip == strip; }),
        pendingScribbleBitmaps.end());
    // Only stores the picture and does not mark the group. Callers that want it sent use
    // queueScribbleBitmap, or mark the group by another path.
    pendingScribbleBitmaps.push_back ({ ScribblePicture::loadBitmap (fileName), strip });
}

void PendingDeviceState::queueScribbleBitmap (const juce::String& fileName)
{
    addScribbleBitmap (fileName);
    markDirty (scribbleGroup);
}

void PendingDeviceState::requestEncoderConfiguration()
{
    markDirty (encoderConfigurationGroup);
}

void PendingDeviceState::setLight (size_t light, uint8_t state)
{
    // The light must be a valid index of lightStates. One changed light marks the whole array,
    // which is sent in one command.
    lightStates[light] = state;
    markDirty (lightStatesGroup);
}

void PendingDeviceState::setMicType (int32_t type)
{
    micType = type;
    markDirty (micTypeGroup);
    // The gain belonging to the new type is marked along with the type, so the device gets the
    // stored gain again even if its value did not change. A type other than 0, 1 or 2 marks no
    // gain.
    if (micType == 0)
        markDirty (dynamicGainGroup);
    else if (micType == 1)
        markDirty (condenserGainGroup);
    else if (micType == 2)
        markDirty (jackGainGroup);
}

void PendingDeviceState::setDynamicGain (int32_t gain)
{
    dynamicGain = gain;
    markDirty (dynamicGainGroup);
}

void PendingDeviceState::setCondenserGain (int32_t gain)
{
    condenserGain = gain;
    markDirty (condenserGainGroup);
}

void PendingDeviceState::setJackGain (int32_t gain)
{
    jackGain = gain;
    markDirty (jackGainGroup);
}

void PendingDeviceState::setPitchEncoderMode (bool hardtune, bool rangeIs12)
{
    // Only stored here; setPitchRangeIs12 marks the group that carries both values.
    hardtuneOn = hardtune;
    setPitchRangeIs12 (rangeIs12);
}

void PendingDeviceState::setPitchRangeIs12 (bool rangeIs12)
{
    pitchRangeIs12 = rangeIs12;
    markDirty (pitchEncoderModeGroup);
}

void PendingDeviceState::setEncoderPosition (size_t encoder, int32_t position)
{
    // Kept as a signed byte, so the position must lie within -128 to 127. The mark is per encoder,
    // so the others are not sent again.
    encoderPositions[encoder] = { (int8_t) position, true };
    markDirty (encoderPositionsGroup);
}

void PendingDeviceState::setAnimationMode (bool animated, uint8_t mode)
{
    // Layout of the block: byte 0 is the on/off flag, byte 1 the mode, and the modifiers follow
    // from byte 2, so modifier 1 is byte 3. The block is sent whole, which lets the mode and the
    // modifiers be set separately.
    animationBlock[0] = animated ? 1 : 0;
    animationBlock[1] = mode;
    markDirty (animationGroup);
}

void PendingDeviceState::setAnimationModifier (size_t modifier, uint8_t value)
{
    animationBlock[2 + modifier] = value;
    markDirty (animationGroup);
}

void PendingDeviceState::setColourWord (int word, uint32_t colour)
{
    // A word outside the block is ignored and marks nothing, so callers may pass the negative
    // result of a failed lookup.
    if (word < 0 || word >= kColourWords)
        return;
    colourBlock[(size_t) word] = colour;
    markDirty (coloursGroup);
}

void PendingDeviceState::requestColours()
{
    markDirty (coloursGroup);
}

PendingDeviceState::RoutingMatrix& PendingDeviceState::changeRouting()
{
    // Marks the group before the caller edits the matrix. Marking too often costs little, since
    // sendRouting compares with the sent copy and skips unchanged rows.
    markDirty (routingGroup);
    return routingWorking;
}

void PendingDeviceState::takeMixRoutingChange (juce::ValueTree& tree, const juce::Identifier& property)
{
    // No group is marked here: mixAssignment keeps its own change flags, and flushGroups asks for
    // them after the marked groups.
    mixAssignment.valueTreePropertyChanged (tree, property);
}

//==============================================================================
bool PendingDeviceState::send (int32_t category, int32_t opcode, const void* payload, size_t length,
                               const char* debugText)
{
    // The device is looked up for each command, so one that goes away in the middle of a flush is
    // noticed at the next command.
    auto* target = currentDevice();
    if (target == nullptr)
    {
        // Logged, not DBG: the build users run must keep these diagnostics too.
        if (debugText != nullptr)
            juce::Logger::writeToLog (debugText);
        return false;
    }
    return target->sendCommand (category, opcode, static_cast<const uint8_t*> (payload), (uint32_t) length, nullptr,
                                nullptr);
}

void PendingDeviceState::flushGroup (Group group, void (PendingDeviceState::*sender)())
{
    if (! dirty[(size_t) group])
        return;
    // Cleared first: a change made while the group is on its way marks it for the next round.
    dirty[(size_t) group] = false;
    (this->*sender)();
}

void PendingDeviceState::releaseFlushes()
{
    jassert (flushHolds > 0);
    // Holds are counted, so with two in force the first release only lowers the count to 1 and the
    // second one flushes.
    if (flushHolds > 0 && --flushHolds == 0)
        flush();
}

bool PendingDeviceState::canFlush() const
{
    if (! sendingEnabled || ! deviceConnected || flushHolds > 0)
        return false;
    // A device that takes no commands for now (a firmware upload) gets everything later.
    auto* target = currentDevice();
    // Having no target does not stop the flush: the senders still run and clear their marks, and
    // send logs the debug text instead.
    return target == nullptr || ! target->isHoldingCommands();
}

void PendingDeviceState::flush()
{
    if (! canFlush())
        return;
    // One flush at a time: a flush asked for while one runs (from whatever the message loop did
    // during a command) is left to the running one, which goes round again for it.
    if (flushing)
    {
        flushAgain = true;
        return;
    }
    // Reset on leaving the scope, also by an exception; otherwise each later flush would take
    // itself for a nested one and send nothing.
    const juce::ScopedValueSetter<bool> running (flushing, true);
    do
    {
        // Cleared before the round, so a request made during it survives to the loop's test. That
        // test asks canFlush again because a command may have let a hold or a disconnection in;
        // what is still marked then waits for a later flush.
        flushAgain = false;
        flushGroups();
    } while (flushAgain && canFlush());
}

void PendingDeviceState::flushGroups()
{
    // The order matters where groups touch the same setting: the mic type goes before its gains,
    // and the encoder configuration before the pitch encoder mode, which sets encoder 0 again.
    flushGroup (faderAssignmentsGroup, &PendingDeviceState::sendFaderAssignments);
    flushGroup (muteRoutingGroup, &PendingDeviceState::sendMuteRouting);
    flushGroup (levelsGroup, &PendingDeviceState::sendLevels);
    flushGroup (effectParametersGroup, &PendingDeviceState::sendEffectParameters);
    flushGroup (miniParametersGroup, &PendingDeviceState::sendMiniParameters);
    flushGroup (scribbleGroup, &PendingDeviceState::sendScribbleBitmaps);
    flushGroup (encoderConfigurationGroup, &PendingDeviceState::sendEncoderConfiguration);
    flushGroup (lightStatesGroup, &PendingDeviceState::sendLightStates);
    flushGroup (micTypeGroup, &PendingDeviceState::sendMicType);
    flushMicGains();
    flushGroup (faderDisplaysGroup, &PendingDeviceState::sendFaderDisplays);
    flushGroup (pitchEncoderModeGroup, &PendingDeviceState::sendPitchEncoderMode);
    flushGroup (encoderPositionsGroup, &PendingDeviceState::sendEncoderPositions);
    flushGroup (animationGroup, &PendingDeviceState::sendAnimation);
    flushGroup (coloursGroup, &PendingDeviceState::sendColours);
    flushGroup (routingGroup, &PendingDeviceState::sendRouting);
    if (mixAssignment.isMonitoredMixChanged())
        sendMonitorMix();
    if (mixAssignment.isAssignmentChanged())
        sendMixAssignment();
}

void PendingDeviceState::flushMicGains()
{
    if (! (dirty[dynamicGainGroup] || dirty[condenserGainGroup] || dirty[jackGainGroup]))
        return;
    // One gain per flush: the current mic type's. Flags of the other types are stale and
    // cleared in the same flush, so the current gain never waits for unrelated flushes.
    if (micType == 0 || micType == 1)
    {
        const auto current = micType == 0 ? dynamicGainGroup : condenserGainGroup;
        // Read before the three marks are cleared. With type 0 and only the condenser gain marked,
        // this is false: the marks go and nothing is sent, and the condenser gain is sent when
        // setMicType (1) marks it again.
        const bool due = dirty[(size_t) current];
        dirty[dynamicGainGroup] = dirty[condenserGainGroup] = dirty[jackGainGroup] = false;
        if (due)
            micType == 0 ? sendDynamicGain() : sendCondenserGain();
    }
    else
    {
        // For a type other than 0 or 1, each marked gain is sent, not only the jack's.
        flushGroup (dynamicGainGroup, &PendingDeviceState::sendDynamicGain);
        flushGroup (condenserGainGroup, &PendingDeviceState::sendCondenserGain);
        flushGroup (jackGainGroup, &PendingDeviceState::sendJackGain);
    }
}

//==============================================================================
void PendingDeviceState::sendFaderAssignments()
{
    for (size_t fader = 0; fader < faderAssignments.size(); ++fader)
    {
        if (! faderAssignments[fader].dirty)
            continue;
        // Cleared before the command, so an assignment made while it is on its way marks the fader
        // anew and is not lost.
        faderAssignments[fader].dirty = false;
        juce::MemoryBlock payload;
        appendLittleEndian (payload, (uint32_t) faderAssignments[fader].channel);
        send ((int32_t) VendorCommand::faderAssignment, (int32_t) fader, payload.getData(), payload.getSize(),
              "Failed to Change Fader Association");
    }
}

void PendingDeviceState::sendMuteRouting()
{
    // Each sender takes its data before the first command: whatever runs while a command is on
    // its way may queue more, which goes with the next send.
    const auto entries = std::exchange (pendingMuteRouting, {});
    for (const auto& entry : entries)
    {
        const uint8_t muted = entry.muted != 0 ? 1 : 0;
        send ((int32_t) VendorCommand::muteRouting, entry.channel, &muted, 1, nullptr);
    }
}

void PendingDeviceState::sendLevels()
{
    const auto levels = std::exchange (pendingLevels, {});
    for (int mix = 0; mix < 2; ++mix)
    {
        for (const auto& [channel, level] : levels[(size_t) mix])
        {
            const uint8_t byte = (uint8_t) level;
            // The opcode carries both the channel and the mix, so the payload is only the level
            // byte.
            send ((int32_t) VendorCommand::level, DeviceValues::levelOpcode (channel, mix), &byte, 1,
                  "Failed to Change Fader Position");
        }
    }
}

void PendingDeviceState::sendEffectParameters()
{
    // The queued parameters share one command, each as 8 bytes, index then value: three of them
    // make a payload of 24 bytes.
    juce::MemoryBlock payload;
    for (const auto& entry : std::exchange (pendingEffectParameters, {}))
    {
        appendLittleEndian (payload, entry.index);
        appendLittleEndian (payload, entry.value);
    }
    send ((int32_t) VendorCommand::effectParameters, 0, payload.getData(), payload.getSize(),
          "Failed to Change Effect Parameters");
}

void PendingDeviceState::sendMiniParameters()
{
    juce::MemoryBlock payload;
    // The map is emptied before the command goes out, so values queued meanwhile start a new one.
    // Each entry takes 8 bytes, id then value.
    for (const auto& [id, value] : std::exchange (pendingMiniParameters, {}))
    {
        appendLittleEndian (payload, (uint32_t) id);
        appendLittleEndian (payload, value);
    }
    send ((int32_t) VendorCommand::miniParameters, 0, payload.getData(), payload.getSize(),
          "Failed to Change Effect Parameters");
}

void PendingDeviceState::sendScribbleBitmaps()
{
    const auto bitmaps = std::exchange (pendingScribbleBitmaps, {});
    for (const auto& entry : bitmaps)
    {
        // A picture that could not be read, or names no strip, leaves the strips as they are:
        // the device would only refuse it.
        if (entry.bitmap.isEmpty() || entry.strip < 0 || entry.strip > 3)
        {
            DBG ("No scribble bitmap for strip " << entry.strip);
            continue;
        }
        send ((int32_t) VendorCommand::scribbleBitmap, entry.strip, entry.bitmap.getData(), entry.bitmap.getSize(),
              "Failed to Change Scribble Strip");
    }
}

void PendingDeviceState::sendEncoderConfiguration()
{
    static const uint8_t configurations[4][2] { { 1, 4 }, { 1, 4 }, { 0, 2 }, { 0, 2 } };
    // The encoder's number is the opcode, and its row of two bytes the payload: encoders 0 and 1
    // get 1, 4 and encoders 2 and 3 get 0, 2.
    for (int encoder = 0; encoder < 4; ++encoder)
        send ((int32_t) VendorCommand::encoderConfiguration, encoder, configurations[encoder], 2, nullptr);
}

void PendingDeviceState::sendLightStates()
{
    send ((int32_t) VendorCommand::lightStates, 0, lightStates.data(), lightStates.size(),
          "Failed to Change Button State");
}

void PendingDeviceState::sendMicType()
{
    juce::MemoryBlock payload;
    // Sent as a mini parameter of its own, not through the pending map; the id is the table entry
    // less one, as in sendMicGain.
    appendLittleEndian (payload,
                        (uint32_t) (ControlTables::miniParameterEntry (Ids::MIC_TYPE.toString().toRawUTF8()) - 1));
    // Type 2 goes out as 0, the same value as type 0. Only the gain parameter sent afterwards
    // tells the two apart.
    appendLittleEndian (payload, (uint32_t) (micType == 2 ? 0 : micType));
    send ((int32_t) VendorCommand::miniParameters, 0, payload.getData(), payload.getSize(), nullptr);
}

void PendingDeviceState::sendMicGain (const char* parameter, int32_t gain)
{
    juce::MemoryBlock payload;
    // Same 8-byte form as one entry of sendMiniParameters: entry 5 of the table would go out as id
    // 4, followed by the gain.
    appendLittleEndian (payload, (uint32_t) (ControlTables::miniParameterEntry (parameter) - 1));
    appendLittleEndian (payload, (uint32_t) gain);
    send ((int32_t) VendorCommand::miniParameters, 0, payload.getData(), payload.getSize(), nullptr);
}

void PendingDeviceState::sendDynamicGain()
{
    sendMicGain ("MIC_GAIN_DYNAMIC", dynamicGain);
}
void PendingDeviceState::sendCondenserGain()
{
    sendMicGain ("MIC_GAIN_CONDENSER", condenserGain);
}
void PendingDeviceState::sendJackGain()
{
    sendMicGain ("MIC_GAIN_TRS", jackGain);
}

void PendingDeviceState::sendFaderDisplays()
{
    // Marks stay: every marked fader's display goes out again with each flush of the group.
    for (size_t fader = 0; fader < faderDisplays.size(); ++fader)
    {
        if (! faderDisplays[fader].dirty)
            continue;
        // The 16-bit code goes low byte first: 0x0102 is sent as 02 01.
        const uint8_t code[] { (uint8_t) faderDisplays[fader].code, (uint8_t) (faderDisplays[fader].code >> 8) };
        send ((int32_t) VendorCommand::faderDisplay, (int32_t) fader, code, sizeof (code), nullptr);
    }
}

void PendingDeviceState::sendPitchEncoderMode()
{
    // Without hardtune this equals encoder 0's row in sendEncoderConfiguration, so switching
    // hardtune off restores that configuration. With it on, the pair is 3, 1 for a range of 12 and
    // 3, 2 otherwise.
    uint8_t mode[] { 1, 4 };
    if (hardtuneOn)
    {
        mode[0] = 3;
        mode[1] = pitchRangeIs12 ? 1 : 2;
    }
    send ((int32_t) VendorCommand::encoderConfiguration, 0, mode, sizeof (mode), nullptr);
}

void PendingDeviceState::sendEncoderPositions()
{
    for (size_t encoder = 0; encoder < encoderPositions.size(); ++encoder)
    {
        if (! encoderPositions[encoder].dirty)
            continue;
        encoderPositions[encoder].dirty = false;
        // The signed position travels as its two's complement byte: -1 goes out as 0xFF.
        const uint8_t byte = (uint8_t) encoderPositions[encoder].value;
        send ((int32_t) VendorCommand::encoderPosition, (int32_t) encoder, &byte, 1,
              "Failed to Change Encoder Position");
    }
}

void PendingDeviceState::sendAnimation()
{
    send ((int32_t) VendorCommand::animation, 0, animationBlock.data(), animationBlock.size(),
          "Failed to send Animation DCP command");
}

void PendingDeviceState::sendColours()
{
    juce::MemoryBlock payload;
    // The block is sent whole, 4 bytes for each word, whichever word was changed.
    for (const auto word : colourBlock)
        appendLittleEndian (payload, word);
    send ((int32_t) VendorCommand::colours, 0, payload.getData(), payload.getSize(), "Failed to Change Colors");
}

void PendingDeviceState::sendRouting()
{
    for (size_t row = 0; row < (size_t) kRoutingRows; ++row)
    {
        bool changed = false;
        for (size_t column = 0; column < (size_t) kRoutingColumns; ++column)
        {
            // Compared with what was last sent, not with a mark: a cell changed and set back
            // before the flush sends nothing, while one differing cell sends its whole row.
            if (routingSent[row][column] != routingWorking[row][column])
            {
                // The sent copy is brought up to date before the command, and the payload is built
                // from it, so a routing change made during the command still shows as a difference
                // in the next round.
                routingSent[row][column] = routingWorking[row][column];
                changed = true;
            }
        }
        if (! changed)
            continue;
        uint8_t cells[kRoutingColumns * 2];
        for (size_t column = 0; column < (size_t) kRoutingColumns; ++column)
        {
            // Two bytes for each cell, low byte first: 0x1000 becomes 00 10.
            cells[column * 2] = (uint8_t) routingSent[row][column];
            cells[column * 2 + 1] = (uint8_t) (routingSent[row][column] >> 8);
        }
        send ((int32_t) VendorCommand::routingRow, (int32_t) row, cells, sizeof (cells), "Failed to Change Routing");
    }
}

void PendingDeviceState::sendMonitorMix()
{
    // Cleared before the value is read and sent, as in flushGroup, so a change arriving during the
    // command raises the flag again.
    mixAssignment.clearMonitoredMixChanged();
    const uint8_t mix = mixAssignment.getMonitoredMix();
    send ((int32_t) VendorCommand::monitoredMix, 0, &mix, 1, nullptr);
}

void PendingDeviceState::sendMixAssignment()
{
    // The flag goes down first here too; clearing it after the command would drop a change made
    // while that command was running.
    mixAssignment.clearAssignmentChanged();
    const auto& bytes = mixAssignment.getAssignment();
    send ((int32_t) VendorCommand::mixAssignment, 0, bytes.data(), bytes.size(), nullptr);
}
