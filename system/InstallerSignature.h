#pragma once

#include <juce_core/juce_core.h>

// The code signature of a downloaded installer: on Windows a valid Authenticode signature
// (revocation checked over the whole chain, no user interface) whose signer is the pinned
// publisher. Elsewhere installers carry no such signature and the digest alone decides.
namespace InstallerSignature
{
enum class Outcome
{
    trusted,
    untrusted,
    notApplicable
};

// heldFile is the platform's handle of the open installer (see InstallerLauncher); an empty
// publisher trusts nobody.
Outcome check (void* heldFile, const juce::File& installer, const juce::String& publisher);
} // namespace InstallerSignature
