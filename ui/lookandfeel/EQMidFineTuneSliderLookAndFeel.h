#pragma once

#include "EqualiserSliderLookAndFeel.h"

// Mid band sliders in fine-tune mode, vertical and horizontal.
class EQMidFineTuneSliderLookAndFeel : public EqualiserSliderLookAndFeel<EQMidFineTuneSliderLookAndFeel>
{
public:
    static constexpr EqualiserSliderFamily family { 0xff3b413f, 0xff353937, 0xff252927, false, true };
};
