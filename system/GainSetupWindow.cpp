/*
 * Edits microphone type and gain directly in the shared setup tree and shows the level that
 * arrives there. Choosing a type loads that type's own gain into the slider, and moving the slider
 * writes it back under the selected type. Level changes come in through the tree listener and
 * redraw the mask over the meter. Layout must run before the pictures are right, since they are
 * rendered at the size of their components.
 */
#include "GainSetupWindow.h"

#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/DialogPanelStyle.h"

#include <cmath>

namespace
{
// 30 dB is stored as 30 * 65536 = 1966080; the slider's top of 72 dB gives 4718592, well within an
// int.
constexpr double gainUnit = 65536.0; // the device's gains are 16.16 fixed point

const juce::RectanglePlacement topLeftPlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                                                 | juce::RectanglePlacement::doNotResize);

// The image starts out transparent and stays so when the drawing is not found. The target may be
// smaller than the image, which leaves clear space around the drawing.
juce::Image drawingImage (const char* resourceName, juce::Rectangle<int> size, juce::Rectangle<float> target)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()), true);
    if (auto drawing = LookResources::drawable (resourceName))
    {
        juce::Graphics g (image);
        drawing->drawWithin (g, target, juce::RectanglePlacement::centred, 1.0f);
    }
    return image;
}

// At least one pixel each way, because a component that has not been laid out yet has empty
// bounds.
juce::Image rescaledTo (const juce::Image& image, juce::Rectangle<int> size)
{
    return image.rescaled (juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()),
                           juce::Graphics::highResamplingQuality);
}
} // namespace

GainSetupWindow::GainSetupWindow (juce::Component* ownerComponent, const juce::String& name,
                                  std::shared_ptr<juce::ValueTree> modelRoot)
    : juce::Component (name), micTypeList ("micType", translateText ("MIC TYPE"), false, true, false, false),
      gainSlider ("micGain", translateText ("GAIN"), 0.0, 72.0, 1.0, SettingsSlider::plain, "dB"),
      owner (ownerComponent), root (std::move (modelRoot))
{
    okButton.setButtonText (translateText ("OK"));
    DialogPanelStyle::applyButtonColours (okButton);
    okButton.addListener (this);

    meterTitle.setText (translateText ("MIC METER"), juce::dontSendNotification);
    meterTitle.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    meterTitle.setColour (juce::Label::backgroundColourId, juce::Colour (0xff353937));
    meterTitle.setJustificationType (juce::Justification::centred);

    // The list index is used directly as the microphone type, so the order of these items must
    // match the type constants.
    micTypeList.addItem ("dynamic", translateText ("Dynamic"));
    micTypeList.addItem ("condenser", translateText ("Condenser (+48V)"));
    micTypeList.addItem ("trs", translateText ("3.5mm"));
    micTypeList.addChangeListener (this);

    description.setText (translateText ("Talk into the mic to ensure a proper level"), juce::dontSendNotification);
    description.setColour (juce::Label::textColourId, juce::Colour (0xff8c8f8e));
    description.setJustificationType (juce::Justification::centred);

    cautionText.setText (translateText ("Clipping has occued, lower the microphones gain"), juce::dontSendNotification);
    cautionText.setColour (juce::Label::textColourId, juce::Colour (0xff8c8f8e));
    cautionText.setJustificationType (juce::Justification::centredLeft);

    gainSlider.addListener (this);

    // Later children lie in front of earlier ones: the mask has to come after the meter picture to
    // cover it.
    for (juce::Component* child :
         { (juce::Component*) &okButton, (juce::Component*) &meterTitle, (juce::Component*) &micTypeList,
           (juce::Component*) &description, (juce::Component*) &cautionText, (juce::Component*) &gainSlider,
           (juce::Component*) &scalePicture, (juce::Component*) &meterPicture, (juce::Component*) &meterMask,
           (juce::Component*) &cautionIcon })
        addAndMakeVisible (child);
    // Added last to lie above the controls, and left hidden until a phantom power change starts
    // it.
    addChildComponent (disabler);

    // The tree is a handle to shared data, so what is written here is seen by every other holder.
    // The root must not be null.
    setupTree = root->getOrCreateChildWithName (Ids::setupTree, nullptr);
    setupTree.addListener (this);
    setupTree.setProperty (Ids::pollMeterLevel, true, nullptr);

    // Both start from the stored type, so the first real change is compared with what was set
    // before the window opened.
    currentType = previousType = (int) setupTree.getProperty (Ids::MIC_TYPE, dynamic);
    micTypeList.selectItem (currentType, juce::dontSendNotification);
    // Loaded without notification, so opening the window does not write the gain back.
    const int gain = setupTree.getProperty (gainPropertyOf (currentType), 0);
    gainSlider.getSlider().setValue (gain / gainUnit, juce::dontSendNotification);

    disabler.setMessage (translateText ("Please wait while phantom power charges / discharges"));
    for (juce::Component* covered :
         { (juce::Component*) &gainSlider, (juce::Component*) &meterTitle, (juce::Component*) &meterPicture,
           (juce::Component*) &meterMask, (juce::Component*) &cautionIcon })
        disabler.addComponent (covered);
}

