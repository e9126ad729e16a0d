/*
 * Sets both mix levels aside for a mute and brings them back afterwards.
 */
#include "VirtualFaderMix.h"

void VirtualFaderMix::park()
{
    savedLevelA = levelA;
    savedLevelB = levelB;
    if (isFullSize())
        levelA = levelB = 0;
    muted = true;
}

void VirtualFaderMix::restore()
{
    // Unless parked, the saved levels may be outdated and must not replace the current ones.
    if (! muted)
        return;
    muted = false;
    levelA = savedLevelA;
    levelB = savedLevelB;
}
