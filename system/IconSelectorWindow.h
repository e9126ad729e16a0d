#pragma once

#include "CropDrag.h"
#include "UpdateDialogs.h"

#include "library/IconSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The content of the ICONS dialog. Below, the icon library: choosing an icon ends the dialog
// with 1 and keeps the icon's file name for the caller. Above, the import of a new icon: a
// picture dropped or browsed for is shown fitted, cropped with a frame moved and resized by its
// edges and corners, and saved 64 pixels high as PNG data under a "_cropped" name in the icons
// folder, where the list shows it.
class IconSelectorWindow : public juce::Component,
                           public juce::DragAndDropTarget,
                           public juce::FileDragAndDropTarget,
                           public juce::Button::Listener,
                           public juce::ChangeListener
{
public:
    static constexpr int iconHeight = 64;

    IconSelectorWindow();
    ~IconSelectorWindow() override;

    // The file name (inside the icons folder) of the icon chosen last.
    const juce::String& getChosenIcon() const noexcept { return chosenIcon; }

    // Where the file-open dialog goes; the window keeps its own until it is given another.
    void setDialogs (std::unique_ptr<UpdateDialogs> replacement);

    void loadPicture();
    void drawCropFrame();
    // The new icon's file, or a file that does not exist when nothing could be written.
    juce::File saveCroppedIcon();
    void drawDropArea();

    // The icons folder's name for a crop of the source: its name with "_cropped", then
    // "_cropped_1", "_cropped_2"... until one is free, the source's extension kept.
    static juce::File croppedIconFile (const juce::File& source, const juce::File& folder);

    IconSelector& getIconList() noexcept { return iconList; }
    juce::ImageComponent& getDropArea() noexcept { return dropArea; }
    juce::ImageComponent& getDropHighlight() noexcept { return dropHighlight; }
    juce::ImageComponent& getPicture() noexcept { return picture; }
    juce::ImageComponent& getBackdrop() noexcept { return backdrop; }
    juce::ImageComponent& getCropOverlay() noexcept { return cropOverlay; }
    juce::DrawableButton& getCropButton() noexcept { return cropButton; }
    juce::DrawableButton& getSaveButton() noexcept { return saveButton; }
    juce::DrawableButton& getCancelButton() noexcept { return cancelButton; }
    juce::Rectangle<int> getCropRectangle() const noexcept { return cropRectangle; }
    const juce::File& getChosenFile() const noexcept { return chosenFile; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    bool acceptsPath (const juce::String& path) const;
    juce::Rectangle<int> croppedArea() const;
    void browseForPicture();
    void showPicture (const juce::File& file);
    void showIdle();
    void setHighlightVisible (bool visible);

    IconSelector iconList;
    juce::ImageComponent dropArea { "dropArea" };
    juce::ImageComponent dropHighlight { "dropHighlight" };
    juce::ImageComponent picture { "picture" };
    juce::ImageComponent backdrop { "backdrop" };
    juce::ImageComponent cropOverlay { "cropOverlay" };
    juce::DrawableButton cropButton { "cropButton", juce::DrawableButton::ImageFitted };
    juce::DrawableButton saveButton { "saveButton", juce::DrawableButton::ImageFitted };
    juce::DrawableButton cancelButton { "cancelButton", juce::DrawableButton::ImageFitted };

    juce::Image sourcePicture;
    juce::Rectangle<int> cropRectangle;
    CropDrag::Mode dragMode = CropDrag::Mode::move;
    bool dragging = false;
    juce::Rectangle<int> dragStartRectangle;
    juce::File chosenFile;
    juce::String chosenIcon;
    std::unique_ptr<UpdateDialogs> dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconSelectorWindow)
};
