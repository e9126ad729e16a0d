/*
 * Links one device interface with the control bridge, which applies device input to the model and
 * sends changes back. createInterface has to succeed before open has an effect. A notification
 * carries either momentary buttons or the news of a state change; the latter starts a read of a
 * 12-byte block, whose encoders and faders are passed on only where they differ from the last
 * block. Sending depends on the switch, the hold and a running profile load, which
 * setSendingSwitch combines. Replies that come later check aliveToken, so they do nothing once the
 * session has gone.
 */
#include "DeviceSession.h"

#include "FirmwareProgressWindow.h"
#include "ShellMessageBox.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "device/transport/BusConfig.h"
#include "sampler/PlaybackEngine.h"

#include <algorithm>

namespace
{
constexpr int32_t stateBlockCommand = 0x800;
constexpr int32_t systemInformationCommand = 0x80F;
constexpr uint32_t stateChangeBit = 0x80000000u;
constexpr int startupAttachWaitMs = 500;
} // namespace

DeviceSession::DeviceSession (juce::ValueTree modelRoot, EngineAccess access) : engineAccess (std::move (access))
{
    // The bridge asks for the interface at each use, so it can be built before createInterface
    // runs and follows a replacement.
    controlBridge = std::make_shared<ControlValueChangeListener> (
        [this]() -> VendorCommandTarget* { return diceInterface.get(); }, modelRoot);
    // Pads go to whichever engine is current when they are pressed (a reconnection makes a new one).
    controlBridge->setSamplePadAccess ([this]() -> SamplePadTarget* { return engineAccess().get(); });
}

DeviceSession::~DeviceSession()
{
    // The bridge goes first, as its functions reach into this session and its interface.
    controlBridge.reset();
    diceInterface.reset();
}

// Gives an empty string on success and the exception's text on failure. After a failure there is
// no interface, and open, close and the reads return early.
juce::String DeviceSession::createInterface (const DeviceInterfaceFactory& factory)
{
    try
    {
        diceInterface = factory ? factory() : std::make_shared<DiceInterface>();
        return {};
    }
    catch (const std::exception& error)
    {
        diceInterface.reset();
        return error.what();
    }
}

void DeviceSession::open (juce::ActionListener& listener, const AlertHandler& alertHandler)
{
    if (diceInterface == nullptr)
        return;
    // The handlers and the listener are in place before the attach, so that what it reports
    // reaches them.
    diceInterface->setAlertHandler (alertHandler ? alertHandler : AlertHandler { ShellMessageBox::showDeviceAlert });
    diceInterface->setUploadRunner (FirmwareProgressWindow::makeUploadRunner());
    diceInterface->addActionListener (&listener);
    // A device that takes long to open (one slow to answer) comes when it is open: the window is
    // not held for it.
    diceInterface->attachDeviceWaiting (startupAttachWaitMs);
}

void DeviceSession::close (juce::ActionListener& listener)
{
    if (diceInterface == nullptr)
        return;
    // Removed first, so the listener is not told of the detach that follows.
    diceInterface->removeActionListener (&listener);
    // What a slow device has not been sent yet is dropped: the next connection pushes the model.
    diceInterface->abandonCommands();
    diceInterface->detachDevice();
}

void DeviceSession::handleNotification()
{
    if (diceInterface == nullptr)
        return;
    const uint32_t bits = diceInterface->takeNotificationBits();
    // Without the top bit the word holds momentary buttons and no read is needed.
    if ((bits & stateChangeBit) == 0)
    {
        controlBridge->handleMomentaryButtons (bits);
        return;
    }

    // The answer of a slow device comes from the message loop, in the order of the reads.
    diceInterface->readCommand (
        stateBlockCommand, 0, (uint32_t) lastStateBlock.size(),
        [this, alive = std::weak_ptr<bool> (aliveToken)] (bool answered, const std::vector<uint8_t>& output) {
        // A failed read is never a block.
        if (alive.lock() != nullptr && answered && output.size() == lastStateBlock.size())
        {
            std::array<uint8_t, 12> block {};
            std::copy (output.begin(), output.end(), block.begin());
            applyStateBlock (block);
        }
        });
}

// Bytes 0 to 3 are the buttons, 4 to 7 the encoders and 8 to 11 the faders. The buttons are passed
// on with each block, the others only when changed or when this is the first block.
void DeviceSession::applyStateBlock (const std::array<uint8_t, 12>& block)
{
    // The lowest byte comes first and the top two bits are masked off: 01 02 00 C0 gives
    // 0xC0000201, and 0x201 is passed on, bits 0 and 9.
    const uint32_t buttons = (uint32_t) block[0] | ((uint32_t) block[1] << 8) | ((uint32_t) block[2] << 16)
                             | ((uint32_t) block[3] << 24);
    controlBridge->applyButtonStates (buttons & 0x3FFFFFFFu);
    for (int i = 0; i < 4; ++i)
    {
        const size_t encoder = 4 + (size_t) i, fader = 8 + (size_t) i;
        // Encoder bytes are signed, so 0xFB is -5, while fader bytes run from 0 to 255.
        if (! haveStateBlock || block[encoder] != lastStateBlock[encoder])
            controlBridge->applyEncoderValue ((int8_t) block[encoder], i);
        if ((! haveStateBlock || block[fader] != lastStateBlock[fader]) && ! ignoreFaderPositions)
            controlBridge->applyFaderValue (block[fader], i);
    }

    // Stored after the loop, which compares with the previous block. Ignored fader positions are
    // stored too, so such a fader is applied only once it differs from them.
    lastStateBlock = block;
    haveStateBlock = true;
    // The faders are ignored for one block only.
    ignoreFaderPositions = false;
}

