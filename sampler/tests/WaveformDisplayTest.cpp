/*
 * Drives the waveform view directly through its mouse, drop and button entry points and checks
 * what it stores, flags and draws. Marker tests send events in strip coordinates and compare the
 * resulting trims, grab areas and pixels. The remaining tests cover the thumbnail, the preview
 * state in the shared value tree, and drops and deletion, which the view reports through
 * eventFlags. Button clicks and thumbnails need the message loop to run before their results can
 * be checked.
 */
#include "sampler/WaveformDisplay.h"

#include "MarkerStripEvents.h"
#include "ToneSamples.h"
#include "testing/Eventually.h"
#include "testing/ImageProbes.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "ui/lookandfeel/UiScale.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const auto& waveformEnvironment = programEnvironment<JuceTestEnvironment>();

// The view 506 pixels wide, so that its marker strip is 400 wide, at scale 1.
class WaveformDisplayTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // uiScale is global and keeps its value between tests, so it is set before the view is
        // built.
        uiScale = 1.0f;
        view = std::make_unique<WaveformDisplay> (root);
        view->setBounds (0, 0, 506, 229);
        // The pixel positions in the marker tests hold only for this strip width, so a layout
        // change stops them here.
        ASSERT_EQ (view->getMarkerStrip().getWidth(), 400);
    }

    juce::MouseEvent at (int x, int y = 50, int clicks = 1)
    {
        return markerStripEvent (view->getMarkerStrip(), x, y, clicks);
    }

    // The marker keeps its offset from the pointer: pressing at 10 on a marker at 0 and releasing
    // at 186 puts its left edge at 176.
    void drag (int from, int to)
    {
        view->mouseDown (at (from));
        view->mouseDrag (at (to));
        view->mouseUp (at (to));
    }

    // The root starts without children, so this relies on the view having added both nodes. A
    // ValueTree is a handle to shared data, so setting a property on the returned value changes
    // the view's own state.
    juce::ValueTree previewState() { return root->getChildWithName ("previewTrack").getChildWithName ("previewState"); }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    std::unique_ptr<WaveformDisplay> view;
};

