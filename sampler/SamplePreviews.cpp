/*
 * Runs two independent players from value trees: the track preview with its trims and fades, and
 * the file browser's preview. Commands arrive as property changes in handlePropertyChange; the
 * players' own state comes back through changeListenerCallback and is written to the same trees.
 * Those write-backs mostly exclude the engine's listener, so that a reported state is not taken
 * for a new command. Each player borrows a reader source owned here, and has to let go of it
 * before it is replaced or deleted.
 */
#include "SamplePreviews.h"
#include "SampleReader.h"

#include "PlaybackEngine.h"
#include "SampleManager.h"

namespace
{
const juce::String noTrack { "No Track" };

// A name that is not in the list counts as its first entry.
int indexOrFirst (const juce::StringArray& names, const juce::String& name)
{
    // indexOf gives -1 for an unknown name, which is raised to 0.
    return juce::jmax (0, names.indexOf (name));
}
} // namespace

SamplePreviews::SamplePreviews (juce::AudioFormatManager& formats, juce::ValueTree::Listener& engineListener,
                                TrimStore store)
    : formatManager (formats), engine (engineListener), storeTrim (std::move (store))
{
    previewPlayer.addChangeListener (this);
    browserTransport.addChangeListener (this);
}

SamplePreviews::~SamplePreviews()
{
    // Stopped first, so that no progress report runs while the sources are being taken down.
    progressTimer.stopTimer();
    releaseSources();
    previewPlayer.removeChangeListener (this);
    browserTransport.removeChangeListener (this);
}

void SamplePreviews::addTo (juce::MixerAudioSource& mixer)
{
    // The false leaves ownership here: the mixer must not delete the two players.
    mixer.addInputSource (&previewPlayer, false);
    mixer.addInputSource (&browserTransport, false);
}

void SamplePreviews::releaseSources()
{
    // Each player is detached before its reader source is deleted, since the audio thread could
    // otherwise still be reading from it.
    browserTransport.setSource (nullptr);
    browserReaderSource.reset();
    previewPlayer.setSourceLocked (nullptr, 0.0);
    previewReaderSource.reset();
}

void SamplePreviews::attach (juce::ValueTree& root)
{
    // Children already in the root are reused and their values overwritten, so a loaded model
    // starts with nothing playing and no preview chosen.
    previewTrack = root.getOrCreateChildWithName ("previewTrack", nullptr);
    previewState = previewTrack.getOrCreateChildWithName ("previewState", nullptr);
    previewState.setProperty ("playing", "0", nullptr);
    previewState.setProperty ("play", "0", nullptr);
    previewTrackIndex = previewBank = previewButton = -1;
    previewTrack.setProperty ("previewTrackName", noTrack, nullptr);
    previewTrack.setProperty ("previewTrackID", noTrack, nullptr);
    previewTrack.setProperty ("previewButtonName", "No Button", nullptr);
    previewTrack.setProperty ("previewBankName", "No Bank", nullptr);
    previewTrack.setProperty ("previewStartPosition", "0", nullptr);
    previewTrack.setProperty ("previewEndPosition", "100", nullptr);
    // The name written above loaded the preview and set these from the placeholders.
    previewTrackIndex = previewBank = previewButton = -1;

    browserPreviewTree = root.getOrCreateChildWithName ("browserPreviewTree", nullptr);
    browserPreviewTree.setProperty ("playing", "0", nullptr);
    browserPreviewTree.setProperty ("playToggle", "0", nullptr);
    browserPreviewTree.setProperty ("file", juce::String(), nullptr);
}

juce::String SamplePreviews::previewText (const juce::Identifier& property, const juce::String& fallback) const
{
    return previewTrack.getProperty (property, fallback).toString();
}

