/*
 * Keeps mutes, levels and fader assignments in step with one another and works out from them which
 * routes reach the outputs. Button events and model changes come in by separate functions but go
 * through the same stages: a VirtualMute takes the state, the strip's levels are parked or
 * restored, and the chat rule reads the state just stored. The mute functions call the listener
 * after storing the new state. Routing is computed on request from the requested routes and the
 * present mutes. Fader slots share strips with the strips array, so a strip taken off its fader
 * lives on.
 */
#include "VirtualMixer.h"

#include "device/transport/BusConfig.h"
#include "core/UserSettings.h"
#include "core/SettingKeys.h"

namespace
{
const juce::Identifier voiceChatMuteMutesMic { SettingKeys::voiceChatMuteMutesMic };

// Serves as the mask in writePair, so an allowed route keeps just this bit of the requested value.
// A route requested as 0 stays 0 even when no mute holds it back.
constexpr uint16_t kRouteOn = 0x2000;
constexpr int kHeadphoneStrip = 8;
constexpr int kLineOutStrip = 9;
constexpr int kMicMonitorChannel = 9;

// Left row of a strip's input in the routing rows; -1 for outputs.
int inputRow (int32_t strip)
{
    // The last two entries are not in ascending order; they agree with routeRow, where sample is
    // row 16 and music row 14.
    static const int rows[] { 2, 4, 6, 8, 10, 12, 16, 14 };
    return strip >= 0 && strip < 8 ? rows[strip] : -1;
}

// Left column of the output a mute function names (1 stream, 2 chat mic, 3 phones, 4 line out).
int outputColumn (int32_t function)
{
    // Entry 0 is never read, since function 0 mutes everything and names no single output. Column
    // 6, the Sampler column of routeColumn, has no mute function, so mutes leave it alone.
    static const int columns[] { -1, 2, 4, 0, 8 };
    return function >= 1 && function <= 4 ? columns[function] : -1;
}

int routeRow (const juce::String& input)
{
    static const std::pair<const char*, int> rows[] { { "mic", 2 },    { "lineIn", 4 }, { "console", 6 },
                                                      { "system", 8 }, { "game", 10 },  { "chat", 12 },
                                                      { "music", 14 }, { "sample", 16 } };
    for (const auto& [name, row] : rows)
        if (input == name)
            return row;
    // One past the last row, which the range check in setRequestedRoute turns away.
    return VirtualMixer::kRoutingRows;
}

int routeColumn (const juce::String& output)
{
    static const std::pair<const char*, int> columns[] {
        { "HP", 0 }, { "Stream", 2 }, { "Chat", 4 }, { "Sampler", 6 }, { "LineOut", 8 }
    };
    for (const auto& [name, column] : columns)
        if (output == name)
            return column;
    // Lies beyond the 13 columns, so setRequestedRoute drops the route.
    return 14;
}

void writePair (VirtualMixer::RoutingMatrix& matrix, const VirtualMixer::RoutingMatrix& requested, int row, int column,
                uint16_t mask)
{
    // Left goes to left and right to right: for row 6 and column 2 the cells are (6, 2) and (7,
    // 3). The two crossed cells keep whatever the caller's matrix holds.
    for (int side = 0; side < 2; ++side)
        matrix[(size_t) (row + side)][(size_t) (column + side)] =
            (uint16_t) (requested[(size_t) (row + side)][(size_t) (column + side)] & mask);
}

// Whether a mute lets the mic reach an output: a mute of everything (or by hold) lets
// nothing through while muted, a mute of one output only holds back that output.
bool allows (const VirtualMute& mute, int32_t output)
{
    // Function 2 in state 1 refuses output 2 and lets 1, 3 and 4 through; the same function in
    // state 2 refuses all four.
    if (mute.getState() == 2 || mute.getFunction() == 0)
        return mute.getState() == 0;
    return mute.getFunction() != output || mute.getState() == 0;
}
} // namespace

