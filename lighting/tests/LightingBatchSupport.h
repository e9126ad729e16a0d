/*
 * Puts a simulated device behind the real bridge for tests of the lighting pages, with a small
 * host in place of the main content. connectDevice builds the chain, a test adds its pages to the
 * host, and expectTrace collects what their writes sent. Sending is decided in two places, the
 * host's switch and the bridge's loading state, and the host combines them. lightingProfile
 * supplies a tree with known colours for the pages to start from.
 */
#pragma once

#include "core/MainContentServices.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/VendorCommand.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "testing/Eventually.h"
#include "testing/GoldenFile.h"
#include "ui/lookandfeel/UiScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>

// The main content's part in device writes: the sending switch, held off while a profile loads.
class BatchHost : public juce::Component,
                  public MainContentServices
{
public:
    BatchHost (std::shared_ptr<ControlValueChangeListener> controlBridge, DiceInterface* device)
        : bridge (std::move (controlBridge)), dice (device)
    {}

    std::shared_ptr<DiceInterface> getDiceInterface() const override
    {
        // Aliases an empty shared_ptr, so the result points at the device without owning it. Its
        // copies neither keep the device alive nor delete it, so none may outlive the fixture's
        // own interface.
        return std::shared_ptr<DiceInterface> (std::shared_ptr<DiceInterface>(), dice);
    }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const override { return bridge; }
    std::shared_ptr<PlaybackEngine> getPlaybackEngine() const override { return {}; }

    void setSendingSwitch (bool on) override
    {
        // The wish is kept even when a load stops it from taking effect. A page that switches
        // sending back on during a load thus leaves the bridge off, and setProfileLoading (false)
        // applies the wish later.
        switchOn = on;
        bridge->setSendingEnabled (on && ! bridge->isProfileLoading());
    }
    bool isSendingSwitchOn() const override { return switchOn; }
    void setProfileLoading (bool loading) override
    {
        // The bridge must learn the new state first, because setSendingSwitch asks it whether a
        // load is running. The other way round, sending would stay off after the load.
        bridge->setProfileLoading (loading);
        if (! loading)
            setSendingSwitch (switchOn);
    }
    bool isProfileLoading() const override { return bridge->isProfileLoading(); }

    juce::ApplicationCommandManager* getCommandManager() const override { return nullptr; }
    juce::Component* getTutorialOwner() override { return this; }

private:
    std::shared_ptr<ControlValueChangeListener> bridge;
    // Not owned; it must stay valid for as long as the host is used.
    DiceInterface* dice;
    // What was last asked for, not what the bridge does: it can be true while a load keeps sending
    // off.
    bool switchOn = true;
};

// A full-size simulated device behind the real bridge, and a host standing where the main
// content does for the pages a test puts into it.
class LightingDeviceTest : public SimulatedDeviceSession
{
protected:
    // The model is taken by reference and given to the bridge, so the pages must work on the same
    // tree for their writes to reach the device. If no device attaches, the assertion returns
    // early and leaves bridge and host null.
    void connectDevice (juce::ValueTree& model, int hostWidth, int hostHeight,
                        RavixSimModel simModel = RavixSimModelFull)
    {
        uiScale = 1.0f;
        device = RavixSim_plug (simModel);
        // Has to match the plugged model, since the panels read the product id to decide what they
        // show.
        setConnectedProduct (simModel == RavixSimModelMini ? kelva::dice::kProductIdMini : kelva::dice::kProductIdFull);
        auto& deviceInterface = createInterface();
        deviceInterface.attachDevice();
        ASSERT_TRUE (deviceInterface.hasDevice());
        bridge = std::make_shared<ControlValueChangeListener> ([this] { return dice.get(); }, model);
        bridge->setDeviceConnected (true);
        // Sends what connecting left pending now, before any page exists.
        bridge->flushPendingChanges();

        host = std::make_unique<BatchHost> (bridge, dice.get());
        host->setBounds (0, 0, hostWidth, hostHeight);
    }

