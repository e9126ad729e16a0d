/*
 * Plays the device end of the control protocol in memory, from the raw vendor requests down to the
 * simulated flash. An outgoing message goes from vendorOut through handleRequest, which checks
 * length and sequence number, to dispatch and the command methods. Their Reply goes to respond,
 * which builds the answer in pendingResponse and queues a record to announce it, and the host then
 * fetches the answer with vendorIn request 3. Injected faults are consumed along this path, so a
 * test can break a chosen step. Options, segments, stored payloads and controls are shared by all
 * these methods without a lock, so callers have to serialise access.
 */
#include "SimulatedDevice.h"

#include "SimBytes.h"
#include "SimStatus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ravix::sim
{

namespace
{
constexpr uint32_t kMagic1 = 0x04061973u;
constexpr uint32_t kMagic2 = 0x18101966u;
constexpr uint32_t kHeaderSize = 16;
// Bits of a queued record. One record can carry both, when a state change is reported together
// with an answer.
constexpr uint32_t kResponseReady = 1u << 0;
constexpr uint32_t kStateChanged = 1u << 31;

// DCP statuses the device answers with
constexpr uint32_t kInvalidSequence = 3;
constexpr uint32_t kInvalidState = 5;
constexpr uint32_t kInvalidCategory = 4;
constexpr uint32_t kInvalidOpcode = 7;
constexpr uint32_t kInvalidArgument = 8;

// Appends in little-endian order, so an answer is built by calling this once per word, in wire
// order.
void put32 (std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<uint8_t> (value >> (8 * i)));
}

// Overwrites four bytes in place, for blocks that are sized and zeroed first and have only some of
// their words filled in.
void set32 (uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t> (value >> (8 * i));
}

// For process 1234, device 0 and the full model this gives USB\VID_3A7D&PID_0010\RVX1234.0. The
// text is plain ASCII, so widening it character by character is enough.
std::u16string defaultInstanceId (int id, uint32_t productId)
{
    // The process is part of the id: simulated devices of test programs running side by
    // side must not meet at the system-wide device mutex.
#if defined(_WIN32)
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long> (getpid());
#endif
    char text[80];
    std::snprintf (text, sizeof (text), "USB\\VID_%04X&PID_%04X\\RVX%lu.%d", kSimVendorId, productId, process, id);
    std::u16string wide;
    for (const char* c = text; *c != 0; ++c)
        wide += static_cast<char16_t> (*c);
    return wide;
}
} // namespace

