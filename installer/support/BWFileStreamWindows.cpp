#include "BWFileStream.h"

#include <share.h>
#include <string>

namespace brenwick
{

std::FILE* BWOpenFileStream(const BWWChar* path, const char* mode, BWShareMode share)
{
    int shareFlag = _SH_DENYNO;
    switch (share)
    {
        case BWShareMode::DenyReadWrite:
            shareFlag = _SH_DENYRW;
            break;
        case BWShareMode::DenyWrite:
            shareFlag = _SH_DENYWR;
            break;
        case BWShareMode::DenyRead:
            shareFlag = _SH_DENYRD;
            break;
        case BWShareMode::DenyNone:
            shareFlag = _SH_DENYNO;
            break;
    }
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfsopen(path, wideMode.c_str(), shareFlag);
}

} // namespace brenwick
