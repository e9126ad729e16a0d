/*
 * Loads shared libraries through dlopen and reports failures as Windows error codes. load() takes
 * absolute paths only, keeps the loader's message per thread for lastLoadFailure(), and asks
 * fileAttributesError() whether the file was missing or merely could not be loaded.
 */
#include "DynamicLibrary.h"

#include "device/transport/TextConversion.h"
#include "SystemText.h"

#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

namespace kelva::dice::win32::DynamicLibrary
{

uint32_t fileAttributesError (const std::u16string& path)
{
    const std::string file = toUtf8 (path);
    struct stat info
    {};
    if (stat (file.c_str(), &info) == 0)
        return 0;
    if (errno == ENOTDIR)
        return kErrorPathNotFound;
    if (errno != ENOENT)
        return 0;

    // ENOENT does not tell a missing file from a missing folder, so the folder is looked up too:
    // "/x.so" asks for "/", "lib/x.so" for "lib".
    const auto slash = file.find_last_of ('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr (0, slash);
    return stat (folder.c_str(), &info) == 0 ? kErrorFileNotFound : kErrorPathNotFound;
}

namespace
{
thread_local std::string loadFailure;
}

std::string lastLoadFailure()
{
    return loadFailure;
}

void* load (const std::u16string& path)
{
    loadFailure.clear();
    // A path naming the file exactly; a bare or relative name would be searched for.
    if (path.empty() || path[0] != u'/')
    {
        setLastError (kErrorInvalidParameter);
        return nullptr;
    }
    void* module = dlopen (toUtf8 (path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        // dlerror() gives a message once and then forgets it, so the text is copied at once.
        const char* reason = dlerror();
        loadFailure = reason != nullptr ? reason : "";
    }
    if (module == nullptr)
        setLastError (fileAttributesError (path) != 0 ? kErrorModNotFound : kErrorBadExeFormat);
    return module;
}

void* findExport (void* module, const char* name)
{
    void* symbol = dlsym (module, name);
    if (symbol == nullptr)
        setLastError (kErrorProcNotFound);
    return symbol;
}

void unload (void* module)
{
    dlclose (module);
}

} // namespace kelva::dice::win32::DynamicLibrary
