/*
 * Builds a ZIP archive in memory from a list of entries and saves it in one go. The add calls only
 * collect; writeTo then writes a local header, name and content per entry, next a central
 * directory that points back at those headers, and last the end record. Entries keep the order
 * they were added in, and equal names stay separate entries.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <string>

// A ZIP archive written byte by byte, so tests can make what ordinary tools refuse to: any entry
// name (also bytes that are no UTF-8), a link entry, a directory that declares another size than
// the entry holds, a damaged local header.
class HandMadeZip
{
public:
    struct Entry
    {
        std::string name; // the bytes as stored
        juce::MemoryBlock content;
        bool symbolicLink = false;
        // Zero is a real declared size; only a negative value falls back to the content's size.
        juce::int64 declaredSize = -1; // -1: the content's size
        bool damagedLocalHeader = false;
    };

    void add (const juce::String& name, const juce::String& content = "x", bool symbolicLink = false,
              juce::int64 declaredSize = -1)
    {
        addBytes (name.toStdString(), content, symbolicLink, declaredSize);
    }

    void addBytes (const std::string& nameBytes, const juce::String& content = "x", bool symbolicLink = false,
                   juce::int64 declaredSize = -1, bool damagedLocalHeader = false)
    {
        entries.push_back ({ nameBytes, juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()),
                             symbolicLink, declaredSize, damagedLocalHeader });
    }

    bool writeTo (const juce::File& file) const
    {
        juce::MemoryOutputStream out;
        std::vector<juce::uint32> offsets;
        for (const auto& e : entries)
        {
            // Taken before the signature, since the directory must point at the header's first
            // byte.
            offsets.push_back ((juce::uint32) out.getPosition());
            // The damage alters one byte of the signature, while the directory still lists the
            // entry at its true offset.
            out.writeInt (e.damagedLocalHeader ? 0x04034b51 : 0x04034b50);
            writeCommon (out, e);
            out.write (e.name.data(), e.name.size());
            out.write (e.content.getData(), e.content.getSize());
        }
        const auto directoryStart = (juce::uint32) out.getPosition();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& e = entries[i];
            out.writeInt (0x02014b50);
            out.writeShort ((short) (e.symbolicLink ? 0x0314 : 0x0014));
            writeCommon (out, e);
            out.writeShort (0);
            out.writeShort (0);
            out.writeShort (0);
            // The upper 16 bits are the Unix mode: 0xA1ED is octal 120755, a symbolic link. The 3
            // in the high byte of 0x0314 above marks the attributes as Unix ones.
            out.writeInt ((int) (e.symbolicLink ? 0xA1ED0000u : 0u));
            out.writeInt ((int) offsets[i]);
            out.write (e.name.data(), e.name.size());
        }
        const auto directorySize = (juce::uint32) out.getPosition() - directoryStart;
        out.writeInt (0x06054b50);
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort ((short) entries.size());
        out.writeShort ((short) entries.size());
        out.writeInt ((int) directorySize);
        out.writeInt ((int) directoryStart);
        out.writeShort (0);
        return file.replaceWithData (out.getData(), out.getDataSize());
    }

private:
    static juce::uint32 crc32 (const juce::MemoryBlock& data)
    {
        juce::uint32 crc = 0xffffffffu;
        for (size_t i = 0; i < data.getSize(); ++i)
        {
            crc ^= (juce::uint8) data[i];
            // The mask is all ones if the lowest bit is set and zero if not, which applies the
            // polynomial without a branch. Empty content ends as CRC 0.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    // Version needed, flags, method (stored), time, date, CRC, sizes, name length, extra length.
    static void writeCommon (juce::MemoryOutputStream& out, const Entry& e)
    {
        out.writeShort (0x0014);
        out.writeShort (0);
        out.writeShort (0);
        out.writeShort (0);
        // 1 January 1980; a plain 0 would mean day 0 of month 0.
        out.writeShort (0x21);
        out.writeInt ((int) crc32 (e.content));
        out.writeInt ((int) e.content.getSize());
        // Only the uncompressed size can differ from the truth. With 5 bytes of content and a
        // declared size of 1000, the two fields hold 5 and 1000, so the stored bytes can still be
        // stepped over.
        out.writeInt ((int) (juce::uint32) (e.declaredSize < 0 ? (juce::int64) e.content.getSize() : e.declaredSize));
        out.writeShort ((short) e.name.size());
        out.writeShort (0);
    }

    std::vector<Entry> entries;
};
