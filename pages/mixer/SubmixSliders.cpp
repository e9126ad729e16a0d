/*
 * Runs one input strip with a fader for Mix A, one for Mix B and a button that links them. A fader
 * move is put into a one-place slot, from which the strip's worker thread takes it and posts it
 * back to the message thread; there carryOut() applies the link rule and writes both levels to the
 * page. Levels from the model enter through setLevelFromModel(), which ignores them while a job is
 * in hand. The slot is guarded by slotLock, and the destructor must stop and join the worker
 * before anything the worker uses goes away.
 */
#include "SubmixSliders.h"

#include "ChannelMixer.h"
#include "ChannelSettings.h"
#include "MixerLevel.h"

#include "core/EmbeddedResources.h"
#include "core/MainContentServices.h"
#include "core/TranslationManager.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/VirtualChannelStrip.h"
#include "device/control/VirtualMixer.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LinkButtonLookAndFeel.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/SubmixSliderLookAndFeel_V1.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/widgets/ValueBoxSlider.h"

#include <cmath>
#include <map>

namespace
{
const juce::Colour stripMixBColour { 0xffe07c24 };
constexpr int stripTextBoxHeight = 33;
// How long a worker waits for the message thread before it looks at the stop flag again.
constexpr int messageThreadWaitMs = 20;

// Looks up the untranslated key, in capitals as the strip was given it. An unknown key gives an
// empty string and so no tooltip.
juce::String stripTooltip (const juce::String& key)
{
    static const std::map<juce::String, const char*> tooltips {
        { "MIC", "Controls the level of your microphone. This is NOT the mic gain that is set in Mic Setup. This "
                 "usually stays at 100%." },
        { "CHAT", "Controls the level of Voice Chat USB device. Discord, Skype, etc." },
        { "MUSIC", "Controls the level of Music USB device. Spotify, etc." },
        { "GAME", "Controls the level of Game USB device" },
        { "CONSOLE", "Controls the level of the Optical input" },
        { "LINE IN", "Controls the level of the Line input" },
        { "SYSTEM", "Controls the level of the System USB device" },
        { "SAMPLES", "Controls the sample playback level" },
    };
    const auto found = tooltips.find (key);
    return found != tooltips.end() ? translateText (found->second) : juce::String();
}

// The stem from which the strip's other property names are built: "micLevel" gives "mic", and from
// it "micLinked" and "micRatio". A name without "Level" is used whole.
juce::String prefixOf (const juce::String& levelProperty)
{
    return levelProperty.contains ("Level") ? levelProperty.replace ("Level", "") : levelProperty;
}

// Does nothing when the look is unavailable or already in effect, because a change of look makes
// the slider's value box anew.
template <typename Look>
void setLook (juce::Slider& slider)
{
    if (auto* look = Look::getInstance(); look != nullptr && &slider.getLookAndFeel() != look)
        slider.setLookAndFeel (look);
}
} // namespace

// The message thread's half of one send job, shared with the worker that waits for it.
struct SubmixSliders::MessageThreadStep
{
    juce::WaitableEvent done;
    // Set by the worker when it gives up waiting. The posted call then returns without touching
    // the strip, which may be gone; the step itself lives on through the shared pointer.
    std::atomic<bool> abandoned { false };
};

