#pragma once

#include "EqualiserSliderLookAndFeel.h"

// Treble band sliders: the lightest shades.
class EQTrebleSliderLookAndFeel : public EqualiserSliderLookAndFeel<EQTrebleSliderLookAndFeel>
{
public:
    static constexpr EqualiserSliderFamily family { 0xff535c59, 0xff3b413f, 0xff252927, false, false };
};
