#include "FakeMsi.h"

#include <algorithm>

FakeMsi::FakeMsi() : previous(MsiApi::Install(this)) {}

FakeMsi::~FakeMsi()
{
    MsiApi::Install(previous);
}

void FakeMsi::setDeferred(const std::u16string& customActionData)
{
    scheduled = true;
    properties[u"CustomActionData"] = customActionData;
}

std::u16string FakeMsi::property(const std::u16string& name) const
{
    const auto found = properties.find(name);
    return found == properties.end() ? std::u16string{} : found->second;
}

bool FakeMsi::GetMode(MsiHandle, int runMode)
{
    switch (runMode)
    {
        case msi::kRunModeScheduled: return scheduled;
        case msi::kRunModeRollback: return rollback;
        case msi::kRunModeCommit: return commit;
        default: return false;
    }
}

uint32_t FakeMsi::GetProperty(MsiHandle install, const char16_t* name, char16_t* value, uint32_t* size)
{
    if (install != kInstall || size == nullptr)
        return msi::kInvalidHandle;
    const std::u16string key(name);
    if (const auto failure = failingGetProperty.find(key); failure != failingGetProperty.end())
        return failure->second;
    // Windows hands a deferred action nothing but these three.
    const bool readable = !deferred() || key == u"CustomActionData" || key == u"ProductCode" || key == u"UserSID";
    const std::u16string text = readable ? property(key) : std::u16string{};
    const auto length = static_cast<uint32_t>(text.size());
    if (value == nullptr || *size <= length)
    {
        if (value != nullptr && *size > 0)
            value[0] = u'\0';
        *size = length;
        return msi::kMoreData;
    }
    std::copy(text.begin(), text.end(), value);
    value[length] = u'\0';
    *size = length;
    return msi::kSuccess;
}

uint32_t FakeMsi::SetProperty(MsiHandle install, const char16_t* name, const char16_t* value)
{
    if (install != kInstall)
        return msi::kInvalidHandle;
    const std::u16string key(name);
    if (const auto failure = failingSetProperty.find(key); failure != failingSetProperty.end())
        return failure->second;
    if (deferred())
        return msi::kSuccess; // Windows ignores it
    properties[key] = value != nullptr ? value : u"";
    return msi::kSuccess;
}

MsiHandle FakeMsi::CreateRecord(uint32_t fieldCount)
{
    const MsiHandle handle = nextHandle++;
    records[handle] = Message{0, std::vector<std::variant<std::u16string, int32_t>>(fieldCount + 1, std::u16string{})};
    return handle;
}

uint32_t FakeMsi::RecordSetString(MsiHandle record, uint32_t field, const char16_t* value)
{
    const auto found = records.find(record);
    if (found == records.end())
        return msi::kInvalidHandle;
    if (field >= found->second.fields.size())
        return 1627; // ERROR_FUNCTION_FAILED
    found->second.fields[field] = std::u16string(value != nullptr ? value : u"");
    return msi::kSuccess;
}

uint32_t FakeMsi::RecordSetInteger(MsiHandle record, uint32_t field, int32_t value)
{
    const auto found = records.find(record);
    if (found == records.end())
        return msi::kInvalidHandle;
    if (field >= found->second.fields.size())
        return 1627;
    found->second.fields[field] = value;
    return msi::kSuccess;
}

int32_t FakeMsi::ProcessMessage(MsiHandle install, int32_t messageType, MsiHandle record)
{
    const auto found = records.find(record);
    if (install != kInstall || found == records.end())
        return -1;
    Message message = found->second;
    message.type = messageType;
    messages.push_back(message);
    return answer ? answer(messageType, formatted(message)) : 0;
}

MsiHandle FakeMsi::GetActiveDatabase(MsiHandle install)
{
    if (install != kInstall)
        return 0;
    const MsiHandle handle = nextHandle++;
    databases.push_back(handle);
    return handle;
}

uint32_t FakeMsi::CloseHandle(MsiHandle handle)
{
    if (records.erase(handle) > 0)
        return msi::kSuccess;
    const auto database = std::find(databases.begin(), databases.end(), handle);
    if (database == databases.end())
        return msi::kInvalidHandle;
    databases.erase(database);
    return msi::kSuccess;
}

int FakeMsi::openHandles() const
{
    return static_cast<int>(records.size() + databases.size());
}

// The installer's formatting of field 0: "[\c]" gives c, "[n]" field n, "[name]" a property.
std::u16string FakeMsi::formatted(const Message& message) const
{
    const auto fieldText = [&](size_t index) -> std::u16string {
        if (index >= message.fields.size())
            return {};
        if (const auto* text = std::get_if<std::u16string>(&message.fields[index]))
            return *text;
        const std::string digits = std::to_string(std::get<int32_t>(message.fields[index]));
        return std::u16string(digits.begin(), digits.end());
    };
    const std::u16string pattern = fieldText(0);
    std::u16string out;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const size_t close = pattern[i] == u'[' ? pattern.find(u']', i + 2) : std::u16string::npos;
        if (close == std::u16string::npos)
        {
            out += pattern[i];
            continue;
        }
        const std::u16string inner = pattern.substr(i + 1, close - i - 1);
        if (inner.size() == 2 && inner[0] == u'\\')
            out += inner[1];
        else if (!inner.empty() && std::all_of(inner.begin(), inner.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            out += fieldText(std::stoul(std::string(inner.begin(), inner.end())));
        else
            out += property(inner);
        i = close;
    }
    return out;
}

std::vector<std::string> FakeMsi::logLines() const
{
    std::vector<std::string> lines;
    for (const Message& message : messages)
    {
        if (message.type != msi::kMessageInfo)
            continue;
        std::string line;
        for (char16_t unit : formatted(message))
            line += unit < 256 ? static_cast<char>(unit) : '?';
        lines.push_back(line);
    }
    return lines;
}
