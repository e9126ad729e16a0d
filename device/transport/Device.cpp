/*
 * Exchanges commands with the device over vendor transfers and builds capability discovery and
 * flash updates on top. read_dcp_global_data has to come first, because the maximum payload it
 * reads sizes the later buffers, and dcp_init next, because it fills the capabilities and the
 * segment list that the nvm methods check. Commands go through dcp_cmd, which runs dcp_transaction
 * and, for a few errors, flushes and tries once more. Both sequence counters and both buffers are
 * shared by all exchanges, so exchanges must not overlap. dcp_crc32 computes a checksum on the
 * host, starting from 0 as nvm_crc32 does.
 */
#include "Device.h"

#include "Error.h"
#include "device/transport/win32/SystemText.h"

#include <algorithm>
#include <cstring>

namespace kelva::dice
{

namespace
{
constexpr uint32_t kMaxNvmSegments = 256;
constexpr uint32_t kNvmProgramHeader = 12;
constexpr uint32_t kEraseBlock = 65536;
constexpr uint32_t kErasePollMs = 100;
constexpr uint32_t kFirstErasePollMs = 1;
constexpr uint8_t kEraseDone = 255;

bool isFlush (uint16_t category, uint16_t opcode)
{
    return category == 0 && opcode == 0;
}

// dcp_transaction raises 5 when a reply repeats another command word and 10 when its sequence
// number is off; restarting both counters with a flush can cure either.
bool isRecoverable (int32_t status)
{
    return status == 3 || status == 5 || status == 10;
}

// The product is formed in 64 bits: 50,000,000 bytes times 100 is past the 32-bit range. The whole
// must not be zero, and callers ask only inside loops that don't run for zero bytes.
int32_t percentOf (uint64_t part, uint64_t whole)
{
    return static_cast<int32_t> (part * 100 / whole);
}
} // namespace

//==============================================================================
void Device::read_dcp_global_data()
{
    uint8_t block[kDcpGlobalDataSize] = {};
    if (transferIn (DcpRequest::globalData, kDcpGlobalDataSize, block) != kDcpGlobalDataSize)
        throw DeviceAccessError ("DCP global data is wrong size");

    DcpGlobalData data;
    data.magic1 = readLE32 (block);
    data.magic2 = readLE32 (block + 4);
    data.protocolVersion = readLE32 (block + 8);
    data.unused1 = readLE32 (block + 12);
    data.maxPayload = readLE32 (block + 16);
    data.unused2 = readLE32 (block + 20);
    if (data.magic1 != kDcpMagic1 || data.magic2 != kDcpMagic2)
        throw DeviceAccessError ("DCP global data is corrupt");

    // Every buffer is sized from this number: refuse what cannot be a real device's.
    if (data.maxPayload <= kDcpHeaderSize || data.maxPayload > kDcpMaxPayloadLimit)
        throw DeviceRuntimeError ("DCP global data reports an unusable maximum payload of "
                                  + std::to_string (data.maxPayload) + " bytes");
    globalData = data;
}

// Sends one request, waits for the response event and reads the reply. On entry outputLength holds
// the room in output, on success the bytes received; neither is written when an exception leaves.
void Device::dcp_transaction (uint16_t category, uint16_t opcode, const uint8_t* input, uint32_t inputLength,
                              uint8_t* output, uint32_t* outputLength)
{
    const bool flush = isFlush (category, opcode);
    // A flush restarts the numbering: it travels as number 0 and the next command as 1.
    if (flush)
    {
        requestSequence = 0;
        responseSequence = 0;
    }
    if (inputLength > maxPayload())
        throw DCPError (6);

    // Category in bits 12 to 23, opcode below: category 4 with opcode 6 gives 0x4006.
    const uint32_t requestWord0 = static_cast<uint32_t> (category & 0xFFF) << 12 | (opcode & 0xFFFu);
    requestBuffer.resize (kDcpHeaderSize + inputLength);
    writeLE32 (requestBuffer.data(), requestWord0);
    writeLE32 (requestBuffer.data() + 4, static_cast<uint32_t> (requestSequence) << 16 | (inputLength & 0xFFFF));
    writeLE32 (requestBuffer.data() + 8, 0);
    writeLE32 (requestBuffer.data() + 12, 0);
    if (inputLength > 0)
        std::memcpy (requestBuffer.data() + kDcpHeaderSize, input, inputLength);

    // Cleared before sending, since a reply may be signalled at once and a later reset would wipe
    // that signal before waitResponse looks for it.
    resetResponseEvent();
    // From protocol version 2 a flush is a request of its own without data; earlier versions get
    // it as an ordinary command header.
    if (flush && protocolVersion() >= 2)
        transferOut (DcpRequest::flush, 0, nullptr);
    else if (transferOut (DcpRequest::command, static_cast<uint32_t> (requestBuffer.size()), requestBuffer.data())
             != requestBuffer.size())
        throw BusError ("dcp: short out transfer");

    waitResponse();

    responseBuffer.assign (maxPayload() + kDcpHeaderSize, 0);
    // Without a place for output the room is 0, so a reply that carries a payload is refused with
    // 15.
    const uint32_t capacity = output != nullptr && outputLength != nullptr ? *outputLength : 0;
    const uint32_t received = transferIn (DcpRequest::response, static_cast<uint32_t> (responseBuffer.size()),
                                          responseBuffer.data());
    if (received < kDcpHeaderSize)
        throw DeviceAccessError ("dcp header not received");

    // The counters advance before the reply is judged, so a rejected reply still uses up its
    // number. A failed send, a failed wait or a short header leaves them as they were.
    const uint16_t expectedSequence = responseSequence;
    ++requestSequence;
    ++responseSequence;

    const uint8_t* header = responseBuffer.data();
    const uint32_t word1 = readLE32 (header + 4);
    const uint32_t payloadLength = word1 & 0xFFFF;
    if (received != kDcpHeaderSize + payloadLength)
        throw DCPError (14);
    if (readLE32 (header) != requestWord0)
        throw DCPError (5);
    if ((word1 >> 16) != expectedSequence)
        throw DCPError (10);
    if (payloadLength > capacity)
        throw DCPError (15);
    // Read last, so the status is believed only when length, command word and sequence show that
    // the reply belongs to this request.
    if (const uint32_t status = readLE32 (header + 8); status != 0)
        throw DeviceDCPError (static_cast<int32_t> (status));

    if (output != nullptr && outputLength != nullptr)
    {
        if (payloadLength > 0)
            std::memcpy (output, header + kDcpHeaderSize, payloadLength);
        *outputLength = payloadLength;
    }
}

void Device::dcp_cmd (uint16_t category, uint16_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                      uint32_t* outputLength)
{
    DCPError first (0);
    try
    {
        dcp_transaction (category, opcode, input, inputLength, output, outputLength);
        return;
    }
    catch (const DCPError& e)
    {
        if (! isRecoverable (e.status()))
        {
            win32::debugOutput (std::string (e.what()) + "\n");
            throw;
        }
        first = e;
    }
    catch (const std::exception& e)
    {
        win32::debugOutput (std::string (e.what()) + "\n");
        throw;
    }

    // A flush with a recoverable error returns as if it had worked; it isn't answered with another
    // flush.
    if (isFlush (category, opcode))
        return;

    win32::debugOutput ("dcp_cmd: flush and retry\n");
    try
    {
        dcp_transaction (0, 0, nullptr, 0, nullptr, nullptr);
        // The same arguments serve again, because the failed attempt wrote neither output nor
        // outputLength.
        dcp_transaction (category, opcode, input, inputLength, output, outputLength);
    }
    catch (const std::exception& second)
    {
        const std::string message = std::string (first.what())
                                    + " \n    tried, but failed to recover with error: " + second.what();
        win32::debugOutput (message + "\n");
        throw DCPError (first.status(), message);
    }
}

bool Device::supports_dcp_category (uint16_t category)
{
    const uint8_t request[2] = { static_cast<uint8_t> (category), static_cast<uint8_t> (category >> 8) };
    uint8_t supported = 0;
    uint32_t length = 1;
    dcp_cmd (DcpCategory::system, 1, request, sizeof (request), &supported, &length);
    if (length == 0)
        throw DeviceDataError ("calling supports_dcp_category()");
    return supported != 0;
}

void Device::dcp_init()
{
    uint32_t length = kSystemInfoSize;
    dcp_cmd (DcpCategory::system, 2, nullptr, 0, systemInfo, &length);
    if (length < kSystemInfoSize)
        throw DeviceDataError ("getting system info");

    peaksSupported = supports_dcp_category (DcpCategory::peaks);
    mixerSupported = supports_dcp_category (DcpCategory::mixer);
    routerSupported = supports_dcp_category (DcpCategory::router);
    nvmSupported = supports_dcp_category (DcpCategory::nvm);

    // Opcode 0 asks a category for its capability block. A shorter reply is an error here, and a
    // longer one already failed in dcp_transaction.
    const auto readCaps = [this] (uint16_t category, uint8_t* caps, uint32_t size, const char* what) {
        uint32_t got = size;
        dcp_cmd (category, 0, nullptr, 0, caps, &got);
        if (got < size)
            throw DeviceDataError (what);
    };
    if (peaksSupported)
        readCaps (DcpCategory::peaks, peaksCaps, sizeof (peaksCaps), "getting DCP peaks caps");
    if (mixerSupported)
        readCaps (DcpCategory::mixer, mixerCaps, sizeof (mixerCaps), "getting DCP mixer caps");
    if (routerSupported)
        readCaps (DcpCategory::router, routerCaps, sizeof (routerCaps), "getting DCP router caps");
    if (! nvmSupported)
        return;
    readCaps (DcpCategory::nvm, nvmCaps, sizeof (nvmCaps), "getting DCP nvm caps");

    nvmSegments.clear();
    const uint32_t totalSize = readLE32 (nvmCaps);
    const uint32_t segmentCount = readLE32 (nvmCaps + 4);
    if (segmentCount > kMaxNvmSegments)
        throw DeviceRuntimeError ("device reports " + std::to_string (segmentCount) + " nvm segments, more than "
                                  + std::to_string (kMaxNvmSegments));

    uint32_t runningTotal = 0;
    for (uint32_t i = 0; i < segmentCount; ++i)
    {
        uint8_t request[4];
        writeLE32 (request, i);
        uint8_t record[sizeof (NvmSegment)] = {};
        uint32_t got = sizeof (record);
        dcp_cmd (DcpCategory::nvm, NvmOpcode::segment, request, sizeof (request), record, &got);
        if (got < sizeof (record))
            throw DeviceDataError ("getting segment info");
        // Forces an end to the name: at most 15 of its 16 bytes are text.
        record[sizeof (record) - 1] = 0;

        NvmSegment segment;
        segment.size = readLE32 (record);
        segment.unused = readLE32 (record + 4);
        std::memcpy (segment.name, record + 8, sizeof (segment.name));
        // Compared in 64 bits: a wrapped 32-bit sum would pass a device that contradicts itself.
        if (static_cast<uint64_t> (runningTotal) + segment.size > totalSize)
            throw DeviceRuntimeError ("segments size exceed total nvm size");
        runningTotal += segment.size;
        nvmSegments.push_back (segment);
    }
}

void Device::getSystemInfo (uint8_t* out) const
{
    std::memcpy (out, systemInfo, kSystemInfoSize);
}

//==============================================================================
void Device::checkNvmSegment (uint32_t segmentIndex) const
{
    // Runs before the nvm methods index the segment list, which they do without a further check.
    if (! nvmSupported)
        throw RuntimeError ("nvm not supported");
    if (segmentIndex >= nvmSegments.size())
        throw RuntimeError ("segment index out of range");
}

void Device::nvm_erase (uint32_t segmentIndex)
{
    checkNvmSegment (segmentIndex);
    const uint32_t eraseTimePerBlock = readLE16 (nvmCaps + 10);
    // Rounded up: 70000 bytes are 2 blocks. At 130 ms a block the limit below is 2 * 130 * 2 =
    // 520, cut to 500 ms.
    const uint32_t blocks = (nvmSegments[segmentIndex].size + kEraseBlock - 1) / kEraseBlock;
    // Twice the device's own estimate, in whole polls of the longest interval: the time the
    // erase is given before the upload goes on without its answer.
    const uint32_t allowedMs = 2 * eraseTimePerBlock * blocks / kErasePollMs * kErasePollMs;

    onProgress (0, 0);
    uint8_t request[8];
    writeLE32 (request, segmentIndex);
    writeLE32 (request + 4, 0);
    dcp_cmd (DcpCategory::nvm, NvmOpcode::erase, request, sizeof (request), nullptr, nullptr);

    // Asked at once and then at growing intervals: a quick erase is noticed within milliseconds,
    // a slow one costs no more requests than needed.
    uint32_t waitedMs = 0;
    // Doubles up to the ceiling: 1, 2, 4, 8, 16, 32, 64, then 100 ms each time.
    uint32_t intervalMs = kFirstErasePollMs;
    while (waitedMs < allowedMs)
    {
        uint8_t progress = 0;
        uint32_t length = 1;
        dcp_cmd (DcpCategory::nvm, NvmOpcode::eraseProgress, request, sizeof (request), &progress, &length);
        if (progress == kEraseDone)
            break;
        // Stays below 100: a progress of 254 gives 98, so 100 is told only after the loop.
        onProgress (progress * 99 / 255, 0);
        const uint32_t sleep = std::min (intervalMs, allowedMs - waitedMs);
        win32::sleepMs (sleep);
        waitedMs += sleep;
        intervalMs = std::min (intervalMs * 2, kErasePollMs);
    }
    onProgress (100, 0);
}

void Device::nvm_program (uint32_t segmentIndex, const uint8_t* data, uint32_t size)
{
    checkNvmSegment (segmentIndex);
    if (size > nvmSegments[segmentIndex].size)
        throw RuntimeError ("trying to program more data than segment size");

    // With a maximum payload of 512 a chunk is 500 bytes, so 1200 bytes go as 500, 500 and 200,
    // with progress told as 0, 41 and 83.
    const uint32_t chunkSize = maxPayload() - kNvmProgramHeader;
    std::vector<uint8_t> buffer (chunkSize + kNvmProgramHeader, 0);
    writeLE32 (buffer.data(), segmentIndex);

    onProgress (0, 1);
    uint32_t offset = 0;
    while (offset < size)
    {
        const uint32_t n = std::min (size - offset, chunkSize);
        writeLE32 (buffer.data() + 4, offset);
        std::memcpy (buffer.data() + kNvmProgramHeader, data + offset, n);
        // Only the filled part is sent; a short last chunk would otherwise carry bytes of the one
        // before.
        dcp_cmd (DcpCategory::nvm, NvmOpcode::program, buffer.data(), n + kNvmProgramHeader, nullptr, nullptr);
        onProgress (percentOf (offset, size), 1);
        offset += n;
    }
    onProgress (100, 1);
}

uint32_t Device::nvm_crc32 (uint32_t segmentIndex, uint32_t length)
{
    checkNvmSegment (segmentIndex);
    if (length > nvmSegments[segmentIndex].size)
        throw RuntimeError ("CRC requested is larger than segment size");

    // The device may handle only part of the range in one request, so its running value and the
    // new offset go into the next. Of 1000 bytes with 600 done, the next request asks for 400 from
    // 600. Zero bytes give 0 without a request.
    uint32_t offset = 0, crc = 0, remaining = length;
    onProgress (0, 3);
    while (remaining > 0)
    {
        uint8_t request[16];
        writeLE32 (request, segmentIndex);
        writeLE32 (request + 4, offset);
        writeLE32 (request + 8, crc);
        writeLE32 (request + 12, remaining);
        uint8_t reply[8] = {};
        uint32_t got = sizeof (reply);
        dcp_cmd (DcpCategory::nvm, NvmOpcode::crc, request, sizeof (request), reply, &got);

        const uint32_t processed = readLE32 (reply + 4);
        // Nothing processed would ask the same question for ever.
        if (got < sizeof (reply) || processed > remaining || processed == 0)
            throw DeviceRuntimeError ("bad sizes returned from device doing nvm_crc32");
        offset += processed;
        remaining -= processed;
        crc = readLE32 (reply);
        onProgress (percentOf (offset, length), 3);
    }
    onProgress (100, 3);
    return crc;
}

//==============================================================================
uint32_t dcp_crc32 (const uint8_t* data, uint32_t length)
{
    // The byte-at-a-time table of the polynomial, and seven more that carry a byte's effect past
    // the bytes after it, so that eight bytes take one step: the same value, several times faster
    // on a firmware image.
    static const auto tables = [] {
        struct Tables
        {
            uint32_t entries[8][256];
        } t {};
        for (uint32_t i = 0; i < 256; ++i)
        {
            // Entry 128 shifts down to 1 in seven steps and the eighth brings in the polynomial,
            // so it is 0xEDB88320.
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t.entries[0][i] = c;
        }
        // Built in rising order: each entry is the previous table's entry carried over one more
        // zero byte.
        for (int slice = 1; slice < 8; ++slice)
            for (uint32_t i = 0; i < 256; ++i)
            {
                const auto previous = t.entries[slice - 1][i];
                t.entries[slice][i] = (previous >> 8) ^ t.entries[0][previous & 0xFF];
            }
        return t;
    }();
    const auto& t = tables.entries;
    const auto word = [data] (uint32_t at) {
        return (uint32_t) data[at] | (uint32_t) data[at + 1] << 8 | (uint32_t) data[at + 2] << 16
               | (uint32_t) data[at + 3] << 24;
    };

    // Starts at 0 and isn't inverted at the end, unlike the common CRC-32, so a standard library
    // routine gives a different value for the same bytes.
    uint32_t crc = 0;
    uint32_t i = 0;
    // Written as a difference because i + 8 could wrap near the top of the range. Twenty bytes
    // take two steps here and four in the loop below.
    for (; length - i >= 8; i += 8)
    {
        const uint32_t low = crc ^ word (i);
        const uint32_t high = word (i + 4);
        // A byte uses the table numbered by how many bytes of the eight follow it: seven for the
        // first, none for the last.
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24]
              ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; i < length; ++i)
        crc = (crc >> 8) ^ t[0][(crc ^ data[i]) & 0xFF];
    return crc;
}

} // namespace kelva::dice
