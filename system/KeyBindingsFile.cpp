/*
 * Carries key mappings between the command manager and an XML file, with a side list for mappings
 * whose command does not exist yet. restore fills the manager from the file and puts the
 * unregistered ones on the list; applyWaitingMappings moves entries from the list into the manager
 * as their commands appear. save joins both again, so a mapping survives a run in which its
 * command was never registered.
 */
#include "KeyBindingsFile.h"

#include "core/AppFolders.h"
#include "core/GuardedXmlReader.h"
#include "core/UserSettings.h"

namespace
{
// The file's mappings of commands that were not registered when it was read.
juce::XmlElement& waitingMappings()
{
    // Built on first use and shared by restore, applyWaitingMappings and save for the whole run.
    // Only its children matter; the element itself is never written.
    static juce::XmlElement waiting ("KEYMAPPINGS");
    return waiting;
}

juce::CommandID commandOf (const juce::XmlElement& mapping)
{
    // The attribute is hexadecimal text, so "1f" reads as 31. A missing one gives 0, which
    // isMapping rejects.
    return mapping.getStringAttribute ("commandId").getHexValue32();
}

bool isRegistered (const juce::ApplicationCommandManager& commands, const juce::XmlElement& mapping)
{
    return commands.getCommandForID (commandOf (mapping)) != nullptr;
}

// What the framework reads of the file: the rest never becomes a mapping.
bool isMapping (const juce::XmlElement& element)
{
    return (element.hasTagName ("MAPPING") || element.hasTagName ("UNMAPPING")) && commandOf (element) != 0;
}
} // namespace

juce::File KeyBindingsFile::location()
{
    return UserSettings::get().getFile().getSiblingFile ("keyBinds.xml");
}

void KeyBindingsFile::save (juce::ApplicationCommandManager* commands)
{
    std::unique_ptr<juce::XmlElement> xml;
    if (commands != nullptr)
    {
        // Comes first so that createXml writes the mappings whose commands exist by now, and the
        // loop below adds only those still without one.
        applyWaitingMappings (*commands);
        xml = commands->getKeyMappings()->createXml (true);
    }
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> ("KEYMAPPINGS");
    // A mapping whose command is not there yet is kept for the run that has it.
    for (auto* waiting : waitingMappings().getChildIterator())
        xml->addChildElement (new juce::XmlElement (*waiting));

    const auto file = location();
    file.getParentDirectory().createDirectory();
    juce::MemoryOutputStream out;
    xml->writeTo (out, juce::XmlElement::TextFormat());
    if (! writeDataToFile (file, out.getData(), out.getDataSize()))
        juce::Logger::writeToLog ("Key bindings not written to " + file.getFullPathName());

    const auto leftOver = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("keybindstemp.xml");
    if (leftOver.existsAsFile())
        leftOver.deleteFile();
}

void KeyBindingsFile::restore (juce::ApplicationCommandManager& commands)
{
    // Cleared before the early returns, so that a missing or rejected file leaves nothing waiting
    // from an earlier restore.
    waitingMappings().deleteAllChildElements();
    const auto file = location();
    if (! file.exists())
        return;
    // A damaged file keeps the default bindings, as a missing one does.
    juce::String why;
    auto xml = GuardedXmlReader::readFile (file, why);
    if (xml != nullptr && xml->getNumChildElements() > maxBindings)
    {
        why = "it holds more than " + juce::String (maxBindings) + " bindings";
        // Sends an oversized file through the same failure branch as an unreadable one, before any
        // binding is applied.
        xml.reset();
    }
    if (xml == nullptr)
    {
        juce::Logger::writeToLog ("Key bindings not read from " + file.getFullPathName() + ": " + why);
        return;
    }
    commands.getKeyMappings()->restoreFromXml (*xml);
    for (auto* mapping : xml->getChildIterator())
        if (isMapping (*mapping) && ! isRegistered (commands, *mapping))
            waitingMappings().addChildElement (new juce::XmlElement (*mapping));
}

void KeyBindingsFile::applyWaitingMappings (juce::ApplicationCommandManager& commands)
{
    auto& waiting = waitingMappings();
    auto* mappings = commands.getKeyMappings();
    for (auto* mapping = waiting.getFirstChildElement(); mapping != nullptr;)
    {
        // Fetched before the element can be deleted below, since its link to the next one goes
        // with it.
        auto* next = mapping->getNextElement();
        if (! isRegistered (commands, *mapping))
        {
            mapping = next;
            continue;
        }
        // As the framework restores a mapping of the file.
        const auto id = commandOf (*mapping);
        const auto key = juce::KeyPress::createFromDescription (mapping->getStringAttribute ("key"));
        // An UNMAPPING takes away a key only if the command holds it at this moment. The entry is
        // used up either way and leaves the list.
        if (mapping->hasTagName ("MAPPING"))
            mappings->addKeyPress (id, key);
        else if (mapping->hasTagName ("UNMAPPING") && mappings->containsMapping (id, key))
            mappings->removeKeyPress (id, mappings->getKeyPressesAssignedToCommand (id).indexOf (key));
        waiting.removeChildElement (mapping, true);
        mapping = next;
    }
}
