/*
 * Supplies the shades for a look that draws each slider style as vertical.
 */
#pragma once

#include "EqualiserSliderLookAndFeel.h"

// Mid band sliders.
class EQMidSliderLookAndFeel : public EqualiserSliderLookAndFeel<EQMidSliderLookAndFeel>
{
public:
    static constexpr EqualiserSliderFamily family { 0xff3b413f, 0xff353937, 0xff252927, false, false };
};
