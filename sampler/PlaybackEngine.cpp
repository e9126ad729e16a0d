/*
 * Plays and records samples on four pads, where each pad has one stack of tracks per bank, and
 * writes the pads' states back to the model. A changed track property in the tree loads a file
 * into a stack; a press then starts it through handleSampleButton, and a player that ends reports
 * through changeListenerCallback. A stack has two players: one sounds while the other waits with
 * the next track, and a press swaps them. The per-stack arrays share the index pad * numBanks +
 * bank, with -1 for none. Until setRootTree is called, no model change arrives and no pad text is
 * written.
 */
#include "PlaybackEngine.h"
#include "SampleReader.h"

#include "AnalyzeTask.h"
#include "SampleManager.h"
#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/MainContentServices.h"
#include "core/TranslationManager.h"

// A position in this list is the pad number. The names are also the types of the pads' trees and
// the prefixes of their properties, so the order and the spelling both matter.
const juce::StringArray PlaybackEngine::padNames { "sampleTopLeft", "sampleTopRight", "sampleBottomLeft",
                                                   "sampleBottomRight" };
// A position here is the bank number, which bankIndexOf looks up from a tree's type or from the
// selected bank's name.
const juce::StringArray PlaybackEngine::bankNames { "sampleStackA", "sampleStackB", "sampleStackC" };

namespace
{
const juce::String clearButtonName { "sampleClear" };

int bankIndexOf (const juce::String& name)
{
    // indexOf gives -1 for an unknown name, which becomes 0, the first bank; "sampleStackC" gives
    // 2.
    return juce::jmax (0, PlaybackEngine::bankNames.indexOf (name));
}
} // namespace

PlaybackEngine::PlaybackEngine()
    : previews (formatManager, *this, [this] (int trackNumber, int pad, int bank, float start, float end) {
          setTrimPositions (trackNumber, pad, bank, start, end);
      })
{
    // Zero is a valid player and a valid track number, so -1 has to stand for none.
    activePlayer.fill (-1);
    activeTrack.fill (-1);
    preparedPlayer.fill (-1);
    preparedTrack.fill (-1);
    formatManager.registerBasicFormats();
    random.setSeed (juce::Random::getSystemRandom().nextInt64());

    for (auto& p : players)
    {
        p = std::make_unique<AudioTrimmableSource> (0.0f, 100.0f);
        p->addChangeListener (this);
        // The false leaves ownership with the players array; the mixer must not delete its inputs.
        mixer.addInputSource (p.get(), false);
    }
    previews.addTo (mixer);
    sourcePlayer.setSource (&mixer);

    // The players and the mixer are wired before the device opens, and the engine listens to the
    // device manager only after this first open, which keeps its own setup from being handled as
    // an outside change.
    openAudioDevice (true);
    ready = true;
    deviceManager.addAudioCallback (&sourcePlayer);
    deviceManager.addAudioCallback (&recorder);
    deviceManager.addChangeListener (this);
}

// The order matters: the callbacks go first so that the audio thread stops pulling from the mixer,
// then the players let go of their tracks, and only then are the tracks deleted.
PlaybackEngine::~PlaybackEngine()
{
    stopTimer();
    deviceManager.removeChangeListener (this);
    deviceManager.removeAudioCallback (&recorder);
    deviceManager.removeAudioCallback (&sourcePlayer);
    mixer.removeAllInputs();
    for (auto& p : players)
    {
        p->removeChangeListener (this);
        p->setSourceLocked (nullptr);
    }
    previews.releaseSources();
    sourcePlayer.setSource (nullptr);
    for (auto& stack : tracks)
        stack.clear();
    deviceManager.closeAudioDevice();
    if (rootTree != nullptr)
        rootTree->removeListener (this);
}

void PlaybackEngine::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.drawRect (getLocalBounds(), 1);
    g.setFont (14.0f);
    g.drawText ("PlaybackEngine", getLocalBounds(), juce::Justification::centred);
}

// May be called again with another tree, or with none: the old root loses its listener first, so
// one change is not heard from two trees.
void PlaybackEngine::setRootTree (std::shared_ptr<juce::ValueTree> root)
{
    if (rootTree != nullptr)
        rootTree->removeListener (this);
    rootTree = std::move (root);
    if (rootTree == nullptr || ! rootTree->isValid())
        return;

    // One listener on the root hears every stack tree and the bank selection, also those that a
    // profile adds later.
    rootTree->addListener (this);
    previews.attach (*rootTree);
    for (int pad = 0; pad < numPads; ++pad)
    {
        const auto padTree = rootTree->getChildWithName (padNames[pad]);
        // A ValueTree is a handle to shared data, so these copies see later changes and compare
        // equal to the tree that a callback brings. A missing pad or bank leaves an invalid
        // handle, which the writers test for.
        for (int bank = 0; bank < numBanks; ++bank)
            stackTrees[(size_t) stackIndex (pad, bank)] = padTree.isValid() ? padTree.getChildWithName (bankNames[bank])
                                                                            : juce::ValueTree();
    }
    selectedContext = rootTree->getChildWithName (Ids::selectedContext);
    rootTree->getOrCreateChildWithName ("recordNotificationTree", nullptr);
}

// ---- readiness and the audio device ----

