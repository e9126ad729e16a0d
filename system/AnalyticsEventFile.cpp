/*
 * Keeps unsent events in an XML file between runs. save() adds to what the file already holds, and
 * restore() moves everything into the queue and removes the file. Both go through readEvents(), so
 * they agree on what counts as readable.
 */
#include "AnalyticsEventFile.h"

#include "core/AppFolders.h"
#include "core/GuardedXmlReader.h"

namespace
{
// These names are the file format: after a change, files already on disk would no longer be
// understood.
const juce::Identifier eventsTag ("events");
const juce::Identifier eventTag ("google_analytics_event");
const juce::Identifier parametersTag ("parameters");
const juce::Identifier userPropertiesTag ("user_properties");

std::unique_ptr<juce::XmlElement> readEvents (const juce::File& file)
{
    juce::String why;
    auto xml = GuardedXmlReader::readFile (file, why);
    // A file with another root element is treated like one that cannot be read.
    return xml != nullptr && xml->hasTagName (eventsTag.toString()) ? std::move (xml) : nullptr;
}

// The keys become attribute names, so they have to be valid XML names.
void writePairs (juce::XmlElement& element, const juce::StringPairArray& pairs)
{
    for (int i = 0; i < pairs.size(); ++i)
        element.setAttribute (juce::Identifier (pairs.getAllKeys()[i]), pairs.getAllValues()[i]);
}

juce::StringPairArray readPairs (const juce::XmlElement* element)
{
    juce::StringPairArray pairs;
    // A missing child element gives an empty set of pairs instead of a failure.
    if (element != nullptr)
        for (int i = 0; i < element->getNumAttributes(); ++i)
            pairs.set (element->getAttributeName (i), element->getAttributeValue (i));
    return pairs;
}
} // namespace

juce::File AnalyticsEventFile::defaultLocation()
{
    return getAppDataFolder().getChildFile ("analytics_events.xml");
}

bool AnalyticsEventFile::save (const juce::File& file, const std::deque<Event>& events)
{
    // Reading the old file first keeps events that an earlier run saved and nobody has restored
    // yet.
    auto root = readEvents (file);
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> (eventsTag);

    for (const auto& event : events)
    {
        auto* element = root->createNewChildElement (eventTag.toString());
        element->setAttribute ("name", event.name);
        element->setAttribute ("type", event.eventType);
        // Stored signed, as earlier versions wrote the millisecond counter.
        element->setAttribute ("timestamp", (int) (juce::int32) event.timestamp);
        element->setAttribute ("user_id", event.userID);
        writePairs (*element->createNewChildElement (parametersTag.toString()), event.parameters);
        writePairs (*element->createNewChildElement (userPropertiesTag.toString()), event.userProperties);
    }

    const auto text = root->toString();
    return writeDataToFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void AnalyticsEventFile::restore (const juce::File& file, std::deque<Event>& queue)
{
    const auto root = readEvents (file);
    if (root == nullptr)
        return;

    for (const auto* element : root->getChildIterator())
    {
        // The values follow the field order of the event structure. The cast undoes the signed
        // storage: a counter of 3000000000 is stored as -1294967296 and comes back unchanged.
        queue.push_back ({ element->getStringAttribute ("name"), element->getIntAttribute ("type"),
                           (juce::uint32) element->getIntAttribute ("timestamp"),
                           readPairs (element->getChildByName (parametersTag)), element->getStringAttribute ("user_id"),
                           readPairs (element->getChildByName (userPropertiesTag)) });
    }
    // Deleted once the events are queued, otherwise the next run would queue and send them again.
    file.deleteFile();
}
