#include "RavixLookAndFeelMicProfiles.h"

#include "AppFonts.h"
#include "FileRowGeometry.h"
#include "LookColours.h"
#include "core/UserSettings.h"
#include "core/SettingKeys.h"

void RavixLookAndFeelMicProfiles::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                                      const juce::String& filename, juce::Image*, const juce::String&,
                                                      const juce::String&, bool isDirectory, bool isItemSelected, int,
                                                      juce::DirectoryContentsDisplayComponent&)
{
    if (isItemSelected)
        g.fillAll (LookColours::panel);

    const auto row = FileRowGeometry::micProfileRow (file.getFullPathName(), filename, isDirectory,
                                                     UserSettings::get().getValue (SettingKeys::LastLoadedMicProfileFullPath),
                                                     UserSettings::get().getValue (SettingKeys::LastLoadedMicProfile),
                                                     UserSettings::get().getBoolValue (SettingKeys::isMicProfileDirty));
    if (row.marked)
        rowPainter.paintCheckMark (g, height);

    FileRowPainter::paintName (g, width, height, FileRowPainter::rowFont (isItemSelected), row.text);
}