void PlaybackEngine::closeAudioDevice()
{
    // Clearing ready makes pad presses answer with an alert and keeps handleDeviceManagerChange
    // from reopening the device. Clearing the other flag lets startResumeTimer arm the timer
    // again.
    deviceManager.closeAudioDevice();
    ready = false;
    resumeTimerStarted = false;
}

void PlaybackEngine::startResumeTimer()
{
    // Only closeAudioDevice clears the flag, so repeated calls after one close neither restart the
    // delay nor reopen the device twice.
    if (resumeTimerStarted)
        return;
    startTimer (resumeDelayMs);
    resumeTimerStarted = true;
}

void PlaybackEngine::timerCallback()
{
    reopenAfterResume();
}

void PlaybackEngine::reopenAfterResume()
{
    // A JUCE timer repeats until it is stopped; one reopening is wanted.
    stopTimer();
    openAudioDevice (false);
    if (deviceManager.getCurrentAudioDevice() == nullptr)
        deviceManager.restartLastAudioDevice();
    // Set even when no device could be opened: ready says that the attempt is over, not that a
    // device is running.
    ready = true;
}

bool PlaybackEngine::isSamplerDeviceName (const juce::String& name)
{
    // Both halves must match, in exact case: the last word and at least one of the first two.
    return (name.contains ("Sample") || name.contains ("Reserved")) && name.contains ("Ravix");
}

// Fills in the first matching output and input and returns the name of the scanned device type, or
// an empty string when the manager does not offer that type. A name without a match stays empty,
// which openAudioDevice checks before it applies a setup again.
juce::String PlaybackEngine::selectAudioDevice (juce::AudioDeviceManager::AudioDeviceSetup& setup, bool rescan)
{
    // The manager's own types, which it lists once when first asked for them: listing a
    // system's devices is slow, and a new list is only wanted when the devices changed.
    juce::String typeName;
    for (auto* type : deviceManager.getAvailableDeviceTypes())
    {
        if (type->getTypeName() != SamplerDeviceManager::scannedTypeName())
            continue;
        typeName = type->getTypeName();
        // The scan has to come before the names are read, since getDeviceNames returns the list of
        // the last scan.
        if (rescan)
            type->scanForDevices();
        for (const auto& name : type->getDeviceNames (false))
            if (isSamplerDeviceName (name))
            {
                setup.outputDeviceName = name;
                break;
            }
        for (const auto& name : type->getDeviceNames (true))
            if (isSamplerDeviceName (name))
            {
                setup.inputDeviceName = name;
                break;
            }
    }
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    // Zero for the rate and the buffer size lets JUCE choose the device's defaults.
    setup.sampleRate = 0.0;
    setup.bufferSize = 0;
    return typeName;
}

// Used for the first open, with initialise set, and for every later reopening, which rescans the
// devices first. Both ways end by noting the device list and whether a device is open, so that the
// change message of this setup finds nothing new.
void PlaybackEngine::openAudioDevice (bool initialise)
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    const auto typeName = selectAudioDevice (setup, ! initialise);
    // The type has to be current before the setup is applied, because JUCE looks device names up
    // in the current type.
    if (typeName.isNotEmpty() && deviceManager.getCurrentAudioDeviceType() != typeName)
        deviceManager.setCurrentAudioDeviceType (typeName, false);

    if (initialise)
    {
        // Two inputs and two outputs, no saved state, and no fall-back to a default device when
        // the preferred setup fails.
        const auto error = deviceManager.initialise (2, 2, nullptr, false, {}, &setup);
        if (error.isNotEmpty())
        {
            DBG ("Sampler audio device: " << error);
        }
    }
    else if (setup.outputDeviceName.isNotEmpty() && setup.inputDeviceName.isNotEmpty())
    {
        // While the setup is being applied the device may be absent for a moment; with the flag
        // down, that does not count as a lost device.
        hadOpenDevice = false;
        deviceManager.setAudioDeviceSetup (setup, true);
    }

    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        knownDeviceNames = type->getDeviceNames (false);
    hadOpenDevice = deviceManager.getCurrentAudioDevice() != nullptr;
}

void PlaybackEngine::handleDeviceManagerChange()
{
    // The manager announces every setup it applies, also the engine's own; a failed setup
    // leaves no device. Reacting to those would try a refusing device again and again.
    juce::StringArray names;
    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        names = type->getDeviceNames (false);
    auto* device = deviceManager.getCurrentAudioDevice();
    const bool listChanged = names != knownDeviceNames;
    const bool deviceLost = hadOpenDevice && device == nullptr;
    // Updated before the ready test, so a change that arrives while the engine is closed is noted
    // and does not trigger a reopening later.
    knownDeviceNames = names;
    hadOpenDevice = device != nullptr;
    if (! ready || ! (listChanged || deviceLost))
        return;
    // A sampler device that is still open is kept, even when other devices came or went.
    if (device == nullptr || ! isSamplerDeviceName (device->getName()))
        openAudioDevice (false);
}

// ---- model changes ----

void PlaybackEngine::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The previews are asked first and may claim a change; the rest is either the bank selection
    // or a stack property.
    if (previews.handlePropertyChange (tree, property))
        return;
    if (tree == selectedContext && property.toString() == "selectedSampleStack")
    {
        selectBank();
        return;
    }
    for (int k = 0; k < numStacks; ++k)
        if (stackTrees[(size_t) k].isValid() && tree == stackTrees[(size_t) k])
        {
            handleStackChange (k, tree, property);
            return;
        }
}

