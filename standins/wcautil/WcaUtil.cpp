#include "WcaUtil.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);

// What one running action holds between WcaInitialize and WcaFinalize.
struct ActionState
{
    bool initialized = false;
    MsiHandle install = 0;
    MsiHandle database = 0;
    char logName[kWcaMaxLogNameLength + 1] = {};
    bool verbose = false;
    bool cancelled = false;
};

ActionState state;
void* libraryModule = nullptr;

bool InstallationLogsVerbosely(MsiHandle install)
{
    MsiApi& api = MsiApi::Current();
    // A deferred action sees no properties but its own data; it logs at the standard level.
    if (api.GetMode(install, msi::kRunModeScheduled) || api.GetMode(install, msi::kRunModeRollback) || api.GetMode(install, msi::kRunModeCommit))
        return false;
    if (!api.ReadProperty(install, "LOGVERBOSE").empty())
        return true;
    const MsiString logging = api.ReadProperty(install, "MsiLogging");
    return logging.find(MsiChar('v')) != MsiString::npos || logging.find(MsiChar('V')) != MsiString::npos;
}

// The installer formats a message before it logs it: "[...]" names fields and properties,
// "{...}" groups. Each such character is escaped as "[\c]" so the text arrives unchanged.
// Narrow log text carries one character per byte (0 to 255), widened as such.
MsiString LogRecordText(const char* line)
{
    MsiString text;
    for (const char* c = line; *c != '\0'; ++c)
    {
        const MsiChar unit = static_cast<unsigned char>(*c);
        if (unit == MsiChar('[') || unit == MsiChar(']') || unit == MsiChar('{') || unit == MsiChar('}'))
        {
            text += MsiChar('[');
            text += MsiChar('\\');
            text += unit;
            text += MsiChar(']');
        }
        else
        {
            text += unit;
        }
    }
    return text;
}

void SendLine(const char* text)
{
    char line[kWcaLogBufferSize];
    std::snprintf(line, sizeof line, "%s:  %s", state.logName, text);

    MsiApi& api = MsiApi::Current();
    const MsiHandle record = api.CreateRecord(1);
    if (record == 0)
        return;
    api.RecordSetString(record, 0, LogRecordText(line).c_str());
    const int32_t answer = api.ProcessMessage(state.install, msi::kMessageInfo, record);
    if (answer == msi::kIdCancel || answer == static_cast<int32_t>(msi::kInstallUserExit))
        state.cancelled = true;
    api.CloseHandle(record);
}
} // namespace

void WcaGlobalInitialize(void* module)
{
    libraryModule = module;
}

void WcaGlobalFinalize()
{
    libraryModule = nullptr;
}

int32_t WcaInitialize(MsiHandle install, const char* logName)
{
    if (logName == nullptr || std::strlen(logName) > static_cast<size_t>(kWcaMaxLogNameLength) || install == 0)
        return kInvalidArgument;

    // A new action starts afresh even if an earlier one never finalised.
    state = ActionState{};
    state.install = install;
    std::strncpy(state.logName, logName, kWcaMaxLogNameLength);
    state.database = MsiApi::Current().GetActiveDatabase(install);
    state.verbose = InstallationLogsVerbosely(install);
    state.initialized = true;
    return 0;
}

uint32_t WcaFinalize(uint32_t result)
{
    if (state.cancelled)
        result = msi::kInstallUserExit;
    if (state.database != 0)
        MsiApi::Current().CloseHandle(state.database);
    state = ActionState{};
    return result;
}

bool WcaIsInitialized()
{
    return state.initialized;
}

MsiHandle WcaGetInstallHandle()
{
    return state.install;
}

void WcaLog(LOGLEVEL level, const char* format, ...)
{
    if (!state.initialized || level == LOGMSG_TRACEONLY || (level == LOGMSG_VERBOSE && !state.verbose))
        return;
    char text[kWcaLogBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SendLine(text);
}

void WcaLogError(int32_t code, const char* format, ...)
{
    if (!state.initialized)
        return;
    char message[kWcaLogBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // Room for the code before a full message; SendLine cuts the whole line to the buffer size.
    char text[kWcaLogBufferSize + 32];
    std::snprintf(text, sizeof text, "Error 0x%x: %s", static_cast<unsigned>(code), message);
    SendLine(text);
}
