#pragma once
// The Windows Installer calls (msi.dll) that the custom-action kit and the custom actions
// make, behind one replaceable interface: the shipped library uses msi.dll itself, tests
// put a scripted session in its place to reach what a real installation cannot show
// (a cancel answered to a message, a failing property write, Windows' deferred rules).
#include <cstdint>
#include <string>

using MsiHandle = uint32_t;

// A UTF-16 code unit as the installer's W functions take it: wchar_t on Windows, MsiChar
// elsewhere so that the portable code counts and orders code units as Windows does.
#ifdef _WIN32
using MsiChar = wchar_t;
#else
using MsiChar = char16_t;
#endif
using MsiString = std::basic_string<MsiChar>;

// Widens text of single-byte characters (0 to 255), such as property names and log text.
inline MsiString MsiText(const std::string& narrow)
{
    MsiString text;
    text.reserve(narrow.size());
    for (char c : narrow)
        text += static_cast<MsiChar>(static_cast<unsigned char>(c));
    return text;
}

namespace msi
{
// Run modes of MsiGetMode.
constexpr int kRunModeScheduled = 16;
constexpr int kRunModeRollback = 17;
constexpr int kRunModeCommit = 18;
// Run modes of MsiSetMode.
constexpr int kRunModeRebootAtEnd = 6;
constexpr int kRunModeRebootNow = 7;

// Message types of MsiProcessMessage.
constexpr int32_t kMessageInfo = 0x04000000;
constexpr int32_t kMessageActionStart = 0x08000000;
constexpr int32_t kMessageProgress = 0x0A000000;

// Answers of MsiProcessMessage and Windows error codes the kit and the frame test for.
constexpr int32_t kIdCancel = 2;
constexpr uint32_t kSuccess = 0;
constexpr uint32_t kInvalidHandle = 6;
constexpr uint32_t kMoreData = 234;
constexpr uint32_t kNoMoreItems = 259;
constexpr uint32_t kUnknownProduct = 1605;
constexpr uint32_t kFunctionNotCalled = 1626;
constexpr uint32_t kInstallUserExit = 1602;
constexpr uint32_t kInstallFailure = 1603;
} // namespace msi

class MsiApi
{
public:
    virtual ~MsiApi() = default;

    virtual bool GetMode(MsiHandle install, int runMode) = 0;
    // Size in characters, in and out, without the terminating NUL on the way out.
    virtual uint32_t GetProperty(MsiHandle install, const MsiChar* name, MsiChar* value, uint32_t* size) = 0;
    virtual uint32_t SetProperty(MsiHandle install, const MsiChar* name, const MsiChar* value) = 0;
    virtual MsiHandle CreateRecord(uint32_t fieldCount) = 0;
    virtual uint32_t RecordSetString(MsiHandle record, uint32_t field, const MsiChar* value) = 0;
    virtual uint32_t RecordSetInteger(MsiHandle record, uint32_t field, int32_t value) = 0;
    virtual int32_t ProcessMessage(MsiHandle install, int32_t messageType, MsiHandle record) = 0;
    virtual MsiHandle GetActiveDatabase(MsiHandle install) = 0;
    virtual uint32_t CloseHandle(MsiHandle handle) = 0;
    // MsiEnumRelatedProductsW: productCode receives 39 characters, the code in braces and a NUL.
    virtual uint32_t EnumRelatedProducts(const MsiChar* upgradeCode, uint32_t index, MsiChar* productCode) = 0;
    // MsiGetProductInfoW; size in characters as in GetProperty, value may be null to ask for it.
    virtual uint32_t GetProductInfo(const MsiChar* productCode, const MsiChar* attribute, MsiChar* value, uint32_t* size) = 0;
    // MsiSetMode and MsiDoActionW.
    virtual uint32_t SetMode(MsiHandle install, int runMode, bool state) = 0;
    virtual uint32_t DoAction(MsiHandle install, const MsiChar* action) = 0;

    // The interface in use: the platform's own unless a test installed another.
    static MsiApi& Current();
    // Installs a replacement (nullptr returns to the platform's own); returns the previous one.
    static MsiApi* Install(MsiApi* replacement);

    // The platform's own calls: msi.dll on Windows; elsewhere a session that has no installer.
    static MsiApi& Platform();

    // A property's value, empty on any failure, sized with a real one-character buffer:
    // some installers answer a null buffer with success.
    MsiString ReadProperty(MsiHandle install, const std::string& name);
};
