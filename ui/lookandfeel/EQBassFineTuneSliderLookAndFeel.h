#pragma once

#include "EqualiserSliderLookAndFeel.h"

// Bass band sliders in fine-tune mode, vertical and horizontal.
class EQBassFineTuneSliderLookAndFeel : public EqualiserSliderLookAndFeel<EQBassFineTuneSliderLookAndFeel>
{
public:
    static constexpr EqualiserSliderFamily family { 0xff353937, 0xff252927, 0xff353937, false, true };
};