// Returns true when the tree is one of the previews' own, even if the property calls for no
// action, and false for a tree that belongs to someone else.
bool SamplePreviews::handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto name = property.toString();
    if (tree == previewTrack && previewTrack.isValid())
    {
        // The name is the trigger for loading. A change of the ID, bank, button or gain alone
        // reloads nothing, so these have to be in the tree before the name is written.
        if (name == "previewTrackName")
        {
            loadPreview();
        }
        else if (name == "previewStartPosition" || name == "previewStartFadePosition")
        {
            // Only the start is stored with the track; the fade start moves the player alone.
            const float start = previewText (property, "0").getFloatValue();
            previewPlayer.setStartPosition (start);
            if (name == "previewStartPosition" && storeTrim)
                storeTrim (previewTrackIndex, previewButton, previewBank, start, -1.0f);
        }
        else if (name == "previewEndPosition")
        {
            // A new end also moves the start of the fade-out to the same place, which leaves no
            // fade until a fade end is set. The -1 passed below marks the start as unchanged.
            const float end = previewText (property, "100").getFloatValue();
            previewPlayer.setEndPosition (end);
            previewPlayer.setFadeOutStartPosition (end);
            if (storeTrim)
                storeTrim (previewTrackIndex, previewButton, previewBank, -1.0f, end);
        }
        else if (name == "previewEndFadePosition")
        {
            // Moves the player's end and leaves the fade-out start alone: an end of 80 followed by
            // a fade end of 90 asks for a fade from 80 to 90. Nothing is stored with the track.
            previewPlayer.setEndPosition (previewText (property, "100").getFloatValue());
        }
        return true;
    }
    if (tree == previewState && previewState.isValid())
    {
        if (name == "play")
        {
            if ((int) previewState.getProperty ("play") == 1)
                previewPlayer.play();
            else
                previewPlayer.requestStop();
        }
        return true;
    }
    if (tree == browserPreviewTree && browserPreviewTree.isValid())
    {
        // Acts on a true value only, so the reset to 0 at the end of toggleBrowserPreview does not
        // start another toggle.
        if (name == "playToggle" && (bool) browserPreviewTree.getProperty ("playToggle"))
        {
            toggleBrowserPreview();
        }
        else if (name == "file" && browserPreviewTree.getProperty ("file").toString().isEmpty())
        {
            // An emptied file name stops the browser's sound and releases the reader along with
            // the file it holds.
            browserTransport.setSource (nullptr);
            browserReaderSource.reset();
        }
        return true;
    }
    return false;
}

// Null for an empty or relative path and for a file that no reader opens; rate is then left as the
// caller set it. The path is tested first because juce::File expects an absolute one. The returned
// source owns its reader.
std::unique_ptr<juce::AudioFormatReaderSource> SamplePreviews::openFile (const juce::String& path, double& rate)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};
    auto* reader = SampleReader::open (formatManager, juce::File (path)).release();
    if (reader == nullptr)
        return {};
    rate = reader->sampleRate;
    return std::make_unique<juce::AudioFormatReaderSource> (reader, true);
}

void SamplePreviews::setPreviewSource (std::unique_ptr<juce::AudioFormatReaderSource> source, double rate)
{
    // The player lets go of the old source before it is deleted.
    previewPlayer.setSourceLocked (source.get(), rate);
    previewReaderSource = std::move (source);
}

// Looks the name up in the sample table and opens the file behind it. A placeholder name, a
// missing table and an unreadable file all end the same way: an empty path and a player without a
// source.
void SamplePreviews::loadPreview()
{
    const auto name = previewText ("previewTrackName", noTrack);
    auto* table = SampleManager::getInstance();
    previewFilePath = name.isEmpty() || name == noTrack || table == nullptr ? juce::String() : table->getPath (name);

    double rate = 0.0;
    auto source = openFile (previewFilePath, rate);
    if (source == nullptr)
        previewFilePath.clear();
    setPreviewSource (std::move (source), rate);

    // The engine is left out because a "play" of 0 reaching handlePropertyChange would ask the
    // player to stop.
    previewState.setPropertyExcludingListener (&engine, "play", "0", nullptr);
    previewState.setPropertyExcludingListener (&engine, "playing", "0", nullptr);

    // A preview without a track number ("No Track") belongs to no stack: its trims stay with
    // the preview instead of landing on the first pad's track 0.
    const auto id = previewText ("previewTrackID", noTrack);
    // The number is read after the first underscore: "track_12" gives 12, and "No Track" gives -1.
    previewTrackIndex = id.containsChar ('_') ? id.fromFirstOccurrenceOf ("_", false, false).getIntValue() : -1;
    previewBank = indexOrFirst (PlaybackEngine::bankNames, previewText ("previewBankName", {}));
    previewButton = indexOrFirst (PlaybackEngine::padNames, previewText ("previewButtonName", "sampleTopLeft"));

    previewPlayer.setGain (previewText ("previewGain", "1.0").getFloatValue());
    previewPlayer.setStartPosition (previewText ("previewStartPosition", "0").getFloatValue());
    previewPlayer.setEndPosition (previewText ("previewEndPosition", "100").getFloatValue());
}

