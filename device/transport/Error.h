#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace kelva::dice
{

/** Root of every failure the device library throws; what() is shown to the user. */
class Error : public std::exception
{
public:
    explicit Error (const std::string& text) : message ("dice::Error: " + text) {}
    ~Error() override = default;
    const char* what() const noexcept override { return message.c_str(); }

protected:
    struct Prefixed
    {};
    Error (Prefixed, std::string fullMessage) : message (std::move (fullMessage)) {}

    std::string message;
};

#define KELVA_DICE_ERROR_CLASS(Name)                                                                 \
    class Name : public Error                                                                        \
    {                                                                                                \
    public:                                                                                          \
        explicit Name (const std::string& text) : Error (Prefixed {}, "dice::" #Name ": " + text) {} \
    };

KELVA_DICE_ERROR_CLASS (DeviceAccessError)
KELVA_DICE_ERROR_CLASS (RuntimeError)
KELVA_DICE_ERROR_CLASS (DeviceRuntimeError)
KELVA_DICE_ERROR_CLASS (DeviceDataError)
KELVA_DICE_ERROR_CLASS (BusError)
KELVA_DICE_ERROR_CLASS (InternalError)
KELVA_DICE_ERROR_CLASS (DriverError)

#undef KELVA_DICE_ERROR_CLASS

/** A failed event, thread, mutex or wait; carries the system's error code and its text. */
class WindowsError : public Error
{
public:
    WindowsError (const std::string& text, uint32_t code);
    uint32_t code() const noexcept { return errorCode; }

private:
    uint32_t errorCode;
};

/** A DCP exchange that failed on this side; carries the DCP status. */
class DCPError : public Error
{
public:
    explicit DCPError (int32_t status);
    /** Same status, a message built by the caller (the retry path extends the first failure's text). */
    DCPError (int32_t status, const std::string& fullMessage);
    DCPError (const DCPError&) = default;
    DCPError& operator= (const DCPError&) = default;

    int32_t status() const noexcept { return dcpStatus; }

protected:
    DCPError (Prefixed, int32_t status, std::string fullMessage);

private:
    int32_t dcpStatus;
};

/** The device itself answered with a nonzero status. */
class DeviceDCPError : public DCPError
{
public:
    explicit DeviceDCPError (int32_t status);
};

/** Text of a DCP status; anything outside 0..15 is "unknown error". */
std::string dcpStatusText (int32_t status);

/** The system's text for an error code, as the system returns it (with its line end); empty for 0. */
std::string windowsErrorText (uint32_t code);

} // namespace kelva::dice