GainSetupWindow::~GainSetupWindow()
{
    // Device control polls the level only while this window exists.
    setupTree.setProperty (Ids::pollMeterLevel, false, nullptr);
    // JUCE keeps listeners per ValueTree object, so removal goes through the same member that
    // registered them.
    setupTree.removeListener (this);
    micTypeList.removeChangeListener (this);
}

// Each type keeps its own gain. A value outside the known types, such as -1 for no selection,
// falls back to the dynamic gain.
const juce::Identifier& GainSetupWindow::gainPropertyOf (int micType)
{
    switch (micType)
    {
        case condenser:
            return Ids::CONDENSER_MIC_GAIN;
        case trs:
            return Ids::TRS_MIC_GAIN;
        default:
            return Ids::DYNAMIC_MIC_GAIN;
    }
}

void GainSetupWindow::buttonClicked (juce::Button* button)
{
    if (button != &okButton)
        return;
    // Type and gain were written to the tree as they changed, so there is nothing left to copy
    // here.
    UserSettings::get().saveIfNeeded();
    DialogPanelStyle::answer (*this, 1);
}

void GainSetupWindow::sliderValueChanged (juce::Slider* slider)
{
    // The callback passes the inner slider, whose parent is the gain control; comparing the slider
    // itself with that control would never match.
    if (slider->getParentComponent() != &gainSlider)
        return;
    const auto& property = gainPropertyOf (micTypeList.selectedIndex);
    setupTree.setProperty (property, (int) std::lround (slider->getValue() * gainUnit), nullptr);
    // A clipping warning stays up until the gain moves, even if later levels are lower.
    if (cautionText.isVisible())
        setCautionVisible (false);
    repaintOwnersParent();
}

void GainSetupWindow::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Listeners also hear changes in child trees and this window's own writes of type and gain;
    // just the level on the setup tree itself matters.
    if (tree != setupTree || property != Ids::micMeterLevel)
        return;
    showMeter (MicMeterScale::read ((int) tree.getProperty (property)));
}

void GainSetupWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &micTypeList)
        return;

    currentType = micTypeList.selectedIndex;
    setupTree.setProperty (Ids::MIC_TYPE, currentType, nullptr);

    const auto& property = gainPropertyOf (currentType);
    const int gain = setupTree.getProperty (property, 0);
    // The slider's callback runs later, when the new type is already selected, so the value lands
    // in the new type's property.
    gainSlider.getSlider().setValue (gain / gainUnit, juce::sendNotificationAsync);
    // Stores the 0 default when this type had no gain yet.
    setupTree.setProperty (property, gain, nullptr);

    // The Mini switches phantom power with the condenser type and needs a while for it.
    const bool onMini = UserSettings::get().getValue (SettingKeys::connectedProdID).getIntValue()
                        == kelva::dice::kProductIdMini;
    // Dynamic to condenser or condenser to 3.5mm starts the wait; dynamic to 3.5mm, or picking the
    // same type again, does not.
    if (onMini && currentType != previousType && (currentType == condenser || previousType == condenser))
        disabler.start();

    // Updated after the comparison above, which needs the old type.
    previousType = currentType;
    repaintOwnersParent();
}

