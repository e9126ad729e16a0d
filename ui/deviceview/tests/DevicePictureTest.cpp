/*
 * Checks the clickable picture of the device, from the holder that gives out one per product down
 * to the overlays, masks, sample pads and selection on it. A test builds a picture on a model
 * tree, selects elements by name, through the selection or with a synthetic mouse, and reads back
 * the tree, the selection or the pixels. Selection changes reach the picture as messages, and the
 * picture may answer one by changing the selection again, so tests call settle before they read
 * what followed.
 */
#include "ElementTestSupport.h"
#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "ui/deviceview/ComponentOverlayComponent.h"
#include "ui/deviceview/EditorPageMode.h"
#include "ui/deviceview/InteractiveDeviceImageHolder.h"

#include "device/transport/BusConfig.h"

namespace
{
const auto& devicePictureEnvironment = programEnvironment<LookTestEnvironment>();

class DevicePictureTest : public ElementTest
{
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        // A juce::ValueTree is a handle on shared data, so context shows what a picture built on
        // root writes to this child, without being fetched again.
        context = root.getOrCreateChildWithName ("selectedContext", nullptr);
    }

    // Delivers the selection's change messages until the picture stops changing it.
    static void settle (InteractiveDeviceImage& picture)
    {
        // One round is not enough: a click on effects3 first announces effects3, the picture
        // answers by selecting fxSelectionDummyComponent, and that change waits for the next
        // round. Rounds with nothing pending do nothing. Four is an upper bound, so a longer chain
        // of answers would be unfinished when settle returns.
        for (int i = 0; i < 4; ++i)
            picture.getSelectionContainer().selection.dispatchPendingMessages();
    }

    static juce::StringArray selectedIds (InteractiveDeviceImage& picture)
    {
        juce::StringArray ids;
        for (auto* c : picture.getSelectionContainer().selection)
            ids.add (c->getComponentID());
        return ids;
    }

    juce::ValueTree context;
};

TEST_F (DevicePictureTest, HolderHandsOutThePictureOfTheProductAndKeepsEach)
{
    InteractiveDeviceImageHolder holder (root);
    EXPECT_EQ (holder.refreshImages(), nullptr) << "refreshing before a picture exists creates nothing";

    holder.setProductId (0x4242);
    EXPECT_EQ (holder.getInterface()->getImageWidth(), 848) << "an unknown product gives the full-size picture";
    // Kept to compare identity, not content: after the mini has been shown, the holder must return
    // this very object, with FaderStrip1 still selected in it.
    auto full = holder.getComponent();
    holder.getInterface()->selectElement ("FaderStrip1");
    settle (*full);

    holder.setProductId (kelva::dice::kProductIdMini);
    EXPECT_EQ (holder.getInterface()->getImageWidth(), 395);
    EXPECT_NE (holder.getComponent(), full);

    holder.setProductId (kelva::dice::kProductIdFull);
    EXPECT_EQ (holder.getComponent(), full);
    EXPECT_EQ (selectedIds (*full), juce::StringArray ("FaderStrip1"));
    EXPECT_EQ (holder.refreshImages(), full);
}

TEST_F (DevicePictureTest, OverlaysCoverSelectableElementsOnceAndLieAboveEveryElement)
{
    RavixInteractiveDeviceImage picture (root);
    const auto& selectables = picture.getSelectionContainer().getSelectableComponents();
    EXPECT_EQ (selectables.size(), 17) << "logo, three areas, four strips, six presets, three banks";
    for (auto* excluded : { "reverbEncoder", "sampleTopLeft", "swear", "fxClear", "maskComponent" })
        EXPECT_EQ (picture.findOverlayFor (picture.findElement (excluded)), nullptr) << excluded;

    // Starting below the first child index and demanding a strict rise proves two things at once:
    // no two elements share an overlay, and the overlays are stacked in the order of the
    // selectable list.
    int previousIndex = -1;
    for (auto* element : selectables)
    {
        auto* overlay = picture.findOverlayFor (element);
        ASSERT_NE (overlay, nullptr) << element->getComponentID();
        const int index = picture.getIndexOfChildComponent (overlay);
        EXPECT_GT (index, previousIndex);
        // In JUCE a higher child index lies in front and gets the mouse first. genderEncoder
        // represents the elements here.
        EXPECT_GT (index, picture.getIndexOfChildComponent (picture.findElement ("genderEncoder")));
        EXPECT_EQ (overlay->getBounds(), element->getBounds().expanded (3));
        previousIndex = index;
    }
}

