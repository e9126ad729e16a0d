#include "JuceTestEnvironment.h"

#include "Eventually.h"

#include <thread>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

void JuceTestEnvironment::SetUp()
{
#if JUCE_LINUX
    // The framework loads the X library itself and unloads it when it shuts down; kept loaded,
    // what the library holds for the life of the process is reported under its name, which the
    // sanitizer's suppressions leave out, instead of under a module that is gone.
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NODELETE))
    {
        // The framework ignores X errors in an application (a request about a window the server
        // has just dropped is refused, and nothing can be done about it), but not in a program
        // that only initialises it, like this one: Xlib's default handler would end the test
        // program at the first refused request. Tests run as the application does.
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        if (auto* setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
            setErrorHandler ([] (void*, void*) { return 0; });
    }
#endif
    initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    // Asked at every wait rather than undone in TearDown: another environment of the program
    // may still be running its loop.
    setEventuallyWait ([] (std::chrono::milliseconds time) {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager != nullptr && messageManager->isThisTheMessageThread())
            messageManager->runDispatchLoopUntil ((int) time.count());
        else
            std::this_thread::sleep_for (time);
    });
}

void JuceTestEnvironment::TearDown()
{
    initialiser.reset();
}