SubmixSliders::SubmixSliders (ChannelMixer& owningRow, const juce::String& inputKey,
                              const juce::String& levelPropertyName, int deviceChannel)
    : row (owningRow), key (inputKey), levelProperty (levelPropertyName),
      linkProperty (prefixOf (levelPropertyName) + "Linked"), ratioProperty (prefixOf (levelPropertyName) + "Ratio"),
      channel ((uint8_t) deviceChannel)
{
    setName (key);
    const auto sliderName = key.removeCharacters (" ");
    mixASlider = makeSlider (sliderName + "MixOneSlider");
    mixBSlider = makeSlider (sliderName + "MixTwoSlider");
    mixBSlider->setColour (juce::Slider::thumbColourId, stripMixBColour);
    mixBSlider->setColour (juce::Slider::trackColourId, stripMixBColour);
    // The value boxes last: every change of look or colour before would make them again.
    setValueBoxStyle();

    // Works on the strip's four values and both sliders, so it is created after the sliders and
    // destroyed before them.
    valueListener = std::make_unique<SubmixValueListener> (mixALevel, mixBLevel, linkValue, ratioValue, *mixASlider,
                                                           *mixBSlider);

    inputLabel = std::make_unique<juce::Label> ("inputLabel", translateText (key));
    inputLabel->setJustificationType (juce::Justification::centred);
    inputLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0xff353937));
    inputLabel->setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    inputLabel->setMinimumHorizontalScale (1.0f);
    inputLabel->setTooltip (stripTooltip (key));
    addAndMakeVisible (*inputLabel);

    int linkedSize = 0, unlinkedSize = 0;
    const char* linkedDrawing = EmbeddedResources::find ("link_Icon_svg", linkedSize);
    const char* unlinkedDrawing = EmbeddedResources::find ("Icon_NoLink_svg", unlinkedSize);
    // Without the linked drawing the button is left undrawn by this step; without only the
    // unlinked one, null and a size of -1 are passed on.
    if (linkedDrawing != nullptr)
        setupLinkButton (linkButton, linkedDrawing, linkedSize, unlinkedDrawing, unlinkedDrawing ? unlinkedSize : -1);
    linkButton.setTitle ("Linked");
    linkButton.setTooltip (translateText ("Links Mix A and Mix B sliders so they move proportionately to one another"));
    linkButton.setClickingTogglesState (true);
    linkButton.setToggleState (true, juce::dontSendNotification);
    linkButton.addListener (this);
    addAndMakeVisible (linkButton);

    // From here on the fader and the level share one value: assigning mixALevel or mixBLevel is
    // how the rest of the class moves a fader.
    mixASlider->getValueObject().referTo (mixALevel);
    mixBSlider->getValueObject().referTo (mixBLevel);
    addAndMakeVisible (bottomLabel);
}

SubmixSliders::~SubmixSliders()
{
    {
        // The flag is set under the lock so that the worker cannot test it, find it clear and fall
        // asleep just after the notification.
        const std::lock_guard<std::mutex> guard (slotLock);
        stopFlag = true;
    }
    slotChanged.notify_all();
    // A strip whose faders never moved has no thread to join.
    if (worker.joinable())
        worker.join();

    linkButton.removeListener (this);
    linkButton.setLookAndFeel (nullptr);
    valueListener.reset();
    for (auto* slider : { mixASlider.get(), mixBSlider.get() })
        slider->removeListener (this);
}

// Makes a fader from 0 to 100 in whole steps. It starts without a text box; the constructor adds
// the boxes once both sliders have their looks and colours.
std::unique_ptr<juce::Slider> SubmixSliders::makeSlider (const juce::String& name)
{
    auto slider = std::make_unique<ValueBoxSlider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider->setName (name);
    slider->setRange (0.0, 100.0, 1.0);
    slider->addListener (this);
    setLook<SubmixSliderLookAndFeel_V1> (*slider);
    slider->setTextValueSuffix (" %");
    addAndMakeVisible (*slider);
    return slider;
}

// Ties the link rule to the device strip's link value. If the services, the bridge or the strip is
// not there yet, nothing is bound, and the next setSubmixMode (true) tries again.
void SubmixSliders::bindLinkTarget()
{
    if (valueListener->isLinkTargetBound())
        return;
    auto* services = MainContentServices::findFor (*this);
    const auto bridge = services != nullptr ? services->getControlBridge() : nullptr;
    if (bridge == nullptr)
        return;
    if (auto* strip = bridge->getVirtualMixer().getStrip (channel))
        valueListener->bindLinkTarget (strip->getLinkValue());
}

// Switches looks and the link button only. Which faders are visible is decided by showOnly() and
// toggleMix(), which also redo the layout.
void SubmixSliders::setSubmixMode (bool on)
{
    if (on)
    {
        for (auto* slider : { mixASlider.get(), mixBSlider.get() })
        {
            setLook<SubmixSliderLookAndFeel_V1> (*slider);
            slider->setTextValueSuffix (" %");
        }
        linkButton.setVisible (true);
        bindLinkTarget();
    }
    else
    {
        setLook<SettingsFaderLookAndFeel> (*mixASlider);
        mixASlider->setTextValueSuffix (" %");
        linkButton.setVisible (false);
    }
    submixMode = on;
}

// Any mix other than 0 or 1 hides both faders.
void SubmixSliders::showOnly (int mix)
{
    mixASlider->setVisible (mix == 0);
    mixBSlider->setVisible (mix == 1);
    resized();
}

void SubmixSliders::toggleMix (int mix)
{
    auto& slider = getSlider (mix);
    slider.setVisible (! slider.isVisible());
    resized();
}

