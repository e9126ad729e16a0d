#include "RavixControlApplication.h"

START_JUCE_APPLICATION (RavixControlApplication)
