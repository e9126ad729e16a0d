/*
 * Builds the SYSTEM page, a row of seven buttons, and turns their clicks into calls on the main
 * content's services or into modal windows. The windows go through showWindow(), which takes over
 * the content, scales it and keeps the window in openWindow until it is dismissed or the page
 * goes. On creation the page also switches the developer mode setting off and copies the stored
 * mic type into the model's diceTree. A Ctrl+Alt state noted by modifierKeysChanged() is used up
 * by the next click and affects only the firmware button.
 */
#include "GlobalSettings.h"

#include "AboutRAVIXWindow.h"
#include "GlobalSettingsDialog.h"
#include "HelpAndSupportWindow.h"

#include "core/ApplicationVersion.h"
#include "core/MainContentServices.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/DialogWindowLookAndFeel.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/LookResources.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/RAVIXScrollableDialogWindow.h"

namespace
{
struct PageButton
{
    std::unique_ptr<GlobalSettingsDrawableButton> GlobalSettings::*slot;
    int x;
};

juce::String versionText (uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return juce::String (a) + "." + juce::String (b) + "." + juce::String (c) + "." + juce::String (d);
}
} // namespace

GlobalSettings::GlobalSettings (std::shared_ptr<juce::ValueTree> modelRoot) : root (std::move (modelRoot))
{
    // All seven slots must be filled here, since getButton() and resized() follow the pointers
    // without a null check.
    createButton (firmwareUpdate, "firmwareUpdate", "software_update_svg", "Software Update");
    createButton (tutorial, "tutorial", "Tutorial_svg", "Tutorial");
    createButton (manual, "manual", "manual_svg", "Help & Support");
    createButton (aboutRavix, "AboutRAVIX", "about_svg", "About RAVIX");
    createButton (acknowledgements, "acknowledgements", "third_party_svg", "Third Party Info");
    createButton (analytics, "analytics", "analytics_svg", "Analytics");
    createButton (globalSettings, "globalSettings", "setting_svg", "Global Settings");

    deviceLabel.setText (translateText ("SYSTEM"), juce::dontSendNotification);
    deviceLabel.setFont (appRegularFont);
    deviceLabel.setJustificationType (juce::Justification::centred);
    deviceLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    deviceLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    deviceLabel.setEditable (false);
    addAndMakeVisible (deviceLabel);

    auto& settings = UserSettings::get();
    // A missing setting reads as "0", and text that isn't a number converts to 0 too, so there is
    // a type in every case.
    const int micType = settings.getValue ("MIC_TYPE", "0").getIntValue();
    // Clears a developer mode still standing in the settings, so that it has to be asked for again
    // with the chord.
    settings.setValue (SettingKeys::developerMode, false);
    if (root != nullptr)
    {
        // Every listener hears the type, the bridge included, even when the model held it already.
        auto dice = root->getOrCreateChildWithName ("diceTree", nullptr);
        // A ValueTree stays silent when a property is set to the value it already has, hence the
        // explicit message. With a stored type of 1, a tree holding 1 gets the message, and a tree
        // holding 0 or no such property gets the new value.
        if (dice.hasProperty ("MIC_TYPE") && (int) dice["MIC_TYPE"] == micType)
            dice.sendPropertyChangeMessage ("MIC_TYPE");
        else
            dice.setProperty ("MIC_TYPE", micType, nullptr);
    }
}

GlobalSettings::~GlobalSettings()
{
    // The window goes while this page is still whole, because the settings dialog inside it may
    // hold the page as its action listener.
    openWindow.reset();
}

// Fills one slot and derives the hover and pressed pictures from a single icon by recolouring. An
// icon that isn't found leaves all three pictures null, and the button still gets its text,
// colours and listener.
void GlobalSettings::createButton (std::unique_ptr<GlobalSettingsDrawableButton>& slot, const juce::String& name,
                                   const char* icon, const juce::String& text)
{
    slot = std::make_unique<GlobalSettingsDrawableButton> (name, juce::DrawableButton::ImageAboveTextLabel);
    addAndMakeVisible (*slot);
    const auto normal = LookResources::drawable (icon);
    std::unique_ptr<juce::Drawable> over, down;
    if (normal != nullptr)
    {
        // The swap catches only parts drawn in exactly this grey; other colours of the icon look
        // the same in all three states.
        over = normal->createCopy();
        over->replaceColour (juce::Colour (0xff8c8f8e), juce::Colour (0xffd7d7d7));
        down = normal->createCopy();
        down->replaceColour (juce::Colour (0xff8c8f8e), juce::Colour (0xff59b1b6));
    }
    slot->setImages (normal.get(), over.get(), down.get());
    slot->setButtonText (translateText (text));
    slot->setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0xff252927));
    slot->setLookAndFeel (GlobalDrawableButtonLookAndFeel::getInstance());
    slot->addListener (this);
    slot->setClickingTogglesState (false);
}

