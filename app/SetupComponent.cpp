/*
 * Builds the library browser, the picture area and the tabbed editor around one shared model, and
 * connects them. The browser sends actions to the editor and passes commands on to it, so the
 * editor has to outlive it. Layout runs in two passes, first top to bottom and then left to right
 * within the top row; the sizes found are kept for paint. Profiles load through the browser, with
 * the default profile as the second try.
 */
#include "SetupComponent.h"

#include "core/AppFolders.h"
#include "ComponentEditor.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "RavixControlApplication.h"
#include "library/BrowserComponent.h"
#include "ui/lookandfeel/UiScale.h"
#include "core/SettingKeys.h"

SetupComponent::SetupComponent (std::shared_ptr<juce::ValueTree> modelRoot,
                                std::shared_ptr<MicProfileManager> micProfileManager)
    : model (std::move (modelRoot))
{
    // Arguments are minimum, maximum and preferred size; negative values are shares of the total,
    // positive ones pixels. The browser prefers a quarter of the width but stays between 480 and
    // 960 pixels.
    horizontalLayout.setItemLayout (0, 480, 960, -0.25);
    horizontalLayout.setItemLayout (1, 1, 2, 1);
    horizontalLayout.setItemLayout (2, 428, -1.0, -0.75);
    // The preferred shares add up to the whole: a height of 1000 gives 500 for the top row, 30 for
    // the divider and 470 for the editor, each within its limits.
    verticalLayout.setItemLayout (0, 208, -1.0, -0.5);
    verticalLayout.setItemLayout (1, 16, 32, -0.03);
    verticalLayout.setItemLayout (2, 466, 932, -0.47);

    topRow.setComponentID ("topComponents");
    addAndMakeVisible (topRow);
    browser = std::make_unique<BrowserComponent> (model);
    topRow.addAndMakeVisible (*browser);
    topRow.addAndMakeVisible (pictureArea);
    addAndMakeVisible (horizontalDivider);
    topRow.addAndMakeVisible (divider);

    editor = std::make_unique<ComponentEditor> (model, std::move (micProfileManager));
    addAndMakeVisible (*editor);
    browser->addActionListener (editor.get());
    // Commands pass from here through the browser to the editor and its routing page.
    browser->setNextCommandTarget (editor.get());
    browser->setFaderSourceLevelNames (editor->getPublishedLevelNames());
    browser->setCommandManager (RavixControlApplication::getCommandManager());
    // Comes last because it triggers resized, which uses the browser and the editor without a null
    // check.
    setSize (600, 400);
}

SetupComponent::~SetupComponent()
{
    // The browser holds pointers to the editor as listener and command target, so it is unhooked
    // and destroyed first. The picture is shared and may live on elsewhere, so it must not keep
    // this component as a mouse listener.
    browser->removeActionListener (editor.get());
    browser.reset();
    if (devicePicture != nullptr)
        devicePicture->removeMouseListener (this);
    pictureArea.removeAllChildren();
    editor.reset();
    devicePicture.reset();
}

juce::ApplicationCommandTarget* SetupComponent::getNextCommandTarget()
{
    return browser.get();
}

void SetupComponent::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image,
                                                std::shared_ptr<juce::Component> picture)
{
    // The old picture is let go before the pointer is replaced; afterwards it could no longer be
    // reached to remove the listener.
    if (devicePicture != nullptr)
        devicePicture->removeMouseListener (this);
    pictureArea.removeAllChildren();
    devicePicture = std::move (picture);
    if (devicePicture != nullptr)
    {
        pictureArea.addAndMakeVisible (*devicePicture);
        // True also delivers the mouse events of components nested inside the picture.
        devicePicture->addMouseListener (this, true);
        if (image != nullptr)
            devicePicture->setBounds (devicePicture->getX(), devicePicture->getY(), image->getImageWidth(),
                                      pictureHeight);
    }
    editor->setInteractiveDeviceImage (image);
    browser->setInteractiveDeviceImage (image);
    // Called by hand because this component's own size has not changed, yet the new picture still
    // needs its transform.
    resized();
}

void SetupComponent::loadLastProfileOrDefault()
{
    const auto last = UserSettings::get().getValue (SettingKeys::lastLoadedProfile, "None");
    // A stored "sub/a" would give a file whose parent is not the profiles folder, so it falls
    // back. The default itself is also excluded here, since the failure message below promises the
    // default as the replacement.
    const auto file = getProfilesFolder().getChildFile (last);
    const auto fallback = getDefaultProfileFile();
    // Only a plain name inside the profiles folder counts; anything else falls back. A load
    // that follows one under way is no failure: only a failed one warns and falls back, also
    // when it fails after the one it waited for.
    if (last != "None" && file.exists() && file.getParentDirectory() == getProfilesFolder() && file != fallback)
    {
        browser->loadProfile (file.getFullPathName(), *model, getAppDataFolder(), false,
                              [this, file, fallback] (const juce::String& error) {
            // The default serves this run; the failing file stays as it is
            // (autoSave follows the default).
            showWarningMessage (translateText ("Profile Not Loaded"),
                                translateText ("The profile ") + file.getFullPathName()
                                    + translateText (" could not be loaded: ") + error + ". "
                                    + translateText ("The default profile is used instead."));
            loadDefaultOrWarn (fallback);
        });
        return;
    }
    loadDefaultOrWarn (fallback);
}

