#include "BWDebugOutput.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace brenwick {

namespace {
thread_local BWDebugOutputCapture* currentCapture = nullptr;
}

BWDebugOutputCapture::BWDebugOutputCapture() : previous_(currentCapture) {
  currentCapture = this;
}

BWDebugOutputCapture::~BWDebugOutputCapture() {
  currentCapture = previous_;
}

void BWDebugOutput(const char* text) {
  if (currentCapture != nullptr) {
    currentCapture->text_ += text;
    return;
  }
#ifdef _WIN32
  OutputDebugStringA(text);
#else
  std::fputs(text, stderr);
#endif
}

}  // namespace brenwick
