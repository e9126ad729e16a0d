/*
 * Runs an icon picker with an import area above it. A picture arrives by file drop or browsing,
 * goes through showPicture into loadPicture, and is drawn fitted into an image as large as its
 * component. From then on cropRectangle, in that component's coordinates, is the shared state:
 * mouse drags change it, drawCropFrame paints it and saveCroppedIcon cuts it out. The drawing
 * methods size their images from component bounds, so the layout in resized has to come first.
 * Saving or cancelling returns to the idle drop area, while a choice in the list closes the
 * surrounding dialog.
 */
#include "IconSelectorWindow.h"

#include "core/AppFolders.h"
#include "core/PictureHeader.h"
#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
constexpr juce::uint32 accentColour = 0xff59b1b6;
constexpr juce::uint32 bodyTextColour = 0xff8c8f8e;
constexpr juce::uint32 pictureBackground = 0xff252927;
constexpr float highlightOpacity = 0.4f;
constexpr int dropArtWidth = 1384, dropArtHeight = 454;

// Images are drawn unscaled from the top left corner, so a pixel in an image has the same
// coordinates in its component. The crop frame depends on this.
const juce::RectanglePlacement iconPlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                                              | juce::RectanglePlacement::doNotResize);

juce::Image filledImage (juce::Rectangle<int> size, juce::Colour colour)
{
    // A component that has no size yet still gets a valid image of at least 1 by 1. The image
    // starts out cleared, so a transparent colour needs no fill.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()), true);
    if (! colour.isTransparent())
        image.clear (image.getBounds(), colour);
    return image;
}

// An embedded drawing with one of its colours replaced; null when the drawing is missing.
std::unique_ptr<juce::Drawable> recoloured (const char* resourceName, juce::uint32 from, juce::uint32 to)
{
    auto drawing = LookResources::drawable (resourceName);
    if (drawing != nullptr && from != to)
        drawing->replaceColour (juce::Colour (from), juce::Colour (to));
    return drawing;
}

void setUpButton (juce::DrawableButton& button, juce::Button::Listener* listener)
{
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0xff3b413f));
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0xff3b413f));
    button.addListener (listener);
}
} // namespace

IconSelectorWindow::IconSelectorWindow() : dialogs (std::make_unique<UpdateDialogs>())
{
    // The crop icon strokes its lines in 0xff151f1f: light while off, accent while on.
    const auto cropOff = recoloured ("crop_svg", 0xff151f1f, 0xffd7d7d7);
    const auto cropOn = recoloured ("crop_svg", 0xff151f1f, accentColour);
    // The fifth image is the one for the toggled-on state. The button keeps its own copies, so the
    // local drawings may go at the end of the constructor.
    cropButton.setImages (cropOff.get(), nullptr, nullptr, nullptr, cropOn.get());
    // The toggle happens before listeners are told of the click, so buttonClicked reads the new
    // state.
    cropButton.setClickingTogglesState (true);
    cropButton.setEdgeIndent (16);

    const auto save = LookResources::drawable ("baselinesave24px_svg");
    const auto savePressed = recoloured ("baselinesave24px_svg", 0xff000000, accentColour);
    saveButton.setImages (save.get(), nullptr, savePressed.get());

    const auto bin = LookResources::drawable ("delete_svg");
    const auto binPressed = recoloured ("delete_svg", 0xff000000, accentColour);
    cancelButton.setImages (bin.get(), nullptr, binPressed.get());

    for (auto* button : { &cropButton, &saveButton, &cancelButton })
        setUpButton (*button, this);

    // The highlight lies above the drop area and must let clicks through, or browsing by click
    // would stop working beneath it.
    dropHighlight.setAlpha (highlightOpacity);
    dropHighlight.setInterceptsMouseClicks (false, false);
    picture.setInterceptsMouseClicks (false, false);
    backdrop.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (iconList);
    addAndMakeVisible (dropArea);
    // The order of adding is the stacking order: backdrop, picture, crop frame, then the buttons
    // on top. All of these start hidden; showPicture, setHighlightVisible and the crop button
    // bring them up.
    for (juce::Component* child :
         { (juce::Component*) &dropHighlight, (juce::Component*) &backdrop, (juce::Component*) &picture,
           (juce::Component*) &cropOverlay, (juce::Component*) &cropButton, (juce::Component*) &saveButton,
           (juce::Component*) &cancelButton })
        addChildComponent (child);

    iconList.addChangeListener (this);
    // With true, events from nested children arrive as well, which is why mouseDown also tests
    // isParentOf.
    dropArea.addMouseListener (this, true);
    cropOverlay.addMouseListener (this, true);
}

