#pragma once

#include "core/ModelTree.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <juce_data_structures/juce_data_structures.h>

// A model root and a quick way to read and write element properties ("mute1" holds "mute1state").
class ElementTest : public WidgetTest
{
protected:
    juce::ValueTree element (const juce::String& name) { return root.getOrCreateChildWithName (name, nullptr); }
    juce::var get (const juce::String& name, const juce::String& suffix) { return element (name)[name + suffix]; }
    void set (const juce::String& name, const juce::String& suffix, const juce::var& value)
    {
        element (name).setProperty (name + suffix, value, nullptr);
    }
    void setAnimationMode (int mode) { element ("animationTree").setProperty ("animationMode", mode, nullptr); }

    juce::ValueTree root { ModelTree::rootType };
};

// Counts the property changes of a tree and its children while it lives.
struct PropertyWrites : juce::ValueTree::Listener
{
    explicit PropertyWrites (juce::ValueTree watched) : tree (std::move (watched)) { tree.addListener (this); }
    ~PropertyWrites() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property) override
    {
        names.add (changed.getType().toString() + "." + property.toString());
    }
    juce::ValueTree tree;
    juce::StringArray names;
};
