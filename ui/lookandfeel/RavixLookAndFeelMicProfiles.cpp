/*
 * Paints one row of the mic-profile browser. FileRowGeometry::micProfileRow decides from the file
 * and three settings what the row says and whether it is marked; the code here just draws the
 * outcome.
 */
#include "RavixLookAndFeelMicProfiles.h"

#include "AppFonts.h"
#include "FileRowGeometry.h"
#include "LookColours.h"

void RavixLookAndFeelMicProfiles::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                                      const juce::String& filename, juce::Image*, const juce::String&,
                                                      const juce::String&, bool isDirectory, bool isItemSelected, int,
                                                      juce::DirectoryContentsDisplayComponent&)
{
    if (isItemSelected)
        g.fillAll (LookColours::panel);

    // The settings are asked for at each paint, so a change of profile or dirty state needs a
    // repaint of the rows to show.
    const auto row = FileRowGeometry::micProfileRow (
        file.getFullPathName(), filename, isDirectory, settings.getValue (SettingKeys::LastLoadedMicProfileFullPath),
        settings.getValue (SettingKeys::LastLoadedMicProfile), settings.getBoolValue (SettingKeys::isMicProfileDirty));
    if (row.marked)
        rowPainter.paintCheckMark (g, height);

    FileRowPainter::paintName (g, width, height, FileRowPainter::rowFont (isItemSelected), row.text);
}
