/*
 * Hands ready text to wcautil, as a standard line or as an error line with its code.
 */
#include "InstallerLog.h"

#include "standins/wcautil/WcaUtil.h"

namespace bwica
{
void LogLine(const std::string& text)
{
    WcaLog(LOGMSG_STANDARD, "%s", text.c_str());
}

void LogErrorLine(uint32_t code, const std::string& text)
{
    WcaLogError(static_cast<int32_t>(code), "%s", text.c_str());
}
} // namespace bwica
