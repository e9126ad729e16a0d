#pragma once

// A strip's levels as the message thread saw them when it carried out a send job, so that the
// worker sends exactly that and never reads the strip's values while they change.
struct SubmixLevels
{
    int movedMix = 0; // 0 Mix A, 1 Mix B
    double mixA = 0.0; // percent
    double mixB = 0.0;
    bool linked = false;
};
