#pragma once

/* Control interface of the simulated Ravix behind the stand-in driver library, for tests and
   tools: exported C functions beside the driver's own entry points. Devices are named by
   the id that RavixSim_plug returns. Functions returning int give 0 on success and -1 for
   an unknown device or argument.

   When the library is first used it plugs the models listed in RAVIX_SIM_PLUG ("full",
   "mini", "full,mini" or "none"; one full-size device when unset). */

#include <stdint.h>

#if defined(_WIN32)
#define RAVIX_SIM_API __declspec(dllexport)
#else
#define RAVIX_SIM_API __attribute__ ((visibility ("default")))
#endif

#ifdef __cplusplus
extern "C"
{
#endif

    enum RavixSimModel
    {
        RavixSimModelFull = 0,
        RavixSimModelMini = 1
    };

    /** Per-device settings; most take effect at once, those the host reads when it opens the
    device (interface, protocol, payload, NVM layout, identity) on the next open. */
    enum RavixSimOption
    {
        RavixSimOptionAudioControlInterface = 0, /* 2; 0xFFFFFFFF: the driver cannot tell */
        RavixSimOptionProtocolVersion = 1, /* 2 */
        RavixSimOptionMaxPayload = 2, /* 1536 */
        RavixSimOptionNvmSupported = 3, /* 1 */
        RavixSimOptionUpdateSegmentPresent = 4, /* 1 */
        RavixSimOptionEraseTimeMs = 5, /* per 64 KiB block, 50 */
        RavixSimOptionErasePolls = 6, /* progress polls before 255, 2; 0xFFFFFFFF never */
        RavixSimOptionCrcChunk = 7, /* bytes processed per CRC request at most, 65536 */
        RavixSimOptionFirmwareVersion = 8, /* system information word 12 */
        RavixSimOptionFirmwareBuild = 9, /* system information word 8 */
        RavixSimOptionManufacturerId = 10, /* system information word 48 */
        RavixSimOptionProductId = 11, /* system information word 52 and properties */
        RavixSimOptionUpdateStepStatus = 12, /* status word of 0x810 opcodes 0..4, 0 */
        RavixSimOptionUpdateProgressStep = 13, /* work done per 0x810 progress read, 50 of 100 */
        RavixSimOptionLogCommands = 14, /* 1 */
        RavixSimOptionNvmTotalSize = 15, /* reported total; smaller than the segments is a lie */
        RavixSimOptionResponseDelayMs = 16 /* time a DCP request takes before it is answered, 0 */
    };

    /** Faults, each applied to the next `count` matching requests (-1: until cleared). */
    enum RavixSimFault
    {
        RavixSimFaultNone = 0,
        RavixSimFaultWrongSequence = 1, /* response carries the sequence + 1 */
        RavixSimFaultWrongEcho = 2, /* response word 0 differs from the request's */
        RavixSimFaultDeviceStatus = 3, /* response status word = value, no payload */
        RavixSimFaultNoResponse = 4, /* no response, no notification */
        RavixSimFaultShortHeader = 5, /* only 8 bytes of response */
        RavixSimFaultLengthMismatch = 6, /* header length one more than the bytes sent */
        RavixSimFaultPayloadOverCapacity = 7, /* `value` extra payload bytes (default 4) */
        RavixSimFaultShortOutTransfer = 8, /* OUT request reports one byte less transferred */
        RavixSimFaultVendorRequestFails = 9, /* vendor request `value` (0..3, 0xFFFFFFFF any) fails */
        RavixSimFaultGlobalDataWrongSize = 10, /* global data of 20 bytes */
        RavixSimFaultGlobalDataBadMagic = 11,
        RavixSimFaultCrcProcessedZero = 12,
        RavixSimFaultCrcProcessedTooMany = 13,
        RavixSimFaultCrcMismatch = 14, /* the device's CRC is wrong */
        RavixSimFaultRemovalDuringCommand = 15, /* the device is unplugged on receiving the request */
        RavixSimFaultStateChangeWithResponse = 16 /* the response record also carries bit 31 */
    };

    /* Driver-wide */
    RAVIX_SIM_API void RavixSim_reset (void); /* no devices, no faults, API 5.0 */
    RAVIX_SIM_API void RavixSim_setApiVersion (uint32_t version, int checkPasses);
    RAVIX_SIM_API int RavixSim_plug (int model); /* device id, signals arrival */
    RAVIX_SIM_API int RavixSim_unplug (int device); /* signals removal */
    RAVIX_SIM_API int RavixSim_deviceCount (void); /* plugged devices */
    RAVIX_SIM_API int RavixSim_setInstanceId (int device, const char* utf8);
    RAVIX_SIM_API int RavixSim_setSerial (int device, const char* text);
    RAVIX_SIM_API int RavixSim_setOption (int device, int option, uint32_t value);

    /* Faults */
    RAVIX_SIM_API int RavixSim_injectFault (int device, int fault, uint32_t value, int category, int skip, int count);
    RAVIX_SIM_API int RavixSim_clearFaults (int device);

    /* The device's controls: button bits of the state block, faders and encoders */
    RAVIX_SIM_API int RavixSim_press (int device, int bit); /* state change, bit 31 */
    RAVIX_SIM_API int RavixSim_release (int device, int bit);
    RAVIX_SIM_API int RavixSim_hold (int device, int bit, uint32_t milliseconds);
    RAVIX_SIM_API int RavixSim_momentary (int device, uint32_t bits); /* one record without bit 31 */
    RAVIX_SIM_API int RavixSim_moveFader (int device, int fader, uint8_t position);
    RAVIX_SIM_API int RavixSim_moveEncoder (int device, int encoder, int8_t position);
    RAVIX_SIM_API int RavixSim_setMeterLevel (int device, uint16_t level);
    RAVIX_SIM_API int RavixSim_notify (int device, uint32_t bits); /* a raw notification record */

    /* Read-back */
    RAVIX_SIM_API int RavixSim_getStateBlock (int device, uint8_t* out12);
    /** Payload of the last write of (category, opcode); returns its length, -1 when never written. */
    RAVIX_SIM_API int RavixSim_getLastPayload (int device, uint32_t category, uint32_t opcode, uint8_t* buffer,
                                               uint32_t capacity);
    RAVIX_SIM_API int RavixSim_commandCount (int device);
    /** One DCP request the device took in (those refused for their framing are not): category, opcode, payload;
    returns the payload's full length. */
    RAVIX_SIM_API int RavixSim_getCommand (int device, int index, uint32_t* category, uint32_t* opcode, uint8_t* buffer,
                                           uint32_t capacity);
    /** Sequence number and vendor request (1 flush, 2 message) of one logged DCP request. */
    RAVIX_SIM_API int RavixSim_getCommandInfo (int device, int index, uint32_t* sequence, uint32_t* request);
    RAVIX_SIM_API int RavixSim_clearCommandLog (int device);
    RAVIX_SIM_API int RavixSim_vendorRequestCount (int device); /* every vendor request, IN and OUT */
    /** DCP requests the device refused for their framing: out of sequence (answered with status 3),
    a header length that differs from the bytes sent (status 8), or shorter than a header. */
    RAVIX_SIM_API int RavixSim_protocolErrors (int device);
    RAVIX_SIM_API int RavixSim_readNvm (int device, uint32_t segment, uint32_t offset, uint8_t* buffer,
                                        uint32_t length);
    RAVIX_SIM_API int RavixSim_isOpen (int device); /* a handle of the device is open */

#ifdef __cplusplus
}
#endif
