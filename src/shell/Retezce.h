#pragma once
// Program texts, addressed by number. The English texts are built in.

#include <QString>

QString ProgramText(int id);

constexpr const char* ProgramTitle = "Tavro-02";
constexpr const char* ProgramVersion = "2.3.2";
