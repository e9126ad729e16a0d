/*
 * Runs the erase, program and verify sequence for one memory segment on a worker thread, sending
 * each device step through the owner's runNvmOperation. An exception from a step goes to report(),
 * which either shows an alert or marks the device as lost, and ends the sequence. Only a matching
 * CRC at the end sets the verified flag, so every early exit leaves it false. The status text is
 * shared with other threads under statusLock, and the outcome flags are atomic.
 */
#include "DiceNVMBackgroundThread.h"

#include "DiceInterface.h"
#include "PelkoDevice.h"

#include "device/transport/Device.h"
#include "core/TranslationManager.h"

namespace
{
// statusTextForDraw() treats position 12 specially, so inserting or removing an entry before it
// means changing that index too. The count must match statusTextCount, as a shorter list would
// leave null pointers at the end.
const char* const statusTexts[DiceNVMBackgroundThread::statusTextCount] {
    "Doing All The Things",
    "Charging Ultimate",
    "Refreshing Mana Crystals",
    "Upgrading Armor",
    "Assigning Skill Points",
    "Opening Portal",
    "Making Hyperspace Jump Calculations",
    "Running From The Boss",
    "It's A Wipe",
    "Rolling For Saving Throw",
    "Calling The A-Team",
    "Downloading More Ram",
    "U, U, D, D, L, R, L, R, B, A, Start",
    "Painting A Happy Little Tree",
    "Rage Quitting",
    "Zug Zug",
    "Going To Ludicrous Speed",
    "Activating God Mode",
    "Plugging In Game Genie",
    "Boom! Headshot",
    "Feeding Yoshi",
    "Power Level 8999 Reached",
    "Going To Super Saiyan",
    "Stealing The Car",
    "Loading Global Thermonuclear War",
    "Searching For Sarah Connor",
    "Getting To The Choppaaaaaahhhhhhh",
    "Turning On The Bat Signal",
    "It's Dangerous To Go Alone. Take This!",
    "I Don't Want To Set The World On Fire",
    "Wake Me Up When You Need Me",
    "Does This Unit Have A Soul?",
    "You Have Died Of Dysentery",
    "All Your Base Are Belong To Us",
};

juce::String statusLine (const juce::String& text)
{
    // The breaks are appended before the cut, so they count towards the 40 characters: a text of
    // 38 keeps both, one of 39 keeps one, and one of 40 or more loses both.
    return (text + "\n\n").substring (0, 40);
}
} // namespace

DiceNVMBackgroundThread::DiceNVMBackgroundThread (std::vector<uint8_t> image, int32_t segment,
                                                  std::shared_ptr<PelkoDevice> heldDevice, DiceInterface& interface)
    : juce::Thread ("Firmware upload"), segmentIndex (segment), device (std::move (heldDevice)), owner (interface),
      imageData (std::move (image))
{
    // Gives readers a text to show even before the thread is started.
    setStatusMessage (randomStatusText());
}

DiceNVMBackgroundThread::~DiceNVMBackgroundThread()
{
    // run() uses the members, so the thread has to end before they are destroyed; this waits up to
    // ten seconds for it.
    stopThread (10000);
}

void DiceNVMBackgroundThread::setStatusMessage (const juce::String& text)
{
    const juce::ScopedLock lock (statusLock);
    statusMessage = text;
}

juce::String DiceNVMBackgroundThread::getStatusMessage() const
{
    const juce::ScopedLock lock (statusLock);
    return statusMessage;
}

juce::String DiceNVMBackgroundThread::statusTextForDraw (int32_t draw)
{
    // The remainder takes the sign of the draw, hence the lower limit: 40 gives entry 6, while -5
    // stays -5 and is raised to entry 0.
    const int index = juce::jlimit (0, statusTextCount - 1, draw % statusTextCount);
    const juce::String text (statusTexts[index]);
    // Entry 12 is a key sequence and bypasses translation. The others are translated first, so the
    // 40-character limit applies to the translated text.
    return statusLine (index == 12 ? text : translateText (text));
}

juce::String DiceNVMBackgroundThread::randomStatusText() const
{
    // This is a copy of the system generator, so reseeding it leaves the shared one untouched.
    auto random = juce::Random::getSystemRandom();
    random.setSeedRandomly();
    return statusTextForDraw (random.nextInt());
}

void DiceNVMBackgroundThread::run()
{
    if (device == nullptr)
        return;
    const auto segments = (int32_t) device->getNvmSegments().size();
    try
    {
        // Erasing comes before programming, and both are guarded by the same index test, so they
        // are either both attempted or both skipped.
        if (segmentIndex < segments)
            owner.runNvmOperation (*device, [this] (kelva::dice::Device& d) { d.nvm_erase ((uint32_t) segmentIndex); });

        if (segmentIndex < segments)
        {
            setStatusMessage (randomStatusText());
            try
            {
                // A failure here has its own message and returns at once, so a partly written
                // segment isn't verified and the outer handler doesn't report it a second time.
                owner.runNvmOperation (*device, [this] (kelva::dice::Device& d) {
                    d.nvm_program ((uint32_t) segmentIndex, imageData.data(), (uint32_t) imageData.size());
                });
            }
            catch (const std::exception& error)
            {
                report (error, "Ravix",
                        translateText ("Update error: ") + translateText ("Error uploading data") + "\n"
                            + DiceInterface::textForPeople (error.what()) + "\n");
                return;
            }
        }

        // Both CRCs must cover the same number of bytes, which is why the image size is also
        // passed to nvm_crc32 below.
        imageCrc = kelva::dice::dcp_crc32 (imageData.data(), (uint32_t) imageData.size());
        setStatusMessage (statusLine (translateText ("Verifying ...")));
        uint32_t deviceCrc = 0;
        // The lambda writes to a local variable, so this relies on runNvmOperation having finished
        // the call before it returns.
        owner.runNvmOperation (*device, [this, &deviceCrc] (kelva::dice::Device& d) {
            deviceCrc = d.nvm_crc32 ((uint32_t) segmentIndex, (uint32_t) imageData.size());
        });

        if (deviceCrc == imageCrc)
            verified = true;
        else
            owner.showAlert (translateText ("Firmware management"),
                             "\n\n" + translateText ("An error occurred. Programmed data verification failed."));
    }
    catch (const std::exception& error)
    {
        // Reached by exceptions from erasing or from reading the CRC; programming errors are
        // caught further in.
        report (error, "Ravix",
                translateText ("Update error: ") + translateText ("An error occurred:") + "\n"
                    + DiceInterface::textForPeople (error.what()) + "\n\n"
                    + translateText ("Please try again and contact the device manufacturer if the problem persists."));
    }
}

void DiceNVMBackgroundThread::report (const std::exception& error, const juce::String& title,
                                      const juce::String& message)
{
    // Presence is checked at the time of the failure, which separates an unplugged device from one
    // that answered with an error.
    if (! owner.isAttachedDevicePresent())
    {
        juce::Logger::writeToLog ("Firmware upload ended: the device was unplugged (" + juce::String (error.what())
                                  + ")");
        deviceLost = true;
        return;
    }
    owner.showAlert (title, message);
}
