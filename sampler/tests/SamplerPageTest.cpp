/*
 * Drives the sampler page by mouse clicks and by direct changes of the model, and checks that the
 * lists, the bound stack, the picture and the model agree. Pads and banks are prepared in the
 * tree, showPage then builds the page on that tree with a mouse on its host, and each choice is
 * checked through getStackTree, the selected rows and the logged writes. The first test runs its
 * cases one after another, each on a new root with its own WriteLog, and takes the page down in
 * between. The other two tests cover the width of the content and a model without pads.
 */
#include "SamplerPageFixture.h"

#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <functional>

namespace
{
const auto& samplerPageEnvironment = programEnvironment<JuceTestEnvironment>();

// Counts the writes that reach the model below its root, by tree and property.
struct WriteLog : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        // Joined as, for example, sampleStackA.playbackMode, so a test can compare whole entries
        // or just the start of the tree's name.
        writes.add (tree.getType().toString() + "." + property.toString());
    }
    juce::StringArray writes;
};

class SamplerPageTest : public SamplerPageFixture
{
public:
    // Bank B of the first pad holds a sample with its own mode and order.
    void fillBankB()
    {
        // Mode 4 and order 1 are also the row numbers the two lists must select once this bank is
        // bound.
        stack (0, 1).setProperty ("playbackMode", 4, nullptr);
        stack (0, 1).setProperty ("playOrder", 1, nullptr);
        stack (0, 1).setProperty ("track_0", toneFile (samples, 500.0).getFileName(), nullptr);
    }

    // With the mouse where the row is in view; a row scrolled out of view is chosen as its
    // click would choose it.
    void click (StaticItemListComponent& list, int row)
    {
        auto* item = list.getItem (row);
        // Ends only this function; the calling test carries on with its own checks.
        ASSERT_NE (item, nullptr);
        const auto& viewport = list.getViewport();
        // The whole row has to lie within the view. One cut off at the edge is toggled instead, as
        // its centre might be out of reach of the mouse.
        if (viewport.getViewArea().contains (item->getBounds()))
            mouse->clickCentre (*item);
        else
            item->setToggleState (true, juce::sendNotification);
    }

    SamplerSettings& showPage()
    {
        makePage();
        // The mouse works on the host, which exists only once makePage has run.
        mouse = std::make_unique<SyntheticMouse> (*host);
        return page();
    }

    void TearDown() override
    {
        // Goes before the fixture destroys the host it was made on.
        mouse.reset();
        SamplerPageFixture::TearDown();
    }

    std::unique_ptr<SyntheticMouse> mouse;
};

