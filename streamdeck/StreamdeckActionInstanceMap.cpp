/*
 * Registers keys by their context text and finds them again by action. Each record is cut down to
 * the same three members on its way in, whatever else the message carried. Adding and removing
 * throw on an unusable context, while containsInstance and populateFromJSONArray do not.
 */
#include "StreamdeckActionInstanceMap.h"

using nlohmann::json;

namespace
{
std::string contextOf (const json& message)
{
    return message.at ("context").get<std::string>();
}
} // namespace

json StreamdeckActionInstanceMap::makeInstanceRecord (const json& message)
{
    json record = json::object();
    if (! message.is_object())
        return record;
    for (const char* name : { "context", "device", "action" })
    {
        const auto found = message.find (name);
        record[name] = found != message.end() ? *found : json();
    }
    return record;
}

void StreamdeckActionInstanceMap::addInstance (const json& message)
{
    const auto key = contextOf (message);
    instances.emplace (key, makeInstanceRecord (message));
}

void StreamdeckActionInstanceMap::removeInstance (const json& message)
{
    instances.erase (contextOf (message));
}

bool StreamdeckActionInstanceMap::containsInstance (const json& message) const
{
    if (! message.is_object())
        return false;
    // Tested before the conversion, which would throw on a context that is not text.
    const auto context = message.find ("context");
    return context != message.end() && context->is_string() && instances.count (context->get<std::string>()) != 0;
}

void StreamdeckActionInstanceMap::clear()
{
    instances.clear();
}

std::vector<json> StreamdeckActionInstanceMap::getInstancesOfAction (const json& action) const
{
    std::vector<json> found;
    // Goes through the map in ascending order of context and returns copies, so later changes to
    // the map leave the result alone.
    for (const auto& [context, record] : instances)
        if (record.is_object() && record.contains ("action") && record.at ("action") == action)
            found.push_back (record);
    return found;
}

void StreamdeckActionInstanceMap::populateFromJSONArray (const json& array)
{
    try
    {
        // An element that is no object becomes an empty record, whose missing context throws in
        // addInstance. For [key, 5, key] the first key is registered and the last is not.
        for (const auto& element : array)
            addInstance (makeInstanceRecord (element));
    }
    catch (const json::exception&)
    {
        // The keys before the faulty element stay registered.
    }
}
