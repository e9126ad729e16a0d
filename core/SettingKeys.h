#pragma once

// The keys of the settings file, each spelled once. The names are the keys as the file
// stores them, so that settings written by earlier versions keep their meaning.
namespace SettingKeys
{
// Device and profiles
inline constexpr const char* connectedProdID = "connectedProdID";
inline constexpr const char* lastConnectedProdID = "lastConnectedProdID";
inline constexpr const char* RavixColor = "RavixColor";
inline constexpr const char* lastLoadedProfile = "lastLoadedProfile";
inline constexpr const char* setProfileOnShutdown = "setProfileOnShutdown";
inline constexpr const char* autoSave = "autoSave";
inline constexpr const char* LastLoadedMicProfile = "LastLoadedMicProfile";
inline constexpr const char* LastLoadedMicProfileFullPath = "LastLoadedMicProfileFullPath";
inline constexpr const char* isMicProfileDirty = "isMicProfileDirty";
inline constexpr const char* voiceChatMuteMutesMic = "voiceChatMuteMutesMic";
inline constexpr const char* MiniLockFadersToLabels = "MiniLockFadersToLabels";

// Folders and language
inline constexpr const char* profilePath = "profilePath";
inline constexpr const char* samplesPath = "samplesPath";
inline constexpr const char* presetPath = "presetPath";
inline constexpr const char* iconPath = "iconPath";
inline constexpr const char* languageCode = "languageCode";

// First run, analytics and updates
inline constexpr const char* firstConnect = "firstConnect";
inline constexpr const char* TutorialRan = "TutorialRan";
inline constexpr const char* AnalyticsAsked = "AnalyticsAsked";
inline constexpr const char* AnalyticsParticipate = "AnalyticsParticipate";
inline constexpr const char* UUID = "UUID";
// Base address of the analytics receiver (its batch endpoint is "/batch" below it) and the
// tracking id it files the events under.
inline constexpr const char* analyticsEndpoint = "analyticsEndpoint";
inline constexpr const char* analyticsTrackingId = "analyticsTrackingId";
inline constexpr const char* AutoCheckForUpdates = "AutoCheckForUpdates";
// Set while an application update that came with a firmware update is still owed.
inline constexpr const char* forceAppUpdate = "forceAppUpdate";
// Base address of the update files (manifest, images, application archive).
inline constexpr const char* firmwareAssetsBase = "firmwareAssetsBase";
inline constexpr const char* developerMode = "developerMode";
// The driver repair: the versions last placed in the installation folder, the manifest's switch
// that turns the repair off, and the address of the repair files (ending "/driverRepair/").
inline constexpr const char* audioDriverVersion = "audioDriverVersion";
inline constexpr const char* driverRepairScriptVersion = "driverRepairScriptVersion";
inline constexpr const char* driverRepairFailSafeFlag = "driverRepairFailSafeFlag";
inline constexpr const char* driverRepairBase = "driverRepairBase";
// The maker's web pages the help window links to, and the path of the community page shown for
// the language "ZH" below the same address.
inline constexpr const char* webLinkBase = "webLinkBase";
inline constexpr const char* communityPagePath = "communityPagePath";

// Window and start-up
inline constexpr const char* mainWindowPos = "mainWindowPos";
inline constexpr const char* exitBehaviour = "exitBehaviour";
inline constexpr const char* minimizeOnStart = "minimizeOnStart";
inline constexpr const char* SnapFeature = "SnapFeature";

// Stream Deck
inline constexpr const char* AutoConnectToStreamdeck = "AutoConnectToStreamdeck";
inline constexpr const char* StreamdeckUsingTwoPCs = "StreamdeckUsingTwoPCs";
inline constexpr const char* StreamdeckSecondPCName = "StreamdeckSecondPCName";
} // namespace SettingKeys
