/*
 * Keeps a mic profile in two forms: the live trees under root, which property changes go to, and
 * an XML snapshot, which save writes. A change made with copyProperty therefore reaches the file
 * only when refreshSnapshot runs before save. Loading reads and checks the file, takes it as root
 * and snapshot and sets the mic values on the model; a new profile copies a model tree instead.
 * treeIds runs in step with root's children, and finding a child by its model tree type depends on
 * that.
 */
#include "MicProfile.h"

#include "LibraryAlerts.h"

#include "core/AppFolders.h"
#include "core/GuardedXmlReader.h"
#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "core/RegularFile.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include <stdexcept>

namespace
{
void warnAboutProfile (const juce::String& title, const juce::String& message)
{
    LibraryAlerts::warn (translateText (title), translateText (message));
}

// "Voice.ravixMicProfile" gives "Voice"; a name without the extension, such as "Voice.xml", comes
// back whole. The match minds upper and lower case.
juce::String profileNameOf (const juce::File& file)
{
    return file.getFileName().upToFirstOccurrenceOf (MicProfile::extension, false, false);
}

// A shared profile file chooses by its element names which model tree each child lands in: only
// the mic trees may be set from it (the view switches reach the manager's own tree through
// applyToTree). Any other child stays in the profile and is written back, never merged.
bool isMergedIntoModel (const juce::Identifier& treeId)
{
    return treeId == Ids::dspTree || treeId == Ids::setupTree;
}

// Each property of the source, in its order, set on the destination (notifying where it changes).
void setPropertiesOf (const juce::ValueTree& source, juce::ValueTree destination)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto property = source.getPropertyName (i);
        destination.setProperty (property, source[property], nullptr);
    }
}

bool writeProfileXml (const juce::XmlElement& element, const juce::File& target, bool flushedNow)
{
    // Written into a sibling temporary file that replaces the target only when it is complete,
    // so a failed save never leaves a half-written profile.
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    const auto text = element.toString (format);
    if (! writeDataToFile (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), flushedNow))
        return false;
    // The new content is already in place here; only forcing it to the disk is put off, so the
    // result tells nothing about that later step.
    if (! flushedNow)
        RegularFile::flushToDiskLater (target);
    return true;
}
} // namespace

const juce::String MicProfile::extension { ".ravixMicProfile" };

CorruptedMicProfileException::CorruptedMicProfileException (juce::String subjectName)
    : subject (std::move (subjectName))
{}

MicProfile::MicProfile() : root (rootType)
{}

MicProfile::MicProfile (const juce::ValueTree& modelTree, const juce::File& target) : MicProfile()
{
    location = target;
    name = profileNameOf (target);
    try
    {
        addTreeWithProperties (modelTree);
        file = std::make_shared<juce::File> (target);
        // A file that already exists keeps its content until the caller saves.
        if (! target.exists() && target.create().failed())
        {
            warnAboutProfile ("Error Creating Mic Profile File!",
                              "An error occurred when creating a mic profile from your current mic profile settings.");
            throw std::runtime_error ("An error occured while creating a file");
        }
    }
    catch (const std::exception& e)
    {
        throw std::runtime_error (e.what());
    }
    catch (...)
    {
        throw CorruptedMicProfileException (name);
    }
    setDirty (false);
}

MicProfile::MicProfile (const juce::File& source, juce::ValueTree modelRoot) : MicProfile()
{
    load (std::move (modelRoot), source);
    setDirty (false);
}

std::shared_ptr<MicProfile> MicProfile::inMemory (const juce::ValueTree& modelTree, const juce::File& target)
{
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<MicProfile> profile (new MicProfile());
    profile->location = target;
    profile->name = profileNameOf (target);
    profile->file = std::make_shared<juce::File> (target);
    profile->addTreeWithProperties (modelTree);
    profile->setDirty (false);
    return profile;
}

void MicProfile::load (juce::ValueTree modelRoot, const juce::File& source)
{
    file = std::make_shared<juce::File> (source);
    name = profileNameOf (source);
    location = source;

    juce::String error;
    auto element = GuardedXmlReader::readFile (source, error);
    if (element == nullptr)
    {
        LibraryAlerts::warn (
            translateText ("Parsing Error"),
            translateText ("The mic profile could not be parsed to a valid XML Element. Attempting Recovery...") + "\n"
                + translateText ("Error: ") + error);
        throw CorruptedMicProfileException (source.getFileName());
    }

    // An element that is too large is not turned into trees: the empty tree fails the type test
    // below and is refused like a foreign root.
    const auto tooLarge = ModelTree::checkSize (*element);
    auto tree = tooLarge.isEmpty() ? juce::ValueTree::fromXml (*element) : juce::ValueTree();
    // Done before the merge below, which copies the children's properties into the model.
    for (auto child : tree)
        ModelTree::dropNonFiniteNumbers (child, modelRoot.getChildWithName (modelTreeIdOf (child)));
    if (! tree.hasType (rootType))
    {
        warnAboutProfile ("Incompatible Profile",
                          "The mic profile you are trying to load has been corrupted or is not a valid mic profile.");
        throw CorruptedMicProfileException (source.getFileName());
    }

    root = tree;
    // This is the element as it was read, so a forced save without refreshSnapshot writes the
    // content that was loaded.
    snapshot = std::move (element);
    for (const auto& child : root)
    {
        const auto treeId = modelTreeIdOf (child);
        if (isMergedIntoModel (treeId))
            if (auto target = modelRoot.getChildWithName (treeId); target.isValid())
                setPropertiesOf (child, target);
        // Children that are not merged are listed too; otherwise the indexes would no longer match
        // root's children.
        treeIds.add (treeId);
    }
}

