#include "platform/NumberFormat.h"
#include "support/NoSerialPorts.h"
#include "support/OwnRuntimeFolder.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No test finds or opens the machine's own serial ports unless it asks for
    // the default devices itself.
    UseNoSerialPorts();
    // Window tests need no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    UseOwnRuntimeFolder(TAVRO02_TEST_RUNTIME_DIR);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tavro-02");
    SetLocaleDecimalSeparator(QChar('.'));
    return RUN_ALL_TESTS();
}
