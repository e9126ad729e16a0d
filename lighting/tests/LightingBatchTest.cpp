#include "LightingBatchSupport.h"

#include "lighting/EffectsStyle.h"
#include "lighting/SamplerStyle.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/VendorCommand.h"
#include "device/transport/BusConfig.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "testing/GoldenFile.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"

#include <functional>

// What one user action on the effects and sampler pages sends: the pages write the model under
// a host that stands where the main content does, the real bridge sends through the real
// transport, and the simulated device's command log is compared with checked-in traces.
// RAVIX_UPDATE_GOLDEN=1 rewrites the traces.
namespace
{
const auto& lightingBatchEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// A user's pick in a picker, and a click on a list's row.
void pickOn (ColourSelectionManager& picker, juce::Colour colour)
{
    picker.setColour (colour, true);
    picker.dispatchPendingMessages();
}

void clickRow (StaticItemListComponent& list, int index)
{
    list.getItem (index)->setToggleState (true, juce::sendNotification);
}

class LightingBatchTest : public LightingDeviceTest
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        connectDevice (*root, 1000, 600);
        effects = std::make_unique<EffectsStyle> (root, &recent, &predefined);
        sampler = std::make_unique<SamplerStyle> (root, &recent, &predefined);
        effects->setBounds (0, 0, 1000, 287);
        sampler->setBounds (0, 300, 1000, 287);
        host->addAndMakeVisible (*effects);
        host->addAndMakeVisible (*sampler);
        settle (30);
        RavixSim_clearCommandLog (device);
    }

    void TearDown() override
    {
        effects.reset();
        sampler.reset();
        disconnectDevice();
        SimulatedDeviceSession::TearDown();
    }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (lightingProfile());
    ColourPalette recent;
    ColourPalette predefined { juce::Array<juce::Colour> { juce::Colour (0xff00ffffu), juce::Colour (0xffff2800u) } };
    std::unique_ptr<EffectsStyle> effects;
    std::unique_ptr<SamplerStyle> sampler;
};

// One user action, its trace, and the colour-map commands it sends: one per property for a write
// to the bound element alone, one for the whole action otherwise; at most one light-state command.
struct BatchRow
{
    const char* trace;
    std::function<void (EffectsStyle&, SamplerStyle&)> action;
    int colourMaps;
};

class LightingBatchActions : public LightingBatchTest,
                             public ::testing::WithParamInterface<BatchRow>
{};

const juce::Colour batchRed (0xffff0000), batchBlue (0xff0000ff);

INSTANTIATE_TEST_SUITE_P (
    Actions, LightingBatchActions,
    ::testing::Values (BatchRow { "single_preset_colour",
                                  [] (EffectsStyle& e, SamplerStyle&) { pickOn (e.getPresetColour1(), batchRed); }, 1 },
                       BatchRow { "single_encoder_swap",
                                  [] (EffectsStyle& e, SamplerStyle&) {
    // LEFT takes RIGHT's colour: RIGHT takes the previous LEFT, two writes.
    pickOn (e.getEncoderColour1(), juce::Colour (0xffff8000));
                                 },
                                  2 },
                       BatchRow { "presets_section_to_all",
                                  [] (EffectsStyle& e, SamplerStyle&) {
    e.getPresetApplyToAll().setToggleState (true, juce::dontSendNotification);
    pickOn (e.getPresetColour1(), batchRed);
                                 },
                                  1 },
    BatchRow { "presets_apply_to_all",
               [] (EffectsStyle& e, SamplerStyle&) {
    clickRow (e.getPresetList(), 1);
    e.getPresetApplyToAll().setToggleState (true, juce::sendNotificationSync);
              },
               1 },
    BatchRow { "encoders_apply_to_all",
               [] (EffectsStyle& e,
                   SamplerStyle&) { e.getEncoderApplyToAll().setToggleState (true, juce::sendNotificationSync); },
               1 },
    BatchRow {
        "effect_buttons_apply_to_all",
        [] (EffectsStyle& e, SamplerStyle&) { e.getFxApplyToAll().setToggleState (true, juce::sendNotificationSync); },
        1 },
    BatchRow { "sampler_section_write", [] (EffectsStyle&, SamplerStyle& s) { pickOn (s.getBankColour1(), batchBlue); },
               1 },
    BatchRow { "sampler_apply_to_all",
               [] (EffectsStyle&, SamplerStyle& s) {
    clickRow (s.getBankList(), 1);
    s.getApplyToAllToggle().setToggleState (true, juce::sendNotificationSync);
              },
               1 }),
    [] (const ::testing::TestParamInfo<BatchRow>& rowInfo) { return std::string (rowInfo.param.trace); });
} // namespace

TEST_P (LightingBatchActions, SendOneColourMapPerBatch)
{
    const auto& row = GetParam();
    row.action (*effects, *sampler);
    const auto commands = expectTrace (juce::String ("lighting_") + row.trace);
    EXPECT_EQ (countOf (commands, VendorCommand::colours), row.colourMaps);
    EXPECT_LE (countOf (commands, VendorCommand::lightStates), 1);
    EXPECT_TRUE (bridge->isSendingEnabled());
}

TEST_F (LightingBatchTest, AProfileLoadHoldsTheSectionWriteUntilItsRelease)
{
    host->setProfileLoading (true);
    host->setSendingSwitch (false);
    pickOn (sampler->getBankColour1(), juce::Colour (0xff0000ffu));
    EXPECT_EQ (root->getChildWithName ("sampleTopLeft")["sampleTopLeftcolour0"].toString(), "FF0000FF");
    EXPECT_FALSE (bridge->isSendingEnabled()) << "the page's release leaves the load's hold";
    EXPECT_TRUE (expectTrace ("lighting_during_profile_load").empty());

    host->setSendingSwitch (true);
    host->setProfileLoading (false);
    const auto commands = expectTrace ("lighting_profile_load_release");
    EXPECT_EQ (countOf (commands, VendorCommand::colours), 1);
    EXPECT_LE (countOf (commands, VendorCommand::lightStates), 1);
}
