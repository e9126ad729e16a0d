/*
 * Starts Winsock on first use, then resolves a name to the text of its first IPv4 address; a
 * failure at any step gives an empty string.
 */
#include "HostNameResolver.h"

#include <winsock2.h>
#include <ws2tcpip.h>

juce::String HostNameResolver::resolveIPv4 (const juce::String& hostName)
{
    // Winsock answers no lookup before the process has started it.
    static const bool socketsReady = [] {
        WSADATA data;
        return WSAStartup (MAKEWORD (2, 2), &data) == 0;
    }();
    // The static keeps the outcome of the single start attempt, so after a failed start later
    // calls also return empty without trying again.
    if (! socketsReady)
        return {};

    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo (hostName.toRawUTF8(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};

    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*> (found->ai_addr);
    const bool written = inet_ntop (AF_INET, &address->sin_addr, text, sizeof (text)) != nullptr;
    freeaddrinfo (found);
    return written ? juce::String (text) : juce::String();
}