VirtualMixer::VirtualMixer (ValueTreeInterface& modelInterface) : model (modelInterface)
{
    // Strips are created here once and stay for the mixer's life, on a fader or not. The fader
    // slots stay empty until assignFader fills them.
    for (int s = 0; s < kStrips; ++s)
        strips[(size_t) s] = std::make_shared<VirtualChannelStrip> (*this, channelOfStrip (s));
    settings = &UserSettings::get();
    voiceChatMutesMic = settings->getBoolValue (voiceChatMuteMutesMic, true);
    productId = settings->getIntValue (SettingKeys::lastConnectedProdID, 0);
    settings->addChangeListener (this);
}

VirtualMixer::~VirtualMixer()
{
    // The settings may be closed or opened anew before the mixer goes. The stored pointer is used
    // only while it is still the current settings object.
    if (UserSettings::isOpen() && &UserSettings::get() == settings)
        settings->removeChangeListener (this);
}

//==============================================================================
void VirtualMixer::muteButtonPressed (int32_t index)
{
    if (index == kCoughIndex)
    {
        // In toggle mode the state changes on release, so there is nothing to report yet.
        // Otherwise the button is momentary: state 1 while it is down, back to 0 in
        // muteButtonReleased.
        if (cough.isToggleMode())
        {
            cough.press();
        }
        else
        {
            cough.setState (1);
            if (listener != nullptr)
                listener->muteStateChanged (kCoughIndex);
        }
        return;
    }
    // A press on a mute held before only clears it: no hold timer.
    if (auto* strip = getStripOnFader (index); strip != nullptr && strip->mute.getState() != 2)
        strip->mute.press();
}

// Runs for a physical release and also, through VirtualMute::timerCallback, when a hold has run
// its full time with the button still down. What happens to the levels depends on the state that
// release() returns and on the mute's function.
void VirtualMixer::muteButtonReleased (int32_t index)
{
    if (index == kCoughIndex)
    {
        if (cough.isToggleMode())
        {
            // Must be read before release(), which clears the held flag. The flag set here lets
            // the button's later physical release be dropped instead of toggling the mute again.
            if (cough.isHeld())
                releaseSuppression = true;
            cough.release();
        }
        else
        {
            cough.setState (0);
            if (listener != nullptr)
                listener->muteStateChanged (kCoughIndex);
        }
        if (listener != nullptr)
            listener->muteReleased (kCoughIndex);
        return;
    }

    auto* strip = getStripOnFader (index);
    if (strip == nullptr)
        return;
    auto& mute = strip->mute;
    if (mute.isHeld())
        releaseSuppression = true;
    // A short press turns 0 into 1, and 1 or 2 into 0; a hold turns 0 or 1 into 2. State 1 with a
    // function of 1 to 4 leaves the levels alone, because the routing holds back that one output.
    const auto state = mute.release();
    if (state == 0)
        strip->levels.restore();
    else if (state == 2 || mute.getFunction() == 0)
        parkOrSilenceMic (*strip);

    // Comes after release(), because the chat rule also looks at the previous state stored there.
    if (strip->getDeviceChannel() == channelOfStrip (kChatStrip) && voiceChatMutesMic)
        applyVoiceChatMutesMic (state);
    // A short press on a mute of one output changes routes, so no level is reported for it. Holds,
    // the clearing of a hold and mutes of everything report both mixes, except on the Mini.
    if ((mute.getPreviousState() == 2 || mute.getFunction() == 0 || state == 2) && ! isMini())
    {
        tellLevel (*strip, 0);
        tellLevel (*strip, 1);
    }
    if (listener != nullptr)
        listener->muteReleased (index);
}

// A strip whose levels are parked already gets here when a mute of everything in state 1 is then
// held and goes to 2. In that case only the mic, channel 0, has something done to it.
void VirtualMixer::parkOrSilenceMic (VirtualChannelStrip& strip)
{
    if (! strip.levels.isMuted())
    {
        strip.levels.park();
    }
    else if (strip.getDeviceChannel() == 0)
    {
        // The level is copied before the next line overwrites it with 0; in the other order the
        // saved slot would receive that 0.
        strip.levels.setSavedLevel (0, strip.levels.getLevel (0));
        strip.levels.setLevel (0, 0);
    }
}

//==============================================================================
int32_t VirtualMixer::effectiveFunction (const VirtualMute& mute, int32_t index) const
{
    // A mute whose function was never set (the state of a profile arrived first) takes the model's.
    return mute.getPreviousFunction() == VirtualMute::kNoFunction ? model.getMuteFunction (index) : mute.getFunction();
}