// Neither inverts the start value nor the result, so a checksum can be carried on over several
// calls by passing the last result back in. An empty range returns crc unchanged.
uint32_t deviceCrc32 (uint32_t crc, const uint8_t* data, size_t length)
{
    // Bit by bit, independent of the host's table-driven version.
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// The option table has to be filled before the rest: it holds the defaults and also defines which
// options exist, because setOption refuses a key that is not in it.
SimulatedDevice::SimulatedDevice (int id, int deviceModel) : deviceId (id), model (deviceModel)
{
    const uint32_t productId = model == RavixSimModelMini ? kSimProductIdMini : kSimProductIdFull;
    // The default firmware version packs major from bit 20, minor from bit 12 and patch in the low
    // byte, so it reads 1.4.7. The 0x80F command unpacks it with the same shifts.
    options = {
        { RavixSimOptionAudioControlInterface, 2 },
        { RavixSimOptionProtocolVersion, 2 },
        { RavixSimOptionMaxPayload, 1536 },
        { RavixSimOptionNvmSupported, 1 },
        { RavixSimOptionUpdateSegmentPresent, 1 },
        { RavixSimOptionEraseTimeMs, 50 },
        { RavixSimOptionErasePolls, 2 },
        { RavixSimOptionCrcChunk, 65536 },
        { RavixSimOptionFirmwareVersion, (1u << 20) | (4u << 12) | 7u },
        { RavixSimOptionFirmwareBuild, 58 },
        { RavixSimOptionManufacturerId, kSimManufacturerId },
        { RavixSimOptionProductId, productId },
        { RavixSimOptionUpdateStepStatus, 0 },
        { RavixSimOptionUpdateProgressStep, 50 },
        { RavixSimOptionLogCommands, 1 },
        { RavixSimOptionNvmTotalSize, 0x400000 },
        { RavixSimOptionResponseDelayMs, 0 },
    };
    instance = defaultInstanceId (id, productId);
    serial = "S1AAB7" + std::to_string (100000 + id);
    buildNvm();
}

// Sets only names and sizes and leaves the data vectors empty; segmentData fills each one on first
// use. The order matters, because commands address a segment by its index here: 0 is Boot, 2 is
// Update.
void SimulatedDevice::buildNvm()
{
    // Old content in every segment, so that programming without an erase shows.
    const std::pair<const char*, uint32_t> layout[] = {
        { "Boot", 0x10000 },
        { "Application", 0x180000 },
        { "Update", 0x180000 },
        { "Config", 0x40000 },
    };
    segments.clear();
    for (const auto& [name, size] : layout)
        segments.push_back ({ name, size, {} });
}

// Although const, this may resize a segment, so even a read through readNvm changes the object.
// The caller must check the index first.
std::vector<uint8_t>& SimulatedDevice::segmentData (size_t index) const
{
    // Filled when first read or written: megabytes that every program's start would otherwise
    // fill although its device is only asked for the segments' sizes.
    auto& segment = segments[index];
    // An empty vector differs in size from its segment, which is what marks it as not yet filled.
    // 0x5A has both set and clear bits, so it can be told from erased flash, which is 0xFF.
    if (segment.data.size() != segment.size)
        segment.data.assign (segment.size, 0x5A);
    return segment.data;
}

// An unknown option reads as 0, the same as an option that is set to 0.
uint32_t SimulatedDevice::option (int which) const
{
    const auto found = options.find (which);
    return found != options.end() ? found->second : 0;
}

// Returns false for an unknown option and adds nothing, so the set of options stays as the
// constructor made it.
bool SimulatedDevice::setOption (int which, uint32_t value)
{
    if (options.count (which) == 0)
        return false;
    options[which] = value;
    return true;
}

//==============================================================================
void SimulatedDevice::injectFault (int fault, uint32_t value, int category, int skip, int count)
{
    faults.push_back ({ fault, value, category, skip, count });
}

// Answers whether a fault of this kind strikes now, and uses it up as it does. A negative category
// in the fault matches any category. With skip 2 and count 1, the first two matching calls return
// false, the third returns true and the fault is gone. Calling this has side effects, so ask once
// per event and only where the fault can really take effect.
bool SimulatedDevice::takeFault (int kind, uint32_t category, uint32_t* value)
{
    for (auto it = faults.begin(); it != faults.end(); ++it)
    {
        if (it->kind != kind || (it->category >= 0 && static_cast<uint32_t> (it->category) != category))
            continue;
        // The first match decides: while it is still skipping, a later fault of the same kind is
        // not looked at.
        if (it->skip > 0)
        {
            --it->skip;
            return false;
        }
        // Copied before the fault may be erased. When no fault strikes, *value keeps what the
        // caller put there.
        if (value != nullptr)
            *value = it->value;
        // A count of 0 or less is never decremented, so such a fault stays for good. The erase
        // invalidates the iterator, which is why the loop returns straight after it.
        if (it->count > 0 && --it->count == 0)
            faults.erase (it);
        return true;
    }
    return false;
}

// Works like takeFault, except that the fault's value selects the request code here instead of
// being handed to the caller.
bool SimulatedDevice::takeRequestFault (uint8_t request, uint32_t category)
{
    // Only a fault aimed at this request code (or at any, 0xFFFFFFFF) is used up.
    for (auto it = faults.begin(); it != faults.end(); ++it)
    {
        if (it->kind != RavixSimFaultVendorRequestFails || (it->value != request && it->value != 0xFFFFFFFFu)
            || (it->category >= 0 && static_cast<uint32_t> (it->category) != category))
            continue;
        if (it->skip > 0)
        {
            --it->skip;
            return false;
        }
        if (it->count > 0 && --it->count == 0)
            faults.erase (it);
        return true;
    }
    return false;
}

// Reads and clears the flag in one step, so each removal is reported to one caller only.
bool SimulatedDevice::takeRemovalRequest()
{
    return std::exchange (removalRequested, false);
}

//==============================================================================
uint32_t SimulatedDevice::vendorOut (uint8_t request, const uint8_t* data, uint32_t length, uint32_t& transferred)
{
    ++vendorRequestCount;
    transferred = 0;
    // The category is needed before the message is parsed, so that a fault can be aimed at it.
    // Other requests, and messages too short for the first word, count as category 0.
    const uint32_t category = request == 2 && length >= 4 ? (le32 (data) >> 12) & 0xFFF : 0;
    // A stalled request returns before the message is handled: nothing is logged, no command runs
    // and the expected sequence number stays as it was.
    if (takeRequestFault (request, category))
        return SimStatus::requestStalled;

    switch (request)
    {
        case 1: // flush without a message
            if (option (RavixSimOptionLogCommands) != 0)
                log.push_back ({ 0, 0, {}, 0, 1 });
            transferred = length;
            // Answers like a message with sequence 0, so the device expects 1 next, whatever came
            // before. answerDelayMs is 0 at this point, so a flush is answered at once even when a
            // response delay is set.
            respond (0, 0, {}, 0);
            return SimStatus::ok;
        case 2:
            // Only the reported count is short, by one byte; the whole message is still handled
            // below.
            transferred = takeFault (RavixSimFaultShortOutTransfer, category) && length > 0 ? length - 1 : length;
            // Holds the delay just for the one call, so that respond keeps this answer back. It is
            // reset afterwards because respond also serves the flush above.
            answerDelayMs = option (RavixSimOptionResponseDelayMs);
            handleRequest (data, length);
            answerDelayMs = 0;
            return SimStatus::ok;
        default:
            return SimStatus::requestStalled;
    }
}

uint32_t SimulatedDevice::vendorIn (uint8_t request, uint8_t* data, uint32_t length, uint32_t& transferred)
{
    ++vendorRequestCount;
    transferred = 0;
    if (takeRequestFault (request, 0))
        return SimStatus::requestStalled;

    if (request == 0)
    {
        // The block starts zeroed, so the words at offsets 12 and 20 are sent as 0.
        uint8_t block[24] = {};
        set32 (block, kMagic1);
        set32 (block + 4, takeFault (RavixSimFaultGlobalDataBadMagic, 0) ? 0x12345678u : kMagic2);
        set32 (block + 8, option (RavixSimOptionProtocolVersion));
        set32 (block + 16, option (RavixSimOptionMaxPayload));
        // The wrong-size fault cuts off the last word; the caller's buffer length can shorten the
        // block further.
        const uint32_t size = takeFault (RavixSimFaultGlobalDataWrongSize, 0) ? 20 : 24;
        transferred = std::min (size, length);
        std::memcpy (data, block, transferred);
        return SimStatus::ok;
    }
    if (request == 3)
    {
        transferred = std::min (static_cast<uint32_t> (pendingResponse.size()), length);
        if (transferred > 0)
            std::memcpy (data, pendingResponse.data(), transferred);
        // An answer can be read once. A buffer that is too short loses the rest, and a second read
        // succeeds with 0 bytes.
        pendingResponse.clear();
        return SimStatus::ok;
    }
    return SimStatus::requestStalled;
}

// Records leave in the order they were queued. With none waiting, bits is left untouched.
bool SimulatedDevice::popRecord (uint32_t& bits)
{
    if (records.empty())
        return false;
    bits = records.front();
    records.pop_front();
    return true;
}

void SimulatedDevice::queueRecord (uint32_t bits)
{
    records.push_back (bits);
}

//==============================================================================
void SimulatedDevice::handleRequest (const uint8_t* message, uint32_t length)
{
    if (length < kHeaderSize)
    {
        ++protocolErrorCount;
        return; // not a DCP message: the firmware drops it and nothing answers
    }
    // The first word holds the opcode in bits 0 to 11 and the category in bits 12 to 23:
    // 0x00804003 is category 0x804, opcode 3. The second holds the sequence number in its upper
    // half and the payload length in its lower half.
    const uint32_t word0 = le32 (message);
    const uint32_t word1 = le32 (message + 4);
    const uint32_t category = (word0 >> 12) & 0xFFF;
    const uint32_t opcode = word0 & 0xFFF;
    const uint32_t sequence = word1 >> 16;
    const uint32_t payloadLength = word1 & 0xFFFF;

    // Returning without respond leaves the command unexecuted and unanswered; takeRemovalRequest
    // then tells the caller to remove the device.
    if (takeFault (RavixSimFaultRemovalDuringCommand, category))
    {
        removalRequested = true;
        return;
    }

    Reply reply;
    // A flush is exempt from the sequence check, and respond takes the expected number from it.
    // That is how a host gets back in step.
    const bool flush = category == 0 && opcode == 0;
    // The length is tested first, so a message wrong in both length and sequence gets the argument
    // status. Past this test the payload copy below cannot run beyond the message.
    if (kHeaderSize + payloadLength != length || payloadLength > option (RavixSimOptionMaxPayload))
    {
        ++protocolErrorCount;
        reply.status = kInvalidArgument;
    }
    else if (! flush && sequenceKnown && sequence != expectedSequence)
    {
        // Out of step with the host (a lost or interleaved message): it has to flush.
        ++protocolErrorCount;
        reply.status = kInvalidSequence;
    }
    else
    {
        std::vector<uint8_t> payload (message + kHeaderSize, message + length);
        // Logged before the command runs, so refused commands appear too, but messages rejected
        // above for length or sequence do not.
        if (option (RavixSimOptionLogCommands) != 0)
            log.push_back ({ category, opcode, payload, sequence, 2 });
        reply = dispatch (category, opcode, payload);
    }
    respond (word0, sequence, reply, category);
}

// Builds the answer and applies the faults that spoil it. The command has already run, so a forced
// status or a lost answer does not undo its effect.
void SimulatedDevice::respond (uint32_t word0, uint32_t sequence, const Reply& reply, uint32_t category)
{
    if (takeFault (RavixSimFaultNoResponse, category))
        return; // lost: the device does not count it
    // Every answer moves the expected number to one past the message's own, error answers
    // included, and 0xFFFF is followed by 0. After a lost answer the number stays, so the same
    // message can be sent again with its old sequence.
    sequenceKnown = true;
    expectedSequence = (sequence + 1) & 0xFFFF;

    uint32_t status = reply.status;
    std::vector<uint8_t> payload = reply.payload;
    uint32_t forcedStatus = 0;
    if (takeFault (RavixSimFaultDeviceStatus, category, &forcedStatus))
    {
        status = forcedStatus;
        // A forced status replaces the whole result, so the regular payload goes with it. The
        // padding fault comes later and can still add bytes to it.
        payload.clear();
    }
    uint32_t extra = 0;
    // The fault's value is the number of bytes to add, with 0 standing for 4.
    if (takeFault (RavixSimFaultPayloadOverCapacity, category, &extra))
        payload.resize (payload.size() + (extra == 0 ? 4 : extra), 0xEE);
    if (takeFault (RavixSimFaultWrongEcho, category))
        word0 ^= 0x1;
    // Alters only the number sent back. expectedSequence was set above, so the device itself stays
    // in step.
    if (takeFault (RavixSimFaultWrongSequence, category))
        sequence = (sequence + 1) & 0xFFFF;
    uint32_t headerLength = static_cast<uint32_t> (payload.size());
    // The header then claims one byte more than follows.
    if (takeFault (RavixSimFaultLengthMismatch, category))
        ++headerLength;

    // There is room for one answer: one that was not fetched yet is replaced here.
    pendingResponse.clear();
    put32 (pendingResponse, word0);
    put32 (pendingResponse, sequence << 16 | (headerLength & 0xFFFF));
    put32 (pendingResponse, status);
    put32 (pendingResponse, 0);
    pendingResponse.insert (pendingResponse.end(), payload.begin(), payload.end());
    // Eight bytes keep the first two words and drop the status, so the header is incomplete.
    if (takeFault (RavixSimFaultShortHeader, category))
        pendingResponse.resize (8);

    const uint32_t bits = kResponseReady
                          | (takeFault (RavixSimFaultStateChangeWithResponse, category) ? kStateChanged : 0);
    if (answerDelayMs > 0)
    {
        // pendingResponse is moved out and left empty, so a read before the due time gets 0 bytes.
        // The record waits with the answer, as it must not announce something that cannot be
        // fetched yet.
        heldAnswers.push_back (
            { Clock::now() + std::chrono::milliseconds (answerDelayMs), bits, std::exchange (pendingResponse, {}) });
        return;
    }
    queueRecord (bits);
}

// Makes held answers fetchable once their time has come and tells whether there were any. Only the
// front is tested, so answers keep their order and a later one waits behind it. If two are due in
// one call, both records are queued but pendingResponse holds the second answer.
bool SimulatedDevice::releaseDueAnswers (Clock::time_point now)
{
    bool released = false;
    while (! heldAnswers.empty() && heldAnswers.front().due <= now)
    {
        pendingResponse = std::move (heldAnswers.front().response);
        queueRecord (heldAnswers.front().bits);
        heldAnswers.pop_front();
        released = true;
    }
    return released;
}

// The time by which releaseDueAnswers should be called again, or nothing when no answer is held.
std::optional<SimulatedDevice::Clock::time_point> SimulatedDevice::nextAnswerDue() const
{
    if (heldAnswers.empty())
        return std::nullopt;
    return heldAnswers.front().due;
}

SimulatedDevice::Reply SimulatedDevice::dispatch (uint32_t category, uint32_t opcode,
                                                  const std::vector<uint8_t>& payload)
{
    Reply reply;
    switch (category)
    {
        case 0:
            return systemCommand (opcode, payload);
        case 1:
        case 2:
        case 3:
            // The length grows with the category, 4, 8 and 12 bytes, and only the first byte is
            // set: 16, 12 and 18.
            if (opcode != 0)
                return { kInvalidOpcode, {} };
            // Peaks, mixer and router capabilities: contents the host keeps but does not read.
            reply.payload.assign (category * 4, 0);
            reply.payload[0] = static_cast<uint8_t> (category == 1 ? 16 : category == 2 ? 12 : 18);
            return reply;
        case 4:
            // Without flash support category 4 is refused as if it did not exist, in agreement
            // with the support query in systemCommand.
            if (option (RavixSimOptionNvmSupported) == 0)
                return { kInvalidCategory, {} };
            return nvmCommand (opcode, payload);
        default:
            if (category >= 0x800 && category <= 0x818)
                return vendorCommand (category, opcode, payload);
            return { kInvalidCategory, {} };
    }
}

SimulatedDevice::Reply SimulatedDevice::systemCommand (uint32_t opcode, const std::vector<uint8_t>& payload)
{
    Reply reply;
    switch (opcode)
    {
        case 0:
            return reply;
        case 1:
        {
            if (payload.size() != 2)
                return { kInvalidArgument, {} };
            // The category asked about comes as two little-endian bytes. An unsupported one is
            // answered with 0 in the payload, not with an error status.
            const uint32_t asked = payload[0] | payload[1] << 8;
            const bool supported = asked <= 3 || (asked == 4 && option (RavixSimOptionNvmSupported) != 0);
            reply.payload = { static_cast<uint8_t> (supported ? 1 : 0) };
            return reply;
        }
        case 2:
        {
            reply.payload.assign (112, 0);
            set32 (&reply.payload[0], 0x00010000); // information block layout version
            set32 (&reply.payload[8], option (RavixSimOptionFirmwareBuild));
            set32 (&reply.payload[12], option (RavixSimOptionFirmwareVersion));
            set32 (&reply.payload[48], option (RavixSimOptionManufacturerId));
            set32 (&reply.payload[52], option (RavixSimOptionProductId));
            return reply;
        }
        default:
            return { kInvalidOpcode, {} };
    }
}

SimulatedDevice::Reply SimulatedDevice::nvmCommand (uint32_t opcode, const std::vector<uint8_t>& payload)
{
    Reply reply;
    // Does no length check of its own. Each case tests payload.size() before it calls word, and
    // the order of those conditions must stay that way.
    const auto word = [&payload] (size_t i) { return le32 (payload.data() + 4 * i); };
    // Renames on the way out and leaves the stored name alone, so the option can be switched at
    // any time without rebuilding the segments. The index and size stay the same.
    const auto segmentName = [this] (size_t i) {
        const bool renamed = segments[i].name == "Update" && option (RavixSimOptionUpdateSegmentPresent) == 0;
        return renamed ? std::string ("Reserve") : segments[i].name;
    };

    switch (opcode)
    {
        case 0:
            reply.payload.assign (16, 0);
            set32 (&reply.payload[0], option (RavixSimOptionNvmTotalSize));
            set32 (&reply.payload[4], static_cast<uint32_t> (segments.size()));
            // Two little-endian bytes: the default of 50 is sent as 0x32, 0x00.
            reply.payload[10] = static_cast<uint8_t> (option (RavixSimOptionEraseTimeMs));
            reply.payload[11] = static_cast<uint8_t> (option (RavixSimOptionEraseTimeMs) >> 8);
            return reply;
        case 1:
        {
            if (payload.size() != 4 || word (0) >= segments.size())
                return { kInvalidArgument, {} };
            reply.payload.assign (24, 0);
            set32 (&reply.payload[0], segments[word (0)].size);
            const std::string name = segmentName (word (0));
            // At most 15 of the 16 bytes are copied, so the name always ends in a zero.
            std::memcpy (&reply.payload[8], name.c_str(), std::min<size_t> (name.size(), 15));
            return reply;
        }
        case 2:
            if (payload.size() != 8 || word (0) >= segments.size())
                return { kInvalidArgument, {} };
            {
                // The content is erased at once; what takes time is only the progress reported by
                // opcode 3.
                auto& data = segmentData (word (0));
                std::fill (data.begin(), data.end(), 0xFF);
            }
            // One erase is tracked at a time. Starting another segment makes the earlier one count
            // as finished.
            erasingSegment = static_cast<int> (word (0));
            erasePollsDone = 0;
            return reply;
        case 3:
        {
            if (payload.size() != 8 || word (0) >= segments.size())
                return { kInvalidArgument, {} };
            // 255 means finished, and is also the answer for a segment that is not being erased.
            uint8_t progress = 255;
            if (erasingSegment == static_cast<int> (word (0)))
            {
                // Progress advances per poll, not by the clock. With the default of 2 polls the
                // first gives 1 * 254 / 2 = 127 and the second 255. A setting of 0xFFFFFFFF gives
                // 10, 20 and so on up to 254 and never finishes.
                const uint32_t polls = option (RavixSimOptionErasePolls);
                ++erasePollsDone;
                if (polls == 0xFFFFFFFFu)
                    progress = static_cast<uint8_t> (std::min<uint32_t> (erasePollsDone * 10, 254));
                else if (erasePollsDone < polls)
                    progress = static_cast<uint8_t> (erasePollsDone * 254 / polls);
                else
                    erasingSegment = -1;
            }
            reply.payload = { progress };
            return reply;
        }
        case 4:
        {
            if (payload.size() < 12 || word (0) >= segments.size())
                return { kInvalidArgument, {} };
            // The segment stays locked until a poll has returned 255, so a host that erases and
            // writes without polling gets an error.
            if (erasingSegment == static_cast<int> (word (0)))
                return { kInvalidState, {} };
            auto& data = segmentData (word (0));
            // Held in 64 bits so that adding the length cannot wrap past the bounds check.
            const uint64_t offset = word (1);
            const size_t n = payload.size() - 12;
            if (offset + n > data.size())
                return { kInvalidArgument, {} };
            // Flash: programming only clears bits, so unerased content shows through.
            for (size_t i = 0; i < n; ++i)
                data[offset + i] &= payload[12 + i];
            return reply;
        }
        // The payload is segment, offset, running checksum and bytes remaining. One call covers at
        // most one chunk and returns the new checksum with the count processed: 150000 bytes take
        // calls of 65536, 65536 and 18928.
        case 6:
        {
            if (payload.size() != 16 || word (0) >= segments.size())
                return { kInvalidArgument, {} };
            const auto& data = segmentData (word (0));
            const uint64_t offset = word (1);
            const uint32_t remaining = word (3);
            // The minimum of 1 keeps a chunk option of 0 from stalling the calculation. With
            // nothing remaining, n is 0 and the checksum comes back unchanged.
            const uint32_t n = std::min (remaining, std::max<uint32_t> (1, option (RavixSimOptionCrcChunk)));
            if (offset + n > data.size())
                return { kInvalidArgument, {} };
            uint32_t crc = deviceCrc32 (word (2), data.data() + offset, n);
            uint32_t processed = n;
            if (takeFault (RavixSimFaultCrcMismatch, 4))
                crc ^= 0xDEADBEEFu;
            if (takeFault (RavixSimFaultCrcProcessedZero, 4))
                processed = 0;
            if (takeFault (RavixSimFaultCrcProcessedTooMany, 4))
                processed = remaining + 1;
            put32 (reply.payload, crc);
            put32 (reply.payload, processed);
            return reply;
        }
        default:
            return { kInvalidOpcode, {} };
    }
}

// Looks for the category among the writes first; what is not found there is treated as a read,
// which must have an empty payload.
SimulatedDevice::Reply SimulatedDevice::vendorCommand (uint32_t category, uint32_t opcode,
                                                       const std::vector<uint8_t>& payload)
{
    // Writes: expected payload length (0 = a multiple of 8, at least one record) and opcode limit.
    struct Write
    {
        uint32_t command;
        uint32_t length;
        uint32_t opcodes;
    };
    // The last number is one past the highest opcode: 0x804 takes opcodes 0 to 17 with 26 bytes
    // each.
    static const Write writes[] = {
        { 0x801, 0, 1 },    { 0x802, 1024, 4 }, { 0x803, 520, 1 }, { 0x804, 26, 18 }, { 0x805, 4, 4 },
        { 0x806, 1, 0x20 }, { 0x808, 24, 1 },   { 0x809, 1, 12 },  { 0x80A, 1, 4 },   { 0x80B, 0, 1 },
        { 0x811, 2, 4 },    { 0x814, 2, 4 },    { 0x816, 5, 1 },   { 0x817, 8, 1 },   { 0x818, 1, 1 },
    };
    Reply reply;
    for (const auto& w : writes)
    {
        if (w.command != category)
            continue;
        if (opcode >= w.opcodes)
            return { kInvalidOpcode, {} };
        const bool lengthOk = w.length == 0 ? ! payload.empty() && payload.size() % 8 == 0 : payload.size() == w.length;
        if (! lengthOk)
            return { kInvalidArgument, {} };
        // Reached only when opcode and length are valid, so lastPayload and the readable state
        // never show a refused command. Each write replaces the previous one of the same category
        // and opcode.
        payloads[{ category, opcode }] = payload;
        vendorCommandState.apply (category, opcode, payload);
        // A position set by the host goes to the same place as a turn of the encoder, so the state
        // block reports it. Unlike moveEncoder, this queues no state change.
        if (category == 0x80A)
            encoders[opcode] = static_cast<int8_t> (payload[0]);
        return reply;
    }

    // Comes before the category is known to exist, so an unknown category with a payload gets the
    // argument status and without one the category status.
    if (! payload.empty())
        return { kInvalidArgument, {} };
    switch (category)
    {
        case 0x800:
            if (opcode != 0)
                return { kInvalidOpcode, {} };
            reply.payload.resize (12);
            stateBlock (reply.payload.data());
            return reply;
        case 0x80C:
            if (opcode != 0)
                return { kInvalidOpcode, {} };
            reply.payload = { static_cast<uint8_t> (meterLevel), static_cast<uint8_t> (meterLevel >> 8) };
            return reply;
        case 0x80F:
            if (opcode == 0)
            {
                const uint32_t version = option (RavixSimOptionFirmwareVersion);
                const uint32_t major = (version >> 20) & 0xF, minor = (version >> 12) & 0xF, patch = version & 0xFF;
                // Repacks the version into a narrower layout: 1.4.7 becomes 0x1407.
                put32 (reply.payload, major << 12 | minor << 8 | patch);
                put32 (reply.payload, option (RavixSimOptionFirmwareBuild));
                put32 (reply.payload, 0);
                put32 (reply.payload, 0x0102); // FPGA
                put32 (reply.payload, 17); // DICE build
                put32 (reply.payload, (4u << 20) | (2u << 12) | 1u);
                return reply;
            }
            if (opcode == 1)
            {
                reply.payload.assign (48, 0);
                // Copies at most 47 of the 48 bytes, so the text stays zero-terminated.
                std::memcpy (reply.payload.data(), serial.c_str(), std::min<size_t> (serial.size(), 47));
                return reply;
            }
            return { kInvalidOpcode, {} };
        case 0x810:
            return updateCommand (opcode);
        default:
            return { kInvalidCategory, {} };
    }
}

// The state moves only through commands and polls, never with time. Every opcode but the poll
// answers with a single status word, taken from an option; a nonzero value there does not stop the
// change of state.
SimulatedDevice::Reply SimulatedDevice::updateCommand (uint32_t opcode)
{
    // States: 0 idle, 1 working (verifying or installing), 2 finished, 3 abandoned.
    Reply reply;
    switch (opcode)
    {
        case 1:
        case 3:
            updateState = 1;
            updateTotal = 100;
            updateDone = 0;
            break;
        case 2:
            updateState = 3;
            break;
        case 0:
        case 4:
            updateState = 0;
            updateTotal = 0;
            updateDone = 0;
            break;
        case 5:
            // Each poll adds one step. With the default of 50 the first poll reports 50 of 100
            // still working, and the second 100 of 100 finished. A step of 0 never finishes, and
            // in the other states a poll changes nothing.
            if (updateState == 1)
            {
                updateDone = std::min (updateTotal, updateDone + option (RavixSimOptionUpdateProgressStep));
                if (updateDone >= updateTotal)
                    updateState = 2;
            }
            put32 (reply.payload, 0);
            put32 (reply.payload, 0);
            put32 (reply.payload, updateState);
            put32 (reply.payload, 0);
            put32 (reply.payload, updateTotal);
            put32 (reply.payload, updateDone);
            return reply;
        default:
            return { kInvalidOpcode, {} };
    }
    put32 (reply.payload, option (RavixSimOptionUpdateStepStatus));
    return reply;
}

//==============================================================================
void SimulatedDevice::press (int bit)
{
    buttonWord |= 1u << bit;
    queueRecord (kStateChanged);
}

void SimulatedDevice::release (int bit)
{
    buttonWord &= ~(1u << bit);
    queueRecord (kStateChanged);
}

void SimulatedDevice::moveFader (int fader, uint8_t position)
{
    faders[fader] = position;
    queueRecord (kStateChanged);
}

void SimulatedDevice::moveEncoder (int encoder, int8_t position)
{
    encoders[encoder] = position;
    queueRecord (kStateChanged);
}

// Writes exactly 12 bytes: the button word in little-endian order, four encoder positions, then
// four faders. An encoder at -1 is sent as 0xFF.
void SimulatedDevice::stateBlock (uint8_t* out12) const
{
    set32 (out12, buttonWord);
    for (int i = 0; i < 4; ++i)
    {
        out12[4 + i] = static_cast<uint8_t> (encoders[i]);
        out12[8 + i] = faders[i];
    }
}

// Null until such a write has been accepted. The pointer leads into the stored payload, so a later
// write of the same category and opcode changes what it shows; copy it to compare before and
// after.
const std::vector<uint8_t>* SimulatedDevice::lastPayload (uint32_t category, uint32_t opcode) const
{
    const auto found = payloads.find ({ category, opcode });
    return found != payloads.end() ? &found->second : nullptr;
}

bool SimulatedDevice::readNvm (uint32_t segment, uint32_t offset, uint8_t* buffer, uint32_t length) const
{
    // The sum is made in 64 bits so that a large offset cannot wrap round to a valid one. A range
    // that does not fit is refused whole, and the buffer stays untouched.
    if (segment >= segments.size() || static_cast<uint64_t> (offset) + length > segments[segment].size)
        return false;
    std::memcpy (buffer, segmentData (segment).data() + offset, length);
    return true;
}

} // namespace ravix::sim
