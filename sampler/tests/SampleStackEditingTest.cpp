/*
 * Drives the sampler page the way a user would and checks what ends up in the stack trees, the
 * sample table, the samples folder and, where an engine is made, the sound. Samples arrive through
 * the add button, a drop on the list, a pad drop or a recording notice; each route writes numbered
 * track properties, to which the page's rows, the preview and the engine react. Tests put files
 * and tree values in place first, then make the engine and the page in the order the case needs,
 * and deliver pending messages after each click.
 */
#include "MarkerStripEvents.h"
#include "SamplerPageFixture.h"

#include "core/ModelTree.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <functional>
#include <map>

namespace
{
// Nothing reads this reference; it is there for its initialiser, which runs before the tests do.
const auto& stackEditingEnvironment = programEnvironment<JuceTestEnvironment>();

// Adds the gestures, the sample content and the model reset that the stack editing tests share to
// the page fixture.
class SampleStackEditingTest : public SamplerPageFixture
{
public:
    // The chooser's answer has to be in place before the click. JUCE posts a triggered click as a
    // message, so nothing has happened until the messages are delivered.
    void clickAdd (const juce::File& chosen)
    {
        nextChosenFile = chosen;
        page().getSamplesList().getAddButton().triggerClick();
        deliverMessages();
    }

    // Goes through the same question a drag container would ask before it drops. A failed
    // assertion leaves this helper and not the calling test. The source component stays alive
    // until the messages of the drop have been delivered.
    void dropOnList (const juce::String& description)
    {
        juce::Component source;
        auto& list = page().getSamplesList();
        const juce::DragAndDropTarget::SourceDetails details (description, &source, {});
        ASSERT_TRUE (list.isInterestedInDragSource (details));
        list.itemDropped (details);
        deliverMessages();
    }

    // Deletes the row selected in the samples list, although the button belongs to the waveform. A
    // caller that selects nothing relies on the page having picked row 0 by itself.
    void pressDelete()
    {
        page().getWaveform().getDeleteButton().triggerClick();
        deliverMessages();
    }

    // Three tracks of the first pad's bank A, each with its own trims, gain and fades.
    juce::StringArray fillThreeTracks()
    {
        // Each value depends on i, so a value that stayed behind or moved to the wrong track shows
        // up: track 1 has start 11, end 89, gain 1.5 and fades at 21 and 79. The sample name is
        // written last, so a listener that reacts to it finds the other values already there.
        juce::StringArray names;
        for (int i = 0; i < 3; ++i)
        {
            const auto name = toneFile (samples, 200.0 + 100.0 * i).getFileName();
            const auto track = "track_" + juce::String (i);
            stack (0).setProperty (track + "StartPosition", juce::String (10 + i), nullptr);
            stack (0).setProperty (track + "EndPosition", juce::String (90 - i), nullptr);
            stack (0).setProperty (track + "NormalizedGain", 0.5 + i, nullptr);
            stack (0).setProperty (track + "StartFadePosition", juce::String (20 + i), nullptr);
            stack (0).setProperty (track + "EndFadePosition", juce::String (80 - i), nullptr);
            stack (0).setProperty (track, name, nullptr);
            names.add (name);
        }
        return names;
    }

    // Gives a table-driven test a new model between its cases. The host leaves the desktop before
    // it is destroyed, and the new root is made after config and host have gone. Files written by
    // earlier cases stay on disk, which is why cases use sample names of their own.
    void resetModel()
    {
        if (host != nullptr && host->isOnDesktop())
            host->removeFromDesktop();
        config.reset();
        host.reset();
        root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        addPadTrees (*root);
        messages.clear();
        chooserOpened = 0;
    }

    // A two-second file whose first half sounds low and second half high.
    juce::File twoHalves (double low, double high)
    {
        const auto file = samples.getChildFile ("halves.wav");
        // With n counted in frames, the first deviceRate frames are the first second and sound
        // low, the rest high, so the pitch heard tells on which side of the middle playback began.
        writeStereoWav (file, deviceRate, (int64_t) (2.0 * deviceRate),
                        [low, high] (int64_t first, int count, float* left, float* right) {
            for (int i = 0; i < count; ++i)
            {
                // Counts from the start of the file and not of the block, so the sine runs on
                // without a jump where one block ends and the next begins.
                const auto n = (double) (first + i);
                const auto f = n < deviceRate ? low : high;
                left[i] = right[i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * f * n / deviceRate);
            }
        });
        SampleManager::getInstance()->setPath (file.getFileName(), file.getFullPathName());
        SampleManager::getInstance()->setGain (file.getFileName(), 1.0f);
        return file;
    }

