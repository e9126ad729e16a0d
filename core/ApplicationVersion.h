#pragma once

// The application's version, as the window, the analytics and the update check report it.
inline constexpr const char* applicationVersion = "1.6.4.014";
