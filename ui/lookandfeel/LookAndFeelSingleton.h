#pragma once

#include <juce_core/juce_core.h>

// The one-instance-per-run rule every look class follows, held by JUCE's SingletonHolder
// (created once under a lock, null from inside its own constructor, never created again after
// deletion). A look is shared by every component that sets it and deleted by the framework's
// shutdown deletion (each look also derives from juce::DeletedAtShutdown). Unlike
// JUCE_DECLARE_SINGLETON this base clears the holder itself, so the looks need neither a
// destructor nor a JUCE_IMPLEMENT_SINGLETON line of their own.
template <typename LookClass>
class LookAndFeelSingleton
{
public:
    static LookClass* getInstance() { return holder.get(); }

protected:
    LookAndFeelSingleton() = default;

    ~LookAndFeelSingleton()
    {
        // The look part is already destroyed here, so the live instance is recognised by the
        // address of its singleton part rather than by casting this object.
        if (auto* live = holder.instance.load();
            live != nullptr && static_cast<const LookAndFeelSingleton*> (live) == this)
            holder.clear (live);
    }

private:
    static inline juce::SingletonHolder<LookClass, juce::CriticalSection, true> holder;

    JUCE_DECLARE_NON_COPYABLE (LookAndFeelSingleton)
};
