/*
 * Checks the colour wheel's geometry and the hexadecimal field's conversions as plain calls, with
 * no picker or mouse. Tables of inputs and expected results run through loops, and the hexadecimal
 * entries come from a shared list that the picker's tests type into a real field as well.
 */
#include "HexEntryCases.h"

#include "lighting/CircleComponent.h"
#include "lighting/ColourSelectionManager.h"

#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const auto& arithmeticEnvironment = programEnvironment<JuceTestEnvironment>();
}

TEST (WheelAngle, CounterClockwiseFromThreeOClock)
{
    struct Case
    {
        double dx, dy;
        float angle;
    };
    // dy counts upwards here, so (0, 50) is twelve o'clock at 90 degrees. The row just below three
    // o'clock must wrap instead of turning negative: 0.001 / 50 radians is about 0.00115 degrees,
    // and 360 minus that is 359.99885.
    const Case cases[] {
        { 50, 0, 0.0f },
        { 50, 50, 45.0f },
        { 0, 50, 90.0f },
        { -50, 50, 135.0f },
        { -50, 0, 180.0f },
        { -50, -50, 225.0f },
        { 0, -50, 270.0f },
        { 50, -50, 315.0f },
        { 50, -0.001, 359.99885f },
        // No angle exists at the centre; 0 keeps NaN out of colours and cursor positions.
        { 0, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto angle = CircleComponent::angleOf (c.dx, c.dy);
        EXPECT_FALSE (std::isnan (angle));
        EXPECT_NEAR (angle, c.angle, 1.0e-3) << c.dx << "," << c.dy;
    }
}

TEST (WheelAngle, PolarAndBackAroundTheCentre)
{
    CircleComponent circle ("circle", 50.0f);
    // Here y counts downwards from the component's top, so (50, 0) lies straight above the centre
    // (50, 50).
    const auto polar = circle.getPolarPosition (50.0f, 0.0f);
    EXPECT_FLOAT_EQ (polar.distance, 50.0f);
    EXPECT_FLOAT_EQ (polar.angle, 90.0f);
    EXPECT_EQ (circle.getPointFromPolar (50.0f, 90.0f), juce::Point<int> (50, 0));
    EXPECT_EQ (circle.getPointFromPolar (50.0f, 180.0f), juce::Point<int> (0, 50));
    // 10 at 45 degrees is 7.07 each way: 57.07 and 42.93 become 57 and 43, so the result is
    // rounded, not cut off.
    EXPECT_EQ (circle.getPointFromPolar (10.0f, 45.0f), juce::Point<int> (57, 43));
}

TEST (HexadecimalEntry, DigitsFillFromTheLeftUnderFullAlpha)
{
    for (const auto& c : hexEntryCases())
        EXPECT_EQ (ColourSelectionManager::colourFromHexEntry (c.entry).getARGB(), c.colour) << c.entry;
}

TEST (HexadecimalEntry, FieldShowsAllSixDigitsOfEveryVisibleColour)
{
    struct Case
    {
        juce::uint32 colour;
        const char* shown;
    };
    const Case cases[] {
        { 0xFF1A2B3Cu, "1a2b3c" },
        { 0xFF000000u, "000000" },
        { 0xFF00FF00u, "00ff00" },
        // Alpha below 0x10 must not cost colour digits, and the field must read back the same colour.
        { 0x0FFF0000u, "ff0000" },
        { 0x01000001u, "000001" },
        // Fully transparent is "no colour": the empty field.
        { 0x00FF0000u, "" },
        { 0x00000000u, "" },
    };
    for (const auto& c : cases)
    {
        const auto text = ColourSelectionManager::hexFieldText (juce::Colour (c.colour));
        EXPECT_EQ (text, c.shown) << std::hex << c.colour;
        if (text.isNotEmpty())
        {
            // The field carries no alpha: 0x0FFF0000 shows ff0000 and reads back as 0xFFFF0000.
            EXPECT_EQ (ColourSelectionManager::colourFromHexEntry (text).getARGB(), c.colour | 0xFF000000u);
        }
    }
}
