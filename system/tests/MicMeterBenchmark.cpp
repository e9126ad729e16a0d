// What one mic meter update costs on the message thread, where it runs four times a second: the
// level read from the model, the mask drawn and rescaled to the meter's size.
#include "system/GainSetupWindow.h"

#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "core/UserSettings.h"
#include "testing/TemporaryHome.h"
#include "ui/lookandfeel/UiScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const TemporaryHome home;
    UserSettings::open();
    {
        auto root = std::make_shared<juce::ValueTree> (ModelTree::rootType);
        const int levels[] { 0, 729, 2053, 3692, 4096 };
        for (auto scale : { 1.0f, 2.0f })
        {
            uiScale = scale;
            GainSetupWindow window (nullptr, "Window Component", root);
            window.setSize (scaledLength (690.0f), scaledLength (340.0f));
            auto setup = root->getChildWithName (Ids::setupTree);

            constexpr int rounds = 2000;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            for (int i = 0; i < rounds; ++i)
                setup.setProperty (Ids::micMeterLevel, levels[i % 5] + (i & 1), nullptr);
            const auto each = (juce::Time::getMillisecondCounterHiRes() - start) / rounds;
            std::cout << "meter update at uiScale " << scale << ": " << each * 1000.0 << " us\n";
        }
    }
    uiScale = 1.0f;
    UserSettings::close();
    return 0;
}