void VirtualMixer::applyMuteState (VirtualChannelStrip& strip, int32_t state, int32_t function)
{
    // Stored first, since applyVoiceChatMutesMic compares with the previous state that setState
    // keeps. State 1 with a function other than 0 does not park the levels.
    strip.mute.setState (state);
    auto& levels = strip.levels;
    if (levels.isMuted() && state == 0)
        levels.restore();
    else if (! levels.isMuted() && (state == 2 || (state == 1 && function == 0)))
        levels.park();
    if (strip.getDeviceChannel() == channelOfStrip (kChatStrip) && voiceChatMutesMic)
        applyVoiceChatMutesMic (state);
}

void VirtualMixer::setMuteState (int32_t index, int32_t state, bool send)
{
    if (index == kCoughIndex)
    {
        cough.setState (state);
    }
    else if (auto* strip = getStripOnFader (index))
    {
        // The previous function starts as kNoFunction (5), and the first setFunction replaces it
        // with 0, so 5 marks a mute whose function was never set.
        const auto function = effectiveFunction (strip->mute, index);
        applyMuteState (*strip, state, function);
        // By now getPreviousState() is the state from before this call, so the test is true when a
        // hold has just been left.
        if ((strip->mute.getPreviousState() == 2 || function == 0) && send && ! isMini())
            tellLevel (*strip, 0);
    }
    else
    {
        // With an empty fader or an unknown index there is no mute to change, and the listener is
        // not called.
        return;
    }
    if (send && listener != nullptr)
        listener->muteReleased (index);
}

// Addresses the strip by number, so it also works for a strip on no fader. The mute is reported by
// device channel in either case, but a level only for a strip on a fader.
void VirtualMixer::setStripMuteState (int32_t stripIndex, int32_t state)
{
    auto* strip = getStrip (stripIndex);
    if (strip == nullptr)
        return;
    applyMuteState (*strip, state, strip->mute.getFunction());
    const bool onFader = strip->getFaderIndex() >= 1;
    if ((strip->mute.getPreviousState() == 2 || strip->mute.getFunction() == 0) && onFader && ! isMini())
        tellLevel (*strip, 0);
    if (listener != nullptr)
        listener->channelMuteChanged (strip->getDeviceChannel());
}

void VirtualMixer::setMuteFunction (int32_t index, int32_t code, bool send)
{
    if (index == kCoughIndex)
    {
        cough.setFunction (code);
    }
    else if (auto* strip = getStripOnFader (index))
    {
        auto& mute = strip->mute;
        const auto old = mute.getFunction();
        mute.setFunction (code);
        // Between "everything" and one output: a muted strip's levels follow the new meaning.
        if (mute.getState() == 1 && (old == 0 || code == 0))
        {
            auto& levels = strip->levels;
            // In state 1, going from function 0 to 2 restores the levels, since from then on just
            // the route to the chat is held back; going from 2 to 0 parks them. State 2 is not
            // handled here because a hold silences the strip whatever its function.
            const bool restore = code != 0 && levels.isMuted();
            const bool park = code == 0 && ! levels.isMuted();
            if (restore)
                levels.restore();
            if (park)
                levels.park();
            if (restore || park)
                tellLevel (*strip, 0);
        }
    }
    else
    {
        return;
    }
    if (send && listener != nullptr)
        listener->muteFunctionChanged (index);
}

void VirtualMixer::setSavedLevel (int32_t index, uint8_t level)
{
    if (auto* strip = getStripOnFader (index))
        strip->levels.setSavedLevel (0, level);
}

void VirtualMixer::applyVoiceChatMutesMic (int32_t chatState)
{
    const auto& chat = strips[kChatStrip]->mute;
    const auto function = chat.getFunction();
    auto& mic = strips[kMicStrip]->mute;
    // Phones (3) count like everything (0): a chat muted to the phones also shuts the mic towards
    // the chat. A short mute to output 1, 2 or 4 fails this test and leaves the flags as they are.
    if (chatState == 2 || (chatState == 1 && (function == 0 || function == 3)))
    {
        mic.setMutedToChat (true);
        cough.setMutedToChat (true);
    }
    else if (chatState == 0)
    {
        // With function 1, 2 or 4 a short mute never set the flags, so its unmute does not clear
        // them either. Function 2 going from 1 to 0 changes nothing, while going from 2 to 0 ends
        // a hold, which had set them, and clears them.
        const bool specificOtherThanPhones = function == 1 || function == 2 || function == 4;
        if (! (specificOtherThanPhones && chat.getPreviousState() != 2))
        {
            mic.setMutedToChat (false);
            cough.setMutedToChat (false);
        }
    }
}

