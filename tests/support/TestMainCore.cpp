#include "platform/NumberFormat.h"
#include "support/NoSerialPorts.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No test finds or opens the machine's own serial ports unless it asks for
    // the default devices itself.
    UseNoSerialPorts();
    QCoreApplication application(argc, argv);
    SetLocaleDecimalSeparator(QChar('.'));
    return RUN_ALL_TESTS();
}
