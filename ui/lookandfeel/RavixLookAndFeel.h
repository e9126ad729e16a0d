/*
 * Declares the look shared by the application's ordinary widgets, with the few values it keeps
 * between paints. JUCE calls the overrides on its own; the application's part is to install the
 * colour scheme and to keep windowMaximised up to date, which the title bar reads when it places
 * the logo. The protected helpers let derived looks draw captions by the same rules. Like other
 * DeletedAtShutdown objects, an instance has to live on the heap.
 */
#pragma once

#include "CachedSettings.h"
#include "FileRowPainter.h"
#include "LookAndFeelSingleton.h"
#include "core/SettingKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The application's default look: the colour scheme, text buttons, alerts,
// progress bars, resizers, file rows, tree boxes and the main window's title bar.
class RavixLookAndFeel : public juce::LookAndFeel_V4,
                         public juce::DeletedAtShutdown,
                         public LookAndFeelSingleton<RavixLookAndFeel>
{
public:
    RavixLookAndFeel();
    ~RavixLookAndFeel() override;

    // The scheme the main window installs (applyApplicationColourScheme does both steps).
    static juce::LookAndFeel_V4::ColourScheme applicationColourScheme();
    // Changes this instance, while applicationColourScheme just returns the values. It also sets a
    // few single colours that are not part of the scheme.
    void applyApplicationColourScheme();

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    // Measures with getTextButtonFont, so a derived look that overrides the font gets fitting
    // widths as well.
    int getTextButtonWidthToFitText (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // FileBrowserComponent
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

    // TreeView
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;

    // AlertWindow
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    // Paints the background, icon and message; the buttons are child components and paint
    // themselves.
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // PopupMenu
    juce::Font getPopupMenuFont() override;

    // ResizableWindow
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    // DocumentWindow
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    // The caller owns the result, which is null for a type other than close, minimise or maximise.
    juce::Button* createDocumentWindowButton (int buttonType) override;

    // ProgressBar
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    // StretchableLayoutResizerBar
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar, bool isMouseOver,
                                          bool isMouseDragging) override;

    using LookAndFeelSingleton<RavixLookAndFeel>::getInstance;

    // Filled by the constructor and tested for null at each title bar paint, so a missing logo
    // leaves the bar without one.
    std::unique_ptr<juce::Drawable> logoDrawable;
    // Made once with the look. drawAlertBox uses it to turn "!", "i" or "?" into an outline that
    // is cut out of the icon.
    juce::Font alertGlyphFont;
    // 1 while the main window is maximised; written by the main content component.
    int windowMaximised = 0;

protected:
    // A caption of up to two lines centred on the button, 2 pixels right of centre.
    static void drawCentredButtonText (juce::Graphics&, juce::TextButton&, const juce::Font&);

    // The button's text colour for its toggle state, half alpha when disabled.
    static juce::Colour buttonTextColour (juce::TextButton&);

private:
    // Draws the check marks of file rows and the plus and minus boxes of trees.
    FileRowPainter rowPainter;
    // Names the one setting that drawFileBrowserRow reads; it is compared with each row's full
    // path to find the loaded profile.
    CachedSettings settings { { SettingKeys::lastLoadedProfile, "" } };

    // Used when the bar is square; shows motion but no amount.
    void drawSpinningProgress (juce::Graphics&, juce::ProgressBar&, const juce::String& text);
    // Used for other shapes; a progress outside 0 to 1 gives moving stripes in place of a filled
    // part.
    void drawBarProgress (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& text);

    // Copying is ruled out, and debug builds report an instance that is still alive at exit.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RavixLookAndFeel)
};
