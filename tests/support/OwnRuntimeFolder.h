#pragma once
// Qt wants a private runtime folder and warns in every program started without
// one (a login without a desktop session: CI, ssh, a container), also when the
// build lists the tests: the tests and the benches then get one of their own
// in the build folder.

#include <QtGlobal>
#include <cstdlib>
#include <sys/stat.h>

inline void UseOwnRuntimeFolder(const char* folder)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    mkdir(folder, 0700); // or there already, made by another program
    if (chmod(folder, 0700) == 0)
        setenv("XDG_RUNTIME_DIR", folder, 1);
}
