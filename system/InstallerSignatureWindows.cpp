/*
 * Has Windows verify the installer's signature through the handle already held open, then compares
 * the signing certificate's display name with the wanted publisher. The name is read from the
 * state that the verification leaves behind, so the order is fixed: verify, read the name, close
 * the state. The result is trusted when both tests pass and untrusted otherwise.
 */
#include "InstallerSignature.h"

#include <windows.h>
// After windows.h.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

namespace
{
// The simple display name of the certificate that signed the file, from the verified state.
juce::String signerName (HANDLE stateData)
{
    auto* provider = WTHelperProvDataFromStateData (stateData);
    auto* signer = provider != nullptr ? WTHelperGetProvSignerFromChain (provider, 0, FALSE, 0) : nullptr;
    if (signer == nullptr || signer->csCertChain == 0 || signer->pasCertChain == nullptr
        || signer->pasCertChain[0].pCert == nullptr)
        return {};
    const auto* certificate = signer->pasCertChain[0].pCert;
    const DWORD length = CertGetNameStringW (certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    // The length counts the terminating null, so 1 means an empty name.
    if (length <= 1)
        return {};
    std::vector<wchar_t> name (length);
    CertGetNameStringW (certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), length);
    return juce::String (name.data());
}
} // namespace

InstallerSignature::Outcome InstallerSignature::check (void* heldFile, const juce::File& installer,
                                                       const juce::String& publisher)
{
    if (publisher.isEmpty())
        return Outcome::untrusted;

    // Kept in a local because fileInfo holds a bare pointer into its text up to the last
    // WinVerifyTrust call.
    const auto path = installer.getFullPathName();
    WINTRUST_FILE_INFO fileInfo {};
    fileInfo.cbStruct = sizeof (fileInfo);
    fileInfo.pcwszFilePath = path.toWideCharPointer();
    fileInfo.hFile = static_cast<HANDLE> (heldFile);

    WINTRUST_DATA trust {};
    trust.cbStruct = sizeof (trust);
    trust.dwUIChoice = WTD_UI_NONE;
    trust.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &fileInfo;
    trust.dwStateAction = WTD_STATEACTION_VERIFY;
    trust.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG verdict = WinVerifyTrust (static_cast<HWND> (INVALID_HANDLE_VALUE), &action, &trust);
    // The signer is looked up only after a successful verdict, and the comparison is
    // case-sensitive.
    const bool fromPublisher = verdict == ERROR_SUCCESS && signerName (trust.hWVTStateData) == publisher;

    // Frees the state the verify call allocated, after a failed verdict too. The certificate read
    // by signerName goes with it, so this must come last.
    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust (static_cast<HWND> (INVALID_HANDLE_VALUE), &action, &trust);
    return fromPublisher ? Outcome::trusted : Outcome::untrusted;
}
