#pragma once

// What the mix assignment panel needs of the page that shows it (the mixer page): to show,
// on its input strips, the routing of the output with the given monitor index.
class MixAssignmentOwner
{
public:
    virtual ~MixAssignmentOwner() = default;

    virtual void refreshRoutingToggles (int monitorIndex) = 0;
};
