#pragma once
// The custom-action utilities the custom actions run in: per-action initialisation and
// finalisation around the installer handle, and the installer log. Log lines read as the
// action's log name, a colon, two blanks and the text.
#include "MsiApi.h"

#include <cstdint>

enum LOGLEVEL
{
    LOGMSG_TRACEONLY, // debugger output only; never reaches the installer log
    LOGMSG_VERBOSE, // written only when the installation logs verbosely
    LOGMSG_STANDARD // always written
};

// Longest log name an action may give to WcaInitialize.
constexpr int kWcaMaxLogNameLength = 31;
// Longest log line in bytes, terminator included; longer text is cut.
constexpr int kWcaLogBufferSize = 2048;

void WcaGlobalInitialize(void* module);
void WcaGlobalFinalize();

// Negative (an HRESULT failure) when the action cannot start.
int32_t WcaInitialize(MsiHandle install, const char* logName);
// Releases what WcaInitialize took; returns 1602 instead of the result when a log line was
// answered with a cancel during the action.
uint32_t WcaFinalize(uint32_t result);
bool WcaIsInitialized();
MsiHandle WcaGetInstallHandle();

// printf-style: callers that log ready-made text pass it as the argument of "%s".
void WcaLog(LOGLEVEL level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// "Error 0x<code in hex>: <text>"; written only between WcaInitialize and WcaFinalize.
void WcaLogError(int32_t code, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