// Finds a button by the internal name given in the constructor, not by its translated text. The
// match is case-sensitive, so "AboutRAVIX" is found and "aboutRavix" isn't; an unknown name gives
// null.
juce::Button* GlobalSettings::getButton (const juce::String& name) const
{
    for (auto* button : { firmwareUpdate.get(), tutorial.get(), manual.get(), aboutRavix.get(), acknowledgements.get(),
                          analytics.get(), globalSettings.get() })
        if (button->getName() == name)
            return button;
    return nullptr;
}

void GlobalSettings::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff2d3230));
    g.fillRect (0, 0, scaledLength (1078), scaledLength (287));
}

void GlobalSettings::resized()
{
    deviceLabel.setBounds (0, scaledLength (11), scaledLength (1082), scaledLength (22));
    deviceLabel.setFont (
        appRegularFont.withHeight (juce::jlimit (0.1f, 10000.0f, scaledPointSize (16))).withExtraKerningFactor (0.1f));
    // Listed from left to right, which isn't the order of creation. A button is 130 wide and the
    // next one starts 150 further on, leaving gaps of 20; the last ends at 924 + 130 = 1054.
    const PageButton placement[] = {
        { &GlobalSettings::tutorial, 24 },          { &GlobalSettings::manual, 174 },
        { &GlobalSettings::firmwareUpdate, 324 },   { &GlobalSettings::aboutRavix, 474 },
        { &GlobalSettings::acknowledgements, 624 }, { &GlobalSettings::analytics, 774 },
        { &GlobalSettings::globalSettings, 924 },
    };
    for (const auto& place : placement)
    {
        auto& button = *(this->*place.slot);
        button.setEdgeIndent (scaledLength (35));
        button.setBounds (scaledLength ((float) place.x), scaledLength (75), scaledLength (130), scaledLength (170));
    }
}

// Both keys must be down at once. The state is only noted here, so the keys have to be pressed
// before the click, and releasing either one clears it.
void GlobalSettings::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    developerChord = modifiers.isCtrlDown() && modifiers.isAltDown();
}

void GlobalSettings::buttonClicked (juce::Button* button)
{
    const bool chord = developerChord;
    // The chord counts for one click only, until the keys change again.
    developerChord = false;
    // Can be null: then no update check, analytics or tutorial call is made, and the settings
    // dialog gets a null command manager.
    auto* services = MainContentServices::findFor (*this);

    if (button == firmwareUpdate.get())
    {
        auto& settings = UserSettings::get();
        // Developer mode is on only while checkForUpdates() runs: it goes up just before the call
        // if the chord was held, and down right after it, chord or not. Code that reads the
        // setting later finds it off.
        if (chord)
            settings.setValue (SettingKeys::developerMode, "1");
        if (services != nullptr)
            services->checkForUpdates (true);
        settings.setValue (SettingKeys::developerMode, false);
    }
    else if (button == aboutRavix.get())
        showAbout();
    else if (button == acknowledgements.get())
        showWindow (new RAVIXScrollableDialogWindow (acknowledgementText()), 624, 423,
                    translateText ("Third Party Information"));
    else if (button == analytics.get())
    {
        if (services != nullptr)
            services->showAnalyticsOptIn (true);
    }
    else if (button == tutorial.get())
    {
        if (services != nullptr)
            services->showTutorialContinue();
    }
    else if (button == manual.get())
        showWindow (new HelpAndSupportWindow ("HelpAndSupport"), 924, 324, translateText ("Help and Support"));
    else if (button == globalSettings.get())
        showWindow (new GlobalSettingsDialog (root != nullptr ? *root : juce::ValueTree(), this,
                                              services != nullptr ? services->getCommandManager() : nullptr),
                    746, 600, translateText ("Global Settings"));
}

void GlobalSettings::showAbout()
{
    juce::String serial;
    uint32_t firmware[4] {}, dice[4] {}, fpga = 0;
    if (auto* services = MainContentServices::findFor (*this))
    {
        serial = services->getSerialNumber();
        services->getFirmwareVersion (firmware[0], firmware[1], firmware[2], firmware[3]);
        services->getDiceVersion (dice[0], dice[1], dice[2], dice[3]);
        services->getFpgaVersion (fpga);
    }
    const bool connected = firmware[3] != 0;
    const auto notConnected = translateText ("Not Connected");
    showWindow (new AboutRAVIXWindow ("AboutRAVIX", serial, applicationVersion,
                                      connected ? versionText (firmware[0], firmware[1], firmware[2], firmware[3])
                                                : notConnected,
                                      connected ? versionText (dice[0], dice[1], dice[2], dice[3]) : notConnected,
                                      connected ? juce::String (fpga) : notConnected),
                624, 324, translateText ("ABOUT RAVIX"));
}