    // What the device received since the last call, checked against the named trace.
    std::vector<TracedCommand> expectTrace (const juce::String& name)
    {
        // Lets deferred writes reach the device first; otherwise they would be missing here and
        // appear in the next trace.
        settle (30);
        auto commands = vendorCommands (device);
        RavixSim_clearCommandLog (device);
        // The name is the file's stem: "animation_none" is compared with animation_none.trace in
        // the golden directory.
        expectGoldenText (juce::File (RAVIX_LIGHTING_GOLDEN_DIR).getChildFile (name + ".trace"),
                          traceText (commands) + "\n");
        return commands;
    }

    static int countOf (const std::vector<TracedCommand>& commands, VendorCommand category)
    {
        return (int) std::count_if (commands.begin(), commands.end(),
                                    [category] (const auto& c) { return c.category == (int32_t) category; });
    }

    void disconnectDevice()
    {
        // The host holds a share of the bridge, so it goes first.
        host.reset();
        bridge.reset();
        setConnectedProduct (0);
    }

    int device = -1;
    std::shared_ptr<ControlValueChangeListener> bridge;
    std::unique_ptr<BatchHost> host;
};

// The fixture profile with every element the two pages write.
inline juce::ValueTree lightingProfile()
{
    auto root = makeFixtureModel();
    // Property names repeat the element's name, as in "effects1colour0". An empty off style or
    // third colour is skipped, which leaves whatever the fixture model holds there.
    const auto element = [&root] (const juce::String& name, const juce::String& offStyle, const juce::String& colour0,
                                  const juce::String& colour1, const juce::String& colour2 = {}) {
        auto tree = root.getOrCreateChildWithName (name, nullptr);
        if (offStyle.isNotEmpty())
            tree.setProperty (name + "offStyle", offStyle, nullptr);
        tree.setProperty (name + "colour0", colour0, nullptr);
        tree.setProperty (name + "colour1", colour1, nullptr);
        if (colour2.isNotEmpty())
            tree.setProperty (name + "colour2", colour2, nullptr);
    };
    const char* presetStyles[] { "DIMMED", "COLOUR2", "DIMMEDCOLOUR2", "OFF", "COLOUR2", "DIMMED" };
    // The index goes into the second colour, giving FF1000FF for effects1 and FF1050FF for
    // effects6. No two presets are alike, so applying one to all has real changes to send.
    for (int i = 0; i < 6; ++i)
        element ("effects" + juce::String (i + 1), presetStyles[i], "FF0000FF", "FF10" + juce::String (i) + "0FF");
    // The first encoder and effect button, bound at the start, differ from the others.
    element ("reverbEncoder", {}, "FFFF8000", "FF8000FF", "FF00FFFF");
    for (const auto* name : { "echoEncoder", "pitchEncoder", "genderEncoder" })
        element (name, {}, "FF00FF00", "FF0000FF", "FFFFFFFF");
    element ("megaphoneEffect", "COLOUR2", "FF8080FF", "FF008000");
    for (const auto* name : { "robotEffect", "hardtuneEffect", "fxClear" })
        element (name, "COLOUR2", "FFFF8000", "FF0080FF");
    // The three banks differ in style and in each colour, so copying one bank to the others also
    // changes something.
    element ("sampleBankA", "COLOUR2", "FFFF0000", "FF0000FF", "FF303030");
    element ("sampleBankB", "DIMMED", "FF00FF00", "FF00FFFF", "FF202020");
    element ("sampleBankC", "OFF", "FFFFFF00", "FFFF00FF", "FF101010");
    for (const auto* name :
         { "sampleTopLeft", "sampleTopRight", "sampleBottomLeft", "sampleBottomRight", "sampleClear" })
        element (name, {}, "FFFF0000", "FF303030");
    return root;
}
