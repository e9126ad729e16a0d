// Outside Windows an in-memory registry of the process stands in for the Windows registry, with
// the rules the custom actions meet there: key and value names compared without case of ASCII
// letters, subkeys listed in name order and values in the order they were first written, a key
// with subkeys not deleted on its own, and a deleted key unusable through keys still open on it.
#include "RegistryKey.h"

#include <algorithm>
#include <map>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Windows error numbers, so that callers meet the same codes in both builds. IsNotFound accepts 2
// but not 1018, so a key deleted underneath its user is not mistaken for one that was never there.
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorNotFound = 2;
constexpr uint32_t kErrorKeyDeleted = 1018;

// Only a to z change; other letters keep their code units, so names that differ in the case of an
// accented letter stay two different names. The result serves for comparing and as map key, never
// as the name given back to callers.
BWWString Folded(const BWWString& name)
{
    BWWString folded = name;
    for (auto& c : folded)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<brenwick::BWWChar>(c - 'a' + 'A');
    }
    return folded;
}

// The data is kept as raw bytes whatever the type, so QueryBinaryData can return any value and the
// typed queries have to decode it.
struct Value
{
    BWWString name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// A node owns its subkeys by value, so erasing one map entry removes everything below it. The name
// keeps the spelling of the first creation, while the map's folded key decides lookup and listing
// order.
struct Node
{
    BWWString name;
    std::map<BWWString, Node> subKeys; // by folded name
    std::vector<Value> values;

