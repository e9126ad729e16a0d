#pragma once

// The nine value-entry sliders under their settings-slider kinds 1 to 9. The application
// registers them once before its first window; unregistering gives the plain slider back.
class ValueEntrySliders
{
public:
    static void registerKinds();
    static void unregisterKinds();
};
