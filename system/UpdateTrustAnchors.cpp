/*
 * Turns two build-time macros into the list of manifest keys and the publisher name.
 */
#include "UpdateTrustAnchors.h"

#ifndef RAVIX_UPDATE_SIGNING_KEYS
#define RAVIX_UPDATE_SIGNING_KEYS ""
#endif
#ifndef RAVIX_INSTALLER_PUBLISHER
#define RAVIX_INSTALLER_PUBLISHER ""
#endif

UpdateTrustAnchors UpdateTrustAnchors::builtIn()
{
    UpdateTrustAnchors anchors;
    anchors.manifestKeys = juce::StringArray::fromTokens (RAVIX_UPDATE_SIGNING_KEYS, ",; ", "");
    // Adjacent separators, as in "a, b", leave empty pieces.
    anchors.manifestKeys.removeEmptyStrings();
    anchors.installerPublisher = RAVIX_INSTALLER_PUBLISHER;
    return anchors;
}