IconSelectorWindow::~IconSelectorWindow()
{
    dropArea.removeMouseListener (this);
    cropOverlay.removeMouseListener (this);
    iconList.removeChangeListener (this);
}

void IconSelectorWindow::setDialogs (std::unique_ptr<UpdateDialogs> replacement)
{
    // A null replacement is ignored, so dialogs is never null and its users need no check.
    if (replacement != nullptr)
        dialogs = std::move (replacement);
}

juce::File IconSelectorWindow::croppedIconFile (const juce::File& source, const juce::File& folder)
{
    const auto base = source.getFileNameWithoutExtension();
    const auto extension = source.getFileExtension();
    auto target = folder.getChildFile (base + "_cropped" + extension);
    for (int n = 1; target.exists(); ++n)
        target = folder.getChildFile (base + "_cropped_" + juce::String (n) + extension);
    return target;
}

//==============================================================================
void IconSelectorWindow::loadPicture()
{
    juce::String why;
    // A file that does not exist gives a null image and no reason, so nothing is logged. The rest
    // then shows an empty picture and leaves the crop rectangle empty.
    sourcePicture = chosenFile.existsAsFile() ? PictureHeader::loadFile (chosenFile, why) : juce::Image();
    if (why.isNotEmpty())
    {
        DBG ("Icon import refused " << chosenFile.getFullPathName() << ": " << why);
    }

    const auto area = picture.getLocalBounds();
    auto shown = filledImage (area, juce::Colours::transparentBlack);
    cropRectangle = {};
    if (sourcePicture.isValid())
    {
        const juce::Rectangle<float> inner (16.0f, 16.0f, (float) area.getWidth() - 32.0f,
                                            (float) area.getHeight() - 32.0f);
        // Scales the picture up or down to fit inside a 16 pixel margin, keeping its proportions.
        // In a 432 by 182 area the inner space is 400 by 150; a 200 by 100 source grows by 1.5 to
        // 300 by 150 and lands at x 66, y 16.
        const auto placed = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                .appliedTo (sourcePicture.getBounds().toFloat(), inner);
        juce::Graphics g (shown);
        g.drawImage (sourcePicture, placed);
        // The frame starts around the whole fitted picture, rounded outwards to full pixels, so
        // saving without cropping keeps all of it.
        cropRectangle = placed.getSmallestIntegerContainer();
    }
    picture.setImage (shown, iconPlacement);
    backdrop.setImage (filledImage (area, juce::Colour (pictureBackground)), iconPlacement);
}

void IconSelectorWindow::drawCropFrame()
{
    auto frame = filledImage (cropOverlay.getLocalBounds(), juce::Colours::transparentBlack);
    {
        juce::Graphics g (frame);
        g.setColour (juce::Colour (accentColour));
        // The line is drawn 2 pixels inside the rectangle: a frame of 100 by 80 at (10, 10) is
        // outlined from (12, 12) at 96 by 76. Only the drawing is inset; the saved area is the
        // full rectangle. The lower limit of 0 keeps frames narrower than 4 pixels from getting a
        // negative size.
        g.drawRect (juce::Rectangle<int> (cropRectangle.getX() + 2, cropRectangle.getY() + 2,
                                          juce::jmax (0, cropRectangle.getWidth() - 4),
                                          juce::jmax (0, cropRectangle.getHeight() - 4)),
                    2);
    }
    cropOverlay.setImage (frame, iconPlacement);
}