// Reacts to one property of a stack. A plain "track_3" names a sample to load or remove.
// "track_3StartPosition" and "track_3NormalizedGain" are values the engine itself writes while
// loading, so they are kept out of that branch; otherwise each load would start another.
void PlaybackEngine::handleStackChange (int stack, juce::ValueTree& tree, const juce::Identifier& property)
{
    const int pad = stack / numBanks;
    const int bank = bankIndexOf (tree.getType().toString());
    const auto name = property.toString();

    if (name.contains ("track_") && ! name.contains ("Position") && ! name.contains ("Gain"))
    {
        const int n = trackNumberFromName (name);
        if (n < 0)
            return;
        const auto sampleName = tree.getProperty (property).toString();
        if (sampleName.isEmpty() || sampleName == "No Track")
        {
            // An empty name and "No Track" both mean that the slot was cleared.
            removeTrack (n, pad, bank);
        }
        else
        {
            auto* table = SampleManager::getInstance();
            const auto path = table != nullptr ? table->getPath (sampleName) : juce::String();
            if (path.isEmpty() || ! juce::File (path).existsAsFile())
            {
                // Leaving this listener out keeps the engine from hearing its own correction as a
                // request to remove the track; other listeners still see it.
                tree.setPropertyExcludingListener (this, property, "No Track", nullptr);
                return;
            }
            // The gain is looked for in the model first and in the sample table second. If it is
            // still negative, addTrack measures it, which may open a window and take a while.
            float gain = (float) tree.getProperty (name + "NormalizedGain", -1.0);
            if (gain < 0.0f && table != nullptr)
                gain = table->getGain (sampleName);
            gain = addTrack (n, pad, bank, path, gain);
            // The analysis window runs the message loop: a clear, a pad or a profile load may
            // have changed this track meanwhile, and its own change has been handled.
            if (tree.getProperty (property).toString() != sampleName)
                return;
            if (gain < 0.0f)
            {
                tree.setPropertyExcludingListener (this, property, "No Track", nullptr);
                return;
            }
            // Kept per sample, so another track that names the same sample can take the gain from
            // the table without a new measurement.
            if (table != nullptr)
                table->setGain (sampleName, gain);
            tree.setProperty (name + "NormalizedGain", (double) gain, nullptr);
            if (auto* track = findTrack (stack, n))
            {
                // Missing fade positions leave the values the new track was created with.
                const auto startFade = tree.getProperty (name + "StartFadePosition").toString();
                const auto endFade = tree.getProperty (name + "EndFadePosition").toString();
                if (startFade.isNotEmpty())
                    track->startFadePosition = startFade.getFloatValue();
                if (endFade.isNotEmpty())
                    track->endFadePosition = endFade.getFloatValue();
            }
            // Comes after addTrack, because setTrimPositions ignores a track that is not in the
            // stack yet. Missing trims mean the whole file, 0 to 100.
            setTrimPositions (n, pad, bank, tree.getProperty (name + "StartPosition", "0").toString().getFloatValue(),
                              tree.getProperty (name + "EndPosition", "100").toString().getFloatValue());
        }
    }
    if (name.contains ("playbackMode"))
        playbackMode[(size_t) stack] = (int) tree.getProperty (property);
    if (name.contains ("playOrder"))
        playOrder[(size_t) stack] = (int) tree.getProperty (property);
    // Reached by a change of mode or order and also by a finished load or removal, so an idle
    // random stack gets a fresh choice from its present tracks.
    pickRandomTracks();
}

// getIntValue stops at the first character that is not a digit, so "track_12" and
// "track_12StartPosition" both give 12. A name without an underscore gives 0.
int PlaybackEngine::trackNumberFromName (const juce::String& propertyName)
{
    if (! propertyName.containsChar ('_'))
        return 0;
    return propertyName.fromFirstOccurrenceOf ("_", false, false).getIntValue();
}

// ---- tracks ----

AudioTrack* PlaybackEngine::findTrack (int stack, int trackNumber) const
{
    // The stack owns the track; the pointer returned here is good only until removeTrack or a
    // clear.
    const auto& list = tracks[(size_t) stack];
    const auto found = list.find (trackNumber);
    return found != list.end() ? found->second.get() : nullptr;
}

// The numbers must come out in ascending order: removeTrack and nextTrackIndex search them with
// lower_bound.
std::vector<int> PlaybackEngine::trackNumbers (int stack) const
{
    std::vector<int> numbers;
    for (const auto& entry : tracks[(size_t) stack])
        numbers.push_back (entry.first);
    return numbers;
}

// Asked after an analysis to find out whether the model still wants the file that was measured.
// The tree holds a sample name, so the path is looked up in the table again.
bool PlaybackEngine::stackNamesFile (int stack, int trackNumber, const juce::String& path) const
{
    const auto& tree = stackTrees[(size_t) stack];
    const auto sampleName = tree.getProperty ("track_" + juce::String (trackNumber)).toString();
    auto* table = SampleManager::getInstance();
    return sampleName.isNotEmpty() && table != nullptr && table->getPath (sampleName) == path;
}

