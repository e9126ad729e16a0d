/*
 * Renders the page at two widths and two UI scales and writes four PNG files whose look is left to
 * a person. The state tree is filled once, then each pass builds a page, waits for its waveform,
 * renders it and saves the picture. The checks cover only the image width and that a plausible
 * file was written.
 */
#include "SamplerPageFixture.h"

#include "testing/Eventually.h"
#include "testing/ImageProbes.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TestOutputFolder.h"
#include "ui/lookandfeel/AppFonts.h"

// Pictures of the SAMPLER page for a person to look at, in test-output/sampler/.
namespace
{
const auto& samplerScreenshotEnvironment = programEnvironment<JuceTestEnvironment>();

using SamplerScreenshotTest = SamplerPageFixture;

TEST_F (SamplerScreenshotTest, PageWithATrimmedSampleAtTwoWidthsAndScales)
{
    setFontsForLanguage ("EN");
    const auto folder = juce::File (testOutputFolder().u8string()).getChildFile ("sampler");
    ASSERT_TRUE (folder.createDirectory());
    stack (0).setProperty ("track_0StartPosition", "20", nullptr);
    stack (0).setProperty ("track_0EndPosition", "75", nullptr);
    stack (0).setProperty ("track_0", toneFile (samples, 220.0, 1.0).getFileName(), nullptr);
    stack (0).setProperty ("track_1", toneFile (samples, 330.0, 1.0).getFileName(), nullptr);
    stack (0).setProperty ("playbackMode", 2, nullptr);

    for (const float scale : { 1.0f, 1.5f })
    {
        for (const int width : { 1730, 800 })
        {
            SCOPED_TRACE (testing::Message() << width << " px at scale " << scale);
            // Set before the page is built, because the bounds below and the expected image width
            // both go through scaledLength.
            uiScale = scale;
            config.reset();
            host.reset();
            auto& page = makePage();
            page.setBounds (0, 0, scaledLength ((float) width), scaledLength (287.0f));
            auto& view = page.getWaveform();
            // The thumbnail arrives asynchronously; asking for channels as well keeps an empty one
            // from passing as complete.
            ASSERT_TRUE (
                eventually ([&view] { return view.isThumbnailComplete() && view.getThumbnailChannels() > 0; }));
            const auto image = render (page, juce::Colour (0xff252927));
            EXPECT_EQ (image.getWidth(), scaledLength ((float) width));

            const auto name = "sampler-page-" + juce::String (width) + "-scale-" + juce::String (scale, 1) + ".png";
            const auto file = folder.getChildFile (name);
            // A FileOutputStream appends to an existing file, so an earlier run's picture must go
            // first.
            file.deleteFile();
            {
                // The inner block closes the stream, so getSize below sees everything flushed.
                juce::FileOutputStream out (file);
                ASSERT_TRUE (out.openedOk());
                ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
            }
            EXPECT_GT (file.getSize(), 1000) << name;
        }
    }
}
} // namespace
