#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// A JSON file holding one object of named items, rewritten in full after every change:
// { "TABLENAME": <the file's stem>, "ITEMS": { <item>: { <property>: <value>, ... }, ... } }.
// Message thread only.
class JsonTable
{
public:
    // Loads the table from the file, or starts an empty one when the file is missing or not
    // a table (a file that is not even JSON, nests too deep or holds a number that cannot be
    // held as written is kept beside as "<name>.bad"), then saves it.
    explicit JsonTable (const juce::String& filePath);
    // Saves.
    ~JsonTable();

    // Writes the whole table; the old file is replaced only by a complete new one. False when
    // anything failed, the old file then left as it was.
    bool save();

    // Void when the item or its property is absent.
    juce::var getItemProperty (const juce::String& item, const juce::Identifier& property) const;

    // A table holds at most this many items, so that it always loads again: a new item past them
    // is not added (the sample it names keeps no path or gain in the file).
    static constexpr int maxItems = 20000;

    // Creates the item when absent, sets the property, then saves.
    void setItemProperty (const juce::String& item, const juce::Identifier& property, const juce::var& value);

    // Any number of changes through the setter given to the function, then one save.
    class ItemSetter
    {
    public:
        void setItemProperty (const juce::String& item, const juce::Identifier& property, const juce::var& value);

    private:
        friend class JsonTable;
        explicit ItemSetter (JsonTable& owner) : table (owner) {}
        JsonTable& table;
    };
    bool setItemProperties (const std::function<void (ItemSetter&)>& changes);

    const juce::var& getRoot() const { return root; }
    const juce::String& getFilePath() const { return filePath; }

    // The table's name for a file path: the part after the last folder separator, up to its
    // last "." when there is one.
    static juce::String stemOf (const juce::String& filePath);

    static const juce::Identifier tableNameKey; // "TABLENAME"
    static const juce::Identifier itemsKey; //     "ITEMS"

private:
    void load();
    void startEmptyTable();
    bool putItemProperty (const juce::String& item, const juce::Identifier& property, const juce::var& value);

    juce::var root;
    juce::String filePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JsonTable)
};