TEST_F (WaveformDisplayTest, MarkersStandWhereTheirTrimsSayAndDragsStoreWhereTheyWereDropped)
{
    struct Case
    {
        const char* name;
        float start, end;
        std::function<void (WaveformDisplayTest&)> act;
        float expectedStart, expectedEnd;
        uint32_t flags;
    };
    // Each marker is 24 wide, which leaves a travel of 400 - 2 * 24 = 352. The start marker's left
    // edge is at start / 100 * 352, the end marker's at 24 + end / 100 * 352. With start 60 and
    // end 50 they cover 211 .. 234 and 200 .. 223, so a double-click at 215 hits both.
    const std::vector<Case> cases {
        { "start 0 and end 100 at the ends of the travel", 0, 100, [] (WaveformDisplayTest&) {}, 0, 100, 0 },
        { "start 50 at 176", 50, 100, [] (WaveformDisplayTest&) {}, 50, 100, 0 },
        { "the start marker dropped at 176 stores 50", 0, 100, [] (WaveformDisplayTest& t) { t.drag (10, 186); }, 50,
          100, WaveformDisplay::startReleasedBit },
        { "the end marker's left edge dropped at 200 stores 50", 0, 100,
          [] (WaveformDisplayTest& t) { t.drag (380, 204); }, 0, 50, WaveformDisplay::endReleasedBit },
        { "the start dragged past the end pushes it; only the start was released", 10, 30,
          [] (WaveformDisplayTest& t) { t.drag (40, 305); }, 300.0f / 352.0f * 100.0f, 300.0f / 352.0f * 100.0f,
          WaveformDisplay::startReleasedBit },
        { "dragging stops at the ends", 20, 80, [] (WaveformDisplayTest& t) { t.drag (75, -300); }, 0, 80,
          WaveformDisplay::startReleasedBit },
        { "a double-click on the end marker resets it", 0, 50,
          [] (WaveformDisplayTest& t) { t.view->mouseDoubleClick (t.at (205, 50, 2)); }, 0, 100,
          WaveformDisplay::endReleasedBit },
        { "a double-click on both resets both", 60, 50,
          [] (WaveformDisplayTest& t) { t.view->mouseDoubleClick (t.at (215, 50, 2)); }, 0, 100,
          WaveformDisplay::startReleasedBit | WaveformDisplay::endReleasedBit },
        { "a press below the grab areas' upper part grabs nothing after a change", 0, 100,
          [] (WaveformDisplayTest& t) {
        t.view->mouseDown (t.at (10, 150));
        t.view->mouseDrag (t.at (186, 150));
        t.view->mouseUp (t.at (186, 150));
         },
          0, 100, 0 },
        };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All cases share one view, so each sets its own range first and then clears the flags,
        // leaving only the bits its action raises.
        view->setRange (c.start, c.end);
        view->eventFlags = 0;
        c.act (*this);
        EXPECT_NEAR (view->start, c.expectedStart, 0.01f);
        EXPECT_NEAR (view->end, c.expectedEnd, 0.01f);
        EXPECT_EQ (view->eventFlags, c.flags);
        // Recomputes the left edges from the stored trims, so a grab area that lagged behind a
        // changed value would show.
        const MarkerGeometry geometry { 400, 1.0f };
        EXPECT_EQ (view->getStartGrabArea().getX(), geometry.startLeft (view->start));
        EXPECT_EQ (view->getEndGrabArea().getX(), geometry.endLeft (view->end));
        // The marker image shows both markers where their grab areas are.
        const auto image = view->getMarkerStrip().getImage();
        for (const auto area : { view->getStartGrabArea(), view->getEndGrabArea() })
            EXPECT_TRUE (closeTo (pixel (image, area.getX() + 3, 5), juce::Colour (0xff3b413f))) << area.toString();
    }

    // The spot table: start 0 at 0, end 100 at 376, start 50 at 176.
    view->setRange (0, 100);
    EXPECT_EQ (view->getStartGrabArea().getX(), 0);
    EXPECT_EQ (view->getEndGrabArea().getX(), 376);
    view->setRange (50, 100);
    EXPECT_EQ (view->getStartGrabArea().getX(), 176);
}

// The reset moves the end marker's left edge from 200 to 376. A press at 380 grabs it only if the
// grab area moved too; the drop at 204 then puts the edge at 200, which is 50 again.
TEST_F (WaveformDisplayTest, AnEndMarkerResetByDoubleClickIsGrabbedAtItsNewPlace)
{
    view->setRange (0, 50);
    view->mouseDoubleClick (at (205, 50, 2));
    ASSERT_EQ (view->end, 100.0f);
    // The double-click raised endReleasedBit itself, so it is cleared to show that the drag raises
    // it anew.
    view->eventFlags = 0;
    drag (380, 204);
    EXPECT_NEAR (view->end, 50.0f, 0.01f);
    EXPECT_EQ (view->eventFlags, (uint32_t) WaveformDisplay::endReleasedBit);
}

// The marker picture is drawn again into the same picture while the strip keeps its size: a
// marker that moved leaves nothing at its old place.
TEST_F (WaveformDisplayTest, TheMarkerPictureShowsOnlyWhereTheMarkersAreNow)
{
    const auto face = juce::Colour (0xff3b413f);
    const auto markerAt = [this, face] (int x) { return view->getMarkerStrip().getImage().getPixelAt (x, 2) == face; };
    view->setRange (0.0f, 100.0f);
    EXPECT_TRUE (markerAt (10));
    EXPECT_TRUE (markerAt (390));

    // Travel 352: the start marker then covers 176 .. 199, the end marker 200 .. 223.
    view->setRange (50.0f, 50.0f);
    EXPECT_FALSE (markerAt (10));
    EXPECT_FALSE (markerAt (390));
    EXPECT_TRUE (markerAt (180));
    EXPECT_TRUE (markerAt (210));

    // The strip is 106 narrower than the view, so it is now 200 wide with a travel of 152. The
    // start marker, still at 50, covers 76 .. 99, which holds pixel 80.
    view->setBounds (0, 0, 306, 229);
    EXPECT_EQ (view->getMarkerStrip().getImage().getWidth(), 200);
    EXPECT_TRUE (markerAt (80));
}

