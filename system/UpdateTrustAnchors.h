#pragma once

#include <juce_core/juce_core.h>

// Whom an update must come from: the Ed25519 public keys allowed to sign the update manifest
// (several, so that a key can be replaced) and the publisher an installer's code signature must
// name. Both are fixed when the application is built; a build without them accepts no update.
struct UpdateTrustAnchors
{
    // 64 hexadecimal digits each.
    juce::StringArray manifestKeys;
    juce::String installerPublisher;

    // The values this build was made with (the CMake cache values RAVIX_UPDATE_SIGNING_KEYS
    // and RAVIX_INSTALLER_PUBLISHER).
    static UpdateTrustAnchors builtIn();
};
