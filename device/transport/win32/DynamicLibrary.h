#pragma once

#include <cstdint>
#include <string>

namespace kelva::dice::win32
{

/** Run-time loading of a library by path (LoadLibraryW, GetProcAddress, FreeLibrary). */
namespace DynamicLibrary
{
/** The error of asking for the file's attributes: 0 when it exists (or the question
        cannot be answered), kErrorFileNotFound or kErrorPathNotFound when it does not. */
uint32_t fileAttributesError (const std::u16string& path);

/** Loads an absolute path; the current directory is never searched for it or for what
        it needs. Null on failure, with the reason in lastError(). */
void* load (const std::u16string& path);

/** The system's own words for the last failed load of the calling thread (the loader's text
        on POSIX, the error's message on Windows); empty when there are none. */
std::string lastLoadFailure();

/** Null when the library has no such export, with the reason in lastError(). */
void* findExport (void* module, const char* name);

void unload (void* module);
} // namespace DynamicLibrary

} // namespace kelva::dice::win32
