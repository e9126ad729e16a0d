#pragma once

#include "system/UpdateTrustAnchors.h"
#include "testing/LoopbackHttpServer.h"

#include <juce_core/juce_core.h>
#include <sodium.h>

#include <array>
#include <map>
#include <string>
#include <utility>

// The maker's download server for update tests: a loopback server under "FirmwareAssets/RAVIX/"
// (or another folder) and a signing key made for this run (no private key lives in the sources).
// Manifests are published with their signature file unless a test asks otherwise.
class SignedUpdateServer
{
public:
    explicit SignedUpdateServer (std::string folderPath = "/FirmwareAssets/RAVIX/") : folder (std::move (folderPath))
    {
        [[maybe_unused]] const int ready = sodium_init();
        crypto_sign_keypair (publicKey.data(), secretKey.data());
    }

    ~SignedUpdateServer() { sodium_memzero (secretKey.data(), secretKey.size()); }

    // The base address to store in "firmwareAssetsBase" (or the setting of the folder served).
    juce::String base() const { return juce::String (server.baseAddress()) + folder; }

    UpdateTrustAnchors anchors() const
    {
        UpdateTrustAnchors trusted;
        trusted.manifestKeys.add (hex (publicKey.data(), publicKey.size()));
        return trusted;
    }

    std::string sign (const std::string& bytes) const
    {
        std::array<unsigned char, crypto_sign_BYTES> signature {};
        crypto_sign_detached (signature.data(), nullptr, reinterpret_cast<const unsigned char*> (bytes.data()),
                              bytes.size(), secretKey.data());
        return hex (signature.data(), signature.size()).toStdString();
    }

    static juce::String sha256 (const std::string& bytes)
    {
        std::array<unsigned char, crypto_hash_sha256_BYTES> digest {};
        crypto_hash_sha256 (digest.data(), reinterpret_cast<const unsigned char*> (bytes.data()), bytes.size());
        return hex (digest.data(), digest.size());
    }

    static std::string manifestText (const std::map<juce::String, juce::String>& attributes)
    {
        juce::XmlElement root ("UpdateManifest");
        for (const auto& [name, value] : attributes)
            root.setAttribute (name, value);
        return root.toString().toStdString();
    }

    // Serves the manifest with these attributes and, unless given otherwise, its signature.
    void publishManifest (const std::map<juce::String, juce::String>& attributes)
    {
        const auto text = manifestText (attributes);
        publish ("UpdateManifest_v3.xml", text);
        publish ("UpdateManifest_v3.xml.sig", sign (text));
    }

    void publish (const std::string& name, const std::string& bytes, int status = 200)
    {
        server.script (folder + name, { { status, bytes } });
    }

    std::size_t requestsFor (const std::string& name) const
    {
        std::size_t count = 0;
        for (const auto& request : server.requests())
            count += request.path == folder + name ? 1u : 0u;
        return count;
    }

    LoopbackHttpServer server;

private:
    std::string folder;

    static juce::String hex (const unsigned char* bytes, size_t size)
    {
        return juce::String::toHexString (bytes, (int) size, 0);
    }

    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey {};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey {};
};
