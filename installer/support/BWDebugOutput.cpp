#include "BWDebugOutput.h"

namespace brenwick
{

namespace
{
thread_local BWDebugOutputCapture* currentCapture = nullptr;
}

BWDebugOutputCapture::BWDebugOutputCapture()
    : previous_(currentCapture)
{
    currentCapture = this;
}

BWDebugOutputCapture::~BWDebugOutputCapture()
{
    currentCapture = previous_;
}

void BWDebugOutput(const char* text)
{
    if (currentCapture != nullptr)
    {
        currentCapture->text_ += text;
        return;
    }
    BWSystemDebugOutput(text);
}

} // namespace brenwick