void GainSetupWindow::showMeter (MicMeterScale::Reading reading)
{
    // Only ever switches the warning on; a reading without clipping leaves it as it is.
    if (reading.clipping)
        setCautionVisible (true);
    meterMask.setImage (rescaledTo (MicMeterScale::mask (reading.coveredPixels), meterMask.getLocalBounds()),
                        topLeftPlacement);
}

void GainSetupWindow::setCautionVisible (bool visible)
{
    cautionText.setVisible (visible);
    cautionIcon.setVisible (visible);
}

void GainSetupWindow::repaintOwnersParent()
{
    if (owner != nullptr)
        if (auto* parent = owner->getParentComponent())
            parent->repaint();
}

void GainSetupWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
    g.setColour (juce::Colour (0xff353937));
    // Backs the meter column from the title's lower edge (20 + 26 = 46) to the slider's lower edge
    // (46 + 203 = 249).
    g.fillRect (scaledLength (356.0f), scaledLength (46.0f), scaledLength (318.0f), scaledLength (203.0f));
}

void GainSetupWindow::resized()
{
    meterTitle.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.1f));
    description.setFont (fontWithHeight (appRegularFont, scaledPointSize (11.0f), 0.05f));
    cautionText.setFont (fontWithHeight (appRegularFont, scaledPointSize (8.0f), 0.05f));

    const auto box = [] (float x, float y, float w, float h) {
        return juce::Rectangle<int> (scaledLength (x), scaledLength (y), scaledLength (w), scaledLength (h));
    };
    micTypeList.setBounds (box (16, 20, 200, 229));
    gainSlider.setBounds (box (240, 20, 92, 229));
    meterTitle.setBounds (box (356, 20, 318, 26));
    description.setBounds (box (356, 86, 318, 19));
    scalePicture.setBounds (box (389, 120, 252, 50));
    meterMask.setBounds (box (397, 150, 238, 13));
    meterPicture.setBounds (box (397, 151, 238, 11));
    cautionIcon.setBounds (box (389, 178, 16, 16));
    cautionText.setBounds (box (413, 178, 302, 16));
    // Anchored to the bottom right corner with a margin of 16: 106 - 90 across and 46 - 30 down.
    okButton.setBounds (getWidth() - scaledLength (106.0f), getHeight() - scaledLength (46.0f), scaledLength (90.0f),
                        scaledLength (30.0f));
    // Spans from the slider's left edge to the meter column's right edge (240 + 434 = 674),
    // leaving the type list uncovered.
    disabler.setBounds (box (240, 20, 434, 229));

    // The constructor makes every child visible, so this first layout is what hides the warning.
    // Any later resize clears it as well.
    setCautionVisible (false);
    // Comes after the bounds above, which set the size of each picture.
    renderPictures();
    // Shows the lowest level until the next one arrives, with the mask redrawn at the new size.
    showMeter (MicMeterScale::readDecibels (MicMeterScale::bottomDecibels));
}

void GainSetupWindow::renderPictures()
{
    meterPicture.setImage (rescaledTo (LookResources::image ("meterGradient_png"), meterPicture.getLocalBounds()),
                           topLeftPlacement);

    // The scale's captions are text, which the embedded SVG reader does not draw: its picture
    // made from the same drawing at twice the size is fitted instead.
    const auto scaleArea = scalePicture.getLocalBounds();
    juce::Image scale (juce::Image::ARGB, juce::jmax (1, scaleArea.getWidth()), juce::jmax (1, scaleArea.getHeight()),
                       true);
    {
        // The inner scope ends the drawing before the image is handed to the component.
        juce::Graphics g (scale);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (LookResources::image ("mic_level_scale_png"), scaleArea.toFloat(),
                     juce::RectanglePlacement::centred);
    }
    scalePicture.setImage (scale, topLeftPlacement);

    const auto iconSide = (float) scaledLength (16.0f);
    const auto iconArea = cautionIcon.getLocalBounds();
    // Centres the icon vertically at the left edge: an area 20 high with a 16 icon puts it at y =
    // 2.
    cautionIcon.setImage (drawingImage ("caution_svg", iconArea,
                                        { 0.0f, ((float) iconArea.getHeight() - iconSide) * 0.5f, iconSide, iconSide }),
                          topLeftPlacement);
}