void SamplePreviews::toggleBrowserPreview()
{
    const auto file = browserPreviewTree.getProperty ("file").toString();
    // A toggle stops the sound only for the file that is playing. With a.wav playing, a toggle for
    // b.wav takes the other branch and switches straight over.
    if (file == browserFile && browserTransport.isPlaying())
    {
        browserFile.clear();
        browserTransport.stop();
        progressTimer.stopTimer();
        browserPreviewTree.setProperty ("currentRelativeTime", 0.0, nullptr);
    }
    else
    {
        browserPreviewTree.setProperty ("currentRelativeTime", 0.0, nullptr);
        browserFile = file;
        // Detached before the old reader source is replaced below. If the new file does not open,
        // the transport stays empty and silent.
        browserTransport.setSource (nullptr);
        double rate = 0.0;
        if (auto source = openFile (file, rate))
        {
            browserReaderSource = std::move (source);
            // No read-ahead buffer or thread is used, so the file is read as the audio is
            // rendered. The rate lets the transport resample to the device's rate.
            browserTransport.setSource (browserReaderSource.get(), 0, nullptr, rate);
            browserTransport.start();
            progressTimer.startTimer (progressIntervalMs);
        }
    }
    // A value tree notifies only when a value changes, so without this reset the next request to
    // toggle would go unnoticed.
    browserPreviewTree.setProperty ("playToggle", 0, nullptr);
}

void SamplePreviews::reportBrowserProgress()
{
    if (! browserTransport.isPlaying())
        return;
    const double position = browserTransport.getCurrentPosition();
    const double length = browserTransport.getLengthInSeconds();
    // Reported as a fraction of the length: 1.5 s into a 6 s file gives 0.25. A zero length gives
    // 0 instead of a division by zero.
    browserPreviewTree.setProperty ("currentRelativeTime", length > 0.0 ? position / length : 0.0, nullptr);
}

void SamplePreviews::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &previewPlayer)
    {
        const bool sounding = previewPlayer.isPlaying() && ! previewPlayer.isFinished();
        previewState.setPropertyExcludingListener (&engine, "playing", sounding ? "1" : "0", nullptr);
        // Puts the command back to 0 when the sound ends by itself, so that writing 1 again counts
        // as a change and plays.
        if (! sounding)
            previewState.setPropertyExcludingListener (&engine, "play", "0", nullptr);
    }
    else if (source == &browserTransport)
    {
        // Tested before the plain stop, because a finished stream is not playing either, and it
        // alone needs the rewind, the timer stopped and the progress set back.
        if (browserTransport.hasStreamFinished())
        {
            browserTransport.setPosition (0.0);
            progressTimer.stopTimer();
            browserPreviewTree.setPropertyExcludingListener (&engine, "playToggle", "0", nullptr);
            browserPreviewTree.setPropertyExcludingListener (&engine, "playing", "0", nullptr);
            browserPreviewTree.setProperty ("currentRelativeTime", "0", nullptr);
        }
        else if (! browserTransport.isPlaying())
        {
            browserPreviewTree.setPropertyExcludingListener (&engine, "playing", "0", nullptr);
            browserPreviewTree.setPropertyExcludingListener (&engine, "playToggle", "0", nullptr);
        }
        else
        {
            browserPreviewTree.setPropertyExcludingListener (&engine, "playing", "1", nullptr);
        }
    }
}
