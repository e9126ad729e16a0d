#pragma once

#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"

#include <functional>
#include <string>
#include <vector>

namespace brenwick
{

// The add-on's command line: the verb "continue", the installer ID, nothing else that matters.
class SetupAddOnCommandLine
{
public:
    static constexpr const BWWChar* kContinueVerb = BW_WIDE("continue");

    // Sorts the arguments (the first is the program path): one required verb and the further
    // arguments; no option. Messages go to output. 0 or the parser's status.
    BWSTATUS Parse(const std::vector<BWWString>& args, const std::function<void(const std::string&)>& output);

    // BWSTATUS_SUCCESS when the verb is exactly "continue" and an installer ID follows, else
    // BWSTATUS_INVALID_COMMAND_LINE.
    BWSTATUS Check() const;

    const BWWString& Verb() const { return verb_; }
    const std::vector<BWWString>& FurtherArguments() const { return further_; }
    // The first further argument; later ones are ignored.
    const BWWString& InstallerId() const { return further_.front(); }

private:
    BWWString verb_;
    std::vector<BWWString> further_;
};

// "SOFTWARE\<installer ID>\continue", under HKEY_LOCAL_MACHINE.
BWWString ContinueKeyPath(const BWWString& installerId);

// The command line of the continued setup: msiexec by its full path in the system folder,
// quoted, then the stored Windows Installer command line (environment references expanded).
BWWString MsiexecCommandLine(const BWWString& msiexecPath, const BWWString& storedCommandLine);
BWWString MsiexecPath(const BWWString& systemFolder);

// The crash dump's file: "<folder>\<name>_<YYYYMMDDhhmmss>.dmp".
BWWString CrashDumpFileName(const BWWString& folder, const BWWString& dumpName, int year, int month, int day, int hour,
                            int minute, int second);

} // namespace brenwick
