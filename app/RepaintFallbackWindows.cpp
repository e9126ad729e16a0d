/*
 * Runs a 15 ms timer whose first tick tests the vertical blank wait once. A working wait stops the
 * timer for good; otherwise this tick and the later ones flush the pending repaints of the open
 * windows.
 */
#include "RepaintFallback.h"

#include <dxgi.h>
#include <windows.h>

namespace
{
constexpr int intervalMs = 15;

// Whether the first display output answers a wait for its vertical blank, as the framework's
// repaint thread needs it to.
bool verticalBlankWaitWorks()
{
    IDXGIFactory* factory = nullptr;
    if (FAILED (CreateDXGIFactory (__uuidof(IDXGIFactory), reinterpret_cast<void**> (&factory))))
        return false;
    // Stays false when there is no adapter or output, so such a machine gets the fallback.
    bool works = false;
    IDXGIAdapter* adapter = nullptr;
    if (SUCCEEDED (factory->EnumAdapters (0, &adapter)))
    {
        IDXGIOutput* output = nullptr;
        if (SUCCEEDED (adapter->EnumOutputs (0, &output)))
        {
            works = output->WaitForVBlank() == S_OK;
            output->Release();
        }
        adapter->Release();
    }
    factory->Release();
    return works;
}
} // namespace

RepaintFallback::RepaintFallback()
{
    startTimer (intervalMs);
}

RepaintFallback::~RepaintFallback()
{
    stopTimer();
}

void RepaintFallback::timerCallback()
{
    if (! checked)
    {
        checked = true;
        if (verticalBlankWaitWorks())
        {
            stopTimer();
            return;
        }
        takingOver = true;
    }
    // Counts down with a null check, so a peer that disappears during a repaint is not
    // dereferenced.
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->performAnyPendingRepaintsNow();
}
