/*
 * Listens to a tree from construction to destruction and turns each property change into a line of
 * text, taking the value as it stands when the callback runs.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <vector>

// Every announced change below a tree, as "tree.property=value", in order.
struct ModelWriteLog : juce::ValueTree::Listener
{
    explicit ModelWriteLog (juce::ValueTree rootToWatch) : root (rootToWatch) { root.addListener (this); }
    ~ModelWriteLog() override { root.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        writes.push_back (
            (tree.getType().toString() + "." + property.toString() + "=" + tree[property].toString()).toStdString());
    }

    // JUCE registers a listener with one ValueTree object, not with the data it shares, so the log
    // keeps its own.
    juce::ValueTree root;
    std::vector<std::string> writes;
};
