#pragma once

#include <cstdint>

namespace brenwick
{

// Status of an installer operation: 0 success, the installer's own 0xEE...... codes, Windows
// error codes (plain or as facility-7 HRESULT), NTSTATUS values. A type of its own so that
// BWFormat prints it as a status with its name rather than as a plain number.
struct BWSTATUS
{
    uint32_t value = 0;

    constexpr BWSTATUS() = default;
    constexpr BWSTATUS(uint32_t code)
        : value(code) {} // NOLINT: codes convert freely
    constexpr operator uint32_t() const { return value; }
};

#define BWSTATUS_DEF(name, code) constexpr BWSTATUS name{code};
#include "BWStatusList.inc"
#undef BWSTATUS_DEF

// Base of C runtime errors carried as status: 0xE0010000 | (errno & 0xFFFF).
constexpr uint32_t BWSTATUS_CRT_ERROR_BASE = 0xE0010000;

constexpr BWSTATUS BWStatusFromErrno(int error)
{
    return BWSTATUS_CRT_ERROR_BASE | (static_cast<uint32_t>(error) & 0xFFFF);
}

// The installer's own name of a code, or nullptr.
const char* BWStatusName(uint32_t code);
// Name from the public Windows error list (ERROR_, E_, CO_, SPAPI_, SEC_, CRYPT_, NTE_, CERT_,
// RO_), keyed by the full 32-bit value, or nullptr.
const char* BWWin32ErrorName(uint32_t code);
// Name from the public NTSTATUS list (STATUS_, RPC_, DBG_, EPT_), or nullptr.
const char* BWNtStatusName(uint32_t code);
// The name shown in a status text: own name, Windows error name of the code, Windows error name
// of the low 16 bits for facility 7, NTSTATUS name; "ERROR_SUCCESS" for 0; "unknown" otherwise.
const char* BWStatusDisplayName(uint32_t code);

} // namespace brenwick
