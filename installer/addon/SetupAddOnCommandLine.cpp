/*
 * Sorts the add-on's arguments and composes the texts for the continued setup: key path, msiexec
 * command line and dump file name. Parse fills the members through a parser that lives for one
 * call, and Check then judges them. InstallerId must be read only after Check has succeeded,
 * because it takes the front of a list that may be empty.
 */
#include "SetupAddOnCommandLine.h"

#include "BWCmdLineParserT.h"
#include "installer/support/BWFormat.h"

#include <memory>

namespace brenwick
{

BWSTATUS SetupAddOnCommandLine::Parse(const std::vector<BWWString>& args,
                                      const std::function<void(const std::string&)>& output)
{
    using Parser = BWCmdLineParserT<char>;
    Parser parser;
    parser.AddArgument(std::make_unique<Parser::Argument<BWWString>>(verb_, true));
    parser.SetWideFurtherArguments(&further_);
    parser.SetOutput(output);
    return parser.Parse(args);
}

BWSTATUS SetupAddOnCommandLine::Check() const
{
    if (verb_ != kContinueVerb || further_.empty())
        return BWSTATUS_INVALID_COMMAND_LINE;
    return BWSTATUS_SUCCESS;
}

BWWString ContinueKeyPath(const BWWString& installerId)
{
    return BWFormat(BW_WIDE("SOFTWARE\\{}\\continue"), installerId);
}

BWWString MsiexecPath(const BWWString& systemFolder)
{
    BWWString path = systemFolder;
    // "C:\" gives "C:\msiexec.exe" without a doubled backslash, and an empty folder gives the bare
    // file name.
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + BW_WIDE("msiexec.exe");
}

BWWString MsiexecCommandLine(const BWWString& msiexecPath, const BWWString& storedCommandLine)
{
    return BWFormat(BW_WIDE("\"{}\" {}"), msiexecPath, storedCommandLine);
}

BWWString CrashDumpFileName(const BWWString& folder, const BWWString& dumpName, int year, int month, int day, int hour,
                            int minute, int second)
{
    const auto number = [](int value) { return static_cast<int32_t>(value); };
    return BWFormat(BW_WIDE("{}\\{}_{}{:02}{:02}{:02}{:02}{:02}.dmp"), folder, dumpName, number(year), number(month),
                    number(day), number(hour), number(minute), number(second));
}

} // namespace brenwick
