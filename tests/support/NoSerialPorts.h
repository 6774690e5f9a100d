#pragma once
// Points every COM port at a device that does not exist, so that a test never
// finds (or opens) the machine's own serial ports at start-up.

#include <cstdlib>
#include <string>

inline void UseNoSerialPorts()
{
    for (int n = 1; n <= 16; ++n)
        setenv(("TAVRO02_COM" + std::to_string(n)).c_str(), ("/nonexistent/tavro-com" + std::to_string(n)).c_str(), 1);
}