bool PlaybackEngine::canReadFile (const juce::File& file)
{
    if (formatManager.getNumKnownFormats() == 0)
        return false;
    // The reader is opened only as a test and thrown away at once; the track opens the file for
    // itself.
    return SampleReader::open (formatManager, file) != nullptr;
}

// Measures at the device's rate, or at 48000 without a device. A gainAnalyser that has been set
// replaces the task. An empty result means that the analysis gave no gain, and addTrack then adds
// nothing.
std::optional<float> PlaybackEngine::analyseGain (const juce::String& path)
{
    auto* device = deviceManager.getCurrentAudioDevice();
    const double rate = device != nullptr ? device->getCurrentSampleRate() : 48000.0;
    if (gainAnalyser)
        return gainAnalyser (path, rate);
    AnalyzeTask task (path, formatManager, (float) rate);
    if (! task.analyse())
        return std::nullopt;
    return task.getGain();
}

// Returns the gain in use, or -1 when no track was added. A negative gain passed in asks for a
// measurement. The caller must be ready for the model to have changed by the time this returns.
float PlaybackEngine::addTrack (int trackNumber, int pad, int bank, const juce::String& path, float gain)
{
    const int k = stackIndex (pad, bank);
    if (path.isEmpty() || ! juce::File (path).existsAsFile())
        return -1.0f;
    if (! canReadFile (juce::File (path)))
    {
        showAlert (translateText ("Audio File Not Supported"),
                   translateText ("The file you added is not currently supported by Ravix."), false);
        return -1.0f;
    }
    if (gain < 0.0f)
    {
        // The track goes in only once its analysis has finished, so that a message handled
        // while the analysis window is open finds the stack as it was; and only when the model
        // still names this file there, so that a track deleted or replaced meanwhile stays so.
        const auto measured = analyseGain (path);
        if (! measured.has_value() || ! stackNamesFile (k, trackNumber, path))
            return -1.0f;
        gain = *measured;
    }

    auto track = std::make_unique<AudioTrack> (path, formatManager);
    track->gain = gain;
    // A player may still hold the old track under this number. removeTrack makes the players let
    // go of it first; assigning over the entry would delete it while it is in use.
    if (findTrack (k, trackNumber) != nullptr)
        removeTrack (trackNumber, pad, bank);
    tracks[(size_t) k][trackNumber] = std::move (track);

    // A track that already waits keeps its turn. When a lone track is playing, nothing is
    // prepared, so the one added now becomes the next to play.
    if (preparedPlayer[(size_t) k] == -1)
        loadTrackIntoPlayer (trackNumber, pad, bank);
    if (stackTrees[(size_t) k].isValid())
        stackTrees[(size_t) k].setProperty (bankNames[bank] + "stackSize", (int) tracks[(size_t) k].size(), nullptr);
    if (bank == currentBank && ! isStackEmpty (pad) && padState[(size_t) k] == stopped)
        setPadText (pad, "Stopped");
    return gain;
}

// preparedTrack is left alone on purpose, since removeTrack still reads it to choose what to load;
// releaseAllSources resets it itself.
void PlaybackEngine::stopAndEmpty (int stack)
{
    // A player never keeps a track that may be deleted: it stops and forgets it.
    for (int which = 0; which < 2; ++which)
    {
        auto& p = player (stack, which);
        p.requestStop();
        p.setSourceLocked (nullptr);
    }
    activePlayer[(size_t) stack] = -1;
    activeTrack[(size_t) stack] = -1;
    preparedPlayer[(size_t) stack] = -1;
    padState[(size_t) stack] = stopped;
}

// Stops the whole stack, even when a different track was sounding, because either player could
// hold the track to be deleted. Afterwards one of the remaining tracks is loaded so that the next
// press has something to play.
void PlaybackEngine::removeTrack (int trackNumber, int pad, int bank)
{
    const int k = stackIndex (pad, bank);
    stopAndEmpty (k);
    tracks[(size_t) k].erase (trackNumber);

    const auto numbers = trackNumbers (k);
    if (numbers.empty())
    {
        preparedTrack[(size_t) k] = -1;
    }
    else
    {
        // The prepared track stays if it still exists. Otherwise, removing 4 from 1, 4, 7 leaves
        // 1, 7 and picks 1, while removing 1 leaves 4, 7 and picks 7.
        int t = preparedTrack[(size_t) k];
        if (findTrack (k, t) == nullptr)
        {
            // The track before the removed one, or the last when it was the first.
            const auto after = std::lower_bound (numbers.begin(), numbers.end(), trackNumber);
            t = after == numbers.begin() ? numbers.back() : *std::prev (after);
        }
        loadTrackIntoPlayer (t, pad, bank);
    }

    if (stackTrees[(size_t) k].isValid())
        stackTrees[(size_t) k].setProperty (bankNames[bank] + "stackSize", (int) numbers.size(), nullptr);
    if (bank == currentBank)
        setPadText (pad, isStackEmpty (pad) ? "Empty" : "Stopped");
}

