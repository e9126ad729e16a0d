// Outside Windows there is no Windows Installer: every handle is invalid. Tests install a
// scripted session instead.
#include "MsiApi.h"

namespace
{
// Keeps no state and leaves output parameters untouched, so callers must look at the result before
// they use a size or a buffer.
class NoInstaller final : public MsiApi
{
public:
    bool GetMode(MsiHandle, int) override { return false; }
    // As this is not kMoreData, ReadProperty gives up after its first call and returns an empty
    // string.
    uint32_t GetProperty(MsiHandle, const MsiChar*, MsiChar*, uint32_t*) override { return msi::kInvalidHandle; }
    uint32_t SetProperty(MsiHandle, const MsiChar*, const MsiChar*) override { return msi::kInvalidHandle; }
    // 0 is no record, at which SendLine stops without sending its line.
    MsiHandle CreateRecord(uint32_t) override { return 0; }
    uint32_t RecordSetString(MsiHandle, uint32_t, const MsiChar*) override { return msi::kInvalidHandle; }
    uint32_t RecordSetInteger(MsiHandle, uint32_t, int32_t) override { return msi::kInvalidHandle; }
    // Differs from kIdCancel, so a failed message does not count as a cancel.
    int32_t ProcessMessage(MsiHandle, int32_t, MsiHandle) override { return -1; }
    MsiHandle GetActiveDatabase(MsiHandle) override { return 0; }
    uint32_t CloseHandle(MsiHandle) override { return msi::kInvalidHandle; }
    // Ends an enumeration at its first index.
    uint32_t EnumRelatedProducts(const MsiChar*, uint32_t, MsiChar*) override { return msi::kNoMoreItems; }
    uint32_t GetProductInfo(const MsiChar*, const MsiChar*, MsiChar*, uint32_t*) override { return msi::kUnknownProduct; }
    uint32_t SetMode(MsiHandle, int, bool) override { return msi::kInvalidHandle; }
    uint32_t DoAction(MsiHandle, const MsiChar*) override { return msi::kInvalidHandle; }
};
} // namespace

MsiApi& MsiApi::Platform()
{
    static NoInstaller none;
    return none;
}
