#pragma once

#include "testing/MainContentDouble.h"

#include "core/MainContentServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The main content as a page inside it sees it: the device and the bridge.
using ServicesHost = MainContentDouble;