//==============================================================================
void VirtualMixer::assignFader (int32_t stripIndex, int32_t fader, bool send)
{
    auto* strip = getStrip (stripIndex);
    // Faders count from 1 and slots from 0, so this check must come before the subtraction below.
    if (strip == nullptr || fader < 1 || fader > 4)
        return;
    auto& slot = faderSlots[(size_t) fader - 1];
    const auto incoming = strips[(size_t) stripIndex];
    std::shared_ptr<VirtualChannelStrip> leaving;
    int32_t exchangedWith = 0;
    bool levelTold = false;

    if (slot == nullptr)
    {
        slot = incoming;
        strip->setFaderIndex (fader);
    }
    else if (const auto other = strip->getFaderIndex(); other >= 1 && other <= 4)
    {
        if (other != fader)
        {
            // With strip 5 on fader 2 and strip 0 on fader 1, moving strip 5 to fader 1 swaps the
            // slots, and strip 0 is given fader 2. Each strip's own fader index has to follow its
            // slot.
            std::swap (slot, faderSlots[(size_t) other - 1]);
            faderSlots[(size_t) other - 1]->setFaderIndex (other);
            strip->setFaderIndex (fader);
            exchangedWith = other;
        }
    }
    else
    {
        leaving = std::exchange (slot, incoming);
        // Cleared before the unmute below, so setStripMuteState sees a strip on no fader and
        // reports the mute without a level.
        leaving->setFaderIndex (-1);
        strip->setFaderIndex (fader);
        const auto leavingStrip = stripOfChannel (leaving->getDeviceChannel());
        // A strip without a fader has no mute button, so it must not leave while muted.
        if (leaving->mute.getState() != 0)
            setStripMuteState (leavingStrip, 0);
        if (leaving->levels.isMuted() && send)
        {
            leaving->levels.restore();
            if (! isMini())
            {
                tellLevel (*leaving, 0);
                levelTold = true;
            }
        }
    }

    if (! send || listener == nullptr)
        return;
    listener->faderAssignmentChanged (fader);
    // The other fader of an exchange holds another strip now; the device must hear of it too.
    if (exchangedWith != 0)
        listener->faderAssignmentChanged (exchangedWith);
    // Sends the level of the strip that left, unless it went out above; on the Mini it is sent
    // here.
    if (leaving != nullptr && ! levelTold)
        tellLevel (*leaving, 0);
}

void VirtualMixer::setStripLevel (int32_t stripIndex, int32_t mix, uint8_t level, bool send)
{
    auto* strip = getStrip (stripIndex);
    if (strip == nullptr || mix < 0 || mix > 1)
        return;
    auto& levels = strip->levels;
    if (levels.isMuted())
    {
        // Set while parked (a fader moved on the muted device): the level the unmute gives back.
        // The full-size model stays silent until then.
        levels.setSavedLevel (mix, level);
        if (levels.isFullSize())
            return;
    }
    // Reached by strips that are not muted and by muted ones whose levels are not full size. The
    // latter then hold the value both as saved and as current level.
    levels.setLevel (mix, level);
    if (send)
        tellLevel (*strip, mix);
}

// The call names the channel and the mix but not the value, so the level has to be stored before
// this is called.
void VirtualMixer::tellLevel (const VirtualChannelStrip& strip, int32_t mix)
{
    if (listener != nullptr)
        listener->levelChanged (strip.getDeviceChannel(), mix);
}

