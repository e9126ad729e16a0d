#pragma once

/* The device state the vendor commands set, as the simulated Ravix understands their
   payloads: tests ask "what is the reverb level now" instead of comparing bytes. */

#include "RavixSimControl.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    enum RavixSimStateItem
    {
        RavixSimStateEffectParameter = 0, /* index: device parameter index (0x801); signed value */
        RavixSimStateMiniParameter = 1, /* index: parameter id (0x80B); the 32 bits as sent */
        RavixSimStateLevel = 2, /* index: channel | mix << 4 (0x806); 0..255 */
        RavixSimStateMute = 3, /* index: mixer channel (0x809); 1 muted */
        RavixSimStateRoutingCell = 4, /* index: row * 13 + column (0x804) */
        RavixSimStateColour = 5, /* index: word 0..129 (0x803); 0x00RRGGBB */
        RavixSimStateLight = 6, /* index: light 0..23 (0x808) */
        RavixSimStateFaderChannel = 7, /* index: fader 0..3 (0x805) */
        RavixSimStateFaderDisplay = 8, /* index: fader 0..3 (0x814) */
        RavixSimStateEncoderPosition = 9, /* index: encoder 0..3 (0x80A); signed */
        RavixSimStateEncoderConfiguration = 10, /* index: encoder 0..3 (0x811); byte 0 | byte 1 << 8 */
        RavixSimStateAnimation = 11, /* index: byte 0..4 (0x816) */
        RavixSimStateMixAssignment = 12, /* index: byte 0..7 (0x817) */
        RavixSimStateMonitoredMix = 13, /* index 0 (0x818) */
        RavixSimStateScribblePixel = 14 /* index: strip << 16 | row << 8 | column, rows 0..63, columns 14..141
                                             of the 156 x 64 strip picture (0x802); 1 lit, 0 dark */
    };

    /** One item of the device state. Returns 0 with *value set, -1 for an unknown device or
    item, -2 when no command has set it yet. */
    RAVIX_SIM_API int RavixSim_readState (int device, int item, uint32_t index, int32_t* value);

#ifdef __cplusplus
}
#endif
