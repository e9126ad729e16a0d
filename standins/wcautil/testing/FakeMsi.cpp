/*
 * Plays an installer session in memory behind MsiApi, so that custom-action code can run without a
 * real installation. While the object lives it is the interface MsiApi::Current() returns. Calls
 * are answered from maps of properties, products and scripted failures, and messages, mode changes
 * and actions are recorded for inspection afterwards. Records and databases draw their handles
 * from one counter and stay listed until closed, which lets openHandles show a leak.
 */
#include "FakeMsi.h"

#include "testing/AsciiText.h"

#include <algorithm>

// Keeps the interface that was in use. Nested fakes must be destroyed in reverse order of
// construction, or a destructor would reinstall the wrong one.
FakeMsi::FakeMsi()
    : previous(MsiApi::Install(this))
{}

FakeMsi::~FakeMsi()
{
    MsiApi::Install(previous);
}

// Makes GetMode report a scheduled action. The data goes straight into the map, because
// SetProperty drops writes in a deferred session.
void FakeMsi::setDeferred(const MsiString& customActionData)
{
    scheduled = true;
    properties[MsiText("CustomActionData")] = customActionData;
}

MsiString FakeMsi::property(const std::string& name) const
{
    return lookup(MsiText(name));
}

// Bypasses the scripted failures and the deferred rule that SetProperty applies, so a test can
// prepare a session in either state.
void FakeMsi::setProperty(const std::string& name, const MsiString& value)
{
    properties[MsiText(name)] = value;
}

// An unset property reads as empty text, not as an error.
MsiString FakeMsi::lookup(const MsiString& name) const
{
    const auto found = properties.find(name);
    return found == properties.end() ? MsiString{} : found->second;
}

bool FakeMsi::GetMode(MsiHandle, int runMode)
{
    switch (runMode)
    {
        case msi::kRunModeScheduled:
            return scheduled;
        case msi::kRunModeRollback:
            return rollback;
        case msi::kRunModeCommit:
            return commit;
        default:
            return false;
    }
}

uint32_t FakeMsi::GetProperty(MsiHandle install, const MsiChar* name, MsiChar* value, uint32_t* size)
{
    if (install != kInstall || size == nullptr)
        return msi::kInvalidHandle;
    const MsiString key(name);
    // A scripted failure comes first, so it also shows for a property that a deferred action could
    // not read.
    if (const auto failure = failingGetProperty.find(key); failure != failingGetProperty.end())
        return failure->second;
    // Windows hands a deferred action nothing but these three.
    const bool readable = !deferred() || key == MsiText("CustomActionData") || key == MsiText("ProductCode") || key == MsiText("UserSID");
    // A property that may not be read looks unset; the call still succeeds.
    const MsiString text = readable ? lookup(key) : MsiString{};
    const auto length = static_cast<uint32_t>(text.size());
    // Imitates an installer that answers the sizing call with success. The size stays 0, and
    // ReadProperty then returns an empty string.
    if (sizingSucceeds && *size == 0)
        return msi::kSuccess;
    // The terminator needs room too, so a size equal to the length is too small. For "abc" a size
    // of 3 gives kMoreData and reports 3; the caller must add one and pass 4.
    if (value == nullptr || *size <= length)
    {
        if (value != nullptr && *size > 0)
            value[0] = MsiChar(0);
        *size = length;
        return msi::kMoreData;
    }
    std::copy(text.begin(), text.end(), value);
    value[length] = MsiChar(0);
    *size = length;
    return msi::kSuccess;
}

uint32_t FakeMsi::SetProperty(MsiHandle install, const MsiChar* name, const MsiChar* value)
{
    if (install != kInstall)
        return msi::kInvalidHandle;
    const MsiString key(name);
    // Checked before the deferred rule, so a scripted failure is reported in a deferred session as
    // well.
    if (const auto failure = failingSetProperty.find(key); failure != failingSetProperty.end())
        return failure->second;
    if (deferred())
        return msi::kSuccess; // Windows ignores it
    // A null value stores empty text, which reads the same as an unset property.
    properties[key] = value != nullptr ? MsiString(value) : MsiString();
    return msi::kSuccess;
}

MsiHandle FakeMsi::CreateRecord(uint32_t fieldCount)
{
    const MsiHandle handle = nextHandle++;
    // Field 0 holds the format pattern, hence one more than fieldCount: a count of 1 gives fields
    // 0 and 1, both empty text at first. The type is filled in when the message is sent.
    records[handle] = Message{0, std::vector<std::variant<MsiString, int32_t>>(fieldCount + 1, MsiString{})};
    return handle;
}

uint32_t FakeMsi::RecordSetString(MsiHandle record, uint32_t field, const MsiChar* value)
{
    const auto found = records.find(record);
    if (found == records.end())
        return msi::kInvalidHandle;
    // The record never grows; one created with a count of 1 refuses field 2.
    if (field >= found->second.fields.size())
        return 1627; // ERROR_FUNCTION_FAILED
    found->second.fields[field] = value != nullptr ? MsiString(value) : MsiString();
    return msi::kSuccess;
}

uint32_t FakeMsi::RecordSetInteger(MsiHandle record, uint32_t field, int32_t value)
{
    const auto found = records.find(record);
    if (found == records.end())
        return msi::kInvalidHandle;
    if (field >= found->second.fields.size())
        return 1627;
    // Replaces text by an integer in the same field; formatted turns it into decimal digits.
    found->second.fields[field] = value;
    return msi::kSuccess;
}

