#include "RepaintFallback.h"

// The framework repaints its windows here by its own timer.
RepaintFallback::RepaintFallback() = default;

RepaintFallback::~RepaintFallback() = default;

void RepaintFallback::timerCallback()
{}
