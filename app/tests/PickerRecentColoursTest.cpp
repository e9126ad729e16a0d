/*
 * Enters three colours through the hex field of one picker, destroys that picker and its editor,
 * then builds a new pair and looks for the colours there. The two editors share no objects, only
 * the settings opened at the start, which stay open throughout.
 */
#include "app/ComponentEditor.h"
#include "lighting/ColourSelectionManager.h"

#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "core/UserSettings.h"

#include <gtest/gtest.h>

namespace
{
const auto& pickerRecentColoursEnvironment = programEnvironment<JuceTestEnvironment>();
}

// The colours picked on the lighting pages outlive the editor that owns the palettes.
TEST (PickerRecentColoursTest, PicksSurviveTheEditor)
{
    TemporaryHome home;
    UserSettings::open();
    const juce::uint32 picks[] { 0xff112233u, 0xff445566u, 0xff778899u };
    {
        ComponentEditor editor (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
        // The picker gets pointers to palettes the editor owns, so it is declared after the editor
        // and destroyed before it.
        ColourSelectionManager picker ("picker", "ACTIVE", &editor.getRecentColours(), &editor.getPredefinedColours());
        for (const auto pick : picks)
        {
            picker.getHexField().setText (ColourSelectionManager::hexFieldText (juce::Colour (pick)));
            picker.getHexField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            settle (20); // the field posts the Return key to its listeners
        }
    }

    ComponentEditor editor (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
    ColourSelectionManager picker ("picker", "ACTIVE", &editor.getRecentColours(), &editor.getPredefinedColours());
    auto& swatches = picker.getSwatchView();
    ASSERT_GE (swatches.getNumRecentSwatches(), 3);
    // The newest pick comes first: swatch 0 must show picks[2], 0xff778899, and swatch 2 must show
    // picks[0], 0xff112233.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (swatches.getRecentSwatch (i).colour.getARGB(), picks[2 - i]) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (picker.getWheelView().getSwatch (i).colour.getARGB(), picks[2 - i]) << i;
    UserSettings::close();
}
