#include "SingleInstanceGuard.h"

// The framework's own single-instance handling works here (named mutex, broadcast to
// the running instance's anotherInstanceStarted), so the guard has nothing to do.
struct SingleInstanceGuard::Impl
{};

SingleInstanceGuard::SingleInstanceGuard (const juce::File&, std::function<void()>)
{}
SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire()
{
    return true;
}

bool SingleInstanceGuard::frameworkHandlesSecondStarts()
{
    return true;
}
