/*
 * Renders the colour picker, the lighting pages and the whole LIGHTING tab to PNG files, at
 * interface scales 1.0 and 1.5 for the pages and the tab. Each test fills a model tree with sample
 * colours, builds the component under a ScopedUiScale and hands the rendered image to
 * writeScreenshot. The automatic checks cover only the writing and the file size; how the picture
 * looks is left to the viewer. The two tests with device variants also change the stored product
 * id and the icon renderer, and undo both at their end.
 */
#include "LightingTestSupport.h"

#include "ChannelStyleTestSupport.h"

#include "lighting/ChannelStyle.h"
#include "lighting/CoughSwearStyle.h"
#include "lighting/EffectsStyle.h"
#include "lighting/LightingConfig.h"
#include "lighting/SamplerStyle.h"

#include "core/DefaultFiles.h"
#include "core/SettingKeys.h"
#include "device/transport/BusConfig.h"
#include "testing/TestOutputFolder.h"
#include "ui/lookandfeel/LookResources.h"

// Pictures for a person to look at, in test-output/lighting/.
namespace
{
const auto& lightingScreenshotEnvironment = programEnvironment<LookTestEnvironment>();

// An ASSERT in here leaves only this helper: the test is marked as failed but goes on to its next
// picture.
void writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (testOutputFolder().u8string()).getChildFile ("lighting");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name + ".png");
    // juce::FileOutputStream appends to an existing file, so without this a second run would add
    // its picture behind the old one.
    file.deleteFile();
    {
        // The stream lives in its own block so that it is flushed and closed before the file size
        // is read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    EXPECT_GT (file.getSize(), 1000) << name;
}

using LightingScreenshotTest = PickerTest;
} // namespace

TEST_F (LightingScreenshotTest, PickerInEachView)
{
    // The recent palette is filled before the picker is built. The colours are spread out: i = 4
    // gives numberedColour (160), which is 0x010203 * 161 = 0xffa243e3, and i = 0 gives
    // 0xff010203.
    for (int i = 4; i >= 0; --i)
        recent.addColour (numberedColour (40 * i));
    makePicker();
    picker->setColour (juce::Colour (0xff59b1b6u), false);
    const auto background = juce::Colour (0xff252927);
    writeScreenshot (render (*picker, background), "picker-wheel");

    mouse->clickCentre (picker->getViewToggle());
    writeScreenshot (render (*picker, background), "picker-swatches");

    // A second click brings the wheel view back, so the disabled picture can be compared with the
    // first one.
    mouse->clickCentre (picker->getViewToggle());
    picker->setEnabled (false);
    writeScreenshot (render (*picker, background), "picker-disabled");
}

TEST_F (LightingScreenshotTest, CoughAndBleepPage)
{
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    auto swear = model->getOrCreateChildWithName ("swear", nullptr);
    swear.setProperty ("swearcolour0", "FFFF2800", nullptr);
    swear.setProperty ("swearcolour1", "FF003FFA", nullptr);
    // COLOUR2 makes the inactive state use the second colour, so the page has two different
    // colours to show.
    swear.setProperty ("swearoffStyle", "COLOUR2", nullptr);

    // The model is shared by both rounds, but each scale gets a new page, built after the scale is
    // set and destroyed before it is restored.
    for (const auto scale : { 1.0f, 1.5f })
    {
        ScopedUiScale scaled (scale);
        CoughSwearStyle page (model, &recent, &predefined);
        page.setBounds (0, 0, scaledLength (960.0f), scaledLength (300.0f));
        writeScreenshot (render (page, juce::Colour (0xff252927)),
                         "cough-bleep-page-scale-" + juce::String (scale, 1).replace (".", "_"));
    }
}

TEST_F (LightingScreenshotTest, EffectsAndSamplerPages)
{
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    // Property names repeat the element's name: for "effects1" the lambda writes effects1offStyle,
    // effects1colour0 and effects1colour1. Elements with a third colour get their colour2
    // separately below.
    const auto element =
        [&model] (const juce::String& name, const char* offStyle, const char* colour0, const char* colour1) {
        auto tree = model->getOrCreateChildWithName (name, nullptr);
        tree.setProperty (name + "offStyle", offStyle, nullptr);
        tree.setProperty (name + "colour0", colour0, nullptr);
        tree.setProperty (name + "colour1", colour1, nullptr);
    };
    element ("effects1", "COLOUR2", "FFFF2800", "FF003FFA");
    element ("effects2", "DIMMED", "FFFFC300", "FFFFC300");
    // An empty off style is stored here, so the encoder is drawn from its colours without a named
    // style.
    element ("reverbEncoder", "", "FF00FFFF", "FFB400FF");
    model->getChildWithName ("reverbEncoder").setProperty ("reverbEncodercolour2", "FFFFFFFF", nullptr);
    element ("megaphoneEffect", "COLOUR2", "FF008000", "FFFF00C8");
    element ("sampleBankA", "COLOUR2", "FFFF0000", "FF003FFA");
    model->getChildWithName ("sampleBankA").setProperty ("sampleBankAcolour2", "FF303030", nullptr);

    for (const auto scale : { 1.0f, 1.5f })
    {
        ScopedUiScale scaled (scale);
        // The dot is replaced to keep it out of the file name: scale 1.5 ends in "-scale-1_5".
        const auto suffix = "-scale-" + juce::String (scale, 1).replace (".", "_");
        EffectsStyle effects (model, &recent, &predefined);
        effects.setBounds (0, 0, scaledLength (2800.0f), scaledLength (320.0f));
        writeScreenshot (render (effects, juce::Colour (0xff252927)), "effects-page" + suffix);

        SamplerStyle sampler (model, &recent, &predefined);
        sampler.setBounds (0, 0, scaledLength (1100.0f), scaledLength (320.0f));
        writeScreenshot (render (sampler, juce::Colour (0xff252927)), "sampler-page" + suffix);
    }
}

