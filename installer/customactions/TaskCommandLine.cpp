/*
 * Assembles the text in a fixed order and adds the target and result options only when their
 * optionals hold a value. It starts nothing and checks nothing.
 */
#include "TaskCommandLine.h"

#include "installer/support/BWTextHelpers.h"

using brenwick::BWWString;

namespace bwica
{
namespace
{
// Widens one char at a time without a code page, so it suits only ASCII literals.
BWWString Wide(const char* ascii)
{
    BWWString text;
    for (; *ascii != '\0'; ++ascii)
        text += static_cast<brenwick::BWWChar>(*ascii);
    return text;
}
} // namespace

BWWString BuildTaskCommandLine(const BWWString& runnerPath, const BWWString& configPath, const BWWString& taskName,
                               const BWWString& logFile, const std::optional<BWWString>& targetFolder,
                               const std::optional<BWWString>& resultFile)
{
    BWWString line = brenwick::Quote(runnerPath) + Wide(" task ") + taskName + Wide(" --cfg ") +
                     brenwick::Quote(configPath) + Wide(" --logfile ") + brenwick::Quote(logFile);
    if (targetFolder)
    {
        BWWString target = *targetFolder;
        while (!target.empty() && target.back() == '\\')
            target.pop_back();
        line += Wide(" --target ") + brenwick::Quote(target);
    }
    if (resultFile)
        line += Wide(" --result ") + brenwick::Quote(*resultFile);
    return line + Wide(" -v");
}
} // namespace bwica