//==============================================================================
void VirtualMixer::setRequestedRoute (const juce::String& routeName, uint16_t value)
{
    // "consoleToStream" splits into "console", row 6, and "Stream", column 2. The search is
    // case-sensitive, so the separator must be written "To".
    const auto row = routeRow (routeName.upToFirstOccurrenceOf ("To", false, false));
    const auto column = routeColumn (routeName.fromFirstOccurrenceOf ("To", false, false));
    // Both cells of the pair must fit, which also catches the out-of-range results for unknown
    // names.
    if (row + 1 >= kRoutingRows || column + 1 >= kRoutingColumns)
        return;
    requestedRouting[(size_t) row][(size_t) column] = value;
    requestedRouting[(size_t) row + 1][(size_t) column + 1] = value;
}

void VirtualMixer::clearRequestedRouting()
{
    for (auto& row : requestedRouting)
        row.fill (0);
}

void VirtualMixer::writeStripRouting (RoutingMatrix& matrix, int32_t stripIndex) const
{
    const auto row = inputRow (stripIndex);
    // Strips 8 to 10 have no input row, so the matrix stays as it came.
    if (row < 0)
        return;
    const auto& mute = strips[(size_t) stripIndex]->mute;
    const auto& micMute = strips[kMicStrip]->mute;

    if (stripIndex == kMicStrip)
    {
        for (int32_t output = 1; output <= 4; ++output)
        {
            // The cough button and the mic's own mute act together: either of them can shut the
            // route, and both must allow it to open. The chat output needs the chat rule's consent
            // as well.
            bool allowed = allows (cough, output) && allows (micMute, output);
            if (output == 2)
                allowed = allowed && ! micMute.isMutedToChat();
            writePair (matrix, requestedRouting, row, outputColumn (output), allowed ? kRouteOn : 0);
        }
        return;
    }

    const auto state = mute.getState();
    const auto function = mute.getFunction();
    // Muted by a hold, or muted entirely: the device's channel mute silences the input.
    const bool channelMuted = state == 2 || (function == 0 && state == 1);
    // For a channel-muted strip the loop does not run, and its cells keep what the caller put into
    // the matrix.
    for (int32_t output = 1; output <= 4 && ! channelMuted; ++output)
    {
        const bool heldBack = function == output && state == 1;
        writePair (matrix, requestedRouting, row, outputColumn (output), heldBack ? 0 : kRouteOn);
    }

    if (stripIndex == kChatStrip)
    {
        const auto mutesToChat = [] (const VirtualMute& m) { return m.getFunction() == 2 && m.getState() == 1; };
        const bool micKeptFromChat = micMute.isMutedToChat() || mutesToChat (cough) || mutesToChat (micMute);
        // The chat's mute can set or clear the mic's chat flag, so writing the chat strip also
        // refreshes the mic's route to the chat. Without this the matrix would keep the mic's old
        // route after the chat button.
        writePair (matrix, requestedRouting, inputRow (kMicStrip), outputColumn (2), micKeptFromChat ? 0 : kRouteOn);
    }
}

void VirtualMixer::writeMuteRouting (RoutingMatrix& matrix, int32_t index) const
{
    if (index == kCoughIndex)
        writeStripRouting (matrix, kMicStrip);
    else if (const auto* strip = getStripOnFader (index))
        writeStripRouting (matrix, stripOfChannel (strip->getDeviceChannel()));
}

void VirtualMixer::writeFaderRouting (RoutingMatrix& matrix) const
{
    bool micOnFader = false;
    for (const auto& strip : faderSlots)
    {
        if (strip == nullptr)
            continue;
        micOnFader = micOnFader || strip->getDeviceChannel() == 0;
        writeStripRouting (matrix, stripOfChannel (strip->getDeviceChannel()));
    }
    // The cough button and the chat rule act on the mic even when it is on no fader, so its row is
    // written in that case too.
    if (! micOnFader)
        writeStripRouting (matrix, kMicStrip);
}

void VirtualMixer::fillLevels (std::map<int32_t, int32_t>& levels, int32_t mix) const
{
    // Keys are device channels, which differ from strip numbers for 9 and 10. For mix 1 the strips
    // 8, 9 and 10 are left out, as they have one mix.
    for (int s = 0; s < kStrips; ++s)
        if (mix == 0 || ! hasSingleMix (s))
            levels[channelOfStrip (s)] = strips[(size_t) s]->levels.getLevel (mix);
}