TEST_F (LightingScreenshotTest, FaderPageForEachDeviceAndTheIconsDialog)
{
    // The renderer is shared by the program, so it is set before a page asks for icons and cleared
    // again at the end of the test.
    DefaultFiles::setIconRenderer (LookResources::iconImage);
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    addChannelElements (*model);
    auto scribble = model->getChildWithName ("scribble1");
    scribble.setProperty ("scribble1string0", "1", nullptr);
    scribble.setProperty ("scribble1string1", "Music", nullptr);
    scribble.setProperty ("scribble1iconFile", "music.png", nullptr);

    for (const auto product : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        // Stored before the page is built, so that the page starts with this device's layout.
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, product);
        for (const auto scale : { 1.0f, 1.5f })
        {
            ScopedUiScale scaled (scale);
            ChannelStyle page (model, &recent, &predefined);
            // The Mini's page is given less width, 1700 instead of 2850 design pixels.
            page.setBounds (0, 0, scaledLength (product == kelva::dice::kProductIdMini ? 1700.0f : 2850.0f),
                            scaledLength (300.0f));
            // Gives posted messages time to run, so the picture shows the settled page and not its
            // first state.
            settle (60);
            writeScreenshot (
                render (page, juce::Colour (0xff252927)),
                juce::String (product == kelva::dice::kProductIdMini ? "fader-page-mini" : "fader-page-full")
                    + "-scale-" + juce::String (scale, 1).replace (".", "_"));

            // The dialog is pictured once, from the full-size page at scale 1. With two devices at
            // two scales the test writes 4 pages and 1 dialog.
            if (product == kelva::dice::kProductIdFull && scale == 1.0f)
            {
                auto& window = page.getIconSelectorWindow();
                window.setBounds (0, 0, 728, 581);
                auto& list = window.getIconList();
                // The icon folder is read in the background, so the list is rendered only after
                // loading has ended and at least 8 files are known.
                eventually (
                    [&] { return ! list.getFileList().isStillLoading() && list.getFileList().getNumFiles() >= 8; });
                // Makes the list build its rows from the files that have arrived by now.
                list.updateContent();
                list.selectedIcon = "music.png";
                writeScreenshot (render (window, juce::Colour (0xff252927)), "icons-dialog");
            }
        }
    }
    // The product id, the renderer and the scribble pictures outlive this test's objects, so they
    // are removed by hand to keep them from reaching later tests.
    UserSettings::get().removeValue (SettingKeys::lastConnectedProdID);
    DefaultFiles::setIconRenderer ({});
    for (int channel = 1; channel <= 4; ++channel)
        scribbleFile (channel).deleteFile();
}

TEST_F (LightingScreenshotTest, LightingTabWithEachPageForEachDevice)
{
    DefaultFiles::setIconRenderer (LookResources::iconImage);
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    addChannelElements (*model);
    model->getOrCreateChildWithName ("logoX", nullptr).setProperty ("logoXcolour0", "FF59B1B6", nullptr);
    // In the order of the tab's positions, because position indexes both this array and the
    // segment buttons.
    const char* const pageNames[] = { "mixer", "effects", "sampler", "cough-bleep", "global" };

    for (const auto product : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, product);
        const auto mini = product == kelva::dice::kProductIdMini;
        for (const auto scale : { 1.0f, 1.5f })
        {
            ScopedUiScale scaled (scale);
            LightingConfig lighting (model, recent, predefined);
            lighting.setBounds (0, 0, scaledLength (1078.0f), scaledLength (700.0f));
            for (int position = 0; position < 5; ++position)
            {
                // Positions 1 and 2, effects and sampler, have no button on the Mini. That leaves
                // 5 pages for the full-size device and 3 for the Mini, 16 pictures over both
                // scales.
                if (mini && (position == 1 || position == 2))
                    continue;
                // Sent with notification, because the notification is what makes the tab show the
                // matching page.
                lighting.getStyleButton (position).setToggleState (true, juce::sendNotification);
                settle (60);
                writeScreenshot (render (lighting, juce::Colour (0xff252927)),
                                 juce::String ("lighting-tab-") + (mini ? "mini-" : "full-") + pageNames[position]
                                     + "-scale-" + juce::String (scale, 1).replace (".", "_"));
            }
        }
    }
    // Cleans up what the pages leave outside the model: the stored product, the icon renderer and
    // the picture files of channels 1 to 4.
    UserSettings::get().removeValue (SettingKeys::lastConnectedProdID);
    DefaultFiles::setIconRenderer ({});
    for (int channel = 1; channel <= 4; ++channel)
        scribbleFile (channel).deleteFile();
}
