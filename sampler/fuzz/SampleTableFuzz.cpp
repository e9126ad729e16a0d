// libFuzzer target: any bytes as the sample table file, loaded as at start, then one change and
// the rewrite. What the table accepts must come back from its own file as it was read: no value
// lost, turned into another or into one that cannot be written.
#include "core/GuardedJsonReader.h"
#include "sampler/JsonTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
bool sameJson (const juce::var& a, const juce::var& b)
{
    if (a.isDouble() || b.isDouble())
    {
        // The framework writes doubles with 15 significant digits.
        const auto x = (double) a, y = (double) b;
        return std::isfinite (x) && std::isfinite (y) && std::abs (x - y) <= 1e-13 * std::abs (x);
    }
    if (auto* objectA = a.getDynamicObject())
    {
        auto* objectB = b.getDynamicObject();
        if (objectB == nullptr || objectA->getProperties().size() != objectB->getProperties().size())
            return false;
        for (const auto& member : objectA->getProperties())
            if (! objectB->hasProperty (member.name) || ! sameJson (member.value, objectB->getProperty (member.name)))
                return false;
        return true;
    }
    if (const auto* arrayA = a.getArray())
    {
        const auto* arrayB = b.getArray();
        if (arrayB == nullptr || arrayA->size() != arrayB->size())
            return false;
        for (int i = 0; i < arrayA->size(); ++i)
            if (! sameJson (arrayA->getReference (i), arrayB->getReference (i)))
                return false;
        return true;
    }
    return a.equalsWithSameType (b);
}

const juce::File& folder()
{
    static const auto place = [] {
        const auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("ravix-sample-table-fuzz-"
                                          + juce::String (juce::Time::getMillisecondCounter()));
        f.createDirectory();
        return f;
    }();
    return place;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = folder().getChildFile ("sampleTable.json");
    file.replaceWithData (data, size);
    file.getSiblingFile ("sampleTable.json.bad").deleteFile();

    JsonTable table (file.getFullPathName());
    (void) table.getItemProperty ("kick.wav", "gain");

    // The table as it stands must read back from its file unchanged.
    juce::var reread;
    if (GuardedJsonReader::parse (file.loadFileAsString(), reread).failed() || ! sameJson (table.getRoot(), reread))
        std::abort();

    table.setItemProperty ("kick.wav", "gain", 0.5);
    if (table.getItemProperty ("kick.wav", "gain") != juce::var (0.5))
        std::abort();
    return 0;
}