//==============================================================================
bool VirtualMixer::isStripMuted (int32_t stripIndex) const
{
    const auto* strip = getStrip (stripIndex);
    if (strip == nullptr)
        return false;
    if (stripIndex != kMicStrip)
        return strip->levels.isMuted();
    // The mic is judged by mute states, because the cough button can silence it without touching
    // its levels. A short mute to one output does not count: function 2 in state 1 gives false.
    if (cough.getState() == 2)
        return true;
    const auto& mic = strip->mute;
    bool muted = mic.getState() == 2 || (mic.getFunction() == 0 && mic.getState() != 0);
    if (cough.getFunction() == 0 && cough.getState() != 0)
        muted = true;
    return muted;
}

bool VirtualMixer::isStripOnFader (int32_t stripIndex) const
{
    const auto* strip = getStrip (stripIndex);
    return strip != nullptr && strip->getFaderIndex() >= 1;
}

bool VirtualMixer::isMini() const noexcept
{
    return productId == (int32_t) kelva::dice::kProductIdMini;
}

VirtualChannelStrip* VirtualMixer::getStrip (int32_t strip) const
{
    return strip >= 0 && strip < kStrips ? strips[(size_t) strip].get() : nullptr;
}

// An empty slot and a number outside 1 to 4 both give null, so callers need one check for either.
VirtualChannelStrip* VirtualMixer::getStripOnFader (int32_t fader) const
{
    return fader >= 1 && fader <= 4 ? faderSlots[(size_t) fader - 1].get() : nullptr;
}

VirtualMute* VirtualMixer::getMute (int32_t index)
{
    if (index == kCoughIndex)
        return &cough;
    auto* strip = getStripOnFader (index);
    return strip != nullptr ? &strip->mute : nullptr;
}

const VirtualMute* VirtualMixer::getMute (int32_t index) const
{
    // The non-const lookup changes nothing itself, so sharing it keeps the two versions in
    // agreement.
    return const_cast<VirtualMixer*> (this)->getMute (index);
}

int32_t VirtualMixer::channelOfMute (int32_t index) const
{
    if (index == kCoughIndex)
        return 0;
    const auto* strip = getStripOnFader (index);
    return strip != nullptr ? strip->getDeviceChannel() : -1;
}

// Strips 0 to 8 have the channel of the same number. The last two cross over: strip 9 is channel
// 10 and strip 10 is channel 9.
int32_t VirtualMixer::channelOfStrip (int32_t strip) noexcept
{
    if (strip >= 0 && strip <= 8)
        return strip;
    if (strip == kMicMonitorStrip)
        return kMicMonitorChannel;
    return strip == kLineOutStrip ? 10 : 11;
}

int32_t VirtualMixer::stripOfChannel (int32_t channel) noexcept
{
    if (channel >= 0 && channel <= 8)
        return channel;
    if (channel == kMicMonitorChannel)
        return kMicMonitorStrip;
    return channel == 10 ? kLineOutStrip : -1;
}

bool VirtualMixer::hasSingleMix (int32_t strip) noexcept
{
    return strip == kHeadphoneStrip || strip == kLineOutStrip || strip == kMicMonitorStrip;
}

//==============================================================================
void VirtualMixer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != settings)
        return;
    // Refreshed on every change of the settings, before the early return below, because isMini()
    // depends on it.
    productId = settings->getIntValue (SettingKeys::lastConnectedProdID, 0);
    const bool mutesMic = settings->getBoolValue (voiceChatMuteMutesMic, true);
    if (mutesMic == voiceChatMutesMic)
        return;
    // A muted chat strip is unmuted under the old rule and muted again under the new one.
    const auto chatState = strips[kChatStrip]->mute.getState();
    if (isStripOnFader (kChatStrip) && chatState != 0)
    {
        // The flag must change between these two calls, as each applies the rule in force at that
        // moment. If the setting is turned off while the chat is held, the first call frees the
        // mic and the second mutes the chat alone. The state was read beforehand because the first
        // call resets it.
        setStripMuteState (kChatStrip, 0);
        voiceChatMutesMic = mutesMic;
        setStripMuteState (kChatStrip, chatState);
    }
    else
    {
        voiceChatMutesMic = mutesMic;
    }
}
