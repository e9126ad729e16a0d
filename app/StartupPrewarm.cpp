/*
 * Fills process-wide stores with costly pictures, styles and lists before the first window asks
 * for them. The constructor hands prepare to a thread and returns at once; prepare works through
 * its steps one after the other and gives nothing back, since the results stay in the stores that
 * the components read later.
 */
#include "StartupPrewarm.h"

#include "MainWindow.h"

#include "lighting/ColourWheelContentComponent.h"
#include "sampler/SamplerDeviceManager.h"
#include "ui/deviceview/Encoder.h"
#include "ui/deviceview/GlowButton.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/FileRowPainter.h"
#include "ui/lookandfeel/LookResources.h"

StartupPrewarm::StartupPrewarm()
{
    // prepare is static and uses no member, so the thread reads nothing of this object while it
    // runs.
    thread.start (&StartupPrewarm::prepare);
}

// The list is built at the first call and then shared; the language makes that first construction
// happen once even when two threads ask together.
const std::vector<const char*>& StartupPrewarm::drawingNames()
{
    // In the order the window's construction asks for them.
    static const std::vector<const char*> names { "ravix_logo_svg",
                                                  "manage_folder_svg",
                                                  "baselinesave24px_svg",
                                                  "baselinenote_add24px_svg",
                                                  "copy_svg",
                                                  "baselinedelete24px_svg",
                                                  "play_svg",
                                                  "Headphones_Icon_svg",
                                                  "link_Icon_svg",
                                                  "Icon_NoLink_svg",
                                                  "software_update_svg",
                                                  "Tutorial_svg",
                                                  "manual_svg",
                                                  "about_svg",
                                                  "third_party_svg",
                                                  "analytics_svg",
                                                  "setting_svg",
                                                  "icon_channel_1_svg",
                                                  "icon_channel_2_svg",
                                                  "icon_channel_3_svg",
                                                  "icon_channel_4_svg",
                                                  "crop_svg",
                                                  "delete_svg",
                                                  "usb_svg" };
    return names;
}

void StartupPrewarm::prepare()
{
    pickDefaultFamilyAhead();
    FileRowPainter::parseDrawingsAhead();
    // The returned image is dropped on purpose: the call is made for the copy that stays in the
    // cache.
    LookResources::image (MainWindow::iconResource);
    for (const auto* name : drawingNames())
        LookResources::parseAhead (name);
    // Key and radius come from the component that shows the wheel, so a change there reaches this
    // step too.
    ColourWheel::drawAhead (ColourWheelContentComponent::wheelImageHashCode,
                            ColourWheelContentComponent::wheelRadius());
    Encoder::parseStylesAhead();
    GlowButton::parseStylesAhead();
    SamplerDeviceManager::prepareTypesAhead();
}
