#include "JsonTable.h"

#include "core/AppFolders.h"
#include "core/GuardedJsonReader.h"

#include <string>

namespace
{
int hexValueOf (juce::String::CharPointerType p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The framework writes a character beyond the 16-bit range (an emoji in a file name) as the two
// escaped halves of its UTF-16 form, and its parser reads each half back as a character of its
// own: the sample's name and path would come back changed. Such characters are written as they are.
juce::String withWholeCharacters (const juce::String& json)
{
    std::u32string out;
    for (auto p = json.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c != '\\' || p.isEmpty())
        {
            out += (char32_t) c;
            continue;
        }
        if (*p == 'u')
            if (const auto high = hexValueOf (p + 1); high >= 0xd800 && high <= 0xdbff)
            {
                // Four hex digits follow the 'u': what comes after them is still within the text.
                const auto next = p + 5;
                if (*next == '\\' && *(next + 1) == 'u')
                    if (const auto low = hexValueOf (next + 2); low >= 0xdc00 && low <= 0xdfff)
                    {
                        out += (char32_t) (0x10000 + ((high - 0xd800) << 10) + (low - 0xdc00));
                        p = next + 6;
                        continue;
                    }
            }
        // Any other escape stays as written, the character after the backslash with it.
        out += U'\\';
        out += (char32_t) p.getAndAdvance();
    }
    return juce::String (
        juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (out.c_str())));
}

// juce::var counts arrays as objects too; a table's members are JSON objects only.
bool isJsonObject (const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}
} // namespace

static_assert (JsonTable::maxItems <= GuardedJsonReader::Limits {}.maxMembers, "a full table must load again");

const juce::Identifier JsonTable::tableNameKey ("TABLENAME");
const juce::Identifier JsonTable::itemsKey ("ITEMS");

JsonTable::JsonTable (const juce::String& path) : filePath (path)
{
    load();
    save();
}

JsonTable::~JsonTable()
{
    save();
}

juce::String JsonTable::stemOf (const juce::String& path)
{
    // juce::File splits at the platform's separator, which is the backslash on Windows.
    return juce::File::createFileWithoutCheckingPath (path).getFileNameWithoutExtension();
}

void JsonTable::load()
{
    const juce::File file = filePath.isNotEmpty() ? juce::File (filePath) : juce::File();
    if (file != juce::File() && file.existsAsFile())
    {
        const auto text = file.loadFileAsString();
        juce::var parsed;
        const auto parse = GuardedJsonReader::parse (text, parsed);
        if (parse.failed())
        {
            // Not silently thrown away: what was there stays readable beside the new table.
            const auto kept = file.getSiblingFile (file.getFileName() + ".bad");
            DBG ("Sample table " << filePath << " is not JSON (" << parse.getErrorMessage() << "), kept as "
                                 << kept.getFullPathName());
            file.copyFileTo (kept);
        }
        else if (isJsonObject (parsed.getProperty (itemsKey, {}))
                 && parsed.getProperty (tableNameKey, {}).toString().isNotEmpty())
        {
            root = parsed;
            return;
        }
    }
    startEmptyTable();
}

void JsonTable::startEmptyTable()
{
    auto* table = new juce::DynamicObject();
    table->setProperty (tableNameKey, stemOf (filePath));
    table->setProperty (itemsKey, new juce::DynamicObject());
    root = juce::var (table);
}

bool JsonTable::save()
{
    if (filePath.isEmpty())
        return false;
    const auto text = withWholeCharacters (juce::JSON::toString (root, false, 20));
    return writeDataToFile (juce::File (filePath), text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::var JsonTable::getItemProperty (const juce::String& item, const juce::Identifier& property) const
{
    const auto itemObject = root.getProperty (itemsKey, {}).getProperty (item, {});
    return isJsonObject (itemObject) ? itemObject.getProperty (property, {}) : juce::var();
}

bool JsonTable::putItemProperty (const juce::String& item, const juce::Identifier& property, const juce::var& value)
{
    auto* rootObject = root.getDynamicObject();
    if (! isJsonObject (root.getProperty (itemsKey, {})))
        rootObject->setProperty (itemsKey, new juce::DynamicObject());
    auto* items = root.getProperty (itemsKey, {}).getDynamicObject();
    if (! isJsonObject (items->getProperty (item)))
    {
        if (items->getProperties().size() >= maxItems)
        {
            DBG ("Table " << filePath << " is full: " << item << " not added");
            return false;
        }
        items->setProperty (item, new juce::DynamicObject());
    }
    items->getProperty (item).getDynamicObject()->setProperty (property, value);
    return true;
}

void JsonTable::setItemProperty (const juce::String& item, const juce::Identifier& property, const juce::var& value)
{
    if (putItemProperty (item, property, value))
        save();
}

void JsonTable::ItemSetter::setItemProperty (const juce::String& item, const juce::Identifier& property,
                                             const juce::var& value)
{
    table.putItemProperty (item, property, value);
}

bool JsonTable::setItemProperties (const std::function<void (ItemSetter&)>& changes)
{
    ItemSetter setter (*this);
    changes (setter);
    return save();
}
