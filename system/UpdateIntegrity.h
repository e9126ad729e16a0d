#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The checks every downloaded update file passes before it is used: the Ed25519 signature of the
// update manifest and the SHA-256 digests the signed manifest gives for the files it names.
namespace UpdateIntegrity
{
// The SHA-256 digest of the bytes in lower-case hexadecimal digits.
juce::String sha256 (const void* data, size_t size);

// True when the digest is given (64 hexadecimal digits) and equals the bytes' own.
bool hasDigest (const juce::MemoryBlock& bytes, const juce::String& expectedDigest);

// True when signatureText (128 hexadecimal digits; white space around it is ignored) is an
// Ed25519 signature of exactly these bytes by one of the keys (64 hexadecimal digits each).
bool isSignedByOneOf (const juce::MemoryBlock& bytes, const juce::String& signatureText,
                      const juce::StringArray& publicKeys);
} // namespace UpdateIntegrity
