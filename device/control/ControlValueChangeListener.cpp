/*
 * Stands between the model's ValueTree and the device and passes its calls on to the parts it
 * owns. Changes in the tree arrive as listener callbacks and go to the translator, while buttons,
 * encoders and faders go to the device event handler. Those two and the parts for lights, presets,
 * mixer and meter share one PendingDeviceState, where changes are queued and flushed. State lives
 * in the parts, so a question such as isProfileLoading is answered by the part that was told.
 */
#include "ControlValueChangeListener.h"

#include "DeviceEventHandler.h"
#include "EffectPresetBank.h"
#include "ElementLights.h"
#include "MicMeterPoll.h"
#include "MixerDeviceLink.h"
#include "ModelChangeTranslator.h"
#include "ValueTreeInterface.h"
#include "VirtualMixer.h"

// Members are initialised in the order the class declares them, and each part takes references to
// earlier ones, so the declarations must keep this order: mixerLink, for example, needs
// virtualMixer, pending and lights. Several parts also receive *this while it is still being
// built; their constructors may keep the reference but must not call back through it, because
// later parts do not exist yet.
ControlValueChangeListener::ControlValueChangeListener (DeviceAccess deviceAccess, juce::ValueTree modelRoot)
    : root (std::move (modelRoot)), model (root), modelInterface (std::make_unique<ValueTreeInterface> (root)),
      virtualMixer (std::make_unique<VirtualMixer> (*modelInterface)),
      pending (std::make_unique<PendingDeviceState> (std::move (deviceAccess))),
      lights (std::make_unique<ElementLights> (model, *pending)),
      presets (std::make_unique<EffectPresetBank> (model, *pending, *this)),
      mixerLink (std::make_unique<MixerDeviceLink> (*virtualMixer, *pending, *lights, root, *this)),
      meterPoll (std::make_unique<MicMeterPoll> (model, *pending, *mixerLink)),
      translator (std::make_unique<ModelChangeTranslator> (model, *pending, *lights, *presets, *mixerLink, *meterPoll,
                                                           *virtualMixer, *this)),
      deviceEvents (
          std::make_unique<DeviceEventHandler> (model, *pending, *lights, *presets, *virtualMixer, *this, *this))
{
    // The link needs the mixer for its own construction, so the mixer can learn of its listener
    // only afterwards.
    virtualMixer->setListener (mixerLink.get());
    // Listening starts before the load, so a property the load might set in the tree is reported
    // like any other change; the translator has to exist by then.
    root.addListener (this);
    translator->loadFromModel();
}

ControlValueChangeListener::~ControlValueChangeListener()
{
    // JUCE ties a listener to the ValueTree object it was added to, so it must be removed from
    // this same root. Doing it here, before the members are destroyed, keeps a late callback from
    // reaching a translator that is gone.
    root.removeListener (this);
}

void ControlValueChangeListener::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    handlePropertyChange (tree, property);
}

void ControlValueChangeListener::handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property)
{
    translator->handlePropertyChange (tree, property);
}

void ControlValueChangeListener::sendAllProperties (juce::ValueTree tree)
{
    // An invalid tree stands for the whole model.
    translator->translateAll (tree.isValid() ? tree : root);
}

//==============================================================================
void ControlValueChangeListener::setElementColour (const juce::String& element, const juce::String& property,
                                                   const juce::String& colour, const juce::String& offStyle)
{
    lights->setElementColour (classifyTree (element), element, property, colour, offStyle);
}

void ControlValueChangeListener::setSamplePadLight (const juce::String& element, const juce::String& state,
                                                    const juce::String&)
{
    lights->setSamplePadLight (element, state);
}

void ControlValueChangeListener::setButtonState (const juce::String& element, bool on)
{
    lights->setButtonState (element, on);
}

//==============================================================================
void ControlValueChangeListener::flushPendingChanges()
{
    pending->flush();
}
// Keeping a shared_ptr makes the bridge live at least as long as the hold, so the matching release
// always has something to act on. A null bridge is allowed and makes the hold do nothing.
ControlValueChangeListener::FlushHold::FlushHold (std::shared_ptr<ControlValueChangeListener> held)
    : bridge (std::move (held))
{
    if (bridge != nullptr)
        bridge->pending->holdFlushes();
}

// The bridge member is destroyed after this body, so pending still exists here even if this was
// the last reference.
ControlValueChangeListener::FlushHold::~FlushHold()
{
    if (bridge != nullptr)
        bridge->pending->releaseFlushes();
}