    double soundingFrequency() { return toneFrequency (listen (audio), deviceRate); }
};

// The stack editing cases, each on a fresh model, the page without an engine.
TEST_F (SampleStackEditingTest, EditsTheStackOfTheShownPadAndBank)
{
    // The lambdas capture nothing and are handed the fixture instead, so each works on the model
    // that was reset just before it ran.
    struct Case
    {
        const char* name;
        std::function<void (SampleStackEditingTest&)> run;
    };
    const std::vector<Case> cases {
        { "a sample from outside gets a name free in the folder and the table",
          [] (SampleStackEditingTest& t) {
        // The table knows kick.wav and kick_1.wav at places outside the samples folder, where
        // neither name exists as a file. The numbering must still skip both and arrive at
        // kick_2.wav.
        auto* table = SampleManager::getInstance();
        table->setPath ("kick.wav", t.outside.getChildFile ("old").getChildFile ("kick.wav").getFullPathName());
        table->setPath ("kick_1.wav", t.outside.getChildFile ("old").getChildFile ("kick_1.wav").getFullPathName());
        const auto kick = t.namedTone (t.outside, "kick.wav");
        t.makePage();
        t.clickAdd (kick);
        const auto copy = t.samples.getChildFile ("kick_2.wav");
        EXPECT_TRUE (copy.existsAsFile());
        EXPECT_EQ (table->getPath ("kick_2.wav"), copy.getFullPathName());
        // The copy enters the table with gain -1.0, unlike a recording, which enters with 1.0. No
        // engine exists in this case to measure it.
        EXPECT_EQ (table->getGain ("kick_2.wav"), -1.0f);
        EXPECT_EQ (t.stack (0).getProperty ("track_0").toString(), "kick_2.wav");
        EXPECT_EQ (t.stack (0).getProperty ("track_0StartPosition").toString(), "0");
        EXPECT_EQ (t.stack (0).getProperty ("track_0EndPosition").toString(), "100");
        // The row reads kick although the stack property and the table hold the numbered name of
        // the copy.
        EXPECT_EQ (t.rows(), juce::StringArray ("kick"));
        EXPECT_EQ (t.page().getSamplesList().getSelectedIndex(), 0);
        EXPECT_EQ (t.previewTrack().getProperty ("previewTrackName").toString(), "kick_2.wav");
        EXPECT_EQ (t.chooserOpened, 1);
         } },
        { "a file inside the samples folder is written without a copy and without the table",
          [] (SampleStackEditingTest& t) {
        // A subfolder of the samples folder counts as inside. The stack gets the bare file name,
        // and neither a second file nor a table entry appears.
        const auto inside = t.namedTone (t.samples.getChildFile ("Drums"), "snare.wav");
        t.makePage();
        t.dropOnList (inside.getFullPathName());
        EXPECT_EQ (t.stack (0).getProperty ("track_0").toString(), "snare.wav");
        EXPECT_FALSE (t.samples.getChildFile ("snare.wav").exists());
        EXPECT_FALSE (SampleManager::getInstance()->hasSample ("snare.wav"));
         } },
        { "a file in a sibling folder whose name starts like the samples folder's is copied",
          [] (SampleStackEditingTest& t) {
        // The path of Samples2 starts with the whole path of Samples, so this file would stay
        // uncopied if the page compared the two as plain text.
        const auto sibling = t.namedTone (t.home.getFolder().getChildFile ("Samples2"), "hat.wav");
        t.makePage();
        t.dropOnList (sibling.getFullPathName());
        EXPECT_TRUE (t.samples.getChildFile ("hat.wav").existsAsFile());
        EXPECT_EQ (SampleManager::getInstance()->getPath ("hat.wav"),
                   t.samples.getChildFile ("hat.wav").getFullPathName());
        EXPECT_EQ (t.stack (0).getProperty ("track_0").toString(), "hat.wav");
         } },
        { "deleting row 0 of three moves the others up with all their values",
          [] (SampleStackEditingTest& t) {
        const auto names = t.fillThreeTracks();
        t.makePage();
        ASSERT_EQ (t.rows().size(), 3);
        t.pressDelete();
        const auto s = t.stack (0);
        // Track i now holds what track i + 1 held: its start is 10 + (i + 1) = 11 + i, its end 90
        // - (i + 1) = 89 - i and its gain 0.5 + (i + 1) = 1.5 + i.
        for (int i = 0; i < 2; ++i)
        {
            const auto track = "track_" + juce::String (i);
            EXPECT_EQ (s.getProperty (track).toString(), names[i + 1]);
            EXPECT_EQ (s.getProperty (track + "StartPosition").toString(), juce::String (11 + i));
            EXPECT_EQ (s.getProperty (track + "EndPosition").toString(), juce::String (89 - i));
            EXPECT_EQ ((double) s.getProperty (track + "NormalizedGain"), 1.5 + i);
            EXPECT_EQ (s.getProperty (track + "StartFadePosition").toString(), juce::String (21 + i));
            EXPECT_EQ (s.getProperty (track + "EndFadePosition").toString(), juce::String (79 - i));
        }
        // Looks for the prefix and not just the track itself, since a trim, gain or fade left
        // under number 2 would be picked up by the next sample to get that number.
        for (int i = 0; i < s.getNumProperties(); ++i)
            EXPECT_FALSE (s.getPropertyName (i).toString().startsWith ("track_2"));
        EXPECT_EQ (t.rows(), juce::StringArray ({ "tone300_0.5", "tone400_0.5" }));
        // The selection stays on row 0, which now shows the former track 1, so the preview must
        // have taken over that track's name and its start of 11.
        EXPECT_EQ (t.previewTrack().getProperty ("previewTrackName").toString(), names[1]);
        EXPECT_EQ (t.previewTrack().getProperty ("previewStartPosition").toString(), "11");
         } },
        { "deleting the last row shows No Track and an empty waveform",
          [] (SampleStackEditingTest& t) {
        t.stack (0).setProperty ("track_0", t.toneFile (t.samples, 250.0).getFileName(), nullptr);
        t.makePage();
        // The thumbnail is not there at once, so the test waits for its channels. Without this
        // wait the zero after the delete would prove nothing.
        ASSERT_TRUE (eventually ([&t] { return t.page().getWaveform().getThumbnailChannels() > 0; }));
        t.pressDelete();
        EXPECT_TRUE (t.rows().isEmpty());
        EXPECT_FALSE (t.stack (0).hasProperty ("track_0"));
        EXPECT_EQ (t.previewTrack().getProperty ("previewTrackID").toString(), "No Track");
        EXPECT_EQ (t.page().getWaveform().getThumbnailChannels(), 0);
         } },
        { "a description of two paths adds both in order; three files from the system are refused",
          [] (SampleStackEditingTest& t) {
        const auto first = t.namedTone (t.samples, "one.wav");
        const auto second = t.namedTone (t.samples, "two.wav");
        t.makePage();
        // A drag description can carry several paths separated by semicolons; their order becomes
        // the order of the track numbers.
        t.dropOnList (first.getFullPathName() + ";" + second.getFullPathName());
        EXPECT_EQ (t.stack (0).getProperty ("track_0").toString(), "one.wav");
        EXPECT_EQ (t.stack (0).getProperty ("track_1").toString(), "two.wav");
        EXPECT_EQ (t.rows(), juce::StringArray ({ "one", "two" }));
        EXPECT_FALSE (t.page().getSamplesList().isInterestedInFileDrag (
            { first.getFullPathName(), second.getFullPathName(), first.getFullPathName() }));
         } },
        { "a recording into the shown stack is selected; into another pad it changes nothing here",
          [] (SampleStackEditingTest& t) {
        t.makePage();
        auto recordings = t.root->getChildWithName ("recordNotificationTree");
        const auto other = t.namedTone (t.samples.getChildFile ("Recorded"), "take1.wav");
        // The button and bank names say where the recording goes and are written before filename,
        // which sets off the import. The shown pad is the top left one, so this recording lands in
        // stack 1 and leaves the rows empty.
        recordings.setProperty ("buttonName", "sampleTopRight", nullptr);
        recordings.setProperty ("bankName", "sampleStackA", nullptr);
        recordings.setProperty ("filename", other.getFullPathName(), nullptr);
        EXPECT_EQ (t.stack (1).getProperty ("track_0").toString(), "take1.wav");
        EXPECT_TRUE (t.rows().isEmpty());

        const auto take = t.namedTone (t.samples.getChildFile ("Recorded"), "take2.wav");
        // The bank name still stands from the first recording, so changing the button is enough to
        // aim at the shown stack.
        recordings.setProperty ("buttonName", "sampleTopLeft", nullptr);
        recordings.setProperty ("filename", take.getFullPathName(), nullptr);
        EXPECT_EQ (SampleManager::getInstance()->getPath ("take2.wav"), take.getFullPathName());
        EXPECT_EQ (SampleManager::getInstance()->getGain ("take2.wav"), 1.0f);
        EXPECT_EQ ((double) t.stack (0).getProperty ("track_0NormalizedGain"), 1.0);
        EXPECT_EQ (t.rows(), juce::StringArray ("take2"));
        EXPECT_EQ (t.page().getSamplesList().getSelectedIndex(), 0);
        EXPECT_EQ (t.previewTrack().getProperty ("previewTrackName").toString(), "take2.wav");
         } },
        { "a clear request empties the shown stack and resets its mode and order",
          [] (SampleStackEditingTest& t) {
        t.fillThreeTracks();
        t.stack (0).setProperty ("playbackMode", 2, nullptr);
        t.stack (0).setProperty ("playOrder", 1, nullptr);
        t.makePage();
        // Makes sure the page took over mode 2 from the model; otherwise the index 0 expected
        // after the clearing could simply be the initial one.
        ASSERT_EQ (t.page().getFunctionList().selectedIndex, 2);
        auto requests = t.root->getChildWithName ("volatileTree");
        // The request consists of two properties. The button name goes second, so that the bank is
        // known when the pair is complete.
        requests.setProperty ("deleteSampleTracksBankName", "sampleStackA", nullptr);
        requests.setProperty ("deleteSampleTracksButtonName", "sampleTopLeft", nullptr);
        // The whole stack is emptied, so playbackMode and playOrder are gone along with the
        // tracks, and both lists fall back to their first entry.
        EXPECT_EQ (t.stack (0).getNumProperties(), 0);
        EXPECT_TRUE (t.rows().isEmpty());
        EXPECT_EQ (t.previewTrack().getProperty ("previewTrackID").toString(), "No Track");
        EXPECT_EQ (t.page().getFunctionList().selectedIndex, 0);
        EXPECT_EQ (t.page().getPlayOrderList().selectedIndex, 0);
         } },
        { "releasing the start marker with no row selected writes nothing",
          [] (SampleStackEditingTest& t) {
        t.makePage();
        // The 7 is a marker value: a release that wrote the view's 40 to the preview would replace
        // it.
        t.previewTrack().setProperty ("previewStartPosition", "7", nullptr);
        auto& view = t.page().getWaveform();
        view.start = 40.0f;
        // Imitates the end of a marker drag by setting the flag the page looks at and then
        // announcing a change. The message is asynchronous, hence the delivery that follows.
        view.eventFlags |= WaveformDisplay::startReleasedBit;
        view.sendChangeMessage();
        deliverMessages();
        EXPECT_EQ (t.previewTrack().getProperty ("previewStartPosition").toString(), "7");
        // The flag is cleared even though nothing was written, so a later change message does not
        // handle the same release again.
        EXPECT_EQ (view.eventFlags, 0u);
         } },
        { "without an engine a drop is added untested, a pad drop is ignored, a relative path is refused",
          [] (SampleStackEditingTest& t) {
        // The content is plain text, which an engine could refuse to load. With no engine to ask,
        // the drop is accepted on its name and no message appears.
        const auto fake = t.samples.getChildFile ("fake.wav");
        ASSERT_TRUE (fake.replaceWithText ("not audio"));
        t.makePage();
        t.dropOnList (fake.getFullPathName());
        EXPECT_EQ (t.stack (0).getProperty ("track_0").toString(), "fake.wav");
        EXPECT_TRUE (t.messages.isEmpty());

        // A pad drop needs the engine. Without one it must leave no trace, neither a second track
        // nor a copy in the samples folder.
        auto drops = t.root->getChildWithName ("sampleDropTree");
        drops.setProperty ("buttonName", "sampleTopLeft", nullptr);
        drops.setProperty ("filename", t.namedTone (t.outside, "pad.wav").getFullPathName(), nullptr);
        EXPECT_FALSE (t.stack (0).hasProperty ("track_1"));
        EXPECT_FALSE (t.samples.getChildFile ("pad.wav").exists());

        // No message had come up before this drop, so the list holds exactly the one refusal.
        t.dropOnList ("kick.wav");
        EXPECT_EQ (t.messages, juce::StringArray ("Audio File Not Supported"));
        EXPECT_FALSE (t.stack (0).hasProperty ("track_1"));
         } },
        };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        resetModel();
        c.run (*this);
    }
}

