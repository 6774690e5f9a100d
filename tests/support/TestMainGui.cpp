#include "platform/NumberFormat.h"
#include "support/NoSerialPorts.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Qt wants a private runtime folder and warns in every test program without
// one (a login without a desktop session: CI, ssh, a container), also when
// the build lists the tests: the tests then get one of their own in the
// build folder.
void UseOwnRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const char* folder = TAVRO02_TEST_RUNTIME_DIR;
    mkdir(folder, 0700); // or there already, made by another test
    if (chmod(folder, 0700) == 0)
        setenv("XDG_RUNTIME_DIR", folder, 1);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No test finds or opens the machine's own serial ports unless it asks for
    // the default devices itself.
    UseNoSerialPorts();
    // Window tests need no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    UseOwnRuntimeFolder();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tavro-02");
    SetLocaleDecimalSeparator(QChar('.'));
    return RUN_ALL_TESTS();
}
