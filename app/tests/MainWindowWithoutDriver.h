#pragma once

#include "NoRegisteredDriver.h"
#include "app/MainContentComponent.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/DiceInterface.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

// A home of its own for a main window that finds no driver and asks none of the first run's
// questions; the main content's alerts are dropped.
class MainWindowWithoutDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        MainContentComponent::setDeviceInterfaceFactory ([] {
            NoRegisteredDriver noDriver;
            return std::make_shared<DiceInterface>();
        });
        MainContentComponent::setAlertHandler ([] (const juce::String&, const juce::String&) {});
        UserSettings::open();
        UserSettings::get().setValue (SettingKeys::AnalyticsAsked, "1");
        UserSettings::get().setValue (SettingKeys::TutorialRan, "1");
    }

    void TearDown() override
    {
        MainContentComponent::setAlertHandler ({});
        MainContentComponent::setDeviceInterfaceFactory ({});
        UserSettings::close();
        home.reset();
    }

    std::unique_ptr<TemporaryHome> home;
};
