#include "DocumentWindowWithSnap.h"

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
