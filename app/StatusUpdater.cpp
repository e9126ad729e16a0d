#include "StatusUpdater.h"

namespace
{
juce::CriticalSection creationLock;
StatusUpdater* instance = nullptr;
bool creating = false;
} // namespace

StatusUpdater::~StatusUpdater()
{
    const juce::ScopedLock lock (creationLock);
    if (instance == this)
        instance = nullptr;
}

StatusUpdater* StatusUpdater::getInstance()
{
    const juce::ScopedLock lock (creationLock);
    if (instance == nullptr && ! creating)
    {
        creating = true;
        instance = new StatusUpdater();
        creating = false;
    }
    return instance;
}

void StatusUpdater::clearSingletonInstance()
{
    const juce::ScopedLock lock (creationLock);
    instance = nullptr;
}

juce::String StatusUpdater::statusMessage (const juce::String& text, int position)
{
    const char* prefix = position == left ? "l" : position == centre ? "c" : position == right ? "r" : "";
    return juce::String (prefix) + ":" + text;
}

void StatusUpdater::postStatus (const juce::String& text, int position)
{
    sendActionMessage (statusMessage (text, position));
}

void StatusUpdater::buttonClicked (juce::Button*)
{
    sendActionMessage ("ConnectStreamdeck");
}