// Loads a track into the player that is not active and marks it as prepared, so a sounding track
// is not disturbed. An unknown number, such as the -1 from nextTrackIndex, changes nothing.
void PlaybackEngine::loadTrackIntoPlayer (int trackNumber, int pad, int bank)
{
    const int k = stackIndex (pad, bank);
    auto* track = findTrack (k, trackNumber);
    if (trackNumber < 0 || track == nullptr)
        return;
    // Player 1 is free only while player 0 is active; with player 1 active or none at all, it is
    // player 0.
    const int free = activePlayer[(size_t) k] == 0 ? 1 : 0;
    auto& p = player (k, free);
    p.setSourceLocked (track);
    p.setStartPosition (track->startPosition);
    p.setEndPosition (track->endPosition);
    p.setFadeOutStartPosition (track->endFadePosition);
    // A measured gain can be far above 2.0, for example about 15.8 for 24 decibels; playback stops
    // at double amplitude, about 6 decibels.
    p.setGain (juce::jlimit (0.0f, 2.0f, track->gain));
    preparedPlayer[(size_t) k] = free;
    preparedTrack[(size_t) k] = trackNumber;
}

// Returns a track number, not a place in the list, or -1 when no other track exists. In order,
// with tracks 1, 4, 7, the one after 7 is at (2 + 1) % 3 = 0, which is track 1. If 4 was current
// and has been removed, the place becomes 0 in 1, 7 and the next is 7. It looks only at the
// current bank.
int PlaybackEngine::nextTrackIndex (int pad, int currentTrack)
{
    const int k = stackIndex (pad, currentBank);
    const auto numbers = trackNumbers (k);
    const int count = (int) numbers.size();
    if (count == 0)
        return -1;
    // The place of the current track; a removed one stands just before its successor.
    const auto at = std::lower_bound (numbers.begin(), numbers.end(), currentTrack);
    int position = (int) (at - numbers.begin());
    if (at == numbers.end() || *at != currentTrack)
        --position;

    int step = 1;
    // The step lies between 1 and count - 1, so a random choice does not land on the current track
    // again. With two tracks there is only the other one, and no draw is needed.
    if (playOrder[(size_t) k] == 1 && count > 2)
        step += random.nextInt (count - 1);
    const int next = numbers[(size_t) (((position + step) % count + count) % count)];
    return next == currentTrack ? -1 : next;
}

// Stores trims that come from a preview or from a load, in the track and in the model. A value of
// -1 leaves that end as it is, so one marker can be moved alone.
void PlaybackEngine::setTrimPositions (int trackNumber, int pad, int bank, float start, float end)
{
    // A preview that belongs to no stack (its pad and bank still unknown) has nothing to store.
    if (trackNumber < 0 || ! juce::isPositiveAndBelow (pad, numPads) || ! juce::isPositiveAndBelow (bank, numBanks))
        return;
    const int k = stackIndex (pad, bank);
    auto* track = findTrack (k, trackNumber);
    if (track == nullptr)
        return;
    auto& tree = stackTrees[(size_t) k];
    const auto prefix = "track_" + juce::String (trackNumber);
    if (start != -1.0f)
    {
        track->startPosition = start;
        if (tree.isValid())
            tree.setProperty (prefix + "StartPosition", juce::String (start), nullptr);
    }
    if (end != -1.0f)
    {
        track->endPosition = end;
        if (tree.isValid())
            tree.setProperty (prefix + "EndPosition", juce::String (end), nullptr);
    }
    for (int which = 0; which < 2; ++which)
    {
        auto& p = player (k, which);
        // A playing sample keeps the trims it started with; restartPlayer can apply the new ones
        // later. The waiting player gets them now, because startNextTrack plays it without reading
        // the track again.
        if (p.getTrack() == track && ! p.isPlaying())
        {
            p.setStartPosition (track->startPosition);
            p.setEndPosition (track->endPosition);
        }
    }
}

bool PlaybackEngine::isStackEmpty (int pad) const
{
    // Answers for the current bank only; code that handles a stack of another bank compares the
    // banks before it relies on this.
    return tracks[(size_t) stackIndex (pad, currentBank)].empty();
}

void PlaybackEngine::pickRandomTracks()
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        const int k = stackIndex (pad, currentBank);
        const auto numbers = trackNumbers (k);
        // Once a stack has been started, its active player stays set until the stack is emptied,
        // so this redraws only stacks that have not been played since.
        if (numbers.empty() || activePlayer[(size_t) k] != -1 || playOrder[(size_t) k] != 1)
            continue;
        loadTrackIntoPlayer (numbers[(size_t) random.nextInt (juce::jmax (1, (int) numbers.size() - 1))], pad,
                             currentBank);
    }
}

void PlaybackEngine::releaseAllSources()
{
    for (int k = 0; k < numStacks; ++k)
    {
        // The players must let go before the tracks are cleared below.
        stopAndEmpty (k);
        preparedTrack[(size_t) k] = -1;
        tracks[(size_t) k].clear();
    }
    updateButtonStates();
}

// ---- banks and the pads' texts and colours ----

