/*
 * Drives the mic profile manager's change tracking by writing straight into the model's trees and
 * then checking the current profile, the persisted dirty flag and the file on disk. A change goes
 * into the profile held in memory and marks it dirty; the file changes only when the save step
 * runs. The tests call that step directly through the scheduler's timer callback, so none of them
 * waits for a timer. Profile, setting and file are checked separately because each could go out of
 * step with the others.
 */
#include "MicProfileTestSupport.h"

#include "library/MicProfileManager.h"
#include "library/MicProfileSaveScheduler.h"

namespace
{
// The manager's tracker on a model whose current profile is a file written by the test.
class MicProfileTracking : public MicProfileTest
{
protected:
    void SetUp() override
    {
        MicProfileTest::SetUp();
        studio = writeProfile (folder.getChildFile ("Studio.ravixMicProfile"),
                               "MIC_COMP_RATIO=\"4\" MIC_COMP_THRESHOLD=\"-12\" MIC_GATE_MODE=\"1\"");
        // Must be set before the manager is built, since its constructor loads the profile named
        // here. The assertion below stops a test that would otherwise run on another profile.
        UserSettings::get().setValue (SettingKeys::LastLoadedMicProfile, "Studio.ravixMicProfile");
        manager = std::make_unique<MicProfileManager> (model);
        ASSERT_EQ (manager->getCurrentProfileName(), "Studio");
    }

    void TearDown() override
    {
        // The manager goes first, while the alert and warning handlers of the base fixture are
        // still installed.
        manager.reset();
        MicProfileTest::TearDown();
    }

    MicProfile& profile() { return *manager->getCurrentProfile(); }
    juce::ValueTree dsp() { return model->getChildWithName (Ids::dspTree); }
    juce::String storedRatio (const juce::File& file)
    {
        // Reads the ratio from disk rather than from the live tree, so it shows what a save really
        // wrote.
        return juce::parseXML (file)->getChildByName ("dspTreeMicProfile")->getStringAttribute ("MIC_COMP_RATIO");
    }

    std::shared_ptr<juce::ValueTree> model = makeModel();
    juce::File studio;
    std::unique_ptr<MicProfileManager> manager;
};
} // namespace

TEST_F (MicProfileTracking, ACompressorChangeMarksTheProfileDirtyAndMovingBackKeepsIt)
{
    ASSERT_FALSE (profile().isDirty());
    dsp().setProperty (Ids::MIC_COMP_RATIO, 6, nullptr);
    EXPECT_TRUE (profile().isDirty());
    EXPECT_TRUE (isDirtySetting());
    EXPECT_EQ ((int) profile().getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_RATIO], 6);

    // Back to the 4 of the file, as text like a loaded attribute: the flag is not worked out by
    // comparing with the stored values.
    dsp().setProperty (Ids::MIC_COMP_RATIO, "4", nullptr);
    EXPECT_TRUE (profile().isDirty()) << "only a save makes it clean";
    EXPECT_EQ (storedRatio (studio), "4") << "nothing is written on a change";
}

TEST_F (MicProfileTracking, TheGateModeIsNeverKept)
{
    // The file supplies a gate mode, so its absence at the end proves that the change removed it
    // from the profile.
    ASSERT_TRUE (profile().getChildTreeByName (Ids::dspTree).hasProperty (Ids::MIC_GATE_MODE));
    dsp().setProperty (Ids::MIC_GATE_MODE, 3, nullptr);
    EXPECT_FALSE (profile().isDirty());
    EXPECT_FALSE (isDirtySetting());
    EXPECT_FALSE (profile().getChildTreeByName (Ids::dspTree).hasProperty (Ids::MIC_GATE_MODE));
}

TEST_F (MicProfileTracking, TheSaveStepWritesOnlyADirtyProfile)
{
    // Text that is no profile makes any write visible, even one that would store unchanged values.
    studio.replaceWithText ("not written over");
    manager->getSaveScheduler().timerCallback();
    EXPECT_EQ (studio.loadFileAsString(), "not written over");

    dsp().setProperty (Ids::MIC_COMP_RATIO, 8, nullptr);
    manager->getSaveScheduler().timerCallback();
    EXPECT_EQ (storedRatio (studio), "8") << "the live state, not the snapshot of the load";
    EXPECT_FALSE (profile().isDirty());
    EXPECT_FALSE (isDirtySetting());
    EXPECT_FALSE (manager->getSaveScheduler().isTimerRunning());
}

TEST_F (MicProfileTracking, ChangesAfterALoadGoIntoTheNewProfile)
{
    const auto previous = manager->getCurrentProfile();
    // Its ratio of 2 differs from both Studio's 4 and the 10 set later, so the values cannot be
    // confused.
    const auto podcast = writeProfile (folder.getChildFile ("Podcast.ravixMicProfile"), "MIC_COMP_RATIO=\"2\"");
    ASSERT_TRUE (manager->loadMicProfile (podcast));
    ASSERT_FALSE (profile().isDirty());

    dsp().setProperty (Ids::MIC_COMP_RATIO, 10, nullptr);
    EXPECT_TRUE (profile().isDirty());
    EXPECT_EQ ((int) profile().getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_RATIO], 10);
    EXPECT_NE ((int) previous->getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_RATIO], 10);

    manager->getMicProfileUITree().setProperty (Ids::eqAdvanced, 0, nullptr);
    EXPECT_EQ ((int) profile().getChildTreeByName (Ids::micProfileUI)[Ids::eqAdvanced], 0) << "the view tree too";
}

// The gain set-up's meter holds the Mini's gate attenuation at 0 while it runs and puts it back
// when it stops (device control does both): neither is a change of the user's.
TEST_F (MicProfileTracking, TheMetersHoldAndReturnOfTheGateAttenuationLeaveTheProfileClean)
{
    auto setup = model->getOrCreateChildWithName (Ids::setupTree, nullptr);
    dsp().setProperty (Ids::MIC_GATE_ATTEN, 80, nullptr);
    // Saves the 80, so the meter's hold starts from a clean profile that already contains it.
    manager->getSaveScheduler().timerCallback();
    ASSERT_FALSE (profile().isDirty());

    setup.setProperty (Ids::pollMeterLevel, true, nullptr);
    dsp().setProperty (Ids::MIC_GATE_ATTEN, 0, nullptr);
    EXPECT_FALSE (profile().isDirty());
    // The flag drops before the 80 returns, so the return arrives with the meter stopped and must
    // still not count as a change.
    setup.setProperty (Ids::pollMeterLevel, false, nullptr);
    dsp().setProperty (Ids::MIC_GATE_ATTEN, 80, nullptr);
    EXPECT_FALSE (profile().isDirty());
    EXPECT_FALSE (isDirtySetting());
    // Still 80: the 0 held in between never replaced it.
    EXPECT_EQ ((int) profile().getChildTreeByName (Ids::dspTree)[Ids::MIC_GATE_ATTEN], 80);

    // The user's own change, with the meter stopped, is kept.
    dsp().setProperty (Ids::MIC_GATE_ATTEN, 60, nullptr);
    EXPECT_TRUE (profile().isDirty());
    EXPECT_EQ ((int) profile().getChildTreeByName (Ids::dspTree)[Ids::MIC_GATE_ATTEN], 60);
}