TEST_F (WaveformDisplayTest, DrawsTheLoadedSampleAndNothingForNoTrack)
{
    TemporaryHome home;
    const auto file = home.getFolder().getChildFile (addToneSample (home.getFolder(), 440.0, 0.5, 48000.0));
    view->loadFile (file.getFullPathName());
    // Waiting for two channels confirms that the stereo file was really read, not just that
    // nothing was left to load.
    ASSERT_TRUE (eventually ([this] { return view->isThumbnailComplete() && view->getThumbnailChannels() == 2; }));
    const auto area = view->getWaveformArea();
    const auto light = juce::Colour (0xffd7d7d7);
    EXPECT_GT (countPixels (render (*view), area, [light] (juce::Colour c) { return closeTo (c, light); }), 100);

    view->loadFile (WaveformDisplay::noTrack);
    // Checked without waiting: choosing no track empties the thumbnail within the call.
    EXPECT_EQ (view->getThumbnailChannels(), 0);
    EXPECT_EQ (countPixels (render (*view), area, [light] (juce::Colour c) { return closeTo (c, light); }), 0);
}

// The button shows what the preview reports in "playing", while a click only writes the request to
// "play". The toggle state must therefore stay as it was after the click, because nothing here
// answers the request by changing "playing".
TEST_F (WaveformDisplayTest, PlayAsksForTheOppositeOfWhatThePreviewDoes)
{
    struct Case
    {
        const char* playing;
        const char* play;
    };
    for (const auto& c : { Case { "1", "0" }, Case { "0", "1" } })
    {
        SCOPED_TRACE (c.playing);
        previewState().setProperty ("playing", c.playing, nullptr);
        EXPECT_EQ (view->getPlayButton().getToggleState(), juce::String (c.playing) == "1");
        view->getPlayButton().triggerClick();
        // triggerClick posts the click as a message, so it takes effect only once messages are
        // handled.
        settle (30);
        EXPECT_EQ (previewState().getProperty ("play").toString(), c.play);
        EXPECT_EQ (view->getPlayButton().getToggleState(), juce::String (c.playing) == "1");
    }
}

TEST_F (WaveformDisplayTest, TakesOneSampleFileOrAWholeDragDescription)
{
    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails several ("C:\\a\\one.wav;C:\\a\\two.mp3", &source, {});
    EXPECT_TRUE (view->isInterestedInDragSource (several));
    view->itemDropped (several);
    // The description is stored whole, with both paths and the separator; the view does not split
    // it.
    EXPECT_EQ (view->droppedFile, "C:\\a\\one.wav;C:\\a\\two.mp3");
    EXPECT_EQ (view->eventFlags, (uint32_t) WaveformDisplay::droppedBit);

    EXPECT_FALSE (view->isInterestedInDragSource ({ "notes.txt", &source, {} }));
    EXPECT_TRUE (view->isInterestedInFileDrag ({ "/x/kick.wav" }));
    // A file drag must carry exactly one file, unlike a drag description, which may name several.
    EXPECT_FALSE (view->isInterestedInFileDrag ({ "/x/kick.wav", "/x/snare.wav" }));
    EXPECT_FALSE (view->isInterestedInFileDrag ({}));
    view->filesDropped ({ "/x/kick.wav" }, 0, 0);
    EXPECT_EQ (view->droppedFile, "/x/kick.wav");

    int deletes = 0;
    struct Listener : juce::ChangeListener
    {
        std::function<void()> onChange;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { onChange(); }
    } listener;
    listener.onChange = [&] {
        // The drops above left droppedBit set, so a notification alone does not prove a delete
        // click; the bit decides.
        if ((view->eventFlags & WaveformDisplay::deleteClickedBit) != 0)
            ++deletes;
        // Clearing the flags keeps a further notification from counting the same click twice.
        view->eventFlags = 0;
    };
    view->addChangeListener (&listener);
    view->getDeleteButton().triggerClick();
    settle (30);
    // The listener is local while the view belongs to the fixture and outlives it, so it must be
    // removed before this test returns.
    view->removeChangeListener (&listener);
    EXPECT_EQ (deletes, 1);
}
} // namespace
