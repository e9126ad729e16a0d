#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The one-instance-per-run rule every look class follows. A look is created on
// first use, shared by every component that sets it and deleted by the framework's
// shutdown deletion (each look also derives from juce::DeletedAtShutdown). Once it
// is gone it is never created again: later requests, and a request made from
// inside the look's own constructor, get null.
template <typename LookClass>
class LookAndFeelSingleton
{
public:
    static LookClass* getInstance()
    {
        if (auto* existing = instance.load())
            return existing;

        const juce::ScopedLock creating (lock);

        if (auto* existing = instance.load())
            return existing;

        if (createdOnce)
            return nullptr;

        createdOnce = true;
        auto* created = new LookClass();
        self = created;
        instance = created;
        return created;
    }

protected:
    LookAndFeelSingleton() = default;

    ~LookAndFeelSingleton()
    {
        const juce::ScopedLock clearing (lock);

        if (self == this)
        {
            instance = nullptr;
            self = nullptr;
        }
    }

private:
    static inline juce::CriticalSection lock;
    static inline std::atomic<LookClass*> instance { nullptr };
    // The singleton part of the live instance, so the destructor can recognise it
    // without casting a half-destroyed object.
    static inline const LookAndFeelSingleton* self = nullptr;
    static inline bool createdOnce = false;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelSingleton)
};
