#pragma once
// Program texts, addressed by number. The English texts are built in.

#include <QString>
#include <vector>

QString ProgramText(int id);

// The ids of the built-in texts in the order they are listed.
std::vector<int> BuiltInTextIds();

constexpr const char* ProgramTitle = "Tavro-02";
constexpr const char* ProgramVersion = "2.3.2";