int32_t FakeMsi::ProcessMessage(MsiHandle install, int32_t messageType, MsiHandle record)
{
    const auto found = records.find(record);
    if (install != kInstall || found == records.end())
        return -1;
    // A copy is stored, because the caller may change or close the record before a test reads the
    // messages.
    Message message = found->second;
    message.type = messageType;
    messages.push_back(message);
    // Recorded before answering. With no answer function set the result is 0, which is not a
    // cancel.
    return answer ? answer(messageType, Narrow(formatted(message))) : 0;
}

MsiHandle FakeMsi::GetActiveDatabase(MsiHandle install)
{
    if (install != kInstall)
        return 0;
    // Sharing the counter with records keeps a number from naming both kinds, so CloseHandle can
    // try one store and then the other.
    const MsiHandle handle = nextHandle++;
    databases.push_back(handle);
    return handle;
}

uint32_t FakeMsi::CloseHandle(MsiHandle handle)
{
    if (records.erase(handle) > 0)
        return msi::kSuccess;
    // A handle closed twice is in neither store the second time and gives kInvalidHandle.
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
MsiString FakeMsi::formatted(const Message& message) const
{
    // A field past the end gives empty text, so a pattern may name fields the record lacks.
    const auto fieldText = [&](size_t index) -> MsiString {
        if (index >= message.fields.size())
            return {};
        if (const auto* text = std::get_if<MsiString>(&message.fields[index]))
            return *text;
        return MsiText(std::to_string(std::get<int32_t>(message.fields[index])));
    };
    const MsiString pattern = fieldText(0);
    MsiString out;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        // In "[\[]" the closing bracket is found at index 3 and the inner text is "\[". A bracket
        // that is never closed is copied as it stands.
        const size_t close = pattern[i] == MsiChar('[') ? pattern.find(MsiChar(']'), i + 2) : MsiString::npos;
        if (close == MsiString::npos)
        {
            out += pattern[i];
            continue;
        }
        const MsiString inner = pattern.substr(i + 1, close - i - 1);
        // The escape is tested before the digits: "[\1]" gives the character 1, while "[1]" gives
        // the text of field 1.
        if (inner.size() == 2 && inner[0] == MsiChar('\\'))
            out += inner[1];
        else if (!inner.empty() && std::all_of(inner.begin(), inner.end(), [](MsiChar c) { return c >= MsiChar('0') && c <= MsiChar('9'); }))
            out += fieldText(std::stoul(std::string(inner.begin(), inner.end())));
        else
            out += lookup(inner);
        // The loop's own step then moves past the bracket. Inserted text goes to out and is not
        // formatted again.
        i = close;
    }
    return out;
}

// Formats when called, so a "[name]" in a line shows the property's present value, not the one it
// had when the message was sent.
std::vector<std::string> FakeMsi::logLines() const
{
    std::vector<std::string> lines;
    for (const Message& message : messages)
    {
        if (message.type != msi::kMessageInfo)
            continue;
        lines.push_back(Narrow(formatted(message)));
    }
    return lines;
}

std::string FakeMsi::Narrow(const MsiString& text)
{
    return wideToAscii(text);
}

uint32_t FakeMsi::EnumRelatedProducts(const MsiChar* upgradeCode, uint32_t index, MsiChar* productCode)
{
    const MsiString code(upgradeCode);
    if (const auto failure = failingRelatedProducts.find(code); failure != failingRelatedProducts.end())
        return failure->second;
    const auto related = relatedProducts.find(code);
    // An unknown upgrade code and an index past the last product give the same answer, which ends
    // the caller's loop.
    if (related == relatedProducts.end() || index >= related->second.size())
        return msi::kNoMoreItems;
    const MsiString& found = related->second[index];
    // A product code in braces has 38 characters; a longer scripted one is cut so that it fits the
    // 39-character buffer with its terminator.
    const size_t length = std::min<size_t>(found.size(), 38);
    std::copy(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(length), productCode);
    productCode[length] = MsiChar(0);
    return msi::kSuccess;
}

uint32_t FakeMsi::GetProductInfo(const MsiChar* productCode, const MsiChar* attribute, MsiChar* value, uint32_t* size)
{
    const auto product = productInfo.find(MsiString(productCode));
    if (product == productInfo.end())
        return msi::kUnknownProduct;
    const auto found = product->second.find(MsiString(attribute));
    // A known product with an unknown attribute yields empty text and success; only an unknown
    // product is an error.
    const MsiString text = found == product->second.end() ? MsiString{} : found->second;
    const auto length = static_cast<uint32_t>(text.size());
    // As Windows: no buffer asks for the length and succeeds.
    if (value == nullptr)
    {
        *size = length;
        return msi::kSuccess;
    }
    // The same size rule as in GetProperty: the buffer must exceed the length by at least one.
    if (*size <= length)
    {
        if (*size > 0)
            value[0] = MsiChar(0);
        *size = length;
        return msi::kMoreData;
    }
    std::copy(text.begin(), text.end(), value);
    value[length] = MsiChar(0);
    *size = length;
    return msi::kSuccess;
}

uint32_t FakeMsi::SetMode(MsiHandle install, int runMode, bool state)
{
    if (install != kInstall)
        return msi::kInvalidHandle;
    // A mode that is scripted to fail is not added to modesSet.
    if (const auto failure = failingSetMode.find(runMode); failure != failingSetMode.end())
        return failure->second;
    modesSet.emplace_back(runMode, state);
    return msi::kSuccess;
}

uint32_t FakeMsi::DoAction(MsiHandle install, const MsiChar* action)
{
    if (install != kInstall)
        return msi::kInvalidHandle;
    const std::string name = Narrow(action != nullptr ? MsiString(action) : MsiString());
    // Listed before doAction runs, so failed actions appear too. Without a doAction function the
    // answer is kFunctionNotCalled.
    actionsDone.push_back(name);
    return doAction ? doAction(name) : msi::kFunctionNotCalled;
}
