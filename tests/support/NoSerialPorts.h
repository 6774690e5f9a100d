#pragma once
// The COM ports' devices for a test, whatever the environment of the person
// running it says: pointed at devices that do not exist, so that a test never
// finds (or opens) the machine's own serial ports at start-up; or the default
// devices, for tests that check the names the program gives them.

#include <cstdlib>
#include <string>

inline void UseNoSerialPorts()
{
    for (int n = 1; n <= 16; ++n)
        setenv(("TAVRO02_COM" + std::to_string(n)).c_str(), ("/nonexistent/tavro-com" + std::to_string(n)).c_str(), 1);
}

// Drops every TAVRO02_COM<n> a developer may have set for an adapter.
inline void UseDefaultSerialPortDevices()
{
    for (int n = 1; n <= 16; ++n)
        unsetenv(("TAVRO02_COM" + std::to_string(n)).c_str());
}
