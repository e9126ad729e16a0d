#include "RegularFile.h"

#include <limits>

bool RegularFile::read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& content, juce::String& error)
{
    if (! isRegular (file))
    {
        error = file.exists() ? "it is not a regular file" : "it does not exist";
        return false;
    }
    if (file.getSize() > maxBytes)
    {
        error = "it is larger than " + juce::File::descriptionOfSizeInBytes (maxBytes);
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        error = "it cannot be opened (" + in.getStatus().getErrorMessage() + ")";
        return false;
    }
    if (! readStream (in, maxBytes, content))
    {
        error = "it is larger than " + juce::File::descriptionOfSizeInBytes (maxBytes);
        return false;
    }
    return true;
}

bool RegularFile::readStream (juce::InputStream& in, juce::int64 maxBytes, juce::MemoryBlock& content)
{
    content.reset();
    juce::MemoryOutputStream out (content, false);
    char buffer[16384];
    for (;;)
    {
        const auto got = in.read (buffer, (int) sizeof (buffer));
        if (got <= 0)
            break;
        if ((juce::int64) out.getDataSize() + got > maxBytes)
            return false;
        out.write (buffer, (size_t) got);
    }
    out.flush();
    return true;
}

bool RegularFile::isPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\:") && ! name.containsChar (0)
           && name.trim() == name;
}

bool RegularFile::isUtf8Text (const juce::MemoryBlock& bytes)
{
    return bytes.getSize() <= (size_t) std::numeric_limits<int>::max()
           && juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}
