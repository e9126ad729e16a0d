#pragma once

// A few looks derive from another look and name juce::DeletedAtShutdown once more
// as a direct base. The object is then registered twice for shutdown deletion and
// deleted once: the second entry is skipped because the object is already gone.
// Compilers warn that the repeated base is ambiguous; that is intended here.
#if defined(__GNUC__) || defined(__clang__)
#define RAVIX_BEGIN_REPEATED_SHUTDOWN_BASE \
    _Pragma ("GCC diagnostic push") _Pragma ("GCC diagnostic ignored \"-Winaccessible-base\"")
#define RAVIX_END_REPEATED_SHUTDOWN_BASE _Pragma ("GCC diagnostic pop")
#elif defined(_MSC_VER)
#define RAVIX_BEGIN_REPEATED_SHUTDOWN_BASE __pragma (warning (push)) __pragma (warning (disable : 4584))
#define RAVIX_END_REPEATED_SHUTDOWN_BASE __pragma (warning (pop))
#else
#define RAVIX_BEGIN_REPEATED_SHUTDOWN_BASE
#define RAVIX_END_REPEATED_SHUTDOWN_BASE
#endif
