/*
 * Builds the message texts of the library's exceptions and turns status and error codes into
 * words. Each constructor hands a finished text down through the Prefixed overloads, so what()
 * starts with the class's own name and not also with "dice::Error: ".
 */
#include "Error.h"

#include "device/transport/win32/SystemText.h"

namespace kelva::dice
{

WindowsError::WindowsError (const std::string& text, uint32_t code)
    : Error (Prefixed {}, "dice::WindowsError: " + text + ": " + windowsErrorText (code)), errorCode (code)
{}

DCPError::DCPError (int32_t status) : DCPError (Prefixed {}, status, "dice::DCPError: " + dcpStatusText (status))
{}

// The text is taken as it is, with no prefix or status text added.
DCPError::DCPError (int32_t status, const std::string& fullMessage) : DCPError (Prefixed {}, status, fullMessage)
{}

DCPError::DCPError (Prefixed, int32_t status, std::string fullMessage)
    : Error (Prefixed {}, std::move (fullMessage)), dcpStatus (status)
{}

DeviceDCPError::DeviceDCPError (int32_t status)
    : DCPError (Prefixed {}, status, "dice::DeviceDCPError: " + dcpStatusText (status))
{}

std::string dcpStatusText (int32_t status)
{
    // Indexed by the status itself, so the order is fixed: status 5 gives "DCP invalid state".
    static const char* const texts[] = {
        "DCP success",
        "DCP error",
        "DCP timeout",
        "DCP invalid command sequence",
        "DCP invalid opcode category",
        "DCP invalid state",
        "DCP max transfer size exceeded",
        "DCP invalid opcode index",
        "DCP invalid argument",
        "DCP is not supported",
        "DCP invalid response sequence",
        "device is not attached",
        "device is suspended",
        "out of memory",
        "byte count mismatch",
        "more data received than expected",
    };
    // The sixteen texts cover 0..15, so 16 or -1 ends here.
    if (status < 0 || status >= static_cast<int32_t> (sizeof (texts) / sizeof (texts[0])))
        return "unknown error";
    return texts[status];
}

std::string windowsErrorText (uint32_t code)
{
    if (code == 0)
        return {};
    return win32::systemErrorText (code);
}

} // namespace kelva::dice