void SubmixSliders::setRouted (bool shouldBeRouted)
{
    if (routed == shouldBeRouted)
        return;
    routed = shouldBeRouted;
    inputLabel->setEnabled (routed);
    // An unrouted strip is darkened to two thirds, with fractions cut off: Mix B's red of 224
    // becomes 149 and its green of 124 becomes 82.
    const double k = routed ? 1.0 : 1.0 / 1.5;
    const auto scaled = [k] (int red, int green, int blue) {
        return juce::Colour ((juce::uint8) (red * k), (juce::uint8) (green * k), (juce::uint8) (blue * k));
    };
    for (auto id : { juce::Slider::thumbColourId, juce::Slider::trackColourId })
    {
        mixBSlider->setColour (id, scaled (224, 124, 36));
        mixASlider->setColour (id, scaled (89, 177, 182));
    }
    linkButton.setAlpha (routed ? 1.0f : 0.5f);
}

// Takes a level from the model and, when the mixes are linked, moves the partner fader along with
// it.
void SubmixSliders::setLevelFromModel (double percent, int mix)
{
    // The job being carried out sets both levels itself; taking in the model's changes meanwhile
    // would apply the link rule a second time.
    if (busy)
        return;
    if (mix != 0 && mix != 1)
        return;
    (mix == 0 ? mixALevel : mixBLevel) = percent;
    valueListener->applyLinkRule (mix);
    if (! (bool) linkValue.getValue())
        return;
    // Read after the link rule has run, so this is the partner's adjusted level.
    const double partner = getSlider (1 - mix).getValue();
    // The partner's new level reaches the device through the model, as every level does. A
    // profile load brings both mixes itself.
    auto* services = MainContentServices::findFor (*this);
    if (services != nullptr && ! services->isProfileLoading())
        row.getPage().writeInputLevel (levelProperty, 1 - mix, MixerLevel::fromInputPercent (partner));
}

void SubmixSliders::setRatio (double newRatio)
{
    ratioValue = SubmixValueListener::clampRatio (newRatio);
}

void SubmixSliders::setLinked (bool shouldBeLinked)
{
    linked = shouldBeLinked;
    // Silent, since a notification would run buttonClicked() and write the link state back to the
    // model it came from.
    linkButton.setToggleState (shouldBeLinked, juce::dontSendNotification);
    linkValue = shouldBeLinked;
}

// Ratio of Mix A to Mix B in whole percents. Equal levels, including two zeros, give exactly 1.
// The 0.001 avoids a division by zero: 80 and 40 give about 2, 50 and 0 give 50000, which is
// limited to 100, and 0 and 50 are raised to 0.01.
double SubmixSliders::computeRatio() const
{
    const double a = std::trunc (mixASlider->getValue()), b = std::trunc (mixBSlider->getValue());
    if (a == b)
        return 1.0;
    return juce::jlimit (0.01, 100.0, a / (b + 0.001));
}

// Leaves the move for the worker and returns at once, so dragging does not wait for the model to
// be written. A move still waiting in the slot is overwritten, and only the latest one is sent.
void SubmixSliders::sliderValueChanged (juce::Slider* slider)
{
    SubmixSendJob job;
    job.movedValue = (int) std::trunc (slider->getValue());
    job.mix = slider == mixASlider.get() ? 0 : 1;
    job.levelProperty = levelProperty.toString();
    {
        const std::lock_guard<std::mutex> guard (slotLock);
        slot = std::move (job);
    }
    // Started by the first move: most strips are never moved in a run, and the window's start
    // made eight threads for them.
    if (! worker.joinable())
        worker = std::thread ([this] { runSendWorker(); });
    // A worker started just above may miss this notification, but its wait condition finds the
    // filled slot anyway.
    slotChanged.notify_one();
}

void SubmixSliders::runSendWorker()
{
    for (;;)
    {
        SubmixSendJob job;
        {
            std::unique_lock<std::mutex> guard (slotLock);
            // The condition is tested before sleeping and after each wake-up. When both are true,
            // stopping wins and the waiting job is dropped.
            slotChanged.wait (guard, [this] { return stopFlag.load() || slot.has_value(); });
            if (stopFlag)
                return;
            job = std::move (*slot);
            slot.reset();
            busy = true;
        }
        // Called without the lock, so that new moves can fill the slot while this job is in
        // progress.
        carryOutOnMessageThread (job);
        busy = false;
    }
}

