/*
 * Paints fader strips, encoders and glow buttons onto one sheet and writes it as a PNG to look at.
 * The sheet has a row for each pair of skin and animation mode, and drawRow builds a new model and
 * new elements for it, sets their properties through the model and renders them under captions.
 * The checks cover the writing of the file, not how the elements look.
 */
#include "ElementTestSupport.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TestOutputFolder.h"
#include "ui/deviceview/Encoder.h"
#include "ui/deviceview/FaderStrip.h"
#include "ui/deviceview/LogoGlowButton.h"
#include "ui/deviceview/MutePictures.h"
#include "ui/lookandfeel/AppFonts.h"

namespace
{
const auto& elementGalleryEnvironment = programEnvironment<LookTestEnvironment>();

class ElementGallery : public ElementTest
{
protected:
    void place (juce::Graphics& g, juce::Component& c, int x, int y, const juce::String& caption)
    {
        g.setColour (juce::Colour (0xffd7d7d7));
        g.setFont (fontWithHeight (appRegularFont, 13.0f));
        g.drawText (caption, x, y - 18, 160, 16, juce::Justification::centredLeft);
        g.drawImageAt (render (c), x, y);
    }

    // One strip, one encoder of each kind and the lit buttons in one skin and animation mode.
    void drawRow (juce::Graphics& g, int y, const juce::String& skin, int mode)
    {
        juce::ValueTree model { ModelTree::rootType };
        model.getOrCreateChildWithName (Ids::mixerTree, nullptr).setProperty ("micLevel", "170", nullptr);
        // The skin is a program-wide setting and is written before the elements are built, so that
        // they find it from the start. The test removes it again after the last row.
        UserSettings::get().setValue (SettingKeys::RavixColor, skin);
        const auto caption = skin + ", mode " + juce::String (mode) + ": ";

        FaderStrip strip ("FaderStrip0", nullptr, &model, "scribble1", "FaderMeter0", "mute1");
        Encoder reverb ("reverbEncoder", &model, false), pitch ("pitchEncoder", &model, true);
        GlowButton muteOn (nullptr, "mute2", &model), muteOff (nullptr, "mute3", &model);
        GlowButton pad (nullptr, "sampleTopLeft", &model);
        LogoGlowButton logo (nullptr, "logoX", &model);
        // The cast gives the list one pointer type; without it the compiler could not deduce the
        // type of the braces.
        for (auto* button : { &muteOn, &muteOff, &pad, static_cast<GlowButton*> (&logo) })
        {
            button->setClickingTogglesState (true);
            button->setImages (MutePictures::base (false), MutePictures::glow());
            button->setSize (103, 60);
        }
        // Nothing is created here: the elements have added their own subtrees while being
        // constructed, so they must be built before a property is set.
        const auto element = [&model] (const juce::String& name) { return model.getChildWithName (name); };
        element ("FaderMeter0").setProperty ("FaderMeter0colour1", "ffff8000", nullptr);
        element ("mute2").setProperty ("mute2colour0", "ffff0000", nullptr);
        element ("mute2").setProperty ("mute2state", true, nullptr);
        element ("mute3").setProperty ("mute3colour0", "ff00ff00", nullptr);
        element ("sampleTopLeft").setProperty ("sampleTopLeftcolour1", "ff0000ff", nullptr);
        // In the state Empty a pad takes its light from colour1, which is why the blue was put
        // there and not in colour0.
        element ("sampleTopLeft").setProperty ("sampleTopLeftstate", "Empty", nullptr);
        element ("reverbEncoder")
            .getChildWithName ("reverbEncoderpreset1")
            .setProperty ("REVERB_KNOB_POSITION", 15, nullptr);
        element ("pitchEncoder")
            .getChildWithName ("pitchEncoderpreset1")
            .setProperty ("PITCH_KNOB_POSITION", -8, nullptr);
        model.getOrCreateChildWithName (Ids::animationTree, nullptr).setProperty (Ids::animationMode, mode, nullptr);
        reverb.setSize (120, 120);
        pitch.setSize (120, 120);
        settle (10);

        place (g, strip, 10, y + 20, caption + "strip");
        place (g, reverb, 100, y + 40, "reverb");
        place (g, pitch, 230, y + 40, "pitch");
        place (g, muteOn, 360, y, "mute on");
        place (g, muteOff, 480, y, "mute off");
        place (g, pad, 360, y + 100, "empty pad");
        place (g, logo, 480, y + 100, "logo");
    }
};
} // namespace

TEST_F (ElementGallery, WritesTheElementsSheet)
{
    juce::Image sheet (juce::Image::ARGB, 620, 4 * 420 + 20, true);
    {
        // Ends with the inner scope, so drawing is finished before the image is written.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff252927));
        int y = 30;
        for (const auto* skin : { "black", "white" })
            for (const int mode : { 3, 0 })
            {
                drawRow (g, y, skin, mode);
                y += 420;
            }
    }
    UserSettings::get().removeValue (SettingKeys::RavixColor);

    const auto folder = testOutputFolder();
    std::filesystem::create_directories (folder);
    const juce::File file ((folder / "deviceview-elements.png").string());
    // FileOutputStream writes on at the end of an existing file, so an old sheet has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    // The stream is still open when the file's size is read, so buffered bytes must be on disk by
    // then.
    out.flush();
    EXPECT_GT (file.getSize(), 1000);
}