    // An empty name matches the value stored under an empty name, the key's default value. The
    // pointer goes into the vector and holds only until values are added or removed.
    Value* findValue(const BWWString& valueName)
    {
        for (Value& value : values)
        {
            if (Folded(value.name) == Folded(valueName))
                return &value;
        }
        return nullptr;
    }
};

// All key objects of the process share this one tree, so what one writes another reads. A root
// comes into being, empty, when it is first indexed, and therefore opening a root itself succeeds
// at once.
std::map<RegistryRoot, Node>& Roots()
{
    static std::map<RegistryRoot, Node> roots;
    return roots;
}

// Empty pieces are dropped, so "\Software\\App\" gives "Software" and "App". A forward slash is an
// ordinary character of a name here.
std::vector<BWWString> PathPieces(const BWWString& path)
{
    std::vector<BWWString> pieces;
    BWWString piece;
    for (auto c : path)
    {
        if (c == '\\')
        {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        }
        else
        {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Follows the pieces without creating anything. With no pieces it returns the starting node, which
// is how an empty path reaches the root.
Node* Find(Node& from, const std::vector<BWWString>& pieces)
{
    Node* node = &from;
    for (const BWWString& piece : pieces)
    {
        auto found = node->subKeys.find(Folded(piece));
        if (found == node->subKeys.end())
            return nullptr;
        node = &found->second;
    }
    return node;
}

// Low byte first, as the Windows registry holds text: "AB" with terminator becomes 41 00 42 00 00
// 00.
std::vector<uint8_t> TextBytes(const BWWString& text, bool withTerminator)
{
    std::vector<uint8_t> bytes;
    for (auto c : text)
    {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (withTerminator)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The code units of the data, the last odd byte left out.
BWWString BytesText(const std::vector<uint8_t>& data)
{
    BWWString text;
    // Adding to the index instead of subtracting from the size keeps empty data from wrapping
    // round to a huge bound.
    for (size_t at = 0; at + 1 < data.size(); at += 2)
        text += static_cast<brenwick::BWWChar>(data[at] | (data[at + 1] << 8));
    return text;
}

// Holds the root and the path of its key, not a pointer to the node, and looks the node up anew
// for each operation. That is how a deletion through another object is noticed instead of leaving
// a dangling pointer.
class MemoryRegistryKey final : public RegistryKey
{
public:
    // The access rights are not looked at, so a key opened for reading accepts writes too. After a
    // failure the object stays closed, as the previous key was given up first.
    BWSTATUS OpenKey(RegistryRoot keyRoot, const BWWString& path, uint32_t) override
    {
        Close();
        const std::vector<BWWString> pieces = PathPieces(path);
        if (Find(Roots()[keyRoot], pieces) == nullptr)
            return kErrorNotFound;
        root = keyRoot;
        location = pieces;
        open = true;
        return 0;
    }

    BWSTATUS Create(RegistryRoot keyRoot, const BWWString& path) override
    {
        Close();
        Node* node = &Roots()[keyRoot];
        const std::vector<BWWString> pieces = PathPieces(path);
        for (const BWWString& piece : pieces)
        {
            Node& child = node->subKeys[Folded(piece)];
            // PathPieces gives no empty pieces, so an empty name marks a node just inserted by the
            // index operator. An existing key keeps its spelling: creating "software" after
            // "Software" changes nothing.
            if (child.name.empty())
                child.name = piece;
            node = &child;
        }
        root = keyRoot;
        location = pieces;
        open = true;
        return 0;
    }

    // The root may keep its old value because resolve looks at the open flag first. Closing twice
    // does no harm.
    void Close() override
    {
        open = false;
        location.clear();
    }

    BWSTATUS QueryValueType(const BWWString& name, uint32_t& type) const override
    {
        const Value* value = nullptr;
        const BWSTATUS status = findValue(name, value);
        if (status == 0)
            type = value->type;
        return status;
    }

    // The text ends at the first NUL; when the data has none, find gives npos and the whole text
    // is returned. On failure the caller's text is left as it was.
    BWSTATUS QueryString(const BWWString& name, BWWString& text) const override
    {
        const Value* value = nullptr;
        const BWSTATUS status = findValue(name, value);
        if (status != 0)
            return status;
        if (value->type != RegistryType::String && value->type != RegistryType::ExpandString)
            return brenwick::BWSTATUS_INVALID_TYPE;
        const BWWString stored = BytesText(value->data);
        text = stored.substr(0, stored.find(brenwick::BWWChar(0)));
        return 0;
    }

    BWSTATUS QueryDword(const BWWString& name, uint32_t& number) const override
    {
        const Value* value = nullptr;
        const BWSTATUS status = findValue(name, value);
        if (status != 0)
            return status;
        // The size is checked as well as the type, since the four bytes are read without further
        // tests. They are stored low byte first: 0x12345678 lies there as 78 56 34 12.
        if (value->type != RegistryType::Dword || value->data.size() != 4)
            return brenwick::BWSTATUS_INVALID_TYPE;
        number = static_cast<uint32_t>(value->data[0]) | (static_cast<uint32_t>(value->data[1]) << 8) | (static_cast<uint32_t>(value->data[2]) << 16) | (static_cast<uint32_t>(value->data[3]) << 24);
        return 0;
    }

    BWSTATUS QueryBinaryData(const BWWString& name, std::vector<uint8_t>& data) const override
    {
        const Value* value = nullptr;
        const BWSTATUS status = findValue(name, value);
        if (status == 0)
            data = value->data;
        return status;
    }

    // Unlike the other queries, this one clears the result first, so the caller has an empty list
    // after a failure.
    BWSTATUS QueryMultiString(const BWWString& name, std::vector<BWWString>& values) const override
    {
        values.clear();
        const Value* value = nullptr;
        const BWSTATUS status = findValue(name, value);
        if (status != 0)
            return status;
        if (value->type != RegistryType::MultiString)
            return brenwick::BWSTATUS_INVALID_TYPE;
        const BWWString stored = BytesText(value->data);
        // An empty string ends the list. For "A", NUL, "BC", NUL, NUL the steps start at 0 and 2,
        // then stop at index 5, where the closing NUL stands. If the last terminator is missing,
        // min turns npos into the end of the text.
        for (size_t at = 0; at < stored.size() && stored[at] != 0;)
        {
            const size_t end = std::min(stored.find(brenwick::BWWChar(0), at), stored.size());
            values.push_back(stored.substr(at, end - at));
            at = end + 1;
        }
        return 0;
    }

    BWSTATUS SetString(const BWWString& name, const BWWString& text, uint32_t type) override
    {
        // The type is tested before the key, so a wrong type is reported even on a closed key.
        if (type != RegistryType::String && type != RegistryType::ExpandString)
            return brenwick::BWSTATUS_INVALID_TYPE;
        return store(name, type, TextBytes(text, true));
    }

    BWSTATUS SetDword(const BWWString& name, uint32_t number) override
    {
        return store(name, RegistryType::Dword,
                     {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number >> 16),
                      static_cast<uint8_t>(number >> 24)});
    }

    BWSTATUS SetBinaryData(const BWWString& name, const std::vector<uint8_t>& data) override
    {
        return store(name, RegistryType::Binary, data);
    }

    // Each string is cut at its first NUL, which would otherwise split it in two on reading. {"A",
    // "BC"} becomes the code units A, 0, B, C, 0, 0: one NUL after each string and one to end the
    // list. An empty list is written as two NULs.
    BWSTATUS SetMultiString(const BWWString& name, const std::vector<BWWString>& values) override
    {
        std::vector<uint8_t> data;
        for (const BWWString& value : values)
        {
            const std::vector<uint8_t> bytes = TextBytes(value.substr(0, value.find(brenwick::BWWChar(0))), true);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        data.insert(data.end(), {0, 0});
        if (values.empty())
            data.insert(data.end(), {0, 0});
        return store(name, RegistryType::MultiString, data);
    }

    // Indexes count from 0 in the order of first writing. Deleting a value moves the later ones
    // down by one, so a loop that deletes while it counts upward would skip entries.
    BWSTATUS EnumValue(uint32_t index, BWWString& name) const override
    {
        Node* node = nullptr;
        const BWSTATUS status = resolve(node);
        if (status != 0)
            return status;
        if (index >= node->values.size())
            return kErrorNoMoreItems;
        name = node->values[index].name;
        return 0;
    }

    BWSTATUS EnumSubKey(uint32_t index, BWWString& name) const override
    {
        Node* node = nullptr;
        const BWSTATUS status = resolve(node);
        if (status != 0)
            return status;
        if (index >= node->subKeys.size())
            return kErrorNoMoreItems;
        // The map has no random access, so the iterator is stepped forward index times; the range
        // check above keeps it before the end.
        name = std::next(node->subKeys.begin(), index)->second.name;
        return 0;
    }

    BWSTATUS DeleteValue(const BWWString& name) override
    {
        Node* node = nullptr;
        const BWSTATUS status = resolve(node);
        if (status != 0)
            return status;
        for (auto value = node->values.begin(); value != node->values.end(); ++value)
        {
            if (Folded(value->name) == Folded(name))
            {
                // The erase invalidates the loop's iterator, so the method has to return at once.
                node->values.erase(value);
                return 0;
            }
        }
        return kErrorNotFound;
    }

    BWSTATUS DeleteSubKey(const BWWString& subKey) override { return erase(subKey, false); }
    BWSTATUS DeleteTree(const BWWString& subKey) override { return erase(subKey, true); }

private:
    // The gate for all work on an open key: 6 when the object is closed, 1018 when its path no
    // longer leads to a node. A root has an empty path and is found in any case.
    BWSTATUS resolve(Node*& node) const
    {
        if (!open)
            return kErrorInvalidHandle;
        node = Find(Roots()[root], location);
        return node == nullptr ? kErrorKeyDeleted : 0;
    }

    // The pointer handed out leads into the shared tree, so the queries copy what they need before
    // returning.
    BWSTATUS findValue(const BWWString& name, const Value*& value) const
    {
        Node* node = nullptr;
        const BWSTATUS status = resolve(node);
        if (status != 0)
            return status;
        value = node->findValue(name);
        return value == nullptr ? kErrorNotFound : 0;
    }

    // Overwriting keeps the value's place in the enumeration and the spelling of its name; only
    // type and data change. A new value goes to the end.
    BWSTATUS store(const BWWString& name, uint32_t type, std::vector<uint8_t> data)
    {
        Node* node = nullptr;
        const BWSTATUS status = resolve(node);
        if (status != 0)
            return status;
        Value* value = node->findValue(name);
        if (value == nullptr)
        {
            node->values.push_back(Value{name, type, {}});
            // Taken after push_back, which may move the vector's elements.
            value = &node->values.back();
        }
        value->type = type;
        value->data = std::move(data);
        return 0;
    }

    // Shared by DeleteSubKey and DeleteTree, which differ only in whether a key with subkeys may
    // go. The name may be a path below the open key: for "A\B\C" the parent is found through A and
    // B, and C is erased from it.
    BWSTATUS erase(const BWWString& subKey, bool withSubKeys)
    {
        // An empty name would name the open key itself.
        if (subKey.empty())
            return brenwick::BWSTATUS_INVALID_PARAMETER;
        Node* node = nullptr;
        const BWSTATUS status = resolve(node);
        if (status != 0)
            return status;
        // A name made only of backslashes passes the test for empty text but gives no pieces, and
        // back() on an empty vector would be undefined.
        std::vector<BWWString> pieces = PathPieces(subKey);
        if (pieces.empty())
            return brenwick::BWSTATUS_INVALID_PARAMETER;
        const BWWString last = pieces.back();
        pieces.pop_back();
        Node* parent = Find(*node, pieces);
        if (parent == nullptr)
            return kErrorNotFound;
        auto found = parent->subKeys.find(Folded(last));
        if (found == parent->subKeys.end())
            return kErrorNotFound;
        if (!withSubKeys && !found->second.subKeys.empty())
            return kErrorAccessDenied;
        parent->subKeys.erase(found);
        return 0;
    }

    RegistryRoot root = RegistryRoot::LocalMachine;
    std::vector<BWWString> location;
    bool open = false;
};
} // namespace

std::unique_ptr<RegistryKey> RegistryKey::New()
{
    return std::make_unique<MemoryRegistryKey>();
}
} // namespace bwica
