/*
 * Lays out six picture buttons in a row and turns a click into either a web page or the repair
 * wizard. For a link, the button is matched to a path, the path is joined to a base address read
 * from the user settings at that moment, and the result goes to the launcher. The language is read
 * once, in the constructor, so the second button's picture and its target stay in step for the
 * life of the panel.
 */
#include "HelpAndSupportWindow.h"

#include "ShellLauncher.h"

#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// The colour looked for in the drawings when the hover and pressed pictures are made. A drawing
// without exactly this colour looks the same in all three states.
constexpr juce::uint32 helpBodyTextColour = 0xff8c8f8e;
constexpr juce::uint32 helpHoverColour = 0xffd7d7d7;
constexpr juce::uint32 helpPressedColour = 0xff59b1b6;
constexpr juce::uint32 helpButtonBackground = 0xff252927;
} // namespace

HelpAndSupportWindow::HelpAndSupportWindow (const juce::String&)
    : repairWizard (translateText ("Driver Repair"), juce::Colour (0xff252927)),
      shell (std::make_shared<ShellLauncher>())
{
    // Must be set before the buttons are set up, as it picks the picture for discord.
    showsCommunityPage = TranslationManager::getInstance()->getLanguage() == "ZH";
    setUpLinkButton (youTube, "youtube_svg");
    setUpLinkButton (discord, showsCommunityPage ? "Bilibili_logo_svg" : "discord_svg");
    setUpLinkButton (webSupport, "web_support_svg");
    setUpLinkButton (registerRavix, "register_ravix_svg");
    setUpLinkButton (ravixManual, "manual_svg");
    setUpLinkButton (driverRepair, "Driver_Repair_icon02_svg");
    youTube.setButtonText (translateText ("YouTube"));
    discord.setButtonText (translateText ("Discord"));
    webSupport.setButtonText (translateText ("Web Support"));
    registerRavix.setButtonText (translateText ("Register Ravix"));
    ravixManual.setButtonText (translateText ("Ravix Manual"));
    driverRepair.setButtonText (translateText ("Driver Repair"));
    // Added without being shown, and after the buttons, so that it lies in front of them once
    // visible.
    addChildComponent (repairWizard);
}

HelpAndSupportWindow::~HelpAndSupportWindow()
{
    for (int i = 0; i < numberOfButtons; ++i)
    {
        getButton (i).removeListener (this);
        // Lets go of the shared look-and-feel object, which the buttons use but don't own.
        getButton (i).setLookAndFeel (nullptr);
    }
}

void HelpAndSupportWindow::setShell (std::shared_ptr<ShellLauncher> replacement)
{
    // A null argument gives a new default launcher, so shell is never null and clicks can use it
    // without a check. The panel and the wizard then share the same object.
    shell = replacement != nullptr ? std::move (replacement) : std::make_shared<ShellLauncher>();
    repairWizard.getRepairContent().setShell (shell);
}

GlobalSettingsDrawableButton& HelpAndSupportWindow::getButton (int index)
{
    // This order fixes both the index and the place on screen. An index out of range is clamped:
    // -1 gives youTube and 6 gives driverRepair.
    GlobalSettingsDrawableButton* buttons[numberOfButtons] = { &youTube,       &discord,     &webSupport,
                                                               &registerRavix, &ravixManual, &driverRepair };
    return *buttons[juce::jlimit (0, numberOfButtons - 1, index)];
}

void HelpAndSupportWindow::setUpLinkButton (GlobalSettingsDrawableButton& button, const char* resourceName)
{
    addAndMakeVisible (button);
    // If there is no drawing, the button goes without a picture but still gets its colours and its
    // listener.
    if (auto normal = LookResources::drawable (resourceName))
    {
        // Recolours a copy, so the normal picture keeps its own colour. The button makes its own
        // copies in setImages, so these can be dropped at the end of the block.
        auto over = normal->createCopy();
        over->replaceColour (juce::Colour (helpBodyTextColour), juce::Colour (helpHoverColour));
        auto down = normal->createCopy();
        down->replaceColour (juce::Colour (helpBodyTextColour), juce::Colour (helpPressedColour));
        button.setImages (normal.get(), over.get(), down.get());
    }
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colour (helpButtonBackground));
    button.setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
    button.addListener (this);
}

juce::String HelpAndSupportWindow::getWebLinkBase()
{
    // Spaces go first, so that a slash in front of them is found too: "host/ " becomes "host", and
    // adding "/discord" gives "host/discord" with a single slash.
    return UserSettings::get().getValue (SettingKeys::webLinkBase, defaultWebLinkBase).trim().trimCharactersAtEnd ("/");
}

juce::String HelpAndSupportWindow::addressFor (const juce::Button& button) const
{
    // Has to come before the table, which also holds an entry for discord. This path comes from
    // the settings and is only trimmed, so it must bring its own leading slash.
    if (&button == &discord && showsCommunityPage)
        return getWebLinkBase()
               + UserSettings::get().getValue (SettingKeys::communityPagePath, defaultCommunityPagePath).trim();
    const struct
    {
        const juce::Button* button;
        const char* path;
    } links[] = { { &youTube, "/ravixYoutube" },
                  { &discord, "/discord" },
                  { &webSupport, "/websupport" },
                  { &registerRavix, "/registerravix" },
                  { &ravixManual, "/ravixmanual" } };
    // Buttons are compared by address, not by name or text. driverRepair has no entry and so ends
    // at the empty string.
    for (const auto& link : links)
        if (link.button == &button)
            return getWebLinkBase() + link.path;
    return {};
}

void HelpAndSupportWindow::buttonClicked (juce::Button* button)
{
    if (button == &driverRepair)
    {
        // Shown before it is raised, because toFront (true) also asks for the keyboard focus,
        // which a hidden component can't take.
        repairWizard.setVisible (true);
        repairWizard.toFront (true);
        return;
    }
    const auto address = addressFor (*button);
    if (address.isNotEmpty())
        shell->openWebAddress (address);
}

void HelpAndSupportWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2d3230));
}

void HelpAndSupportWindow::resized()
{
    for (int i = 0; i < numberOfButtons; ++i)
    {
        auto& button = getButton (i);
        button.setEdgeIndent (scaledLength (35.0f));
        // Each step of 150 is a width of 130 plus a gap of 20. Before scaling, the last button
        // starts at 770 and ends at 900.
        button.setBounds (scaledLength (20.0f + 150.0f * (float) i), scaledLength (75.0f), scaledLength (130.0f),
                          scaledLength (170.0f));
    }
    // Centred by taking half of its own width, 150 of 300, from the middle of the panel. The
    // middle is already in real pixels, so only the 150 is scaled.
    repairWizard.setBounds (getWidth() / 2 - scaledLength (150.0f), scaledLength (32.0f), scaledLength (300.0f),
                            scaledLength (250.0f));
}
