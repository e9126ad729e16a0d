#pragma once

#include <cstdint>

// What a mute button needs of whoever holds it: being told that a hold has run out, which
// counts as the button's release.
class VirtualMuteOwner
{
public:
    virtual ~VirtualMuteOwner() = default;

    virtual void muteButtonReleased (int32_t index) = 0;
};