void SetupComponent::loadDefaultOrWarn (const juce::File& fallback)
{
    // A failure here just warns and tries nothing further, so a broken default cannot start a loop
    // of loads. The file is captured by value because the callback may run after this method has
    // returned.
    browser->loadProfile (fallback.getFullPathName(), *model, getAppDataFolder(), false,
                          [fallback] (const juce::String& error) {
        showWarningMessage (translateText ("Profile Not Loaded"),
                            translateText ("The profile ") + fallback.getFullPathName()
                                + translateText (" could not be loaded: ") + error + ".");
    });
}

// The tighter direction sets the scale and starts at half the margin; the other is centred. An
// area of 1000 x 600 and a picture of 800 x 523 at scale 1 give 540 / 523 = 1.03 by height against
// 940 / 800 = 1.175 by width, so k is 1.03, y is 30 and x is about 87.
juce::AffineTransform SetupComponent::pictureFit (juce::Rectangle<int> area, juce::Rectangle<int> picture, float scale)
{
    const int margin = juce::roundToInt (60.0f * scale);
    const int half = juce::roundToInt (30.0f * scale);
    const float W = (float) area.getWidth(), H = (float) area.getHeight();
    // At least 1, so that a picture without a size does not cause a division by zero.
    const float w = (float) juce::jmax (1, picture.getWidth()), h = (float) juce::jmax (1, picture.getHeight());
    const float byHeight = (H - (float) margin) / h;
    const float byWidth = (W - (float) margin) / w;
    // The lower limit keeps the scale positive when the area is smaller than the margin; at that
    // limit the picture may extend beyond the area.
    const float k = juce::jmax (0.24f, juce::jmin (byHeight, byWidth));
    float x, y;
    if (byHeight < byWidth)
    {
        y = (float) half;
        x = (W - w * k) / 2.0f;
    }
    else
    {
        x = (float) half;
        y = (H - h * k) / 2.0f;
    }
    // The offset is applied after the scaling, so x and y are in pixels of the area.
    return juce::AffineTransform::scale (k).translated (x, y);
}

void SetupComponent::resized()
{
    juce::Component* vertical[] = { &topRow, &horizontalDivider, editor.get() };
    verticalLayout.layOutComponents (vertical, 3, 0, 0, getWidth(), getHeight(), true, true);
    topHeight = verticalLayout.getItemCurrentAbsoluteSize (0);
    dividerHeight = verticalLayout.getItemCurrentAbsoluteSize (1);
    // One pixel taller than its share, so it reaches under the divider, which was added later and
    // lies on top.
    topRow.setBounds (0, 0, getWidth(), topHeight + 1);
    horizontalDivider.setBounds (0, topHeight, getWidth(), dividerHeight);
    editor->setBounds (0, topHeight + dividerHeight, getWidth(), getHeight() - topHeight - dividerHeight);

    // This pass needs the top row's new size, so it has to follow the setBounds above.
    juce::Component* horizontal[] = { browser.get(), &divider, &pictureArea };
    horizontalLayout.layOutComponents (horizontal, 3, 0, 0, topRow.getWidth(), topRow.getHeight(), false, true);
    browserWidth = horizontalLayout.getItemCurrentAbsoluteSize (0);
    barWidth = horizontalLayout.getItemCurrentAbsoluteSize (1);
    browser->setBounds (0, 0, browserWidth + 1, topRow.getHeight());
    // Starts where the browser's extra pixel ends; the divider then lies over the seam.
    pictureArea.setBounds (browserWidth + 1, 0, topRow.getWidth() - browserWidth - 1, topRow.getHeight());
    divider.setBounds (browserWidth, 0, barWidth, topRow.getHeight());

    // The transform scales the picture without changing its local bounds, so repeated layouts
    // start from the same size and do not add up.
    if (devicePicture != nullptr)
        devicePicture->setTransform (
            pictureFit (pictureArea.getLocalBounds(), devicePicture->getLocalBounds(), uiScale));
}

void SetupComponent::paint (juce::Graphics& g)
{
    // Fills the divider strips from the sizes stored by the last resized; child components are
    // drawn over them.
    g.setColour (juce::Colour (0xFF353B39));
    g.fillRect (0, topHeight, getWidth(), dividerHeight);
    g.fillRect (browserWidth, 0, barWidth, topRow.getHeight());
}
