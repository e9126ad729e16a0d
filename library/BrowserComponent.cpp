#include "BrowserComponent.h"

#include "core/UserSettings.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"
#include "core/AppFolders.h"
#include "core/GuardedArchive.h"
#include "core/GuardedXmlReader.h"
#include "core/RegularFile.h"

namespace
{
// Trees of transient or device-side state that a profile never holds.
const juce::Identifier treesNotInProfiles[] { "globalTree", "previewTrack", Ids::volatileTree, "recordNotificationTree",
                                              Ids::dspTree, Ids::diceTree,  Ids::setupTree,    "sampleDropTree" };

std::unique_ptr<juce::XmlElement> profileXml (const juce::ValueTree& model)
{
    auto xml = model.createXml();
    if (xml == nullptr)
        return nullptr;
    while (auto* update = xml->getChildByName (Ids::browserUpdate.toString()))
        xml->removeChildElement (update, true);
    if (auto* fxClear = xml->getChildByName ("fxClear"))
        fxClear->setAttribute ("fxClearstate", "0");
    if (auto* selected = xml->getChildByName (Ids::selectedContext.toString()))
    {
        selected->setAttribute ("selectedID", "");
        selected->setAttribute ("numselected", "0");
    }
    for (const auto& name : treesNotInProfiles)
        while (auto* child = xml->getChildByName (name.toString()))
            xml->removeChildElement (child, true);
    return xml;
}

juce::String scribblePictureName (int strip)
{
    return "scribble" + juce::String (strip) + ".png";
}

void setEach (juce::ValueTree& target, const juce::ValueTree& source)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        target.setProperty (name, source.getProperty (name), nullptr);
    }
}
} // namespace

BrowserComponent::BrowserComponent (std::shared_ptr<juce::ValueTree> modelRoot) : root (std::move (modelRoot))
{}

bool BrowserComponent::saveProfile (const juce::File& destination, const juce::ValueTree& model,
                                    const juce::File& scribbleFolder)
{
    const auto xml = profileXml (model);
    if (xml == nullptr)
        return false;

    const auto text = xml->toString();
    juce::ZipFile::Builder zip;
    zip.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true), 0,
                  "profile.xml", juce::Time::getCurrentTime());
    for (int n = 1; n <= 4; ++n)
    {
        const auto picture = scribbleFolder.getChildFile (scribblePictureName (n));
        if (RegularFile::isRegular (picture))
            zip.addFile (picture, 0);
    }

    juce::TemporaryFile temp (destination);
    {
        juce::FileOutputStream out (temp.getFile(), 32768);
        if (! out.openedOk() || ! zip.writeToStream (out, nullptr))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

bool BrowserComponent::loadProfile (const juce::String& path, juce::ValueTree& model, const juce::File& scribbleFolder,
                                    bool /*reannounce*/)
{
    lastError = {};
    if (! model.isValid())
    {
        lastError = "there is no model to load it into";
        return false;
    }

    const juce::File file (path);
    GuardedArchive archive (file);
    juce::MemoryBlock profileText;
    if (! archive.isOpen() || ! archive.readEntry ("profile.xml", profileText))
    {
        lastError = archive.getError();
        return false;
    }
    const auto xml = GuardedXmlReader::readBytes (profileText, lastError);
    if (xml == nullptr)
    {
        lastError = "its \"profile.xml\" cannot be read: " + lastError;
        return false;
    }
    if (! xml->getTagName().equalsIgnoreCase (model.getType().toString()))
    {
        lastError = "it is not a profile of this application";
        return false;
    }
    juce::MemoryBlock pictures[4];
    for (int n = 1; n <= 4; ++n)
        if (archive.hasEntry (scribblePictureName (n))
            && ! archive.readEntry (scribblePictureName (n), pictures[n - 1]))
        {
            lastError = archive.getError();
            return false;
        }

    // The folder holds the pictures of the profile in use, which a later save packs again.
    for (int n = 1; n <= 4; ++n)
    {
        const auto picture = scribbleFolder.getChildFile (scribblePictureName (n));
        const bool placed = archive.hasEntry (scribblePictureName (n))
                                ? writeDataToFile (picture, pictures[n - 1].getData(), pictures[n - 1].getSize())
                                : ! picture.exists() || picture.deleteFile();
        if (! placed)
        {
            lastError = "its scribble pictures cannot be placed in " + scribbleFolder.getFullPathName();
            return false;
        }
    }

    const auto loaded = juce::ValueTree::fromXml (*xml);
    setEach (model, loaded);
    for (const auto& child : loaded)
    {
        if (child.hasType ("AppTree"))
            continue;
        auto live = model.getOrCreateChildWithName (child.getType(), nullptr);
        setEach (live, child);
        for (const auto& grandChild : child)
        {
            auto liveGrandChild = live.getOrCreateChildWithName (grandChild.getType(), nullptr);
            setEach (liveGrandChild, grandChild);
        }
    }

    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, file.getFileName());
    loadedProfileThisRun = true;
    sendActionMessage ("Profile Loaded");
    return true;
}
