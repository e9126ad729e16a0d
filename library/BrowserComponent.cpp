#include "BrowserComponent.h"

#include "core/UserSettings.h"
#include "core/SettingKeys.h"
#include "core/Identifiers.h"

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
        const auto picture = scribbleFolder.getChildFile ("scribble" + juce::String (n) + ".png");
        if (picture.existsAsFile())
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

bool BrowserComponent::loadProfile (const juce::String& path, juce::ValueTree& model,
                                    const juce::File& /*scribbleFolder*/, bool /*reannounce*/)
{
    if (! model.isValid())
        return false;

    const juce::File file (path);
    juce::ZipFile zip (file);
    const auto* entry = zip.getEntry ("profile.xml");
    if (entry == nullptr)
        return false;
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (*entry));
    if (in == nullptr)
        return false;
    const auto xml = juce::parseXML (in->readEntireStreamAsString());
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (model.getType().toString()))
        return false;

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
