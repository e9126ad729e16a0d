#pragma once

#include "DcpTypes.h"

#include <cstdint>
#include <vector>

namespace kelva::dice
{

/** An opened device as the DCP protocol and the NVM operations see it. The carrier of the
    messages (vendor requests, the response-ready signal) is the subclass's business. One
    command at a time: the caller serialises them. */
class Device
{
public:
    Device() = default;
    virtual ~Device() = default;

    Device (const Device&) = delete;
    Device& operator= (const Device&) = delete;

    virtual uint32_t maxPayload() = 0;
    virtual uint32_t protocolVersion() = 0;
    /** Waits for the response-ready signal; DCPError (2) when the response timeout passes. */
    virtual void waitResponse() = 0;
    virtual void resetResponseEvent() = 0;
    virtual uint32_t transferOut (uint8_t request, uint32_t length, uint8_t* data) = 0;
    virtual uint32_t transferIn (uint8_t request, uint32_t length, uint8_t* buffer) = 0;
    /** Reserved hook; the library never calls it. */
    virtual void onEvent (int32_t /*value*/) {}
    /** Device event bits (any of bits 21..31), on the notification thread. */
    virtual void onNotification (uint32_t /*bits*/) {}
    /** Progress of the NVM operations: percent 0..100, kind 0 erase, 1 program, 3 CRC. */
    virtual void onProgress (int32_t /*percent*/, int32_t /*kind*/) {}

    // DCP
    void read_dcp_global_data();
    /** One exchange without retry. On entry *outputLength is the output's capacity; on success
        it is the response payload's length. Throws on every failure and leaves the output as it was. */
    void dcp_transaction (uint16_t category, uint16_t opcode, const uint8_t* input, uint32_t inputLength,
                          uint8_t* output, uint32_t* outputLength);
    /** One exchange with one flush-and-retry on status 3, 5 or 10. */
    void dcp_cmd (uint16_t category, uint16_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                  uint32_t* outputLength);
    bool supports_dcp_category (uint16_t category);
    /** Reads system information, supported categories, capabilities and the NVM segments. */
    void dcp_init();

    // NVM
    void nvm_erase (uint32_t segmentIndex);
    void nvm_program (uint32_t segmentIndex, const uint8_t* data, uint32_t size);
    uint32_t nvm_crc32 (uint32_t segmentIndex, uint32_t length);

    void getSystemInfo (uint8_t* out) const;
    const uint8_t* systemInfoBlock() const noexcept { return systemInfo; }
    bool isNvmSupported() const noexcept { return nvmSupported; }
    const std::vector<NvmSegment>& getNvmSegments() const noexcept { return nvmSegments; }
    const DcpGlobalData& dcpGlobalData() const noexcept { return globalData; }

protected:
    void checkNvmSegment (uint32_t segmentIndex) const;

    std::vector<uint8_t> requestBuffer;
    std::vector<uint8_t> responseBuffer;
    uint16_t requestSequence = 0;
    uint16_t responseSequence = 0;
    uint8_t systemInfo[kSystemInfoSize] = {};
    bool peaksSupported = false;
    uint8_t peaksCaps[4] = {};
    bool mixerSupported = false;
    uint8_t mixerCaps[8] = {};
    bool routerSupported = false;
    uint8_t routerCaps[12] = {};
    bool nvmSupported = false;
    uint8_t nvmCaps[16] = {};
    std::vector<NvmSegment> nvmSegments;
    uint32_t transferTimeout = 200;
    uint32_t responseTimeout = 3000;
    DcpGlobalData globalData;
};

class BaseUsbDevice : public Device
{};

/** CRC-32 of the DCP protocol: reflected polynomial 0xEDB88320, start 0, no final inversion
    (so not zlib's CRC-32). The device's nvm_crc32 of a range equals this over its bytes. */
uint32_t dcp_crc32 (const uint8_t* data, uint32_t length);

} // namespace kelva::dice
