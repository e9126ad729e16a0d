#include "QuitSignals.h"

// The system's quit requests reach a windowed program as window messages, which the framework
// hands to the application's systemRequestedQuit.
struct QuitSignals::Impl
{};

QuitSignals::QuitSignals (std::function<bool()>)
{}

QuitSignals::~QuitSignals() = default;
