// libFuzzer target: any text through the guarded XML reader. What the reader lets through must
// hold to its limits, so a way past the depth check shows as a finding long before a stack runs out.
#include "core/GuardedXmlReader.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
int depthOf (const juce::XmlElement& root)
{
    int deepest = 0;
    std::vector<std::pair<const juce::XmlElement*, int>> pending { { &root, 1 } };
    while (! pending.empty())
    {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max (deepest, depth);
        for (auto* child : element->getChildIterator())
            if (! child->isTextElement())
                pending.emplace_back (child, depth + 1);
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    GuardedXmlReader::Limits limits;
    limits.maxBytes = 256 * 1024;
    limits.maxDepth = 16;

    // As a file's or an archive entry's bytes reach the reader.
    const juce::MemoryBlock bytes (data, size);
    juce::String error;
    const auto xml = GuardedXmlReader::readBytes (bytes, error, limits);
    if (xml != nullptr)
    {
        if (! error.isEmpty() || depthOf (*xml) > limits.maxDepth)
            std::abort();
        (void) juce::ValueTree::fromXml (*xml);
        (void) xml->toString();
    }
    else if (error.isEmpty())
    {
        std::abort();
    }
    (void) GuardedXmlReader::checkText (reinterpret_cast<const char*> (data), size, limits);
    return 0;
}
