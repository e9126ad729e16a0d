// msi.dll itself.
#include "MsiApi.h"

#include <windows.h>
#include <msi.h>
#include <msiquery.h>

namespace
{
// Forwards each call to its msi.dll function and converts only the types: run modes and message
// types to the SDK's enums, and BOOL to and from bool. Error codes pass through unchanged, so
// callers can compare them with the constants in namespace msi.
class WindowsInstaller final : public MsiApi
{
public:
    bool GetMode(MsiHandle install, int runMode) override
    {
        return ::MsiGetMode(install, static_cast<MSIRUNMODE>(runMode)) != FALSE;
    }

    uint32_t GetProperty(MsiHandle install, const MsiChar* name, MsiChar* value, uint32_t* size) override
    {
        // DWORD is a different type from uint32_t though equally wide, so a local carries the size
        // in and out. size must not be null.
        DWORD characters = *size;
        // The length is copied back whatever the result, because ReadProperty needs it together
        // with kMoreData.
        const UINT result = ::MsiGetPropertyW(install, name, value, &characters);
        *size = characters;
        return result;
    }

    uint32_t SetProperty(MsiHandle install, const MsiChar* name, const MsiChar* value) override
    {
        return ::MsiSetPropertyW(install, name, value);
    }

    MsiHandle CreateRecord(uint32_t fieldCount) override { return ::MsiCreateRecord(fieldCount); }

    uint32_t RecordSetString(MsiHandle record, uint32_t field, const MsiChar* value) override
    {
        return ::MsiRecordSetStringW(record, field, value);
    }

    uint32_t RecordSetInteger(MsiHandle record, uint32_t field, int32_t value) override
    {
        return ::MsiRecordSetInteger(record, field, value);
    }

    int32_t ProcessMessage(MsiHandle install, int32_t messageType, MsiHandle record) override
    {
        // The answer is returned as it is; SendLine looks in it for a cancel.
        return ::MsiProcessMessage(install, static_cast<INSTALLMESSAGE>(messageType), record);
    }

    // The caller owns the handle and must close it, as WcaFinalize does.
    MsiHandle GetActiveDatabase(MsiHandle install) override { return ::MsiGetActiveDatabase(install); }

    uint32_t CloseHandle(MsiHandle handle) override { return ::MsiCloseHandle(handle); }

    uint32_t EnumRelatedProducts(const MsiChar* upgradeCode, uint32_t index, MsiChar* productCode) override
    {
        // The 0 fills a reserved argument. Callers raise index from 0 until kNoMoreItems.
        return ::MsiEnumRelatedProductsW(upgradeCode, 0, index, productCode);
    }

    uint32_t GetProductInfo(const MsiChar* productCode, const MsiChar* attribute, MsiChar* value, uint32_t* size) override
    {
        // Goes through a local for the same reason as in GetProperty.
        DWORD characters = *size;
        const UINT result = ::MsiGetProductInfoW(productCode, attribute, value, &characters);
        *size = characters;
        return result;
    }

    uint32_t SetMode(MsiHandle install, int runMode, bool state) override
    {
        return ::MsiSetMode(install, static_cast<MSIRUNMODE>(runMode), state ? TRUE : FALSE);
    }

    uint32_t DoAction(MsiHandle install, const MsiChar* action) override { return ::MsiDoActionW(install, action); }
};
} // namespace

// MsiApiPosix.cpp defines the same function, so a program can link only one of the two files.
MsiApi& MsiApi::Platform()
{
    static WindowsInstaller installer;
    return installer;
}