// Clips the frame to the picture component: one that starts at x = -10 and is 100 wide keeps 0 to
// 90. An empty result means there is nothing to save, which both buttonClicked and saveCroppedIcon
// test for.
juce::Rectangle<int> IconSelectorWindow::croppedArea() const
{
    // Without a picture, or with a frame that holds no pixel of it, there is nothing to write.
    const auto area = cropRectangle.getIntersection (picture.getLocalBounds());
    return sourcePicture.isNull() || area.getWidth() < 1 || area.getHeight() < 1 ? juce::Rectangle<int>() : area;
}

juce::File IconSelectorWindow::saveCroppedIcon()
{
    const auto area = croppedArea();
    if (area.isEmpty())
        return {};

    // The cut is taken from the picture as displayed, not from the source file, so its detail is
    // that of the screen size. Backdrop and crop frame are siblings of the picture and do not
    // appear in it.
    const auto grabbed = picture.createComponentSnapshot (area, true, 1.0f);
    // The width follows the height so that proportions hold: a grab of 200 by 128 becomes 100 by
    // 64. The area is not empty here, so the division is by at least 1, and a very narrow crop
    // still gets 1 pixel of width.
    const int width = juce::jmax (1, (int) (grabbed.getWidth() * ((double) iconHeight / grabbed.getHeight())));
    const auto icon = grabbed.rescaled (width, iconHeight, juce::Graphics::lowResamplingQuality);

    juce::MemoryOutputStream png;
    const auto target = croppedIconFile (chosenFile, getIconsFolder());
    // The image is encoded in memory first, so a failed encoding never reaches the file.
    if (! juce::PNGImageFormat().writeImageToStream (icon, png)
        || ! writeDataToFile (target, png.getData(), png.getDataSize()))
    {
        dialogs->showMessage (translateText ("ICONS"),
                              translateText ("The icon could not be saved:") + " " + target.getFullPathName());
        return {};
    }
    return target;
}

// Paints the drop area at a fixed size and scales the result to the component, so all coordinates
// below belong to the 1384 by 454 art and not to the screen.
void IconSelectorWindow::drawDropArea()
{
    juce::Image art (juce::Image::ARGB, dropArtWidth, dropArtHeight, true);
    {
        juce::Graphics g (art);
        g.fillAll (juce::Colour (0xff353937));
        g.setColour (juce::Colour (bodyTextColour));

        juce::Path outline, dashed;
        // The half pixel offset centres the 1 pixel line on whole pixels, which keeps it sharp.
        outline.addRectangle (0.5f, 0.5f, (float) dropArtWidth - 1.0f, (float) dropArtHeight - 1.0f);
        const float dashes[] { 8.0f, 4.0f };
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.fillPath (dashed);

        // The two bars form a plus sign centred on the art: 690 + 2 and 676 + 16 both give 692,
        // half of 1384, and 211 + 16 and 225 + 2 both give 227, half of 454.
        g.fillRect (690, 211, 4, 32);
        g.fillRect (676, 225, 32, 4);

        const auto font = fontWithHeight (appRegularFont, 26.0f, 0.105f);
        g.setFont (font);
        const std::pair<juce::String, int> lines[] {
            { translateText ("DRAG & DROP"), 275 }, { translateText ("your files here, or click here to browse"), 396 }
        };
        for (const auto& [text, y] : lines)
        {
            // Rounded up so that the text box is never narrower than the text. A text 200 wide
            // starts at (1384 - 200) / 2 = 592.
            const auto textWidth = (int) std::ceil (font.getStringWidthFloat (text));
            g.drawText (text, (int) ((float) (dropArtWidth - textWidth) * 0.5f), y, textWidth, 26,
                        juce::Justification::centred, false);
        }
    }
    const auto area = dropArea.getLocalBounds();
    dropArea.setImage (art.rescaled (juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()),
                                     juce::Graphics::mediumResamplingQuality),
                       iconPlacement);
    // The fill is opaque; the alpha set in the constructor is what lets the drop area show
    // through.
    dropHighlight.setImage (filledImage (area, juce::Colour (0xffd7d7d7)), iconPlacement);
}

