/*
 * Allocation failure gives null; deletion needs the concrete type, the base destructor being
 * protected.
 */
#include "LoudnessProcessor.h"

#include <new>

OWLoudnessProc* CreateOWLoudnessProc()
{
    return new (std::nothrow) LoudnessProcessor();
}

void DestroyOWLoudnessProc (OWLoudnessProc* processor)
{
    delete static_cast<LoudnessProcessor*> (processor);
}
