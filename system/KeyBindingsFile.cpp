#include "KeyBindingsFile.h"

#include "core/AppFolders.h"
#include "core/GuardedXmlReader.h"
#include "core/UserSettings.h"

juce::File KeyBindingsFile::location()
{
    return UserSettings::get().getFile().getSiblingFile ("keyBinds.xml");
}

void KeyBindingsFile::save (juce::ApplicationCommandManager* commands)
{
    std::unique_ptr<juce::XmlElement> xml;
    if (commands != nullptr)
        xml = commands->getKeyMappings()->createXml (true);
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> ("KEYMAPPINGS");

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
    const auto file = location();
    if (! file.exists())
        return;
    // A damaged file keeps the default bindings, as a missing one does.
    juce::String why;
    auto xml = GuardedXmlReader::readFile (file, why);
    if (xml != nullptr && xml->getNumChildElements() > maxBindings)
    {
        why = "it holds more than " + juce::String (maxBindings) + " bindings";
        xml.reset();
    }
    if (xml != nullptr)
        commands.getKeyMappings()->restoreFromXml (*xml);
    else
        juce::Logger::writeToLog ("Key bindings not read from " + file.getFullPathName() + ": " + why);
}