TEST_F (SamplerPageTest, FollowsTheChoicesOfTheUserAndOfTheModel)
{
    struct Case
    {
        const char* name;
        // The lambdas capture nothing and reach the page, the model and the picture through the
        // test passed in.
        std::function<void (SamplerPageTest&, WriteLog&)> run;
    };
    const std::vector<Case> cases {
        { "clicking bank B binds its stack, shows its settings and moves the picture, writing nothing",
          [] (SamplerPageTest& t, WriteLog& log) {
        t.fillBankB();
        auto& page = t.showPage();
        page.setInteractiveDeviceImage (&t.picture);
        // Both logs are emptied after the setting up, so what they hold below comes from the click
        // alone.
        t.picture.calls.clear();
        log.writes.clear();
        t.click (page.getBankList(), 1);
        EXPECT_EQ (page.getStackTree(), t.stack (0, 1));
        EXPECT_EQ (page.getFunctionList().selectedIndex, 4);
        EXPECT_EQ (page.getPlayOrderList().selectedIndex, 1);
        EXPECT_EQ (t.rows(), juce::StringArray ("tone500_0.5"));
        EXPECT_EQ (t.picture.calls, juce::StringArray ("selectSampleBank sampleBankB"));
        // Only trees whose type begins with "sample" must stay untouched; a write to previewTrack,
        // for instance, is allowed.
        for (const auto& write : log.writes)
            EXPECT_FALSE (write.startsWith ("sample")) << write;
         } },
        { "another pad keeps the bank",
          [] (SamplerPageTest& t, WriteLog&) {
        auto& page = t.showPage();
        // Rows count from 0, so row 2 is the third bank and then the third pad, which makes the
        // expected stack (2, 2).
        t.click (page.getBankList(), 2);
        t.click (page.getButtonList(), 2);
        EXPECT_EQ (page.getPadTree(), t.root->getChildWithName ("sampleBottomLeft"));
        EXPECT_EQ (page.getStackTree(), t.stack (2, 2));
         } },
        { "Loop writes the integer 5; a text 3 from the model selects Stop On Release without a write",
          [] (SamplerPageTest& t, WriteLog& log) {
        auto& page = t.showPage();
        t.click (page.getFunctionList(), 5);
        const auto mode = t.stack (0).getProperty ("playbackMode");
        // Checked apart from the value, because a text "5" would convert to 5 as well and pass the
        // next line.
        EXPECT_TRUE (mode.isInt());
        EXPECT_EQ ((int) mode, 5);
        log.writes.clear();
        // The test's own write must be the only one logged, so the page may read the text as a
        // number but not write it back.
        t.stack (0).setProperty ("playbackMode", "3", nullptr);
        EXPECT_EQ (page.getFunctionList().selectedIndex, 3);
        EXPECT_TRUE (page.getFunctionList().getItem (3)->getToggleState());
        EXPECT_FALSE (page.getFunctionList().getItem (5)->getToggleState());
        EXPECT_EQ (log.writes, juce::StringArray ("sampleStackA.playbackMode"));
         } },
        { "the model's selected stack selects the bank; a bank button's name does not",
          [] (SamplerPageTest& t, WriteLog&) {
        t.stack (0, 2).setProperty ("playOrder", 1, nullptr);
        t.stack (0, 2).setProperty ("track_0", t.toneFile (t.samples, 700.0).getFileName(), nullptr);
        auto& page = t.showPage();
        auto context = t.root->getChildWithName ("selectedContext");
        // The name of a button and not of a stack, so the selection has to stay on row 0.
        context.setProperty ("selectedSampleStack", "sampleBankC", nullptr);
        EXPECT_EQ (page.getBankList().selectedIndex, 0);
        context.setProperty ("selectedSampleStack", "sampleStackC", nullptr);
        EXPECT_EQ (page.getBankList().selectedIndex, 2);
        EXPECT_EQ (page.getStackTree(), t.stack (0, 2));
        EXPECT_EQ (page.getPlayOrderList().selectedIndex, 1);
        EXPECT_EQ (t.rows(), juce::StringArray ("tone700_0.5"));
        EXPECT_EQ (t.previewTrack().getProperty ("previewBankName").toString(), "sampleStackC");
         } },
        { "showing the page shows the device's active bank on the picture, the page keeps its row",
          [] (SamplerPageTest& t, WriteLog&) {
        // The state sits in a tree of the bank's name directly below the root, not in a pad's
        // stack.
        t.root->getOrCreateChildWithName ("sampleBankB", nullptr).setProperty ("sampleBankBstate", 1, nullptr);
        auto& page = t.showPage();
        page.setInteractiveDeviceImage (&t.picture);
        t.picture.calls.clear();
        // The page is visible already, so it is hidden first to make the next call a real showing.
        t.config->setVisible (false);
        t.config->setVisible (true);
        EXPECT_EQ (t.picture.calls, juce::StringArray ("selectSampleBank sampleBankB"));
        EXPECT_EQ (page.getBankList().selectedIndex, 0);
         } },
        { "after any selections one stack change reaches the page once",
          [] (SamplerPageTest& t, WriteLog&) {
        const auto first = t.toneFile (t.samples, 300.0).getFileName();
        for (int bank = 0; bank < 3; ++bank)
            t.stack (1, bank).setProperty ("track_0", first, nullptr);
        auto& page = t.showPage();
        // In each pair, 0 clicks the bank list and 1 the pad list, with the row second. The path
        // is pad 1, bank 2, pad 3, bank 0, pad 1 twice, then bank 1, which ends on stack (1, 1). A
        // listener left behind on the way would show as extra previews.
        for (const auto& step : { std::pair (1, 1), std::pair (0, 2), std::pair (1, 3), std::pair (0, 0),
                                  std::pair (1, 1), std::pair (1, 1), std::pair (0, 1) })
            t.click (step.first == 0 ? page.getBankList() : page.getButtonList(), step.second);
        ASSERT_EQ (page.getStackTree(), t.stack (1, 1));
        int previews = 0;
        struct Counter : juce::ValueTree::Listener
        {
            int& count;
            explicit Counter (int& c) : count (c) {}
            void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
            {
                if (property.toString() == "previewTrackName")
                    ++count;
            }
        } counter (previews);
        // A ValueTree keeps its listeners per handle, not per shared tree, so the same handle must
        // live through adding, the change and removing.
        auto preview = t.previewTrack();
        preview.addListener (&counter);
        t.stack (1, 1).setProperty ("track_0", t.toneFile (t.samples, 900.0).getFileName(), nullptr);
        preview.removeListener (&counter);
        // One showing of the track: the name removed, then set.
        EXPECT_EQ (previews, 2);
        EXPECT_EQ (t.rows(), juce::StringArray ("tone900_0.5"));
         } },
        };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        addPadTrees (*root);
        picture.calls.clear();
        WriteLog log;
        // Added after addPadTrees, so building the model is not logged.
        root->addListener (&log);
        c.run (*this, log);
        root->removeListener (&log);
        // The mouse and the page go before the host they depend on. The temporary home is not
        // renewed, so tone files stay from case to case.
        mouse.reset();
        if (host != nullptr && host->isOnDesktop())
            host->removeFromDesktop();
        config.reset();
        host.reset();
    }
}

