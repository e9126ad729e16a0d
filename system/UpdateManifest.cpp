#include "UpdateManifest.h"

#include <array>
#include <cstdint>
#include "core/GuardedXmlReader.h"
#include "core/RegularFile.h"

namespace
{
std::array<uint64_t, 4> versionNumbers (const juce::String& text)
{
    std::array<uint64_t, 4> numbers {};
    const auto pieces = juce::StringArray::fromTokens (text, ".", "");
    for (int i = 0; i < juce::jmin (4, pieces.size()); ++i)
    {
        // The leading decimal number of the piece; a number too long to hold stays at the top.
        uint64_t value = 0;
        for (auto c : pieces[i])
        {
            if (c < '0' || c > '9')
                break;
            value = value > (UINT64_MAX - 9) / 10 ? UINT64_MAX : value * 10 + (uint64_t) (c - '0');
        }
        numbers[(size_t) i] = value;
    }
    return numbers;
}
} // namespace

std::optional<UpdateManifest> UpdateManifest::parse (const juce::String& xmlText)
{
    // Signed, but still read as any other XML from outside: a text the framework's parser
    // cannot finish (deep nesting, a processing instruction inside an element) is no manifest.
    juce::String error;
    const auto root = GuardedXmlReader::readText (xmlText, error);
    if (root == nullptr)
        return std::nullopt;

    UpdateManifest manifest;
    manifest.version = root->getStringAttribute ("version");
    manifest.optional = root->getBoolAttribute ("optional");
    manifest.fullNotes = root->getStringAttribute ("RavixFirmwareUpdateInfo");
    manifest.miniVersion = root->getStringAttribute ("miniVersion");
    manifest.miniOptional = root->getBoolAttribute ("miniOptional");
    manifest.miniNotes = root->getStringAttribute ("MiniFirmwareUpdateInfo");
    manifest.appVersion = root->getStringAttribute ("appVersion");
    manifest.appOptional = root->getBoolAttribute ("appOptional");
    manifest.appNotes = root->getStringAttribute ("appUpdateInfo");
    manifest.appFileName = root->getStringAttribute ("appFileName");
    manifest.firmwareSha256 = root->getStringAttribute ("firmwareSha256");
    manifest.miniFirmwareSha256 = root->getStringAttribute ("miniFirmwareSha256");
    manifest.appFileSha256 = root->getStringAttribute ("appFileSha256");
    manifest.appInstallerSha256 = root->getStringAttribute ("appInstallerSha256");
    if (! RegularFile::isPlainFileName (manifest.appFileName))
        return std::nullopt;
    return manifest;
}

bool UpdateManifest::isNewerVersion (const juce::String& candidate, const juce::String& current)
{
    return versionNumbers (candidate) > versionNumbers (current);
}
