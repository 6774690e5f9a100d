// Links the whole core library without the windows' libraries (see
// CMakeLists.txt) and shows a program text from it.
#include "texts/Retezce.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString text = ProgramText(txProgramDescription);
    std::printf("%s\n", qPrintable(text));
    return text.isEmpty() ? 1 : 0;
}
