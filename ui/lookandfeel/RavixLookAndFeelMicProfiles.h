/*
 * Declares a look for a single kind of list, whose one override paints a file row. It derives from
 * LookAndFeel_V4 directly, so changes to RavixLookAndFeel do not reach it, and the browser has to
 * be given this look to use it.
 */
#pragma once

#include "CachedSettings.h"
#include "FileRowPainter.h"
#include "LookAndFeelSingleton.h"
#include "core/SettingKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Rows of the mic-profile browser: the loaded profile is checked and marked "*"
// while it has unsaved changes.
class RavixLookAndFeelMicProfiles : public juce::LookAndFeel_V4,
                                    public juce::DeletedAtShutdown,
                                    public LookAndFeelSingleton<RavixLookAndFeelMicProfiles>
{
public:
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

private:
    FileRowPainter rowPainter;
    // The three values drawFileBrowserRow reads: the loaded profile's full path, its name and
    // whether it was changed.
    CachedSettings settings { { SettingKeys::LastLoadedMicProfileFullPath, "" },
                              { SettingKeys::LastLoadedMicProfile, "" },
                              { SettingKeys::isMicProfileDirty, "" } };
};
