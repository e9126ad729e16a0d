#include "LookTestSupport.h"

#include "ui/lookandfeel/CachedSettings.h"
#include "core/SettingKeys.h"

// What a look paints with follows a setting before the setter returns, holds the defaults
// while the settings are closed and the stored values again once they are reopened.
TEST (CachedSettings, FollowSettingsAtOnceAndAcrossReopening)
{
    CachedSettings cached { { SettingKeys::RavixColor, "black" }, { SettingKeys::isMicProfileDirty, "" } };
    auto expectCopy = [&] (const char* colour, bool dirty, const char* when) {
        EXPECT_EQ (cached.getValue (SettingKeys::RavixColor), colour) << when;
        EXPECT_EQ (cached.getBoolValue (SettingKeys::isMicProfileDirty), dirty) << when;
    };

    expectCopy ("black", false, "unset");
    UserSettings::get().setValue (SettingKeys::RavixColor, "WHITE");
    UserSettings::get().setValue (SettingKeys::isMicProfileDirty, true);
    expectCopy ("WHITE", true, "set");
    UserSettings::close();
    expectCopy ("black", false, "closed");
    UserSettings::open();
    expectCopy ("WHITE", true, "reopened");

    UserSettings::get().removeValue (SettingKeys::RavixColor);
    UserSettings::get().removeValue (SettingKeys::isMicProfileDirty);
    // Reopened so that no copy read at opening still holds the removed values.
    UserSettings::close();
    UserSettings::open();
    expectCopy ("black", false, "removed");
}
