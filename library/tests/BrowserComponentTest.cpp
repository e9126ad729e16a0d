#include "library/BrowserComponent.h"

#include "core/UserSettings.h"

#include <gtest/gtest.h>

namespace
{
class ProfileFiles : public ::testing::Test
{
protected:
    juce::TemporaryFile profile { ".ravix" };
    juce::TemporaryFile scratch { "" };
    juce::File scribbles = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("scribbles-" + juce::Uuid().toString());
};

juce::ValueTree storedTree (const juce::File& profile)
{
    juce::ZipFile zip (profile);
    const auto* entry = zip.getEntry ("profile.xml");
    if (entry == nullptr)
        return {};
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (*entry));
    return juce::ValueTree::fromXml (in->readEntireStreamAsString());
}
} // namespace

TEST_F (ProfileFiles, SavedProfileLeavesOutTransientTreesAndResetsSelection)
{
    juce::ValueTree model ("ValueTreeRoot");
    for (const char* name : { "mixerTree", "dspTree", "dspTree", "browserUpdate", "setupTree", "globalTree" })
        model.appendChild (juce::ValueTree (name), nullptr);
    model.getChildWithName ("mixerTree").appendChild (juce::ValueTree ("dspTree"), nullptr); // nested: kept
    juce::ValueTree selection ("selectedContext");
    selection.setProperty ("selectedID", "mute1", nullptr).setProperty ("numselected", "1", nullptr);
    model.appendChild (selection, nullptr);

    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));
    ASSERT_TRUE (browser.saveProfile (profile.getFile(), model, scribbles));

    const auto stored = storedTree (profile.getFile());
    ASSERT_TRUE (stored.isValid());
    juce::StringArray children;
    for (const auto& child : stored)
        children.add (child.getType().toString());
    EXPECT_EQ (children, juce::StringArray ("mixerTree", "selectedContext"));
    EXPECT_TRUE (stored.getChildWithName ("mixerTree").getChildWithName ("dspTree").isValid());
    EXPECT_EQ (stored.getChildWithName ("selectedContext")["selectedID"].toString(), "");
    EXPECT_EQ (selection["selectedID"].toString(), "mute1"); // the live model keeps its selection
}

TEST_F (ProfileFiles, LoadRejectsWhatIsNoProfileAndLeavesTheModel)
{
    juce::ValueTree model ("ValueTreeRoot");
    model.setProperty ("loudness", "100", nullptr);
    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));

    ASSERT_TRUE (scratch.getFile().replaceWithText ("not a zip"));
    EXPECT_FALSE (browser.loadProfile (scratch.getFile().getFullPathName(), model, scribbles, false));

    juce::ValueTree other ("SomethingElse");
    other.setProperty ("loudness", "5", nullptr);
    ASSERT_TRUE (browser.saveProfile (profile.getFile(), other, scribbles));
    EXPECT_FALSE (browser.loadProfile (profile.getFile().getFullPathName(), model, scribbles, false));

    EXPECT_EQ (model["loudness"].toString(), "100");
    EXPECT_FALSE (browser.hasLoadedProfileThisRun());
}
