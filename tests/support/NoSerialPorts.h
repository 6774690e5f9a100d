#pragma once
// The COM ports' devices for a test, whatever the environment of the person
// running it says: pointed at devices that do not exist, so that a test never
// finds (or opens) the machine's own serial ports at start-up; or the default
// devices, for tests that check the names the program gives them.

#include <QString>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The device that does not exist for COMn. The name is this process's own:
// opening a port takes a lock file named after its device in /var/lock, and
// tests that run at the same time must not find each other's locks.
inline QString NoSerialPortDevice(int n)
{
    return QStringLiteral("/nonexistent/tavro-%1-com%2").arg(getpid()).arg(n);
}

inline void UseNoSerialPorts()
{
    for (int n = 1; n <= 16; ++n)
        setenv(("TAVRO02_COM" + std::to_string(n)).c_str(), NoSerialPortDevice(n).toLocal8Bit().constData(), 1);
}

// Drops every TAVRO02_COM<n> a developer may have set for an adapter.
inline void UseDefaultSerialPortDevices()
{
    for (int n = 1; n <= 16; ++n)
        unsetenv(("TAVRO02_COM" + std::to_string(n)).c_str());
}
