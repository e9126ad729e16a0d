#pragma once

#include "EqualiserSliderLookAndFeel.h"

// Bass band sliders: the darkest field under a lighter cover; follows a track colour set on the slider.
class EQBassSliderLookAndFeel : public EqualiserSliderLookAndFeel<EQBassSliderLookAndFeel>
{
public:
    static constexpr EqualiserSliderFamily family { 0xff353937, 0xff252927, 0xff353937, true, false };
};
