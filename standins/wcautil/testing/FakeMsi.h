#pragma once
// A scripted Windows Installer session for tests: properties, run mode, records and the
// messages the session received, with answers and failures chosen by the test. It models
// Windows' own rules where Wine is laxer (a deferred action reads only its own data).
#include "standins/wcautil/MsiApi.h"

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

class FakeMsi final : public MsiApi
{
public:
    static constexpr MsiHandle kInstall = 1000;

    FakeMsi();
    ~FakeMsi() override;

    // Session set-up.
    std::map<MsiString, MsiString> properties;
    bool scheduled = false;
    bool rollback = false;
    bool commit = false;
    // Properties whose writing fails with the given code.
    std::map<MsiString, uint32_t> failingSetProperty;
    // Properties whose reading fails with the given code.
    std::map<MsiString, uint32_t> failingGetProperty;
    // An installer that answers a sizing call (buffer size 0) with success, as Wine does for a
    // null buffer.
    bool sizingSucceeds = false;
    // Products the installer relates to each upgrade code, in its order, and their information
    // by product code and attribute; an upgrade code in failingRelatedProducts fails its
    // enumeration with the given code.
    std::map<MsiString, std::vector<MsiString>> relatedProducts;
    std::map<MsiString, std::map<MsiString, MsiString>> productInfo;
    std::map<MsiString, uint32_t> failingRelatedProducts;
    // Run modes whose setting fails with the given code; the answer of each action started
    // (by default the installer's answer to an action it does not know).
    std::map<int, uint32_t> failingSetMode;
    std::function<uint32_t(const std::string& action)> doAction;
    // Answer to each message: by default 0 (no answer), as under a silent installation.
    std::function<int32_t(int32_t type, const std::string& text)> answer;

    // What the session saw.
    struct Message
    {
        int32_t type;
        std::vector<std::variant<MsiString, int32_t>> fields;
    };
    std::vector<Message> messages;
    // Each MsiSetMode call that succeeded, as (run mode, state), and each action started.
    std::vector<std::pair<int, bool>> modesSet;
    std::vector<std::string> actionsDone;
    // The log as the installer writes it: the information messages, formatted, one per line,
    // narrow (characters above 255 as "?").
    std::vector<std::string> logLines() const;
    static std::string Narrow(const MsiString& text);
    // Number of records and database handles not yet closed.
    int openHandles() const;

    void setDeferred(const MsiString& customActionData);
    // Property access by narrow name, for tests.
    MsiString property(const std::string& name) const;
    void setProperty(const std::string& name, const MsiString& value);

    bool GetMode(MsiHandle install, int runMode) override;
    uint32_t GetProperty(MsiHandle install, const MsiChar* name, MsiChar* value, uint32_t* size) override;
    uint32_t SetProperty(MsiHandle install, const MsiChar* name, const MsiChar* value) override;
    MsiHandle CreateRecord(uint32_t fieldCount) override;
    uint32_t RecordSetString(MsiHandle record, uint32_t field, const MsiChar* value) override;
    uint32_t RecordSetInteger(MsiHandle record, uint32_t field, int32_t value) override;
    int32_t ProcessMessage(MsiHandle install, int32_t messageType, MsiHandle record) override;
    MsiHandle GetActiveDatabase(MsiHandle install) override;
    uint32_t CloseHandle(MsiHandle handle) override;
    uint32_t EnumRelatedProducts(const MsiChar* upgradeCode, uint32_t index, MsiChar* productCode) override;
    uint32_t GetProductInfo(const MsiChar* productCode, const MsiChar* attribute, MsiChar* value, uint32_t* size) override;
    uint32_t SetMode(MsiHandle install, int runMode, bool state) override;
    uint32_t DoAction(MsiHandle install, const MsiChar* action) override;

private:
    bool deferred() const { return scheduled || rollback || commit; }
    MsiString formatted(const Message& message) const;
    MsiString lookup(const MsiString& name) const;

    MsiApi* previous = nullptr;
    MsiHandle nextHandle = 2000;
    std::map<MsiHandle, Message> records;
    std::vector<MsiHandle> databases;
};