// Takes ownership of the content. Width and height are the content's size in unscaled units,
// without the title bar. The caller has built the content before the earlier window is closed, so
// for a moment both can exist.
void GlobalSettings::showWindow (juce::Component* content, int width, int height, const juce::String& title)
{
    content->setBounds (0, 0, scaledLength ((float) width), scaledLength ((float) height));
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setOwned (content);
    options.componentToCentreAround = getTopLevelComponent();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // The window before goes first: at most one is open.
    openWindow.reset();
    // create() only builds the window, so its look, title bar and size can be set before it goes
    // modal.
    openWindow.reset (options.create());
    auto* window = openWindow.get();
    window->setLookAndFeel (DialogWindowLookAndFeel::getInstance());
    window->setTitleBarHeight (scaledLength (44));
    // The taller title bar must not take its height from the content.
    window->setContentComponentSize (scaledLength ((float) width), scaledLength ((float) height));
    window->setBackgroundColour (juce::Colours::transparentBlack);
    // The callback may arrive after the page is gone or after another window has taken this one's
    // place. SafePointer covers the first case and the comparison the second: without it, a late
    // dismissal of window A would close window B. The last argument is false because openWindow
    // deletes the window, and the modal manager must not delete it as well.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safeThis = SafePointer (this), window] (int) {
                                 if (safeThis != nullptr && safeThis->openWindow.get() == window)
                                     safeThis->openWindow.reset();
                             }),
                             false);
}

// Only the reconnect message is passed on, unchanged, to the page's own listeners; other messages
// stop here.
void GlobalSettings::actionListenerCallback (const juce::String& message)
{
    if (message == "ConnectStreamdeck")
        sendActionMessage (message);
}

const juce::String& GlobalSettings::acknowledgementText()
{
    // Built on the first call and kept, so the returned reference stays valid. The text holds a
    // letter outside ASCII, which is why it is read as UTF-8.
    static const auto text = juce::String::fromUTF8 (
        R"(Ravix App is built with the open-source software listed below; we thank their authors and contributors.

JUCE 7
Copyright (c) Raw Material Software Limited.
Used under the GNU General Public License, version 3. Some modules are also available under the ISC licence.

websocketpp
Copyright (c) 2014, Peter Thorson. All rights reserved.
BSD 3-Clause licence: redistribution and use in source and binary forms, with or without modification, are permitted provided that the copyright notice, this list of conditions and the disclaimer are retained; neither the name of the copyright holder nor the names of its contributors may be used to endorse or promote products derived from this software without specific prior written permission. THIS SOFTWARE IS PROVIDED "AS IS" WITHOUT WARRANTY OF ANY KIND.

Asio (standalone)
Copyright (c) 2003-2023 Christopher M. Kohlhoff.
Boost Software License, version 1.0.

JSON for Modern C++
Copyright (c) 2013-2022 Niels Lohmann.
MIT licence: permission is granted, free of charge, to deal in the software without restriction, provided that the copyright notice and this permission notice are included in all copies or substantial portions of the software. THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND.

libsodium
Copyright (c) 2013-2023 Frank Denis.
ISC licence: permission to use, copy, modify and distribute this software for any purpose with or without fee is granted, provided that the copyright notice and this permission notice appear in all copies. THE SOFTWARE IS PROVIDED "AS IS".

libebur128
Copyright (c) 2011 Jan Kokemüller.
MIT licence (terms as above).

libpng
Copyright (c) 1995-2023 The PNG Reference Library Authors.
PNG Reference Library License version 2.

libjpeg-turbo
Copyright (c) 2009-2023 D. R. Commander and the libjpeg-turbo authors; portions copyright (c) 1991-2020 Thomas G. Lane, Guido Vollbeding (the Independent JPEG Group).
IJG licence and BSD 3-Clause licence. This software is based in part on the work of the Independent JPEG Group.

FLAC
Copyright (c) 2000-2009 Josh Coalson; 2011-2023 Xiph.Org Foundation.
BSD 3-Clause licence (terms as above).

Ogg and Vorbis
Copyright (c) 2002-2020 Xiph.Org Foundation.
BSD 3-Clause licence (terms as above).

zlib
Copyright (c) 1995-2022 Jean-loup Gailly and Mark Adler.
zlib licence: this software is provided "as-is", without any express or implied warranty; permission is granted to anyone to use it for any purpose, including commercial applications, and to alter and redistribute it freely, subject to the restrictions that its origin must not be misrepresented, altered versions must be plainly marked as such, and the notice may not be removed.

Play font
Copyright (c) 2011, Jonas Hecksher, Playtypes (http://playtypes.com).
SIL Open Font License, version 1.1.

Roboto Condensed font
Copyright (c) 2011 Google Inc.
Apache License, version 2.0.)");
    return text;
}
