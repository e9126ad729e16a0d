#pragma once

#include "EqualiserSliderLookAndFeel.h"

// Treble band sliders in fine-tune mode, vertical and horizontal.
class EQTrebleFineTuneSliderLookAndFeel : public EqualiserSliderLookAndFeel<EQTrebleFineTuneSliderLookAndFeel>
{
public:
    static constexpr EqualiserSliderFamily family { 0xff535c59, 0xff3b413f, 0xff252927, false, true };
};