TEST_F (DevicePictureTest, BankAndPresetClicksWriteTheModelInOrder)
{
    struct Case
    {
        const char* element;
        juce::StringArray writes;
        const char* finalSelection;
    };
    // A click on sampleBankB goes through three stages: the lit states swap, B on before A off;
    // the selection is announced with the bank's id and stack; then, once the count is written,
    // the selection moves on to the sample area's dummy component. Clicking sampleBankA, the bank
    // a new picture starts with, lists neither a state going to 0 nor a new stack.
    const Case cases[] = {
        { "sampleBankB",
          { "sampleBankB.sampleBankBstate=1", "sampleBankA.sampleBankAstate=0",
            "selectedContext.selectedID=sampleBankB", "selectedContext.selectedSampleStack=sampleStackB",
            "selectedContext.numselected=1", "selectedContext.selectedID=sampleSelectionDummyComponent" },
          "sampleSelectionDummyComponent" },
        { "sampleBankA",
          { "sampleBankA.sampleBankAstate=1", "selectedContext.selectedID=sampleBankA", "selectedContext.numselected=1",
            "selectedContext.selectedID=sampleSelectionDummyComponent" },
          "sampleSelectionDummyComponent" },
        { "effects3",
          { "effects3.effects3state=1", "effects1.effects1state=0", "selectedContext.selectedID=effects3",
            "selectedContext.selectedEffectBank=effects3", "selectedContext.numselected=1",
            "selectedContext.selectedID=fxSelectionDummyComponent" },
          "fxSelectionDummyComponent" },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree model (ModelTree::rootType);
        model.getOrCreateChildWithName ("selectedContext", nullptr);
        RavixInteractiveDeviceImage picture (model);
        juce::StringArray writes;
        struct Recorder : juce::ValueTree::Listener
        {
            juce::StringArray* out;
            void valueTreePropertyChanged (juce::ValueTree& t, const juce::Identifier& p) override
            {
                if (p.toString().endsWith ("state") || t.hasType ("selectedContext"))
                    out->add (t.getType().toString() + "." + p.toString() + "=" + t[p].toString());
            }
        } recorder;
        recorder.out = &writes;
        // Added after the picture is built, so that its setup writes are not recorded, and removed
        // before the recorder goes out of scope, which happens before the model and the picture
        // do.
        model.addListener (&recorder);
        picture.selectElement (c.element);
        settle (picture);
        model.removeListener (&recorder);

        // Writes made by the buttons themselves (their toggle following the model) are left out.
        juce::StringArray pictureWrites;
        // Keeps the first occurrence of a listed write, in the order it happened. The comparison
        // therefore checks that the listed writes occur and in which order; the full record is
        // printed when it fails.
        for (auto& w : writes)
            if (c.writes.contains (w) && ! pictureWrites.contains (w))
                pictureWrites.add (w);
        EXPECT_EQ (pictureWrites, c.writes) << c.element << ": " << writes.joinIntoString (", ");
        EXPECT_EQ (selectedIds (picture), juce::StringArray (c.finalSelection)) << c.element;
    }
}

TEST_F (DevicePictureTest, PresetClickRemembersItsIndexAndTwoSelectedLeaveTheSelectionAlone)
{
    RavixInteractiveDeviceImage picture (root);
    picture.selectElement ("effects3");
    settle (picture);
    EXPECT_EQ (picture.getSelectedEffectsPreset(), 2);
    EXPECT_EQ (context["selectedID"].toString(), "fxSelectionDummyComponent");

    auto& selection = picture.getSelectionContainer().selection;
    selection.selectOnly (picture.findElement ("FaderStrip0"));
    // Delivered before the second strip is added, so that the picture sees a selection of one and
    // writes FaderStrip0. The second change then raises numselected to 2 and leaves selectedID as
    // it was.
    settle (picture);
    selection.addToSelection (picture.findElement ("FaderStrip2"));
    settle (picture);
    EXPECT_EQ ((int) context["numselected"], 2);
    EXPECT_EQ (context["selectedID"].toString(), "FaderStrip0");

    picture.clearSelection();
    EXPECT_EQ ((int) context["numselected"], 0) << "the listener runs before clearSelection returns";
    EXPECT_EQ (picture.getSelectionContainer().getSelectableComponents().size(), 17);
}