// A file dropped on a pad of the device picture whose name a stale table item also carries: the
// pad plays the dropped file, not the stale one.
TEST_F (SampleStackEditingTest, APadDropPlaysTheDroppedFileEvenWhenTheTableKnowsItsName)
{
    const auto stale = toneFile (outside, 300.0);
    // The table ties the name padkick.wav to a 300 Hz file while the dropped file of that name
    // sounds at 1200 Hz. The import must therefore rename the copy to padkick_1.wav, and the pitch
    // shows which file the engine loaded.
    SampleManager::getInstance()->setPath ("padkick.wav", stale.getFullPathName());
    const auto dropped = namedTone (outside, "padkick.wav", 1200.0);
    makeEngine();
    makePage();

    auto drops = root->getChildWithName ("sampleDropTree");
    drops.setProperty ("buttonName", "sampleTopRight", nullptr);
    drops.setProperty ("filename", dropped.getFullPathName(), nullptr);
    EXPECT_EQ (stack (1).getProperty ("track_0").toString(), "padkick_1.wav");
    EXPECT_EQ (SampleManager::getInstance()->getPath ("padkick_1.wav"),
               samples.getChildFile ("padkick_1.wav").getFullPathName());
    EXPECT_EQ (engine->getTrackCount (1, 0), 1);
    // The page and the engine both react to the new track, yet the sample may be analysed just
    // once.
    EXPECT_EQ (analyses, 1);
    EXPECT_TRUE (rows().isEmpty()) << "the page shows another pad";

    engine->handleSampleButton (1, 0);
    EXPECT_NEAR (soundingFrequency(), 1200.0, 60.0);

    drops.setProperty ("buttonName", "sampleTopLeft", nullptr);
    // No file called notes.wav was written, so this drop names something that cannot be opened and
    // must end in a message.
    drops.setProperty ("filename", outside.getChildFile ("notes.wav").getFullPathName(), nullptr);
    EXPECT_EQ (messages, juce::StringArray ("Audio File Not Supported"));
}