//==============================================================================
void IconSelectorWindow::browseForPicture()
{
    // The patterns are those of the list's filter, whose description ends with them in brackets.
    const auto patterns = iconList.getFileFilter()
                              .getDescription()
                              .fromFirstOccurrenceOf ("(", false, false)
                              .upToFirstOccurrenceOf (")", false, false);
    const auto file = dialogs->chooseFileToOpen (
        "Select An Icon", juce::File::getSpecialLocation (juce::File::userPicturesDirectory), patterns);
    // If the result is not an existing file, the window stays as it was.
    if (file.existsAsFile())
        showPicture (file);
}

// Switches from the drop area to the picture. chosenFile is set first because loadPicture reads
// it, and saveCroppedIcon later derives the new name from it. The crop frame is left to the crop
// button.
void IconSelectorWindow::showPicture (const juce::File& file)
{
    chosenFile = file;
    for (juce::Component* shown :
         { (juce::Component*) &cropButton, (juce::Component*) &saveButton, (juce::Component*) &cancelButton,
           (juce::Component*) &picture, (juce::Component*) &backdrop })
        shown->setVisible (true);
    loadPicture();
    dropArea.setVisible (false);
}

// Only changes what is visible; the loaded picture and the crop rectangle stay until the next
// showPicture replaces them.
void IconSelectorWindow::showIdle()
{
    for (juce::Component* hidden :
         { (juce::Component*) &cropButton, (juce::Component*) &saveButton, (juce::Component*) &cancelButton,
           (juce::Component*) &picture, (juce::Component*) &backdrop, (juce::Component*) &cropOverlay })
        hidden->setVisible (false);
    dropArea.setVisible (true);
}

void IconSelectorWindow::setHighlightVisible (bool visible)
{
    dropHighlight.setVisible (visible);
}

bool IconSelectorWindow::acceptsPath (const juce::String& path) const
{
    // The absolute path test comes first because a drag description can be any text, and
    // juce::File expects a full path.
    return juce::File::isAbsolutePath (path) && iconList.getFileFilter().isFileSuitable (juce::File (path));
}

//==============================================================================
void IconSelectorWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &dropArea || dropArea.isParentOf (e.eventComponent))
    {
        browseForPicture();
        return;
    }
    if (e.eventComponent != &cropOverlay && ! cropOverlay.isParentOf (e.eventComponent))
        return;

    // The crop rectangle is in picture coordinates, and the overlay has the same bounds as the
    // picture, so a position relative to the overlay can be compared with it directly.
    const auto press = e.getEventRelativeTo (&cropOverlay).getPosition();
    // A press that yields no mode starts no drag, and mouseDrag then does nothing.
    if (const auto mode = CropDrag::modeAt (cropRectangle, press))
    {
        dragMode = *mode;
        dragging = true;
        dragStartRectangle = cropRectangle;
    }
}

void IconSelectorWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    const auto offset = e.getOffsetFromDragStart();
    // The offset counts from the press, so it is applied to the rectangle saved at that moment.
    // Applied to the current one, offsets of 5 and then 8 would add up to 13 instead of 8.
    cropRectangle = CropDrag::dragged (dragMode, dragStartRectangle, offset.x, offset.y);
    drawCropFrame();
    repaint();
}

void IconSelectorWindow::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

bool IconSelectorWindow::isInterestedInDragSource (const SourceDetails& details)
{
    return acceptsPath (details.description.toString());
}

void IconSelectorWindow::itemDragEnter (const SourceDetails&)
{
    setHighlightVisible (true);
}

void IconSelectorWindow::itemDragExit (const SourceDetails&)
{
    setHighlightVisible (false);
}

void IconSelectorWindow::itemDropped (const SourceDetails&)
{
    setHighlightVisible (false);
}

bool IconSelectorWindow::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Only a single file is accepted, since there is one picture to crop at a time.
    return files.size() == 1 && acceptsPath (files[0]);
}

void IconSelectorWindow::fileDragEnter (const juce::StringArray&, int, int)
{
    setHighlightVisible (true);
}

void IconSelectorWindow::fileDragExit (const juce::StringArray&)
{
    setHighlightVisible (false);
}

