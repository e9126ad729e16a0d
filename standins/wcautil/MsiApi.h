#pragma once
// The Windows Installer calls (msi.dll) that the custom-action kit and the custom actions
// make, behind one replaceable interface: the shipped library uses msi.dll itself, tests
// put a scripted session in its place to reach what a real installation cannot show
// (a cancel answered to a message, a failing property write, Windows' deferred rules).
#include <cstdint>

using MsiHandle = uint32_t;

namespace msi
{
// Run modes of MsiGetMode.
constexpr int kRunModeScheduled = 16;
constexpr int kRunModeRollback = 17;
constexpr int kRunModeCommit = 18;

// Message types of MsiProcessMessage.
constexpr int32_t kMessageInfo = 0x04000000;
constexpr int32_t kMessageActionStart = 0x08000000;
constexpr int32_t kMessageProgress = 0x0A000000;

// Answers of MsiProcessMessage and Windows error codes the kit and the frame test for.
constexpr int32_t kIdCancel = 2;
constexpr uint32_t kSuccess = 0;
constexpr uint32_t kInvalidHandle = 6;
constexpr uint32_t kMoreData = 234;
constexpr uint32_t kInstallUserExit = 1602;
constexpr uint32_t kInstallFailure = 1603;
} // namespace msi

class MsiApi
{
public:
    virtual ~MsiApi() = default;

    virtual bool GetMode(MsiHandle install, int runMode) = 0;
    // Size in characters, in and out, without the terminating NUL on the way out.
    virtual uint32_t GetProperty(MsiHandle install, const char16_t* name, char16_t* value, uint32_t* size) = 0;
    virtual uint32_t SetProperty(MsiHandle install, const char16_t* name, const char16_t* value) = 0;
    virtual MsiHandle CreateRecord(uint32_t fieldCount) = 0;
    virtual uint32_t RecordSetString(MsiHandle record, uint32_t field, const char16_t* value) = 0;
    virtual uint32_t RecordSetInteger(MsiHandle record, uint32_t field, int32_t value) = 0;
    virtual int32_t ProcessMessage(MsiHandle install, int32_t messageType, MsiHandle record) = 0;
    virtual MsiHandle GetActiveDatabase(MsiHandle install) = 0;
    virtual uint32_t CloseHandle(MsiHandle handle) = 0;

    // The interface in use: the platform's own unless a test installed another.
    static MsiApi& Current();
    // Installs a replacement (nullptr returns to the platform's own); returns the previous one.
    static MsiApi* Install(MsiApi* replacement);

    // The platform's own calls: msi.dll on Windows; elsewhere a session that has no installer.
    static MsiApi& Platform();
};