// A "No Track" in the middle of a stack leaves through the renumbering, so that a later delete
// of a row takes out the track that row shows, in the model and in the engine.
TEST_F (SampleStackEditingTest, RowsAndTrackNumbersStayInStepAfterAPadSelection)
{
    // Three pitches an octave apart let the test recognise by ear which track a press plays.
    const juce::String names[] { toneFile (samples, 300.0, 2.0).getFileName(),
                                 toneFile (samples, 600.0, 2.0).getFileName(),
                                 toneFile (samples, 1200.0, 2.0).getFileName() };
    makeEngine();
    // A ValueTree is a handle to shared data, so s goes on showing the changes the page makes to
    // this stack.
    auto s = stack (1);
    s.setProperty ("track_0", names[0], nullptr);
    s.setProperty ("track_1", "No Track", nullptr);
    s.setProperty ("track_2", names[1], nullptr);
    s.setProperty ("track_3", names[2], nullptr);
    makePage();
    // Selecting the pad makes the page take over its stack. It drops the "No Track" at number 1
    // and closes the gap, so the track at 2 moves to 1 and the one at 3 to 2; rows and numbers
    // then match.
    page().getButtonList().getItem (1)->setToggleState (true, juce::sendNotification);
    ASSERT_EQ (page().getStackTree(), s);
    EXPECT_EQ (rows(), juce::StringArray ({ "tone300_2", "tone600_2", "tone1200_2" }));
    EXPECT_EQ (s.getProperty ("track_1").toString(), names[1]);

    // Row 1 shows the 600 Hz sample, which the renumbering put at track_1. After the delete the
    // 1200 Hz sample moves down to that number, and the engine has to follow.
    page().getSamplesList().selectItem (1);
    page().getWaveform().getDeleteButton().triggerClick();
    deliverMessages();
    EXPECT_EQ (s.getProperty ("track_0").toString(), names[0]);
    EXPECT_EQ (s.getProperty ("track_1").toString(), names[2]);
    EXPECT_FALSE (s.hasProperty ("track_2"));
    EXPECT_FALSE (s.hasProperty ("track_3"));
    EXPECT_EQ (rows(), juce::StringArray ({ "tone300_2", "tone1200_2" }));
    EXPECT_EQ (engine->getTrackCount (1, 0), 2);

    // Play-Next: the first press plays track 0, the next one the track behind it.
    engine->handleSampleButton (1, 0);
    EXPECT_NEAR (soundingFrequency(), 300.0, 30.0);
    engine->handleSampleButton (1, 0);
    EXPECT_NEAR (soundingFrequency(), 1200.0, 60.0);
}