void PlaybackEngine::selectBank()
{
    // A missing selection counts as the first bank. currentBank has to change before the loop,
    // because the pad texts and the emptiness test depend on it.
    currentBank = bankIndexOf (selectedContext.getProperty ("selectedSampleStack", bankNames[0]).toString());
    for (int pad = 0; pad < numPads; ++pad)
    {
        const int k = stackIndex (pad, currentBank);
        const auto numbers = trackNumbers (k);
        if (numbers.empty())
        {
            activePlayer[(size_t) k] = -1;
            preparedPlayer[(size_t) k] = -1;
        }
        else if (activePlayer[(size_t) k] == -1)
        {
            // In order, the stack starts with its lowest track number. The jmax keeps the random
            // range at one or more when there is a single track.
            const int first = playOrder[(size_t) k] == 1 ? random.nextInt (juce::jmax (1, (int) numbers.size() - 1))
                                                         : 0;
            loadTrackIntoPlayer (numbers[(size_t) first], pad, currentBank);
        }
    }

    // The new bank's texts and colours reach the device in one flush. The switch turned back
    // on stays off while a profile loads, and the end of the load sends them.
    auto* services = MainContentServices::findFor (*this);
    if (services != nullptr)
        services->setSendingSwitch (false);
    updateButtonStates();
    applyBankColours();
    if (services != nullptr)
        services->setSendingSwitch (true);
}

void PlaybackEngine::setPadText (int pad, const juce::String& text)
{
    if (rootTree == nullptr)
        return;
    auto padTree = rootTree->getChildWithName (padNames[pad]);
    if (padTree.isValid())
        padTree.setProperty (padNames[pad] + "state", text, nullptr);
}

void PlaybackEngine::updateButtonStates()
{
    if (rootTree == nullptr)
        return;
    // Ends at the first pad that has no tree.
    for (int pad = 0; pad < numPads && rootTree->getChildWithName (padNames[pad]).isValid(); ++pad)
    {
        const int k = stackIndex (pad, currentBank);
        const auto state = padState[(size_t) k];
        // Recording is tested before emptiness, because a pad records while its stack is empty and
        // would otherwise read "Empty". A fading pad reads "Stopped" here.
        setPadText (pad, state == recording   ? "Recording"
                         : isStackEmpty (pad) ? "Empty"
                         : state == playing   ? "Playing"
                                              : "Stopped");
    }
}

void PlaybackEngine::applyBankColours()
{
    if (rootTree == nullptr)
        return;
    // The colours live in a sibling tree: "sampleStackA" becomes "sampleBankA". The bank's colour2
    // goes to the pads' colour1, and the clear button is coloured like a pad.
    const auto bankTreeName = bankNames[currentBank].replace ("Stack", "Bank");
    const auto bankTree = rootTree->getChildWithName (bankTreeName);
    const auto colour0 = bankTree.getProperty (bankTreeName + "colour0").toString();
    const auto colour2 = bankTree.getProperty (bankTreeName + "colour2").toString();
    auto names = padNames;
    names.add (clearButtonName);
    for (const auto& name : names)
    {
        auto padTree = rootTree->getChildWithName (name);
        if (! padTree.isValid())
            continue;
        padTree.setProperty (name + "colour0", colour0, nullptr);
        padTree.setProperty (name + "colour1", colour2, nullptr);
    }
}

// ---- pads ----

void PlaybackEngine::showAlert (const juce::String& title, const juce::String& message, bool modal)
{
    if (alertHandler)
        alertHandler (title, message);
    else if (modal)
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::InfoIcon, title, message, translateText ("OK"));
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, translateText ("OK"));
}

// Kind 1 is a release, other kinds are a press. Mode 0 starts the next track at every press. In
// modes 1 and 5 a press stops a playing pad, and in mode 2 it fades it out. Modes 3 and 4 ignore a
// press while playing and stop or fade on release. In every mode, a press on a stopped or fading
// pad starts the next track, and a press on an empty pad records.
void PlaybackEngine::handleSampleButton (int pad, int kind)
{
    if (pad < 0 || pad >= numPads)
        return;
    if (! ready)
    {
        showAlert (translateText ("Playback Engine is Not Ready"),
                   translateText ("Please wait a few seconds while the playback engine initializes"), true);
        return;
    }
    const int k = stackIndex (pad, currentBank);
    const int mode = playbackMode[(size_t) k];
    const int state = padState[(size_t) k];

    if (kind == 1)
    {
        // The recording pad ends its recording also when the bank changed while it was held.
        if (recordingStack != -1 && recordingStack / numBanks == pad)
            finishRecording();
        else if (isStackEmpty (pad))
            handleEmptyPadRelease (pad, k);
        else
            handleRelease (pad, k);
        return;
    }
    if (isStackEmpty (pad))
    {
        handleEmptyPadPress (pad, k);
        return;
    }
    if (mode == 0 || state == stopped || state == fading)
    {
        startNextTrack (pad, k);
        return;
    }
    const int active = activePlayer[(size_t) k];
    if ((mode == 1 || mode == 5) && state == playing)
    {
        // Read before requestStop, which may change the answer. A player can have finished while
        // the pad still counts as playing, because its end message has not been handled yet; the
        // press then starts the sample again instead of stopping it.
        const bool sounded = active != -1 && player (k, active).isPlaying() && ! player (k, active).isFinished();
        if (active != -1 && player (k, active).isPlaying())
            player (k, active).requestStop();
        if (active == -1 || sounded)
        {
            padState[(size_t) k] = stopped;
            setPadText (pad, "Stopped");
            return;
        }
        restartPlayer (player (k, active), true);
        padState[(size_t) k] = playing;
        setPadText (pad, "Playing");
        prepareNext (pad, k);
        return;
    }
    if (mode == 2 && (state == playing || state == recording))
    {
        if (active == -1)
            return;
        auto& p = player (k, active);
        if (p.isPlaying() && ! p.isFinished())
        {
            fadeOut (p);
            // Marked as fading, so another press starts the next track at once and does not wait
            // for the fade to end.
            padState[(size_t) k] = fading;
            return;
        }
        restartPlayer (p, false);
        padState[(size_t) k] = playing;
        setPadText (pad, "Playing");
        prepareNext (pad, k);
    }
}