void IconSelectorWindow::filesDropped (const juce::StringArray& files, int x, int y)
{
    setHighlightVisible (false);
    // The whole window is the drop target, so the position is checked here. Bounds count even
    // while the drop area is hidden, so a drop there can replace a picture already shown.
    if (isInterestedInFileDrag (files) && dropArea.getBounds().contains (x, y))
        showPicture (juce::File (files[0]));
}

//==============================================================================
void IconSelectorWindow::buttonClicked (juce::Button* button)
{
    if (button == &cropButton)
    {
        // Redrawn before it is shown, because loadPicture changes the rectangle without repainting
        // the frame.
        drawCropFrame();
        cropOverlay.setVisible (cropButton.getToggleState());
    }
    else if (button == &saveButton)
    {
        // With nothing to save, the picture and the frame stay on screen.
        if (croppedArea().isEmpty())
            return;
        cropOverlay.setVisible (false);
        saveCroppedIcon();
        showIdle();
        // Reads the folder again so that the new file turns up in the list.
        iconList.getFileList().refresh();
    }
    else if (button == &cancelButton)
    {
        showIdle();
    }
}

void IconSelectorWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &iconList)
        return;
    // Stored before the dialog ends, so the caller finds the choice once the modal state is over.
    // Outside a DialogWindow the choice is still kept.
    chosenIcon = iconList.selectedIcon;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (1);
}

void IconSelectorWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
    g.setColour (juce::Colour (0xff353937));
    // The lower panel runs from 251 to 16 above the bottom edge, hence 251 + 16 = 267. The upper
    // one ends at 16 + 227 = 243, which leaves a gap of 8.
    g.fillRect (scaledLength (16.0f), scaledLength (251.0f), getWidth() - scaledLength (32.0f),
                getHeight() - scaledLength (267.0f));
    g.fillRect (scaledLength (16.0f), scaledLength (16.0f), getWidth() - scaledLength (32.0f), scaledLength (227.0f));
}

void IconSelectorWindow::resized()
{
    const int width = getWidth(), height = getHeight();
    iconList.setBounds (scaledLength (24.0f), scaledLength (267.0f), width - scaledLength (48.0f),
                        height - scaledLength (291.0f));
    const juce::Rectangle<int> dropBounds (scaledLength (16.0f), scaledLength (16.0f), width - scaledLength (32.0f),
                                           scaledLength (227.0f));
    dropArea.setBounds (dropBounds);
    dropHighlight.setBounds (dropBounds);
    const juce::Rectangle<int> pictureBounds (scaledLength (24.0f), scaledLength (24.0f), width - scaledLength (48.0f),
                                              scaledLength (178.0f));
    for (auto* part : { &picture, &backdrop, &cropOverlay })
        part->setBounds (pictureBounds);

    // The 56 is two side margins of 24 and two gaps of 4. Without scaling, a width of 656 gives
    // buttons 200 wide at 24, 228 and 432, the last ending at 632, 24 from the edge.
    const int buttonWidth = (width - scaledLength (56.0f)) / 3;
    const int buttonTop = scaledLength (202.0f), buttonHeight = scaledLength (32.0f);
    cropButton.setBounds (scaledLength (24.0f), buttonTop, buttonWidth, buttonHeight);
    saveButton.setBounds (buttonWidth + scaledLength (28.0f), buttonTop, buttonWidth, buttonHeight);
    cancelButton.setBounds (scaledLength (32.0f) + 2 * buttonWidth, buttonTop, buttonWidth, buttonHeight);
    saveButton.setEdgeIndent (scaledLength (16.0f));
    cancelButton.setEdgeIndent (scaledLength (16.0f));

    // Each layout puts the frame back to a small default; loadPicture then sets it to the extent
    // of the picture.
    cropRectangle = { (width - 50) / 2, scaledLength (16.0f), scaledLength (50.0f), scaledLength (50.0f) };
    drawCropFrame();
    // The icons folder setting may have changed since the dialog was last shown.
    iconList.updateIconFolder();
    // Painted again because the art is scaled to the drop area's current size.
    drawDropArea();
}
