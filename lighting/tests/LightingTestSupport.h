#pragma once

#include "lighting/ColourSelectionManager.h"

#include "testing/ChangeCounter.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <memory>

// The ten predefined colours as the component editor builds them.
inline juce::Array<juce::Colour> predefinedColourList()
{
    return { juce::Colour (0xff00ffffu), juce::Colour (0xffff2800u), juce::Colour (0xffffc300u),
             juce::Colour (0xff008000u), juce::Colour (0xff003ffau), juce::Colour (0xffb400ffu),
             juce::Colour (0xffff0000u), juce::Colour (0xffff00c8u), juce::Colour (0xffffffffu),
             juce::Colour (0x00000000u) };
}

// Distinct opaque colours for filling palettes.
inline juce::Colour numberedColour (int i)
{
    return juce::Colour (0xff000000u | (juce::uint32) (0x010203 * (i + 1)));
}

// A picker of 200 x 229 design pixels on the desktop, over its own two palettes, with a
// counter of the change messages its owner would get.
class PickerTest : public WidgetTest
{
protected:
    void TearDown() override
    {
        mouse.reset();
        if (picker != nullptr)
            picker->removeChangeListener (&pageMessages);
        picker.reset();
        WidgetTest::TearDown();
    }

    ColourSelectionManager& makePicker (float scale = 1.0f)
    {
        uiScale = scale;
        picker = std::make_unique<ColourSelectionManager> ("picker", "ACTIVE", &recent, &predefined);
        picker->setBounds (0, 0, scaledLength (200.0f), scaledLength (229.0f));
        picker->addChangeListener (&pageMessages);
        mouse = std::make_unique<SyntheticMouse> (*picker);
        return *picker;
    }

    // Waits for the asynchronous change messages already sent.
    int pageMessageCount()
    {
        settle (30);
        return pageMessages.calls;
    }

    void enterHex (const juce::String& typed)
    {
        auto& field = picker->getHexField();
        field.clear();
        field.insertTextAtCaret (typed);
        field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The field tells its listeners of the Return key by a posted message.
        settle (20);
    }

    ColourPalette recent;
    ColourPalette predefined { predefinedColourList() };
    std::unique_ptr<ColourSelectionManager> picker;
    std::unique_ptr<SyntheticMouse> mouse;
    ChangeCounter pageMessages;
};
