/*
 * Starts the WcaUtil layer when the DLL loads into a process and shuts it down on unload.
 */
#include "standins/wcautil/WcaUtil.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        WcaGlobalInitialize(module);
    else if (reason == DLL_PROCESS_DETACH)
        WcaGlobalFinalize();
    return TRUE;
}
