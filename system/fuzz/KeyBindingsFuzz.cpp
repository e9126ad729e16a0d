// libFuzzer target: any bytes as the key bindings file, restored into a command manager with a
// few commands as at start, then more commands arriving (as the profile commands do once the
// profile list is read), then written back as at quit. The file lies beside the settings file:
// run it with HOME (APPDATA) set to a scratch folder.
#include "system/KeyBindingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace
{
struct Commands : juce::ApplicationCommandTarget
{
    explicit Commands (juce::Array<juce::CommandID> commandIds) : ids (std::move (commandIds)) {}
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& all) override { all.addArray (ids); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Command " + juce::String (id), {}, "General", 0);
        info.addDefaultKeypress ('a' + id % 26, juce::ModifierKeys::commandModifier);
    }
    bool perform (const InvocationInfo&) override { return true; }
    juce::Array<juce::CommandID> ids;
};

struct FuzzWorld
{
    juce::ScopedJuceInitialiser_GUI framework;
    Commands atStart { { 1, 2, 3, 0x1000 } };
    Commands later { { 0x2001, 0x2002 } };
};

FuzzWorld& world()
{
    // Never destroyed: at exit the framework's own statics may already be gone.
    static auto* instance = new FuzzWorld();
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& w = world();
    const auto file = KeyBindingsFile::location();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);

    juce::ApplicationCommandManager commands;
    commands.registerAllCommandsForTarget (&w.atStart);
    KeyBindingsFile::restore (commands);
    commands.registerAllCommandsForTarget (&w.later);
    KeyBindingsFile::save (&commands);
    return 0;
}