TEST_F (DevicePictureTest, SampleButtonAtFindsPadsButNotTheGaps)
{
    RavixInteractiveDeviceImage picture (root);
    // Origin of the sample area in the picture. The cases are given in picture coordinates and
    // getSampleButtonAt takes them relative to the area: (470, 300) is asked for as (102, 15).
    const juce::Point<int> area (368, 285);
    struct Case
    {
        int x, y;
        const char* pad;
    };
    // Points between the pads miss, such as (570, 320) and (500, 378), while (540, 360) and (600,
    // 400) lie close to the gaps and still hit. A miss gives the text noSample, not an empty
    // string.
    const Case cases[] = {
        { 470, 300, "sampleTopLeft" },     { 670, 300, "sampleTopRight" },    { 470, 450, "sampleBottomLeft" },
        { 670, 450, "sampleBottomRight" }, { 570, 320, "noSample" },          { 500, 378, "noSample" },
        { 540, 360, "sampleTopLeft" },     { 600, 400, "sampleBottomRight" }, { 370, 290, "noSample" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (picture.getSampleButtonAt (c.x - area.x, c.y - area.y), c.pad) << c.x << "," << c.y;
}

TEST_F (DevicePictureTest, BanksShowTheModelStateAfterARefresh)
{
    RavixInteractiveDeviceImage picture (root);
    auto lit = [&] (const char* name) {
        return dynamic_cast<juce::Button*> (picture.findElement (name))->getToggleState();
    };
    // With no states in the model a new picture lights these two, so the writes below switch them
    // off as well as the new ones on.
    EXPECT_TRUE (lit ("effects1"));
    EXPECT_TRUE (lit ("sampleBankA"));

    set ("effects3", "state", "1");
    set ("effects1", "state", "0");
    set ("sampleBankB", "state", "1");
    set ("sampleBankA", "state", "0");
    picture.updateImages();
    EXPECT_TRUE (lit ("effects3"));
    EXPECT_FALSE (lit ("effects1"));
    EXPECT_TRUE (lit ("sampleBankB"));
    EXPECT_FALSE (lit ("sampleBankA"));
}

TEST_F (DevicePictureTest, MasksAreScaledToThePictureAndAnEmptyNameRemovesThem)
{
    RavixInteractiveDeviceImage picture (root);
    picture.showSelectionMask ("FaderStrip1");
    const auto shown = picture.getMaskComponent().getImage();
    ASSERT_TRUE (shown.isValid());
    EXPECT_EQ (shown.getBounds(), picture.getLocalBounds());
    picture.showSelectionMask ({});
    EXPECT_FALSE (picture.getMaskComponent().getImage().isValid());
}

// Once a first mask is shown the others are made ahead by a thread of their own; one made so
// shows the same pixels as one decoded when it is shown.
TEST_F (DevicePictureTest, AMaskMadeAheadLooksLikeOneDecodedWhenShown)
{
    RavixInteractiveDeviceImage ahead (root);
    ahead.showSelectionMask ("FaderStrip1");
    // The message loop runs for three seconds to give the thread time to make the other masks
    // before they are asked for.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (3000);
    for (const juce::String name : { "FaderStrip3", "FaderStrip0" })
    {
        RavixInteractiveDeviceImage direct (root);
        direct.showSelectionMask (name);
        ahead.showSelectionMask (name);
        const auto expected = direct.getMaskComponent().getImage();
        const auto shown = ahead.getMaskComponent().getImage();
        ASSERT_TRUE (expected.isValid());
        ASSERT_EQ (shown.getBounds(), expected.getBounds()) << name;
        int different = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                different += pixelAt (shown, x, y) != pixelAt (expected, x, y) ? 1 : 0;
        EXPECT_EQ (different, 0) << name;
    }
}

TEST_F (DevicePictureTest, MiniSelectsItsCoughStripForTheCoughAreaAndNotifiesEverySelection)
{
    RavixMiniInteractiveDeviceImage picture (root);
    picture.setSize (395, 523);
    PropertyWrites writes (context);
    picture.selectElement ("swearSelectionDummyComponent");
    settle (picture);
    EXPECT_EQ (context["selectedID"].toString(), "miniSwearCoughStrip");
    EXPECT_TRUE (picture.getMaskComponent().getImage().isValid());

    writes.names.clear();
    picture.selectElement ("FaderStrip2");
    settle (picture);
    // A ValueTree does not notify when a property is set to the value it already has, so the
    // picture has to force the second notification; without it an editor would not learn of a
    // repeated click.
    picture.selectElement ("FaderStrip2");
    settle (picture);
    int notified = 0;
    for (auto& name : writes.names)
        notified += name == "selectedContext.selectedID" ? 1 : 0;
    EXPECT_EQ (notified, 2) << "the same strip twice still tells the editor";

    // A second strip is not counted on the mini: selectedID and numselected stay as they were,
    // where the full picture goes to 2.
    picture.getSelectionContainer().selection.addToSelection (picture.findElement ("FaderStrip3"));
    settle (picture);
    EXPECT_EQ (context["selectedID"].toString(), "FaderStrip2");
    EXPECT_EQ ((int) context["numselected"], 1);
    EXPECT_EQ (picture.getSampleButtonAt (10, 10), juce::String());
    EXPECT_EQ (picture.findOverlayFor (&picture.getLogo()), nullptr);
}

TEST_F (DevicePictureTest, OverlayClicksPickThePageMode)
{
    RavixInteractiveDeviceImage picture (root);
    SyntheticMouse mouse (picture);
    struct Case
    {
        const char* element;
        bool right;
        int mode;
    };
    // The mode is kept outside the picture and carries over from case to case. The first three
    // cases expect a different value each time, so a click that does nothing is noticed there.
    const Case cases[] = { { "FaderStrip1", true, 0 },
                           { "FaderStrip1", false, 2 },
                           { "effects2", false, 1 },
                           { "swearSelectionDummyComponent", false, 1 } };
    for (const auto& c : cases)
    {
        auto* overlay = picture.findOverlayFor (picture.findElement (c.element));
        ASSERT_NE (overlay, nullptr);
        mouse.click (*overlay, { 10, 10 }, c.right);
        EXPECT_EQ (editorPageMode, c.mode) << c.element;
    }
}

TEST_F (DevicePictureTest, HoverBracketsFollowTheOverlaySize)
{
    juce::Component parent;
    parent.setSize (200, 200);
    juce::Component small, large;
    parent.addAndMakeVisible (small);
    parent.addAndMakeVisible (large);
    small.setBounds (3, 3, 14, 14);
    large.setBounds (50, 50, 100, 100);
    SelectionContainer selection;
    ComponentOverlayComponent smallOverlay (&small, selection, root), largeOverlay (&large, selection, root);
    parent.addAndMakeVisible (smallOverlay);
    parent.addAndMakeVisible (largeOverlay);
    smallOverlay.fitToTarget();
    largeOverlay.fitToTarget();
    SyntheticMouse mouse (parent);

    struct Case
    {
        ComponentOverlayComponent* overlay;
        int arm;
    };
    for (const auto& c : { Case { &smallOverlay, 6 }, Case { &largeOverlay, 12 } })
    {
        mouse.moveTo (*c.overlay, { c.overlay->getWidth() / 2, c.overlay->getHeight() / 2 });
        juce::Image image (juce::Image::ARGB, c.overlay->getWidth(), c.overlay->getHeight(), true);
        juce::Graphics g (image);
        c.overlay->paint (g);
        // The arm runs along the top edge from the corner: for the small overlay pixel 5 is
        // painted and pixel 6 is clear, for the large one 11 and 12.
        EXPECT_GT (image.getPixelAt (c.arm - 1, 0).getAlpha(), 0) << c.arm;
        EXPECT_EQ (image.getPixelAt (c.arm, 0).getAlpha(), 0) << c.arm;

        selection.selection.selectOnly (c.overlay->getElement());
        selection.selection.dispatchPendingMessages();
        image.clear (image.getBounds());
        juce::Graphics again (image);
        c.overlay->paint (again);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "no brackets on a selected element";
    }
}

TEST_F (DevicePictureTest, SampleAreaTakesOneSampleFileAndNamesThePadFirst)
{
    RavixInteractiveDeviceImage picture (root);
    auto* area = picture.findOverlayFor (picture.findElement ("sampleSelectionDummyComponent"));
    auto* fader = picture.findOverlayFor (picture.findElement ("FaderStrip0"));
    ASSERT_NE (area, nullptr);
    EXPECT_TRUE (area->isInterestedInFileDrag ({ "/tmp/x.mp3" }));
    EXPECT_FALSE (area->isInterestedInFileDrag ({ "/tmp/x.MP3" }));
    EXPECT_FALSE (area->isInterestedInFileDrag ({ "/tmp/x.wav", "/tmp/y.wav" }));
    EXPECT_FALSE (area->isInterestedInFileDrag ({ "/tmp/x.txt" }));
    EXPECT_FALSE (fader->isInterestedInFileDrag ({ "/tmp/x.wav" }));

    // getChildWithName creates nothing, so the picture has to be built by now for this tree to
    // exist and be watched.
    PropertyWrites writes (root.getChildWithName ("sampleDropTree"));
    // The top right pad at (575, 297) in the picture, seen from the overlay that starts 3 pixels
    // before the sample area at (368, 285).
    area->filesDropped ({ "/tmp/x.mp3" }, 575 - 368 + 3 + 20, 297 - 285 + 3 + 20);
    // The drop was at (230, 35) in the overlay, 20 pixels inside the pad both ways. The pad is
    // written before the file, so that whoever reacts to filename finds the right buttonName
    // already there.
    EXPECT_EQ (writes.names, juce::StringArray ({ "sampleDropTree.buttonName", "sampleDropTree.filename" }));
    EXPECT_EQ (root.getChildWithName ("sampleDropTree")["buttonName"].toString(), "sampleTopRight");

    writes.names.clear();
    // (2, 2) lies in the 3-pixel margin of the overlay, before the sample area begins.
    area->filesDropped ({ "/tmp/x.mp3" }, 2, 2);
    EXPECT_TRUE (writes.names.isEmpty()) << "a drop on no pad writes nothing";
}
} // namespace