// "dspTreeMicProfile" gives "dspTree". A type without the suffix is kept whole, and so is plain
// "MicProfile", where cutting would leave an empty identifier.
juce::Identifier MicProfile::modelTreeIdOf (const juce::ValueTree& child) const
{
    const auto type = child.getType().toString();
    const auto cut = type.upToFirstOccurrenceOf (treeSuffix, false, false);
    return cut.isNotEmpty() ? cut : type;
}

bool MicProfile::save (bool force, bool flushedNow)
{
    if (! dirty && ! force)
        return true;
    // A profile without snapshot or file ends like a failed write: an alert, false, and the dirty
    // mark stays.
    if (snapshot != nullptr && file != nullptr && writeProfileXml (*snapshot, *file, flushedNow))
    {
        setDirty (false);
        return true;
    }
    warnAboutProfile ("Error Saving Mic Profile!", "An error occurred when saving your current mic profile settings.");
    return false;
}

bool MicProfile::rename (const juce::String& newName)
{
    // The name becomes part of a path: a separator in it would move the file out of the folder.
    if (isAcceptableName (newName) && file != nullptr)
    {
        const auto target = getMicProfilesFolder().getChildFile (newName + fileExtension);
        // Name, location and file change together and only after the move, so a refused move
        // leaves the profile pointing at its old file.
        if (file->moveFileTo (target))
        {
            name = newName;
            location = target;
            file = std::make_shared<juce::File> (target);
            return true;
        }
    }
    warnAboutProfile ("Error Renaming Mic Profile", "An error occurred while renaming the mic profile. You may have "
                                                    "used an illegal character in the file name");
    return false;
}

bool MicProfile::isAcceptableName (const juce::String& profileName)
{
    return profileName.isNotEmpty() && ! profileName.containsAnyOf (RegularFile::forbiddenNameCharacters);
}

void MicProfile::setDirty (bool isDirty)
{
    auto& settings = UserSettings::get();
    // The stored setting is compared too: a fresh profile starts with dirty false, yet the setting
    // may still say true from an earlier one and must then be rewritten. When both agree, the
    // settings are not saved again.
    if (isDirty == dirty && isDirty == settings.getBoolValue (SettingKeys::isMicProfileDirty, false))
        return;
    dirty = isDirty;
    settings.setValue (SettingKeys::isMicProfileDirty, isDirty);
    UserSettings::save();
}

bool MicProfile::copyProperty (const juce::Identifier& treeType, const juce::Identifier& property,
                               const juce::var& value)
{
    auto child = root.getChildWithName (treeType.toString() + treeSuffix);
    if (! child.isValid())
        return false;
    // Asking hasProperty first matters for a void value, which equals what a missing property
    // reads as.
    if (! child.hasProperty (property) || child[property] != value)
    {
        child.setProperty (property, value, nullptr);
        if (! dirty)
            setDirty (true);
    }
    return true;
}

// Touches neither the dirty flag nor the snapshot: to reach the file, the removal needs
// refreshSnapshot and, unless the profile is dirty anyway, a forced save.
void MicProfile::removePropertyEverywhere (const juce::Identifier& property)
{
    for (auto child : root)
        child.removeProperty (property, nullptr);
}

void MicProfile::addTree (const juce::ValueTree& modelTree)
{
    treeIds.add (modelTree.getType());
    const juce::Identifier childType (modelTree.getType().toString() + treeSuffix);
    if (! root.getChildWithName (childType).isValid())
        root.appendChild (juce::ValueTree (childType), nullptr);
}

bool MicProfile::addTreeAndCopy (const juce::ValueTree& modelTree)
{
    if (hasTree (modelTree))
        return false;
    addTreeWithProperties (modelTree);
    return true;
}

void MicProfile::addTreeWithProperties (const juce::ValueTree& modelTree)
{
    addTree (modelTree);
    // addTree has to come first, as the child looked up here must exist for the properties to land
    // in the profile.
    setPropertiesOf (modelTree, root.getChildWithName (modelTree.getType().toString() + treeSuffix));
    refreshSnapshot();
}

bool MicProfile::hasTree (const juce::ValueTree& modelTree) const
{
    return treeIds.contains (modelTree.getType());
}

// A type the profile lacks yields an invalid tree without properties, so the model tree stays
// unchanged. Properties that only the model tree has are kept.
void MicProfile::applyToTree (juce::ValueTree modelTree) const
{
    setPropertiesOf (getChildTreeByName (modelTree.getType()), modelTree);
}

// The position in treeIds is taken as the child's position in root, so both have to be extended
// together.
juce::ValueTree MicProfile::getChildTreeByName (const juce::Identifier& treeType) const
{
    const int index = treeIds.indexOf (treeType);
    if (index < 0 || index >= root.getNumChildren())
        return {};
    return root.getChild (index);
}

void MicProfile::refreshSnapshot()
{
    snapshot = root.createXml();
}

// Built from root, so changes not yet in the snapshot are included, while snapshot, file and dirty
// flag stay as they are.
bool MicProfile::writeTreesTo (const juce::File& target) const
{
    const auto element = root.createXml();
    return element != nullptr && writeProfileXml (*element, target, true);
}
