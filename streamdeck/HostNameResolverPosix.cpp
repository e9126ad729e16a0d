/*
 * Resolves a name through getaddrinfo, limited to IPv4, and turns the first result into text; a
 * failure at either step gives an empty string.
 */
#include "HostNameResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

juce::String HostNameResolver::resolveIPv4 (const juce::String& hostName)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo (hostName.toRawUTF8(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};

    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*> (found->ai_addr);
    const bool written = inet_ntop (AF_INET, &address->sin_addr, text, sizeof (text)) != nullptr;
    // The address points into this list, so it is freed only after inet_ntop has copied the text
    // out.
    freeaddrinfo (found);
    return written ? juce::String (text) : juce::String();
}
