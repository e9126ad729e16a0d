// libFuzzer target: a device whose every answer comes from the fuzzer's bytes, read by the DCP
// exchange and the opening sequence (global data, system information, categories, NVM segments),
// then a program and a CRC run over what the device reported. Each answer is a 16-bit length and
// that many bytes; a zero byte before an answer lets the response time out.
#include "device/transport/Device.h"
#include "device/transport/Error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

namespace
{
class ScriptedDevice : public kelva::dice::Device
{
public:
    ScriptedDevice (const uint8_t* bytes, size_t length) : data (bytes), size (length) {}

    uint32_t maxPayload() override { return globalData.maxPayload; }
    uint32_t protocolVersion() override { return globalData.protocolVersion; }

    void waitResponse() override
    {
        if (take() == 0)
            throw kelva::dice::DCPError (2);
    }

    void resetResponseEvent() override {}

    uint32_t transferOut (uint8_t, uint32_t length, uint8_t*) override { return length; }

    uint32_t transferIn (uint8_t, uint32_t length, uint8_t* buffer) override
    {
        const uint32_t wanted = take() | (uint32_t) take() << 8;
        const auto n = (uint32_t) std::min<size_t> ({ wanted, length, size - at });
        std::memcpy (buffer, data + at, n);
        at += n;
        return n;
    }

private:
    uint8_t take()
    {
        if (at >= size)
            throw kelva::dice::DeviceAccessError ("no more answers");
        return data[at++];
    }

    const uint8_t* data;
    size_t size;
    size_t at = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    ScriptedDevice device (data, size);
    try
    {
        device.read_dcp_global_data();
        device.dcp_init();
        const auto& segments = device.getNvmSegments();
        if (! segments.empty())
        {
            const uint8_t image[100] = {};
            device.nvm_program (0, image, std::min<uint32_t> (segments[0].size, sizeof (image)));
            device.nvm_crc32 (0, segments[0].size);
        }
    }
    catch (const std::exception&)
    {}
    return 0;
}