// ---- recording on an empty pad ----

void PlaybackEngine::handleEmptyPadPress (int pad, int stack)
{
    if (recordingStack != -1 && recordingStack != stack)
    {
        // A second recording would take the writer from under the first.
        DBG ("Sampler: pad " << pad << " ignored while another pad records");
        return;
    }
    // The pad is empty and already recording, so this is a second press without a release between
    // them.
    if (padState[(size_t) stack] != stopped)
    {
        abandonRecording (pad, stack);
        return;
    }
    const auto file = newRecordingFile();
    if (const auto started = recorder.startRecording (file); started.failed())
    {
        // The pad stays as it was; the release that follows finds nothing recording.
        showAlert (translateText ("Recording Not Started"),
                   translateText ("The sample could not be recorded.") + "\n" + started.getErrorMessage(), false);
        return;
    }
    // Set only once the recorder has started; finishRecording reads both to find the file and the
    // pad.
    recordPath = file.getFullPathName();
    recordingStack = stack;
    padState[(size_t) stack] = recording;
    setPadText (pad, "Recording");
}

void PlaybackEngine::handleEmptyPadRelease (int pad, int stack)
{
    // A release that ends its own recording was handled in handleSampleButton, so a recording
    // found here belongs to another pad. With none running, as after a failed start, the pad is
    // simply reset.
    if (recordingStack != -1)
    {
        DBG ("Sampler: release of pad " << pad << " ignored while another pad records");
        return;
    }
    abandonRecording (pad, stack);
}

// Ends a recording without announcing a file, and brings the stack's state and the pad's text back
// together.
void PlaybackEngine::abandonRecording (int pad, int stack)
{
    DBG ("Error in Recording a Sample");
    recorder.stopRecording();
    recordingStack = -1;
    recordPath.clear();
    padState[(size_t) stack] = stopped;
    setPadText (pad, isStackEmpty (pad) ? "Empty" : "Stopped");
}

// Works from recordingStack and not from the current bank, since the bank may have changed during
// the recording. The state is reset for the recording's own stack, while the pad text is touched
// only if that stack's bank is showing.
void PlaybackEngine::finishRecording()
{
    recorder.stopRecording();
    // Cleared before the model is written, so code that reacts to those changes finds no recording
    // in progress.
    const int stack = std::exchange (recordingStack, -1);
    const int pad = stack / numBanks;
    const int bank = stack % numBanks;
    padState[(size_t) stack] = stopped;
    const juce::File file (recordPath.isNotEmpty() ? juce::File (recordPath) : juce::File());
    recordPath.clear();

    // Nothing beyond the header: the input never carried sound.
    constexpr juce::int64 headerOnlySize = 105;
    if (file == juce::File() || file.getSize() < headerOnlySize)
    {
        if (file != juce::File())
            file.deleteFile();
        if (bank == currentBank)
            setPadText (pad, isStackEmpty (pad) ? "Empty" : "Stopped");
        return;
    }
    if (bank == currentBank)
        setPadText (pad, "Stopped");
    if (rootTree == nullptr)
        return;
    auto notification = rootTree->getOrCreateChildWithName ("recordNotificationTree", nullptr);
    // No track is added here; the recording is only announced. Pad and bank are written before the
    // filename, so a listener that reacts to the filename finds them in place.
    notification.setProperty ("buttonName", padNames[pad], nullptr);
    notification.setProperty ("bankName", bankNames[bank], nullptr);
    notification.setProperty ("filename", file.getFullPathName(), nullptr);
    rootTree->getOrCreateChildWithName (Ids::browserUpdate, nullptr).setProperty ("updateBrowser", "1", nullptr);
}

juce::File PlaybackEngine::newRecordingFile()
{
    // The time names repeat within a second and twelve hours apart: a number keeps them apart.
    const auto folder = getRecordingsFolder();
    const auto stem = "Recording_" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%I%M%S");
    auto file = folder.getChildFile (stem + ".wav");
    // Tries the plain name first, then the same name with _1, _2 and so on until one is free.
    for (int n = 1; file.exists(); ++n)
        file = folder.getChildFile (stem + "_" + juce::String (n) + ".wav");
    return file;
}

void PlaybackEngine::handleRelease (int pad, int stack)
{
    const int active = activePlayer[(size_t) stack];
    // Only a playing pad reacts: one that has already ended, or was stopped by other means, has
    // nothing left to stop.
    if (padState[(size_t) stack] != playing || active == -1)
        return;
    if (playbackMode[(size_t) stack] == 3)
    {
        player (stack, active).requestStop();
        padState[(size_t) stack] = stopped;
        setPadText (pad, "Stopped");
    }
    else if (playbackMode[(size_t) stack] == 4)
    {
        fadeOut (player (stack, active));
        padState[(size_t) stack] = fading;
    }
}

