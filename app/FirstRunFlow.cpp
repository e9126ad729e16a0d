/*
 * Leads a new user through the analytics question and the tutorial, and starts or stops analytics
 * by the stored answer. Settings decide which dialog start() opens, and the opt-in's callback
 * leads on to the tutorial. An open opt-in holds back the analytics set-up, and either kind of
 * dialog holds back the gain set-up of a first connection. The dialog callbacks keep a weak
 * reference to the flow and do nothing once it has gone.
 */
#include "FirstRunFlow.h"

#include "core/MainContentServices.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "core/ApplicationVersion.h"
#include "system/AnalyticsComponent.h"
#include "system/AnalyticsEventFile.h"
#include "system/AnalyticsOptInWindow.h"
#include "system/TutorialWindow.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/panels/ShellDialog.h"
#include "core/SettingKeys.h"

FirstRunFlow::FirstRunFlow (juce::Component& ownerComponent, Hooks flowHooks)
    : owner (ownerComponent), hooks (std::move (flowHooks))
{}

FirstRunFlow::~FirstRunFlow()
{
    *alive = false;
    ShellDialog::discard (dialog.getComponent());
}

void FirstRunFlow::start()
{
    auto& settings = UserSettings::get();
    firstConnectPending = settings.getBoolValue (SettingKeys::firstConnect, true);
    // At most one dialog opens here; when both are still due, the tutorial follows from the
    // opt-in's callback.
    if (settings.getValue (SettingKeys::AnalyticsAsked, "0").getIntValue() == 0)
        showAnalyticsOptIn (false);
    else if (settings.getValue (SettingKeys::TutorialRan, "0").getIntValue() == 0)
        showTutorial();
    // While the opt-in is open this returns without effect, and the dialog's callback calls it
    // again.
    setupAnalytics();
}

void FirstRunFlow::firstConnectDone()
{
    firstConnectPending = false;
    UserSettings::get().setValue (SettingKeys::firstConnect, "0");
}

void FirstRunFlow::showAnalyticsOptIn (bool fromSettings)
{
    analyticsDialogOpen = true;
    // Stored on opening rather than on answering, so quitting in between does not bring the
    // question back at the next start.
    UserSettings::get().setValue (SettingKeys::AnalyticsAsked, "1");

    auto* panel = new AnalyticsOptInWindow ("Window Component");
    panel->setSize (scaledLength (624.0f), scaledLength (324.0f));
    ShellDialog::Style style;
    style.titleBarHeight = scaledLength (44.0f);
    style.alwaysOnTop = true;
    std::weak_ptr<bool> living = alive;
    dialog = ShellDialog::launch (translateText ("Analytics"), panel, style, [this, living, fromSettings] (int result) {
        if (living.expired())
            return;
        dialog = nullptr;
        // Consent is read from the settings whatever the result, so a dialog closed without it
        // also ends a destination registered earlier.
        if (! isParticipating())
            stopAnalyticsAtOnce();
        if (result != 0)
        {
            // Cleared before setupAnalytics(), which would otherwise return without registering
            // anything.
            analyticsDialogOpen = false;
            setupAnalytics();
            if (! fromSettings && UserSettings::get().getValue (SettingKeys::TutorialRan, "0").getIntValue() == 0)
                showTutorial();
        }
        analyticsDialogOpen = false;
    });
}

void FirstRunFlow::showTutorialPage (const juce::String& page, std::function<void (int)> onResult)
{
    tutorialOpen = true;
    openTutorialPage = page;
    auto* panel = new TutorialWindow ("Window Component", page, dynamic_cast<MainContentServices*> (&owner));
    panel->setSize (scaledLength (500.0f), scaledLength (597.0f));
    ShellDialog::Style style;
    style.titleBarHeight = scaledLength (44.0f);
    style.alwaysOnTop = true;
    std::weak_ptr<bool> living = alive;
    dialog = ShellDialog::launch (translateText ("TUTORIAL"), panel, style, [this, living, onResult] (int result) {
        if (living.expired())
            return;
        dialog = nullptr;
        openTutorialPage.clear();
        // tutorialOpen is still set while onResult runs, so isFirstConnectDue() stays false during
        // a gain set-up opened from there.
        onResult (result);
        tutorialOpen = false;
    });
}

void FirstRunFlow::showTutorial()
{
    showTutorialPage (hooks.isDeviceConnected() ? "WelcomeConnected" : "WelcomeNotConnected", [this] (int result) {
        // The connection is asked for again, as the device may have come or gone while the page
        // was open.
        if (result != 0 && hooks.isDeviceConnected())
        {
            hooks.showGainSetup();
            firstConnectPending = false;
        }
        // A nonzero result leaves TutorialRan as it was; showTutorialContinue() sets it however
        // its page is closed.
        if (result == 0)
            UserSettings::get().setValue (SettingKeys::TutorialRan, "1");
    });
}

void FirstRunFlow::showTutorialContinue()
{
    showTutorialPage ("TutorialContinue", [] (int) { UserSettings::get().setValue (SettingKeys::TutorialRan, "1"); });
}

namespace
{
AnalyticsComponent* registeredDestination()
{
    // The process-wide analytics object owns the destinations, so ours is looked up there instead
    // of being kept in a member.
    for (auto* destination : juce::Analytics::getInstance()->getDestinations())
        if (auto* ours = dynamic_cast<AnalyticsComponent*> (destination))
            return ours;
    return nullptr;
}
} // namespace

bool FirstRunFlow::isParticipating()
{
    return UserSettings::get().getValue (SettingKeys::AnalyticsParticipate, "0").getIntValue() != 0;
}

void FirstRunFlow::setupAnalytics()
{
    // One destination per run: a second start (an opt-in accepted again) adds nothing.
    if (! isParticipating() || analyticsDialogOpen || registeredDestination() != nullptr)
        return;

    auto& settings = UserSettings::get();

    auto id = settings.getValue (SettingKeys::UUID);
    if (id.isEmpty())
    {
        id = juce::Uuid().toString();
        settings.setValue (SettingKeys::UUID, id);
    }

    auto* analytics = juce::Analytics::getInstance();
    analytics->setUserId (id);
    juce::StringPairArray userProperties;
    userProperties.set ("version", applicationVersion);
    analytics->setUserProperties (userProperties);
    // The user id and properties are set before this because logEvent() puts them on the event it
    // hands to the destinations.
    analytics->addDestination (new AnalyticsComponent());
    analytics->logEvent ("startup", {});
}

void FirstRunFlow::stopAnalyticsAtOnce()
{
    // An opt-out holds at once: nothing more leaves, now or from the saved file next time.
    if (auto* destination = registeredDestination())
    {
        // Discarded first, since removeObject() deletes the destination.
        destination->discardUnsentEvents();
        juce::Analytics::getInstance()->getDestinations().removeObject (destination);
    }
    AnalyticsEventFile::defaultLocation().deleteFile();
}

void FirstRunFlow::shutdownAnalytics()
{
    auto* analytics = juce::Analytics::getInstance();
    if (isParticipating())
        analytics->logEvent ("shutdown", {});
    // Clearing deletes the destinations, so the shutdown event has to be logged before it.
    analytics->getDestinations().clear();
}
