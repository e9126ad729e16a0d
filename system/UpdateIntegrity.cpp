/*
 * Checks downloaded bytes with libsodium, against a digest or against a list of signing keys.
 * Expected values arrive as hexadecimal text and must decode to the exact size before anything is
 * compared. If the library cannot start, the digest is empty and both checks fail.
 */
#include "UpdateIntegrity.h"

#include <sodium.h>

#include <array>

namespace
{
bool sodiumReady()
{
    // The static runs the initialisation once, even with several threads calling; sodium_init
    // gives 1 when it was already done, which counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Exactly the expected number of bytes from hexadecimal digits, nothing else.
template <size_t size>
bool bytesFromHex (const juce::String& text, std::array<unsigned char, size>& bytes)
{
    const auto digits = text.trim();
    // Two digits make a byte, so a 32-byte digest needs exactly 64.
    if ((size_t) digits.length() != size * 2 || ! digits.containsOnly ("0123456789abcdefABCDEF"))
        return false;
    size_t written = 0;
    const auto utf8 = digits.toStdString();
    return sodium_hex2bin (bytes.data(), size, utf8.c_str(), utf8.size(), nullptr, &written, nullptr) == 0
           && written == size;
}
} // namespace

juce::String UpdateIntegrity::sha256 (const void* data, size_t size)
{
    if (! sodiumReady())
        return {};
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest {};
    crypto_hash_sha256 (digest.data(), static_cast<const unsigned char*> (data), size);
    // 32 bytes give 64 digits, plus one place for the terminating zero.
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex {};
    sodium_bin2hex (hex.data(), hex.size(), digest.data(), digest.size());
    return juce::String (hex.data());
}

bool UpdateIntegrity::hasDigest (const juce::MemoryBlock& bytes, const juce::String& expectedDigest)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> expected {};
    if (! bytesFromHex (expectedDigest, expected))
        return false;
    const auto actual = sha256 (bytes.getData(), bytes.getSize());
    // The decoded bytes only proved the format; the texts are compared, ignoring case because
    // sha256 writes lower-case digits.
    return actual.isNotEmpty() && actual.equalsIgnoreCase (expectedDigest.trim());
}

bool UpdateIntegrity::isSignedByOneOf (const juce::MemoryBlock& bytes, const juce::String& signatureText,
                                       const juce::StringArray& publicKeys)
{
    std::array<unsigned char, crypto_sign_BYTES> signature {};
    if (! sodiumReady() || ! bytesFromHex (signatureText, signature))
        return false;
    // A malformed key is skipped, so the others still count; an empty list accepts nothing.
    for (const auto& keyText : publicKeys)
    {
        std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key {};
        if (bytesFromHex (keyText, key)
            && crypto_sign_verify_detached (signature.data(), static_cast<const unsigned char*> (bytes.getData()),
                                            bytes.getSize(), key.data())
                   == 0)
            return true;
    }
    return false;
}