void PlaybackEngine::restartPlayer (AudioTrimmableSource& p, bool applyTrims)
{
    if (auto* track = p.getTrack(); applyTrims && track != nullptr)
    {
        // Takes the track's own values again, which undoes the shortened end and early fade that
        // fadeOut may have left in the player.
        p.setEndPosition (track->endPosition);
        p.setFadeOutStartPosition (track->endFadePosition);
        p.setStartPosition (track->startPosition);
    }
    // The player stands where it last stopped, so it has to go back to the trimmed start before it
    // plays.
    p.setPosition (p.getStart());
    p.play();
}

// Swaps the players' roles: with 0 active and 1 prepared, 1 becomes active and prepareNext loads
// the following track into 0. With nothing prepared, as in a stack of one track, the active player
// starts again from its beginning.
void PlaybackEngine::startNextTrack (int pad, int stack)
{
    // A reference, so assigning to it below changes the stack's entry, and loadTrackIntoPlayer
    // then sees the new active player.
    auto& active = activePlayer[(size_t) stack];
    if (preparedPlayer[(size_t) stack] != -1)
    {
        if (active != -1 && player (stack, active).isPlaying())
            player (stack, active).requestStop();
        active = preparedPlayer[(size_t) stack];
        activeTrack[(size_t) stack] = preparedTrack[(size_t) stack];
        // Must be cleared before prepareNext: if there is no other track it stays -1, and the next
        // press takes the restart branch.
        preparedPlayer[(size_t) stack] = -1;
        player (stack, active).play();
    }
    else
    {
        if (active == -1)
            return;
        if (player (stack, active).isPlaying())
            player (stack, active).requestStop();
        restartPlayer (player (stack, active), true);
    }
    padState[(size_t) stack] = playing;
    setPadText (pad, "Playing");
    prepareNext (pad, stack);
}

void PlaybackEngine::prepareNext (int pad, int stack)
{
    // Chosen as soon as a track starts, so the next press can play without opening a file. The
    // stack must belong to the current bank, which both calls below assume.
    preparedTrack[(size_t) stack] = nextTrackIndex (pad, activeTrack[(size_t) stack]);
    loadTrackIntoPlayer (preparedTrack[(size_t) stack], pad, currentBank);
}

// Turns the present position into the start of a fade, in percent of the file. At 5 seconds of 20
// the fade starts at 25 percent, and if fadeSeconds were 1 the end would move to 30. An end that
// is already nearer than that is kept.
void PlaybackEngine::fadeOut (AudioTrimmableSource& p)
{
    const double length = p.getLength();
    if (length <= 0.0)
        return;
    const double position = p.getCurrentPosition();
    if (p.getEnd() > position + fadeSeconds)
        p.setEndPosition ((float) ((position + fadeSeconds) / length * 100.0));
    p.setFadeOutStartPosition ((float) (position / length * 100.0));
}

// Change messages are delivered later on the message thread, so by then a player may have been
// emptied, swapped or started again; handlePlayerEnded checks for this.
void PlaybackEngine::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &deviceManager)
    {
        handleDeviceManagerChange();
        return;
    }
    for (auto& p : players)
        if (source == p.get())
        {
            handlePlayerEnded (*p);
            return;
        }
}

void PlaybackEngine::handlePlayerEnded (AudioTrimmableSource& p)
{
    const auto at = std::find_if (players.begin(), players.end(), [&p] (const auto& each) { return each.get() == &p; });
    // Two players in a row belong to one stack: index 7 is the second player of stack 3.
    const int index = (int) (at - players.begin());
    const int k = index / 2;
    const int which = index % 2;
    // A player that lost its track was emptied on purpose; one that plays has just started.
    if (p.getTrack() == nullptr || (p.isPlaying() && ! p.isFinished()))
        return;
    // The end of a player that has been swapped out must not mark the pad as stopped while its
    // successor sounds.
    if (activePlayer[(size_t) k] != -1 && activePlayer[(size_t) k] != which)
        return;
    if (activePlayer[(size_t) k] == -1)
        return;

    const int pad = k / numBanks;
    const int bank = k % numBanks;
    // Only mode 5 loops. A press that stopped the loop has already set the state to stopped, so
    // the end message it causes does not start the sample again.
    if (playbackMode[(size_t) k] != 5 || padState[(size_t) k] == stopped)
    {
        padState[(size_t) k] = stopped;
        if (bank == currentBank)
            setPadText (pad, "Stopped");
        return;
    }
    restartPlayer (p, true);
}

// Deletes nothing itself; it posts the pad and the bank as a request in the volatile tree.
void PlaybackEngine::requestDeleteSampleTracks (int pad)
{
    if (rootTree == nullptr || pad < 0 || pad >= numPads)
        return;
    auto requests = rootTree->getChildWithName (Ids::volatileTree);
    if (! requests.isValid())
        return;
    // Removed first, so that a repeated request for the same pad still arrives as a change.
    requests.removeProperty ("deleteSampleTracksButtonName", nullptr);
    // The bank goes in before the button name, so a listener waiting for the button finds the bank
    // that belongs to it.
    requests.setProperty ("deleteSampleTracksBankName", bankNames[currentBank], nullptr);
    requests.setProperty ("deleteSampleTracksButtonName", padNames[pad], nullptr);
    padState[(size_t) stackIndex (pad, currentBank)] = stopped;
}
