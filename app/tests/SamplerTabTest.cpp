#include "app/ComponentEditor.h"
#include "app/RavixTabbedComponent.h"
#include "sampler/SamplerConfig.h"

#include "core/UserSettings.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
const auto& samplerTabEnvironment = programEnvironment<JuceTestEnvironment>();
}

// The SAMPLER tab holds the sampler page, and a file dropped on a pad of the device picture
// brings it to the front.
TEST (SamplerTabTest, ShowsTheSamplerPageAndComesForwardOnAPadDrop)
{
    TemporaryHome home;
    UserSettings::open();
    {
        auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        ComponentEditor editor (model);
        auto& tabs = editor.getTabs();
        const int samplerTab = tabs.getTabNames().indexOf ("SAMPLER");
        ASSERT_GE (samplerTab, 0);
        EXPECT_NE (dynamic_cast<SamplerConfig*> (tabs.getTabContentComponent (samplerTab)), nullptr);
        EXPECT_NE (editor.getCurrentTabName(), "SAMPLER");

        auto drop = model->getChildWithName ("sampleDropTree");
        ASSERT_TRUE (drop.isValid());
        drop.setProperty ("buttonName", "sampleTopLeft", nullptr);
        EXPECT_EQ (editor.getCurrentTabName(), "SAMPLER");
    }
    UserSettings::close();
}
