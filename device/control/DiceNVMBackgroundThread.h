#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class DiceInterface;
class PelkoDevice;

// Erases one segment of the device's non-volatile memory, programs the image into it and
// compares the device's CRC of the programmed range with the image's. Progress and status
// text are read by whoever shows them (the device interface reports them). The result
// is the thread's own (wasVerified), read after it has ended.
class DiceNVMBackgroundThread : public juce::Thread
{
public:
    DiceNVMBackgroundThread (std::vector<uint8_t> image, int32_t segmentIndex, std::shared_ptr<PelkoDevice> device,
                             DiceInterface& owner);
    ~DiceNVMBackgroundThread() override;

    void run() override;

    bool wasVerified() const noexcept { return verified; }
    // The device was unplugged while the thread worked with it; nothing was shown.
    bool wasDeviceLost() const noexcept { return deviceLost; }
    void setProgress (double newProgress) noexcept { progress = newProgress; }
    double getProgress() const noexcept { return progress; }
    void setStatusMessage (const juce::String& text);
    juce::String getStatusMessage() const;

    // One of the texts shown while erasing and programming: the draw's remainder by 34,
    // negative remainders giving the first text; line breaks kept within 40 characters.
    static juce::String statusTextForDraw (int32_t draw);
    static constexpr int statusTextCount = 34;

private:
    juce::String randomStatusText() const;
    // A failure of a device that is still there is shown; one of an unplugged device is logged.
    void report (const std::exception& error, const juce::String& title, const juce::String& message);

    int32_t segmentIndex;
    std::shared_ptr<PelkoDevice> device;
    DiceInterface& owner;
    std::vector<uint8_t> imageData;
    uint32_t imageCrc = 0;
    std::atomic<bool> verified { false };
    std::atomic<bool> deviceLost { false };
    std::atomic<double> progress { 0.0 };
    juce::CriticalSection statusLock;
    juce::String statusMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceNVMBackgroundThread)
};
