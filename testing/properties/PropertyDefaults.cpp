// Without RC_PARAMS every run takes the same seed and a few cases each: the whole program stays
// well under a minute. RC_PARAMS="max_success=2000" or "seed=<n> max_success=<m>" runs more.
#include <cstdlib>

namespace
{
const bool defaultsSet = [] {
#if defined(_WIN32)
    if (std::getenv ("RC_PARAMS") == nullptr)
        _putenv_s ("RC_PARAMS", "seed=1187 max_success=40");
#else
    setenv ("RC_PARAMS", "seed=1187 max_success=40", 0);
#endif
    return true;
}();
} // namespace
