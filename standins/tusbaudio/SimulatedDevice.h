#pragma once

#include "RavixSimControl.h"
#include "VendorCommandState.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ravix::sim
{

/** The device side of a Ravix: DCP global data, the system, peaks, mixer, router and NVM
    categories, the vendor commands 0x800..0x818 with the state they set, and the
    notification records it raises. Not locked: the driver serialises every call. */
class SimulatedDevice
{
public:
    SimulatedDevice (int id, int model);

    int id() const noexcept { return deviceId; }
    bool isMini() const noexcept { return model == RavixSimModelMini; }
    uint32_t productId() const noexcept { return options.at (RavixSimOptionProductId); }
    const std::u16string& instanceId() const noexcept { return instance; }
    void setInstanceId (std::u16string id) { instance = std::move (id); }
    void setSerial (std::string text) { serial = std::move (text); }
    uint32_t option (int which) const;
    bool setOption (int which, uint32_t value);

    /** Vendor requests from the driver; return a driver status. */
    uint32_t vendorOut (uint8_t request, const uint8_t* data, uint32_t length, uint32_t& transferred);
    uint32_t vendorIn (uint8_t request, uint8_t* data, uint32_t length, uint32_t& transferred);
    int vendorRequests() const noexcept { return vendorRequestCount; }
    /** Requests out of sequence or with a header that does not match their length. */
    int protocolErrors() const noexcept { return protocolErrorCount; }

    /** Notification records waiting for the host; each is the 32 notification bits. */
    bool popRecord (uint32_t& bits);
    bool hasRecords() const noexcept { return ! records.empty(); }

    /** A slow device takes its answer time after a request has been handed over (the host then
        waits for the response within its own time-out): the response and its record are held
        until then. Returns whether any came due. */
    using Clock = std::chrono::steady_clock;
    bool releaseDueAnswers (Clock::time_point now);
    std::optional<Clock::time_point> nextAnswerDue() const;
    void dropHeldAnswers() { heldAnswers.clear(); }

    /** Set when a fault asks for the device to disappear in the middle of a command. */
    bool takeRemovalRequest();

    // Faults
    void injectFault (int fault, uint32_t value, int category, int skip, int count);
    void clearFaults() { faults.clear(); }

    // Controls
    void press (int bit);
    void release (int bit);
    void queueRecord (uint32_t bits);
    void moveFader (int fader, uint8_t position);
    void moveEncoder (int encoder, int8_t position);
    void setMeterLevel (uint16_t level) { meterLevel = level; }

    // Read-back
    void stateBlock (uint8_t* out12) const;
    const std::vector<uint8_t>* lastPayload (uint32_t category, uint32_t opcode) const;
    const VendorCommandState& vendorState() const noexcept { return vendorCommandState; }
    struct LoggedCommand
    {
        uint32_t category;
        uint32_t opcode;
        std::vector<uint8_t> payload;
        uint32_t sequence;
        uint32_t request; // vendor request that carried it: 1 flush, 2 message
    };
    const std::vector<LoggedCommand>& commandLog() const noexcept { return log; }
    void clearCommandLog() { log.clear(); }
    bool readNvm (uint32_t segment, uint32_t offset, uint8_t* buffer, uint32_t length) const;

private:
    struct Fault
    {
        int kind;
        uint32_t value;
        int category;
        int skip;
        int count;
    };
    struct Segment
    {
        std::string name;
        uint32_t size = 0;
        std::vector<uint8_t> data;
    };
    struct Reply
    {
        uint32_t status = 0;
        std::vector<uint8_t> payload;
    };

    bool takeFault (int kind, uint32_t category, uint32_t* value = nullptr);
    bool takeRequestFault (uint8_t request, uint32_t category);
    void handleRequest (const uint8_t* message, uint32_t length);
    void respond (uint32_t word0, uint32_t sequence, const Reply& reply, uint32_t category);
    Reply dispatch (uint32_t category, uint32_t opcode, const std::vector<uint8_t>& payload);
    Reply systemCommand (uint32_t opcode, const std::vector<uint8_t>& payload);
    Reply nvmCommand (uint32_t opcode, const std::vector<uint8_t>& payload);
    Reply vendorCommand (uint32_t category, uint32_t opcode, const std::vector<uint8_t>& payload);
    Reply updateCommand (uint32_t opcode);
    void buildNvm();
    std::vector<uint8_t>& segmentData (size_t index) const;

    int deviceId;
    int model;
    std::u16string instance;
    std::string serial;
    std::map<int, uint32_t> options;
    std::vector<Fault> faults;
    std::deque<uint32_t> records;
    std::vector<uint8_t> pendingResponse;
    struct HeldAnswer
    {
        Clock::time_point due;
        uint32_t bits;
        std::vector<uint8_t> response;
    };
    std::deque<HeldAnswer> heldAnswers;
    uint32_t answerDelayMs = 0; // of the request being handled
    bool removalRequested = false;
    int vendorRequestCount = 0;
    int protocolErrorCount = 0;
    bool sequenceKnown = false; // a flush sets the sequence the device expects next
    uint32_t expectedSequence = 0;

    // State the vendor commands set and read
    uint32_t buttonWord = 0;
    int8_t encoders[4] = {};
    uint8_t faders[4] = {};
    uint16_t meterLevel = 0;
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> payloads;
    VendorCommandState vendorCommandState;
    std::vector<LoggedCommand> log;
    uint32_t updateState = 0, updateTotal = 0, updateDone = 0;

    // NVM
    mutable std::vector<Segment> segments;
    int erasingSegment = -1;
    uint32_t erasePollsDone = 0;
};

/** CRC-32 as the device computes it: reflected 0xEDB88320, start value carried in, no final inversion. */
uint32_t deviceCrc32 (uint32_t crc, const uint8_t* data, size_t length);

} // namespace ravix::sim
