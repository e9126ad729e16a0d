#include "MsiApi.h"

namespace
{
MsiApi* replacementApi = nullptr;
}

MsiApi& MsiApi::Current()
{
    return replacementApi != nullptr ? *replacementApi : Platform();
}

MsiApi* MsiApi::Install(MsiApi* replacement)
{
    MsiApi* previous = replacementApi;
    replacementApi = replacement;
    return previous;
}
