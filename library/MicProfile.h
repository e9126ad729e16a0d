#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <exception>
#include <memory>

// A mic profile file that cannot be used: unreadable, not XML or not a mic profile. The loader
// has already told the user why.
class CorruptedMicProfileException : public std::exception
{
public:
    explicit CorruptedMicProfileException (juce::String subjectName);

    juce::String subject; // the file or profile concerned
    juce::String detail;
    juce::String message { "Corrupted or erroneous mic profile was loaded" };
};

// One ".ravixMicProfile" file in memory: a "MicProfileTree" root with one child per model tree
// ("dspTreeMicProfile", "setupTreeMicProfile", "micProfileUIMicProfile"), the XML image that a
// save writes, and whether it holds changes not yet written (mirrored in the user setting
// "isMicProfileDirty", which the browser's rows show). Only the mic profile manager makes them.
// Message thread only.
class MicProfile
{
public:
    // A new profile holding the model tree's properties, for the file, which is created empty at
    // once; the caller adds the other trees and saves. Throws std::runtime_error when the file
    // cannot be created, CorruptedMicProfileException on any other failure.
    MicProfile (const juce::ValueTree& modelTree, const juce::File& target);

    // Loads the file and merges its "dspTree" and "setupTree" children into the model root's
    // trees of those names. Throws CorruptedMicProfileException (subject: the file name) when
    // the file is no mic profile; the model is then untouched.
    MicProfile (const juce::File& source, juce::ValueTree modelRoot);

    // A profile of the model tree kept in memory only, for when no file could be opened or made:
    // its file is the target, which a save then tries to write.
    static std::shared_ptr<MicProfile> inMemory (const juce::ValueTree& modelTree, const juce::File& target);

    // Writes the snapshot when dirty or forced; false (after an alert) when it cannot be written.
    // The new file is whole at once; unless flushedNow, it reaches the disk on the flushing thread
    // (RegularFile::flushToDiskLater) instead of before the call returns.
    bool save (bool force, bool flushedNow = true);
    // Moves the file into the mic profiles folder under the new name; false (after an alert)
    // when the name is refused or the file cannot be moved.
    bool rename (const juce::String& newName);

    void setDirty (bool isDirty);
    bool isDirty() const noexcept { return dirty; }

    // Stores one property change of a model tree; false when the profile has no child for it.
    bool copyProperty (const juce::Identifier& treeType, const juce::Identifier& property, const juce::var& value);
    void removePropertyEverywhere (const juce::Identifier& property);

    void addTree (const juce::ValueTree& modelTree);
    // Adds the tree with its properties; false when the profile already holds a tree of its type.
    bool addTreeAndCopy (const juce::ValueTree& modelTree);
    bool hasTree (const juce::ValueTree& modelTree) const;
    // Sets the profile's properties of the tree's type on the tree.
    void applyToTree (juce::ValueTree modelTree) const;
    // The child belonging to that model tree; an invalid tree when there is none.
    juce::ValueTree getChildTreeByName (const juce::Identifier& treeType) const;
    // The model tree types of the children, index for index.
    const juce::Array<juce::Identifier>& getTreeIds() const noexcept { return treeIds; }

    void refreshSnapshot();
    // The live trees (not the snapshot) as a mic profile file; false when it cannot be written.
    bool writeTreesTo (const juce::File& target) const;

    // False for an empty name or one holding a character that file systems refuse in names.
    static bool isAcceptableName (const juce::String& profileName);

    juce::String getFileName() const { return name + fileExtension; }
    juce::String getName() const { return name; }
    juce::File getLocation() const { return location; }
    juce::File getFile() const { return file != nullptr ? *file : juce::File(); }
    juce::ValueTree getRoot() const { return root; }
    juce::String getExtension() const { return fileExtension; }

    static const juce::String extension; // ".ravixMicProfile"

private:
    MicProfile();
    void load (juce::ValueTree modelRoot, const juce::File& source);
    void addTreeWithProperties (const juce::ValueTree& modelTree);
    // The model tree a child of the file stands for: its type up to the suffix.
    juce::Identifier modelTreeIdOf (const juce::ValueTree& child) const;

    juce::String fileExtension { extension };
    juce::String treeSuffix { "MicProfile" };
    juce::Identifier rootType { "MicProfileTree" };
    bool dirty = false;
    juce::String name;
    juce::File location;
    juce::ValueTree root;
    std::shared_ptr<juce::File> file;
    std::unique_ptr<juce::XmlElement> snapshot;
    juce::Array<juce::Identifier> treeIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicProfile)
};
