#include "DocumentWindowWithSnap.h"

// A native caption and sizing frame would add a second, native title bar.
int DocumentWindowWithSnap::nativeFrameStyleFlags()
{
    return 0;
}

// Without a native frame to subclass, the framework's own title bar and resizer move and
// size the window.
bool DocumentWindowWithSnap::installSnapHook()
{
    return false;
}

int DocumentWindowWithSnap::hitTestFrame (void*, int64_t)
{
    return SnapHitTest::notHandled;
}
