#pragma once

#include "core/JoinedThread.h"

#include <vector>

// Makes, on a thread of its own, the pictures and drawings of the first window that take long
// to make and can be made on any thread: the icon decoded and the colour wheel drawn into the
// framework's image cache, the drawings and the device picture's effect styles parsed into
// their stores, the sampler's audio devices listed, the system's default font family (the
// window's title) picked. The main thread meanwhile
// waits for the framework's desktop; its components then find them made, or make whatever is
// not ready yet themselves. Waited for when the object goes.
class StartupPrewarm
{
public:
    StartupPrewarm();
    ~StartupPrewarm() = default;

    // What the thread does, on the calling thread.
    static void prepare();
    // The embedded drawings it parses, besides those of the file rows.
    static const std::vector<const char*>& drawingNames();

private:
    JoinedThread thread;
};
