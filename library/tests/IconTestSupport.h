#pragma once

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/ChangeCounter.h"
#include "testing/ProgramEnvironment.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

// Each test gets an icons folder of its own, named in the settings and not yet created.
class IconFolderTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("ravix-icons-" + juce::Uuid().toString());
        UserSettings::get().setValue (SettingKeys::iconPath, folder.getFullPathName());
    }

    void TearDown() override
    {
        UserSettings::get().removeValue (SettingKeys::iconPath);
        folder.deleteRecursively();
        WidgetTest::TearDown();
    }

    // A picture of one colour written into the icons folder.
    juce::File writeIcon (const juce::String& name, int width, int height, juce::Colour colour = juce::Colours::black)
    {
        folder.createDirectory();
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        auto file = folder.getChildFile (name);
        juce::MemoryOutputStream png;
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
        EXPECT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
        return file;
    }

    juce::File folder;
};