TEST_F (SampleStackEditingTest, EachRowActsOnTheTrackItShowsWhenTheNumbersHaveAGap)
{
    const juce::String names[] { toneFile (samples, 300.0).getFileName(), toneFile (samples, 600.0).getFileName(),
                                 toneFile (samples, 1200.0).getFileName() };
    // The stack's samples in the order of their track numbers, as the rows should show them.
    const auto samplesInOrder = [this] {
        // The tree keeps its properties in the order they were added. The map sorts them by number
        // instead, and as integers, so that 10 would come after 9.
        std::map<int, juce::String> byNumber;
        for (int i = 0; i < stack (0).getNumProperties(); ++i)
            if (const auto name = stack (0).getPropertyName (i).toString(); SamplerSettings::isTrackProperty (name))
                byNumber[SamplerSettings::trackNumberOf (name)] = stack (0).getProperty (name).toString();
        juce::StringArray inOrder;
        for (const auto& [number, sample] : byNumber)
            inOrder.add (sample);
        return inOrder;
    };
    // Each case names the row to delete and the samples that must remain, in row order.
    const struct
    {
        int row;
        juce::StringArray left;
    } cases[] { { 0, { names[1], names[2] } }, { 1, { names[0], names[2] } }, { 2, { names[0], names[1] } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        resetModel();
        makeEngine();
        // Numbers with a gap, as an older profile can hold them.
        stack (0).setProperty ("track_0", names[0], nullptr);
        // Number 1 is missing, so from here on row and track number differ: row 1 stands for
        // track_2 and row 2 for track_3. Code that used the row index as the number would act on
        // the wrong track or on none.
        stack (0).setProperty ("track_2", names[1], nullptr);
        stack (0).setProperty ("track_3", names[2], nullptr);
        makePage();
        for (int row = 0; row < 3; ++row)
        {
            page().getSamplesList().getList().selectItem (row);
            // Calls the list's listeners before it returns, so the preview can be read straight
            // away without delivering messages.
            page().getSamplesList().getList().sendSynchronousChangeMessage();
            EXPECT_EQ (previewTrack()["previewTrackName"].toString(), names[row]) << "row " << row << " shown";
        }

        page().getSamplesList().getList().selectItem (c.row);
        page().getSamplesList().getList().sendSynchronousChangeMessage();
        pressDelete();
        EXPECT_EQ (samplesInOrder(), c.left);
        EXPECT_EQ (rows().size(), 2);
        for (int row = 0; row < rows().size(); ++row)
            EXPECT_EQ (rows()[row] + ".wav", c.left[row]);
        EXPECT_EQ (engine->getTrackCount (0, 0), 2);

        // Every row still shows, and acts on, the track behind it.
        page().getSamplesList().getList().selectItem (1);
        page().getSamplesList().getList().sendSynchronousChangeMessage();
        EXPECT_EQ (previewTrack()["previewTrackName"].toString(), c.left[1]);
        pressDelete();
        // A second delete from the already changed stack shows that the link between rows and
        // tracks survives the first one.
        EXPECT_EQ (samplesInOrder(), juce::StringArray (c.left[0]));
        EXPECT_EQ (rows().size(), 1);
    }
}

TEST_F (SampleStackEditingTest, ANewTrackTakesANumberNoTrackOfItsStackHolds)
{
    // Numbers with a gap, as an older profile can hold them, in the shown pad and in another.
    const auto first = toneFile (samples, 300.0).getFileName();
    const auto third = toneFile (samples, 600.0).getFileName();
    makeEngine();
    for (int pad : { 0, 1 })
    {
        stack (pad).setProperty ("track_0", first, nullptr);
        stack (pad).setProperty ("track_2", third, nullptr);
    }
    makePage();

    // The shown pad gets its sample through the add button and the other pad through a drop, so
    // both ways of choosing a number are covered. The names in added are listed by pad in the same
    // order.
    clickAdd (namedTone (outside, "gapadded.wav", 900.0));
    auto drops = root->getChildWithName ("sampleDropTree");
    drops.setProperty ("buttonName", "sampleTopRight", nullptr);
    drops.setProperty ("filename", namedTone (outside, "gapdropped.wav", 1200.0).getFullPathName(), nullptr);

    const char* const added[] { "gapadded.wav", "gapdropped.wav" };
    for (int pad : { 0, 1 })
    {
        SCOPED_TRACE (pad);
        EXPECT_EQ (stack (pad).getProperty ("track_0").toString(), first);
        EXPECT_EQ (stack (pad).getProperty ("track_2").toString(), third);
        // Each stack holds two tracks, numbered 0 and 2. Taking the count as the next number would
        // overwrite track_2; one past the highest number gives 3.
        EXPECT_EQ (stack (pad).getProperty ("track_3").toString(), added[pad]);
        EXPECT_EQ (engine->getTrackCount (pad, 0), 3);
    }
}

TEST_F (SampleStackEditingTest, ACopyIntoTheSamplesFolderThatFailsSaysSoAndWritesNothing)
{
    makeEngine();
    makePage();
    // The samples folder setting names a place below a plain file: nothing can be copied there.
    const auto blocker = home.getFolder().getChildFile ("blocker");
    blocker.replaceWithText ("a file, not a folder");
    // The setting changes after the page and the engine exist, so the import has to read the
    // folder at the time of the copy. A folder cannot be created below a plain file, which makes
    // the copy fail on every platform.
    UserSettings::get().setValue (SettingKeys::samplesPath, blocker.getChildFile ("Samples").getFullPathName());

    clickAdd (namedTone (outside, "uncopied.wav", 600.0));
    auto drops = root->getChildWithName ("sampleDropTree");
    drops.setProperty ("buttonName", "sampleTopRight", nullptr);
    drops.setProperty ("filename", namedTone (outside, "undropped.wav", 900.0).getFullPathName(), nullptr);

    // One message for each route: the add button and the pad drop. Neither may leave a track
    // behind that names a file which was not copied.
    EXPECT_EQ (messages, juce::StringArray ({ "File Could Not Be Copied", "File Could Not Be Copied" }));
    EXPECT_FALSE (stack (0).hasProperty ("track_0"));
    EXPECT_FALSE (stack (1).hasProperty ("track_0"));
    EXPECT_TRUE (rows().isEmpty());
    EXPECT_FALSE (SampleManager::getInstance()->hasSample ("uncopied.wav"));
}

TEST_F (SampleStackEditingTest, TheAddButtonsSampleIsAnalysedOnceAndPlays)
{
    const auto fresh = namedTone (outside, "fresh.wav", 600.0);
    makeEngine();
    makePage();
    clickAdd (fresh);
    // A sample new to the table needs its gain measured. Adding it through the page while an
    // engine listens to the same stack must not measure it twice.
    EXPECT_EQ (analyses, 1);
    EXPECT_EQ (stack (0).getProperty ("track_0").toString(), "fresh.wav");
    EXPECT_EQ (rows(), juce::StringArray ("fresh"));
    engine->handleSampleButton (0, 0);
    EXPECT_NEAR (soundingFrequency(), 600.0, 30.0);
}

TEST_F (SampleStackEditingTest, AStartMarkerMovedToTheMiddleStartsTheNextPressThere)
{
    const auto halves = twoHalves (300.0, 1200.0);
    makeEngine();
    stack (0).setProperty ("track_0", halves.getFileName(), nullptr);
    makePage();
    // Releasing a marker with no row selected writes nothing, so the rest of the test depends on
    // this selection.
    ASSERT_EQ (page().getSamplesList().getSelectedIndex(), 0);

    auto& view = page().getWaveform();
    auto& strip = view.getMarkerStrip();
    const MarkerGeometry geometry { strip.getWidth(), 1.0f };
    const auto event = [&strip] (int x) { return markerStripEvent (strip, x); };
    // Takes hold of the start marker near the left edge and moves it by half its travel, which is
    // 50 percent. Pressing at 5 and releasing at 5 plus half the travel keeps the grip offset out
    // of the result.
    view.mouseDown (event (5));
    view.mouseDrag (event (5 + geometry.travel() / 2));
    view.mouseUp (event (5 + geometry.travel() / 2));
    deliverMessages();
    EXPECT_NEAR (previewTrack().getProperty ("previewStartPosition").toString().getFloatValue(), 50.0f, 0.5f);
    // The release must reach the stack as well as the preview, since the next press of the pad
    // starts from the stack's value. Half of two seconds is the point where the file turns to 1200
    // Hz.
    EXPECT_NEAR (stack (0).getProperty ("track_0StartPosition").toString().getFloatValue(), 50.0f, 0.5f);

    engine->handleSampleButton (0, 0);
    EXPECT_NEAR (soundingFrequency(), 1200.0, 60.0);
}
// The page is built before the engine in the application: the engine then meets a preview of
// "No Track" that belongs to no stack, whose trims it must not store anywhere.
TEST_F (SampleStackEditingTest, AnEngineMadeAfterThePageStoresNoTrimsOfTheEmptyPreview)
{
    makePage();
    ASSERT_EQ (previewTrack().getProperty ("previewTrackID").toString(), "No Track");
    makeEngine();
    // An empty preview stands for no track, and storing its trims under a number of -1 would
    // create this property in some pad's stack.
    for (int pad = 0; pad < PlaybackEngine::numPads; ++pad)
        EXPECT_FALSE (stack (pad).hasProperty ("track_-1StartPosition"));
    // A real track added afterwards still reaches the engine, so meeting the empty preview did not
    // disturb its listening.
    stack (0).setProperty ("track_0", toneFile (samples, 440.0).getFileName(), nullptr);
    EXPECT_EQ (engine->getTrackCount (0, 0), 1);
}
} // namespace

TEST_F (SampleStackEditingTest, AFullStackTakesNoFurtherTrack)
{
    // A profile must load again what the page put into it.
    for (int n = 0; n < ModelTree::maxTracksPerStack; ++n)
        stack (0).setProperty ("track_" + juce::String (n), "sample" + juce::String (n) + ".wav", nullptr);
    // The numbers 0 to maxTracksPerStack - 1 are taken by now. The names have no files behind
    // them, which does not matter here because no engine loads them.
    makePage();

    const auto oneMore = namedTone (outside, "one-more.wav", 900.0);
    clickAdd (oneMore);

    EXPECT_EQ (messages, juce::StringArray ("Sample Stack Full"));
    EXPECT_FALSE (stack (0).hasProperty ("track_" + juce::String (ModelTree::maxTracksPerStack)));
    // The limit is checked before the import copies anything, so a refused sample leaves no
    // orphaned file in the samples folder.
    EXPECT_FALSE (samples.getChildFile (oneMore.getFileName()).exists()) << "copied for nothing";
}
