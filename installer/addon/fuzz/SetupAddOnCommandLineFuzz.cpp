// libFuzzer target: the setup add-on's command line. The bytes are split at zero bytes into
// arguments of 16-bit characters (lone surrogates included), as Windows hands them over.
#include "installer/addon/SetupAddOnCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace brenwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<BWWString> args{BW_WIDE("bwsetupaddon.exe")};
    BWWString current;
    for (std::size_t i = 0; i + 1 < size; i += 2)
    {
        const auto unit = static_cast<BWWChar>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
        {
            args.push_back(current);
            current.clear();
        }
        else
        {
            current += unit;
        }
    }
    args.push_back(current);

    std::string messages;
    SetupAddOnCommandLine commandLine;
    commandLine.Parse(args, [&messages](const std::string& text) { messages += text; });
    if (commandLine.Check() == BWSTATUS_SUCCESS)
    {
        const BWWString key = ContinueKeyPath(commandLine.InstallerId());
        MsiexecCommandLine(MsiexecPath(BW_WIDE("C:\\Windows\\System32")), key);
    }
    return 0;
}