// Blocks the worker until the message thread has finished the job, which keeps jobs in order and
// one at a time. If the message cannot be posted, the job is dropped.
void SubmixSliders::carryOutOnMessageThread (const SubmixSendJob& job)
{
    auto step = std::make_shared<MessageThreadStep>();
    auto* strip = this;
    // Runs on the message thread, which is also where the strip is destroyed; a worker that
    // stopped waiting marks the step abandoned before the destructor can return.
    const bool posted = juce::MessageManager::callAsync ([step, strip, job] {
        if (step->abandoned)
            return;
        // The signal comes after the work, so busy stays set until the levels are written.
        strip->carryOut (job);
        step->done.signal();
    });
    if (! posted)
        return;

    // The wait must be limited: the destructor blocks the message thread in join(), so the posted
    // call cannot run then, and an endless wait would leave each thread waiting for the other.
    while (! step->done.wait (messageThreadWaitMs))
    {
        if (stopFlag)
        {
            step->abandoned = true;
            return;
        }
    }
}

void SubmixSliders::carryOut (const SubmixSendJob& job)
{
    // The job's level first, then the model from the sliders: a job taken before later moves
    // of the same drag would otherwise leave the model at the level of the job before.
    (job.mix == 0 ? mixALevel : mixBLevel) = job.movedValue;
    // Before the write, because it may move the partner fader that is read below.
    valueListener->applyLinkRule (job.mix);
    row.getPage().writeInputLevels (levelProperty, job.mix,
                                    MixerLevel::fromInputPercent (getSlider (job.mix).getValue()),
                                    MixerLevel::fromInputPercent (getSlider (1 - job.mix).getValue()));
}

// The ratio is measured only when linking, from where the faders stand: 80 and 40 link at about 2.
// Unlinking keeps the last ratio and writes it along with the cleared flag.
void SubmixSliders::buttonClicked (juce::Button* button)
{
    if (button != &linkButton)
        return;
    linked = linkButton.getToggleState();
    linkValue = linked;
    if (linked)
        ratio = computeRatio();
    ratioValue = ratio;
    writeLinkState();
}

void SubmixSliders::writeLinkState()
{
    row.getPage().writeLinkState (linkProperty, linked, ratioProperty, ratio);
}

void SubmixSliders::setValueBoxStyle()
{
    // Sized by the scale, so that a new scale makes the boxes (and their fonts) anew.
    for (auto* slider : { mixASlider.get(), mixBSlider.get() })
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, scaledLength (92.0f),
                                 scaledLength ((float) stripTextBoxHeight));
}

// Lays out the visible faders side by side and derives contentWidth, which paint() uses. Two
// faders give 10 + 54 + 54 + 10 = 128, a single one 92.
void SubmixSliders::resized()
{
    const float s = uiScale;
    // The page is built before the window's first layout sets the scale.
    inputLabel->setFont (
        fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (14.0f)), 0.05f));
    setValueBoxStyle();
    int a = 10;
    int visibleCount = 0;
    for (auto* slider : { mixASlider.get(), mixBSlider.get() })
    {
        if (! slider->isVisible())
            continue;
        ++visibleCount;
        slider->setBounds (scaledLength ((float) a, s), scaledLength (33.0f, s), scaledLength (54.0f, s),
                           scaledLength (196.0f, s));
        if (submixMode)
            linkButton.setVisible (true);
        a += 54;
    }
    // A fader on its own takes the strip's full width, replacing the bounds the loop has just
    // given it.
    if (visibleCount == 1)
    {
        contentWidth = 92;
        auto* shown = mixASlider->isVisible() ? mixASlider.get() : mixBSlider.get();
        shown->setBounds (0, scaledLength (33.0f, s), scaledLength (92.0f, s), scaledLength (196.0f, s));
        inputLabel->setBounds (0, 0, scaledLength (92.0f, s), scaledLength (33.0f, s));
    }
    else
    {
        contentWidth = a + 10;
        inputLabel->setBounds (0, 0, scaledLength ((float) (a + 10), s), scaledLength (33.0f, s));
    }
    // The bottom band is 33 pixels at any scale. paint() and the link button, which sits directly
    // above it, subtract the same number.
    bottomLabel.setBounds (0, getHeight() - 33, getWidth(), 33);
    linkButton.setBounds (getWidth() / 2 - scaledLength (13.0f, s), getHeight() - scaledLength (32.0f, s) - 33,
                          scaledLength (26.0f, s), scaledLength (32.0f, s));
}

void SubmixSliders::paint (juce::Graphics& g)
{
    // Only the two-fader strip, 128 wide, paints a background; with one fader (92) or none (20)
    // nothing is drawn.
    if (contentWidth < 108)
        return;
    const int width = scaledLength ((float) contentWidth);
    g.setColour (juce::Colour (0xff3b413f));
    g.fillRect (0, getHeight() - 33, width, 33);
    g.setColour (juce::Colour (0xff353937));
    g.fillRect (0, 0, width, getHeight() - 33);
}