void ControlValueChangeListener::queueEffectParameter (uint32_t deviceIndex, int32_t value)
{
    pending->queueEffectParameter (deviceIndex, value);
}
// Adds to the queue without asking for a flush, which is left to the caller.
void ControlValueChangeListener::queueProfileLoadResets()
{
    pending->queueStartupMuteRouting();
    pending->queueNamedEffectParameter ("MIC_INPUT_MUTE", 0);
}
void ControlValueChangeListener::queueMiniParameter (int32_t id, uint32_t value)
{
    pending->queueMiniParameter (id, value);
}
void ControlValueChangeListener::setScribbleBitmap (const juce::String& fileName)
{
    pending->addScribbleBitmap (fileName);
}

void ControlValueChangeListener::setDeviceConnected (bool connected)
{
    // Pending has to know the new state first, since meterPoll works on the same object and should
    // find it connected. A disconnection is not passed to meterPoll.
    pending->setDeviceConnected (connected);
    if (connected)
        meterPoll->deviceConnected();
}

void ControlValueChangeListener::setSendingEnabled (bool enabled)
{
    // Being allowed to send and being connected are two separate states of pending, each with its
    // own setter.
    pending->setSendingEnabled (enabled);
}
bool ControlValueChangeListener::isSendingEnabled() const noexcept
{
    return pending->isSendingEnabled();
}
bool ControlValueChangeListener::isDeviceConnected() const noexcept
{
    return pending->isDeviceConnected();
}

//==============================================================================
void ControlValueChangeListener::setRoutingCell (const juce::String& property, int32_t value)
{
    mixerLink->setRoutingCell (property, value);
}
void ControlValueChangeListener::setHardtuneSource (const juce::String& source)
{
    mixerLink->setHardtuneSource (source);
}
void ControlValueChangeListener::queueMuteRouting (int32_t channel)
{
    mixerLink->queueMuteRouting (channel);
}
void ControlValueChangeListener::resyncMutes()
{
    mixerLink->resyncMutes();
}
void ControlValueChangeListener::refreshFaderAssignment (const juce::ValueTree& muteTree)
{
    mixerLink->refreshFaderAssignment (muteTree);
}
void ControlValueChangeListener::setProfileLoading (bool loading)
{
    mixerLink->setProfileLoading (loading);
}
bool ControlValueChangeListener::isProfileLoading() const noexcept
{
    return mixerLink->isProfileLoading();
}

//==============================================================================
void ControlValueChangeListener::meterPollTick()
{
    meterPoll->tick();
}
void ControlValueChangeListener::setMeterPollRunning (bool on)
{
    meterPoll->setRunning (on);
}
bool ControlValueChangeListener::isMeterPollRunning() const noexcept
{
    return meterPoll->isRunning();
}
bool ControlValueChangeListener::isMeterModeActive() const noexcept
{
    return meterPoll->isMeterModeActive();
}
void ControlValueChangeListener::saveGateAttenuation()
{
    meterPoll->saveGateAttenuation();
}
void ControlValueChangeListener::restoreGateAttenuation()
{
    meterPoll->restoreGateAttenuation();
}

//==============================================================================
void ControlValueChangeListener::handleMomentaryButtons (uint32_t bits)
{
    deviceEvents->handleMomentaryButtons (bits);
}
void ControlValueChangeListener::applyButtonStates (uint32_t word)
{
    deviceEvents->applyButtonStates (word);
}
// The position is signed here but unsigned in applyFaderValue, so the same raw byte differs
// between them: 0xFF is -1 for an encoder and 255 for a fader.
void ControlValueChangeListener::applyEncoderValue (int8_t position, int index)
{
    deviceEvents->applyEncoderValue (position, index);
}
void ControlValueChangeListener::applyFaderValue (uint8_t position, int index)
{
    deviceEvents->applyFaderValue (position, index);
}
void ControlValueChangeListener::blinkTimerTick (int index)
{
    deviceEvents->blinkTimerTick (index);
}
bool ControlValueChangeListener::isBlinkTimerRunning (int index) const
{
    return deviceEvents->isBlinkTimerRunning (index);
}
bool ControlValueChangeListener::isSampleClearArmed() const noexcept
{
    return deviceEvents->isSampleClearArmed();
}
// Takes a function in place of a pointer, so the target can be asked for later and need not exist
// at the time of this call.
void ControlValueChangeListener::setSamplePadAccess (std::function<SamplePadTarget*()> access)
{
    deviceEvents->setSamplePadAccess (std::move (access));
}
void ControlValueChangeListener::setFaderSourceLevelNames (const juce::StringArray& names)
{
    deviceEvents->setFaderSourceLevelNames (names);
}

//==============================================================================
void ControlValueChangeListener::tapTempo()
{
    presets->tapTempo();
}
void ControlValueChangeListener::copyEffectPreset (const juce::String& sourceBank, const juce::String& destinationBank)
{
    presets->copyBank (sourceBank, destinationBank);
}
void ControlValueChangeListener::setClock (std::function<int64_t()> millisecondClock)
{
    // The clock goes to the object that also handles tapTempo; taps made before this call cannot
    // have been timed by it.
    presets->setClock (std::move (millisecondClock));
}
