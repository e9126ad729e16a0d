#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

// The keys visible on the Stream Deck, one record per context: {"context", "device", "action"}
// copied from the message that announced the key (null where it had none). Not locked: its
// owner, the notifier, holds its mutex around every call.
class StreamdeckActionInstanceMap
{
public:
    // Adds each element in order; the first that cannot be added ends the filling.
    void populateFromJSONArray (const nlohmann::json& array);
    // A context that is missing or not text throws the JSON library's error; a known context
    // keeps its first record.
    void addInstance (const nlohmann::json& message);
    void removeInstance (const nlohmann::json& message);
    bool containsInstance (const nlohmann::json& message) const;
    void clear();
    std::vector<nlohmann::json> getInstancesOfAction (const nlohmann::json& action) const;
    std::size_t size() const { return instances.size(); }

    static nlohmann::json makeInstanceRecord (const nlohmann::json& message);

private:
    std::map<std::string, nlohmann::json> instances;
};