TEST_F (SamplerPageTest, TheViewportCentresTheContentOrScrollsOverIt)
{
    struct Case
    {
        int width;
        juce::Rectangle<int> viewport;
        bool scrolls;
    };
    // The content is 1730 wide. At 2000 the spare 270 is halved, which puts the viewport at 135;
    // at 800 the viewport takes the full width and scrolls.
    const Case cases[] { { 800, { 0, 0, 800, 300 }, true }, { 2000, { 135, 0, 1730, 300 }, false } };
    makePage (false, 2000, 300);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // Sets the page's size directly, so the host and the container keep their 2000.
        page().setBounds (0, 0, c.width, 300);
        EXPECT_EQ (page().getViewport().getBounds(), c.viewport);
        EXPECT_EQ (page().getViewport().canScrollHorizontally(), c.scrolls);
        EXPECT_EQ (page().getContent().getBounds().getWidth(), 1730);
    }
}

TEST_F (SamplerPageTest, APageOnAModelWithoutPadsStaysUnboundAndWritesNothing)
{
    // Replaces the root that SetUp filled with pad trees. With no engine, makePage still adds a
    // previewTrack to it.
    root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    auto& page = makePage();
    EXPECT_FALSE (page.getStackTree().isValid());
    EXPECT_EQ (page.getSamplesList().getNumItems(), 0);
    // Toggled directly, as this test makes no mouse. With no stack bound, the choice has nowhere
    // to be written.
    page.getFunctionList().getItem (2)->setToggleState (true, juce::sendNotification);
    page.getButtonList().getItem (1)->setToggleState (true, juce::sendNotification);
    // Choosing a pad must not create the tree the model lacks.
    EXPECT_FALSE (root->getChildWithName ("sampleTopRight").isValid());
    EXPECT_EQ (page.getSamplesList().getNumItems(), 0);
}
} // namespace