void DeviceSession::markConnected (int productId)
{
    // The Mini's first state block reports fader positions that are not the profile's.
    if (productId == kelva::dice::kProductIdMini)
        ignoreFaderPositions = true;
    controlBridge->setDeviceConnected (true);
    connected = true;
    // Comes last, when both the bridge and the session count as connected.
    controlBridge->flushPendingChanges();
}

// Tells whether there was a connection to lose. Only then is a reconnection marked as pending, so
// a second call returns false and changes nothing here.
bool DeviceSession::markDisconnected()
{
    controlBridge->setDeviceConnected (false);
    const bool wasConnected = connected;
    if (connected)
    {
        reconnectPending = true;
        connected = false;
    }
    return wasConnected;
}

// Gives false without an interface. Unlike the serial number and version reads, it does not
// require the session to be marked as connected.
bool DeviceSession::sendCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength,
                                 uint8_t* output, uint32_t* outputLength)
{
    return diceInterface != nullptr
           && diceInterface->sendCommand (category, opcode, input, inputLength, output, outputLength);
}

void DeviceSession::setPollingEnabled (bool on)
{
    controlBridge->setMeterPollRunning (on);
}

void DeviceSession::setSendingSwitch (bool on)
{
    // The wish is stored even while it cannot be met, so the end of a hold or a load can apply it.
    // Switched on during a hold, sending stays off until setSendingHeld (false) runs this again.
    sendingSwitch = on;
    // A profile load holds sending off until it ends, whoever asks for it meanwhile.
    controlBridge->setSendingEnabled (on && ! sendingHeld && ! controlBridge->isProfileLoading());
}

void DeviceSession::setSendingHeld (bool held)
{
    sendingHeld = held;
    setSendingSwitch (sendingSwitch);
}

void DeviceSession::setProfileLoading (bool loading)
{
    // The bridge is told first, because setSendingSwitch asks it whether a load is running.
    controlBridge->setProfileLoading (loading);
    // The end of a load releases what the switch asked for during it.
    if (! loading)
        setSendingSwitch (sendingSwitch);
}

// onSerial gets an empty string when there is no connection, at once, or when the device did not
// answer. If the session goes before the reply, it is not called.
void DeviceSession::readSerialNumber (std::function<void (const juce::String&)> onSerial)
{
    if (! connected || diceInterface == nullptr)
    {
        onSerial ({});
        return;
    }
    diceInterface->readCommand (systemInformationCommand, 1, 48,
                                [alive = std::weak_ptr<bool> (aliveToken),
                                 onSerial = std::move (onSerial)] (bool answered, const std::vector<uint8_t>& output) {
        if (alive.lock() == nullptr)
            return;
        // The text ends at the first zero byte, or with the last byte received if there is none.
        const auto end = std::find (output.begin(), output.end(), uint8_t {});
        onSerial (answered ? juce::String (reinterpret_cast<const char*> (output.data()),
                                           (size_t) std::distance (output.begin(), end))
                           : juce::String());
    });
}

// Returns the serial number directly instead of through a callback. The buffer starts as zeros, so
// a command that writes nothing gives an empty string.
juce::String DeviceSession::getSerialNumber()
{
    if (! connected || diceInterface == nullptr)
        return {};
    std::array<uint8_t, 48> buffer {};
    uint32_t length = (uint32_t) buffer.size();
    diceInterface->sendCommand (systemInformationCommand, 1, nullptr, 0, buffer.data(), &length);
    size_t end = 0;
    while (end < buffer.size() && buffer[end] != 0)
        ++end;
    return juce::String (reinterpret_cast<const char*> (buffer.data()), end);
}

void DeviceSession::readSystemVersions (std::array<uint32_t, 6>& words)
{
    // Cleared first, so the version getters report zeros when there is no connection.
    words.fill (0);
    if (! connected || diceInterface == nullptr)
        return;
    std::array<uint8_t, 24> buffer {};
    uint32_t length = (uint32_t) buffer.size();
    diceInterface->sendCommand (systemInformationCommand, 0, nullptr, 0, buffer.data(), &length);
    // The lowest byte comes first: 78 56 34 12 becomes 0x12345678.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (uint32_t) buffer[i * 4] | ((uint32_t) buffer[i * 4 + 1] << 8) | ((uint32_t) buffer[i * 4 + 2] << 16)
                   | ((uint32_t) buffer[i * 4 + 3] << 24);
}

void DeviceSession::getFpgaVersion (uint32_t& version)
{
    std::array<uint32_t, 6> words;
    readSystemVersions (words);
    version = words[3];
}

void DeviceSession::getDiceVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build)
{
    std::array<uint32_t, 6> words;
    readSystemVersions (words);
    // Word 5 packs 4, 8 and 12 bits: 0x00203004 is 2.3.4. The build has word 4 to itself.
    major = (words[5] >> 20) & 0xf;
    minor = (words[5] >> 12) & 0xff;
    patch = words[5] & 0xfff;
    build = words[4];
}

void DeviceSession::getFirmwareVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build)
{
    std::array<uint32_t, 6> words;
    readSystemVersions (words);
    // Packed differently from the DICE version, as 4, 4 and 8 bits: 0x1234 is major 1, minor 2 and
    // patch 52.
    major = (words[0] >> 12) & 0xf;
    minor = (words[0] >> 8) & 0xf;
    patch = words[0] & 0xff;
    build = words[1];
}
