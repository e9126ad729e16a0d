/*
 * Answers registry lookups and writes from a text file. Each open and each query reads the file
 * afresh into a flat list of entries, so an open key is no more than a stored path and sees later
 * changes to the file. Every section header adds an entry of type 0, which proves that the key
 * exists but holds no value. A write changes or adds one entry in that list and then replaces the
 * whole file.
 */
#include "RegistryKey.h"

#include "device/transport/TextConversion.h"
#include "SystemText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

/* The registry stand-in: one text file in the .reg style, by default
   $XDG_CONFIG_HOME/ravix/registry.reg (~/.config when unset), or the file named by
   RAVIX_REGISTRY_FILE. Keys are full paths below HKEY_LOCAL_MACHINE, compared without
   regard to letter case as Windows does:

       [HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{...}\InprocServer32]
       @="/usr/lib/x/libdriver.so"
       "ThreadingModel"="Both"
       @=expand:"%HOME%/lib/libdriver.so"

   Inside quotes a backslash escapes the next character. */
namespace kelva::dice::win32
{

namespace
{
const std::string classesRoot = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes";

struct Entry
{
    std::string key;
    // Empty for the key's default value, written as @ in the file.
    std::string name;
    uint32_t type = kRegSz;
    std::string data;
};

std::string registryFile()
{
    // A variable that is set but empty counts as unset, here and for XDG_CONFIG_HOME.
    if (const char* file = std::getenv ("RAVIX_REGISTRY_FILE"); file != nullptr && *file != 0)
        return file;
    const char* config = std::getenv ("XDG_CONFIG_HOME");
    const char* home = std::getenv ("HOME");
    const std::string base = config != nullptr && *config != 0
                                 ? config
                                 : std::string (home != nullptr ? home : "/tmp") + "/.config";
    return base + "/ravix/registry.reg";
}

std::string upper (std::string text)
{
    // Folds ASCII letters only, whatever the locale; the bytes of other UTF-8 characters are
    // compared as they are.
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char> (c - 'a' + 'A');
    return text;
}

bool sameName (const std::string& a, const std::string& b)
{
    return upper (a) == upper (b);
}

/** Reads a quoted text starting at text[pos] == '"'; false when it is not closed. */
bool readQuoted (const std::string& text, size_t& pos, std::string& out)
{
    out.clear();
    // Leaves pos just behind the closing quote, where the caller goes on to look for '='.
    for (++pos; pos < text.size(); ++pos)
    {
        if (text[pos] == '\\' && pos + 1 < text.size())
            out += text[++pos];
        else if (text[pos] == '"')
        {
            ++pos;
            return true;
        }
        else
            out += text[pos];
    }
    return false;
}

// The reverse of readQuoted(): C:\x is written as "C:\\x" and reads back unchanged.
std::string quoted (const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::vector<Entry> readEntries()
{
    std::vector<Entry> entries;
    std::ifstream in (registryFile());
    std::string line, key;
    while (std::getline (in, line))
    {
        // getline removes only the line feed, so files with Windows line ends still carry a
        // carriage return here.
        if (! line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            // The last bracket closes the header, so a key may contain ']' itself. In [AB] it
            // stands at 3, and the length 3 - 1 takes AB. A header without a closing bracket
            // empties key, and the lines below are skipped up to the next header.
            const auto end = line.rfind (']');
            key = end == std::string::npos ? std::string() : line.substr (1, end - 1);
            if (! key.empty())
                entries.push_back ({ key, {}, 0, {} }); // a key without values still exists
            continue;
        }
        if (key.empty())
            continue;

        Entry entry;
        entry.key = key;
        size_t pos = 0;
        // The name stays empty for @. Lines of a form other than these two are passed over and do
        // not reach the list.
        if (line[0] == '@')
            pos = 1;
        else if (line[0] != '"' || ! readQuoted (line, pos, entry.name))
            continue;
        if (pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        // pos may equal the line's length here, which compare() accepts; the test below then drops
        // the line.
        if (line.compare (pos, 7, "expand:") == 0)
        {
            entry.type = kRegExpandSz;
            pos += 7;
        }
        if (pos < line.size() && line[pos] == '"' && readQuoted (line, pos, entry.data))
            entries.push_back (entry);
    }
    return entries;
}

bool keyExists (const std::vector<Entry>& entries, const std::string& key)
{
    const std::string wanted = upper (key);
    for (const auto& entry : entries)
    {
        const std::string stored = upper (entry.key);
        // A key also exists when only a subkey of it is listed. The added backslash keeps to whole
        // names: A\B is found through A\B\C but not through A\BC.
        if (stored == wanted || stored.compare (0, wanted.size() + 1, wanted + "\\") == 0)
            return true;
    }
    return false;
}

bool makeFolders (const std::string& file)
{
    // Starts behind the root slash and ends with the last one, so the file itself is not made a
    // folder: /a/b/c.reg creates /a and /a/b. A folder that already exists is no failure.
    for (size_t slash = file.find ('/', 1); slash != std::string::npos; slash = file.find ('/', slash + 1))
    {
        const std::string folder = file.substr (0, slash);
        if (mkdir (folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}
} // namespace

struct RegistryKey::Handle
{
    std::string path; // the key's full path
};

RegistryKey::RegistryKey() = default;

RegistryKey::~RegistryKey()
{
    close();
}

uint32_t RegistryKey::openClasses (const std::u16string& subKey)
{
    // Closing first means that a failed open leaves the object closed, not on its previous key.
    close();
    const std::string key = classesRoot + "\\" + toUtf8 (subKey);
    if (! keyExists (readEntries(), key))
        return kErrorFileNotFound;
    handle = std::make_unique<Handle> (Handle { key });
    return 0;
}

uint32_t RegistryKey::open (const RegistryKey& parent, const std::u16string& subKey)
{
    // This comes before parent is looked at, so parent must be another object: a key given as its
    // own parent is closed by now and yields kErrorInvalidParameter.
    close();
    if (! parent.isOpen())
        return kErrorInvalidParameter;
    const std::string key = parent.handle->path + "\\" + toUtf8 (subKey);
    if (! keyExists (readEntries(), key))
        return kErrorFileNotFound;
    handle = std::make_unique<Handle> (Handle { key });
    return 0;
}

uint32_t RegistryKey::queryValue (const std::u16string& name, uint32_t& type, uint8_t* data, uint32_t& size) const
{
    if (! isOpen())
        return kErrorInvalidParameter;
    const std::string wantedName = toUtf8 (name);
    for (const auto& entry : readEntries())
    {
        // A header entry has an empty name too, so without the type test a query for the default
        // value would match it.
        if (entry.type == 0 || ! sameName (entry.key, handle->path) || ! sameName (entry.name, wantedName))
            continue;
        const std::u16string value = fromUtf8 (entry.data);
        // Bytes including the terminating zero: "ab" needs (2 + 1) * 2 = 6.
        const auto needed = static_cast<uint32_t> ((value.size() + 1) * sizeof (char16_t));
        type = entry.type;
        // Without a buffer the call reports type and size only, so a caller can ask first and
        // allocate then. A buffer that is too small is left untouched and the needed size is
        // returned with kErrorMoreData.
        if (data == nullptr)
        {
            size = needed;
            return 0;
        }
        if (size < needed)
        {
            size = needed;
            return kErrorMoreData;
        }
        // Runs one step past the text to write the terminator. Writing single bytes, low one
        // first, gives the UTF-16 layout of Windows without asking for an aligned buffer: 'A'
        // becomes 41 00.
        for (size_t i = 0; i <= value.size(); ++i)
        {
            const char16_t c = i < value.size() ? value[i] : 0;
            data[2 * i] = static_cast<uint8_t> (c & 0xFF);
            data[2 * i + 1] = static_cast<uint8_t> (c >> 8);
        }
        size = needed;
        return 0;
    }
    return kErrorFileNotFound;
}

void RegistryKey::close()
{
    handle.reset();
}

bool RegistryKey::isOpen() const noexcept
{
    return handle != nullptr;
}

uint32_t RegistryKey::writeClassesString (const std::u16string& keyPath, const std::u16string& name,
                                          const std::u16string& value, uint32_t type)
{
    const std::string key = classesRoot + "\\" + toUtf8 (keyPath);
    std::vector<Entry> entries = readEntries();
    bool replaced = false;
    for (auto& entry : entries)
    {
        // Type 0 is excluded so that writing a default value does not turn the key's header entry
        // into a value.
        if (entry.type != 0 && sameName (entry.key, key) && sameName (entry.name, toUtf8 (name)))
        {
            entry.type = type;
            entry.data = toUtf8 (value);
            replaced = true;
        }
    }
    if (! replaced)
        entries.push_back ({ key, toUtf8 (name), type, toUtf8 (value) });

    // Grouped by key, the file written completely before it replaces the old one.
    std::ostringstream text;
    text << "; Ravix registry stand-in\n";
    std::vector<std::string> written;
    // A key gets its section where it first appears, and the inner loop gathers all its values,
    // even those from separate sections or spelled in another letter case.
    for (const auto& first : entries)
    {
        bool seen = false;
        for (const auto& k : written)
            seen = seen || sameName (k, first.key);
        if (seen)
            continue;
        written.push_back (first.key);
        text << "\n[" << first.key << "]\n";
        for (const auto& entry : entries)
        {
            // Header entries write no line of their own; the section line above already keeps a
            // key without values.
            if (entry.type == 0 || ! sameName (entry.key, first.key))
                continue;
            text << (entry.name.empty() ? std::string ("@") : quoted (entry.name)) << '='
                 << (entry.type == kRegExpandSz ? "expand:" : "") << quoted (entry.data) << '\n';
        }
    }

    const std::string file = registryFile();
    // In the same folder as the target, so the rename stays within one file system and swaps the
    // file in a single step.
    const std::string temporary = file + ".new";
    if (! makeFolders (file))
        return kErrorPathNotFound;
    {
        std::ofstream out (temporary, std::ios::trunc);
        out << text.str();
        // Flushing brings a write error, such as a full disk, into the stream's state while the
        // old file is still in place. The enclosing block closes the stream before the rename.
        out.flush();
        if (! out)
            return kErrorAccessDenied;
    }
    if (std::rename (temporary.c_str(), file.c_str()) != 0)
        return kErrorAccessDenied;
    return 0;
}

std::u16string expandEnvironmentStrings (const std::u16string& text)
{
    std::string source = toUtf8 (text), out;
    size_t pos = 0;
    while (pos < source.size())
    {
        // A name needs a % on both sides; with no second one, the rest is copied as it is. Values
        // go straight to out and are not expanded again.
        const auto start = source.find ('%', pos);
        const auto end = start == std::string::npos ? std::string::npos : source.find ('%', start + 1);
        if (end == std::string::npos)
        {
            out += source.substr (pos);
            break;
        }
        out += source.substr (pos, start - pos);
        const std::string name = source.substr (start + 1, end - start - 1);
        const char* value = name.empty() ? nullptr : std::getenv (name.c_str());
        if (value != nullptr)
        {
            out += value;
            pos = end + 1;
        }
        else
        {
            // With HOME=/h and NO unset, %NO%HOME% first keeps "%NO", then starts again at the
            // second % and ends as %NO/h.
            out += source.substr (start, end - start); // unknown: kept, the closing % may open the next
            pos = end;
        }
    }
    return fromUtf8 (out);
}

} // namespace kelva::dice::win32
