#pragma once
// Program texts, addressed by number. The English texts are built in; a
// language module may carry others (texts/LanguageModule.h).

#include "texts/TextIds.h"

#include <QString>
#include <vector>

// The installed language module's text when it has one with the same
// placeholders (%1, %2 ...) as the built-in text, else the built-in English
// text. Looked up at every use.
QString ProgramText(int id);
// The built-in English text, whatever module is installed.
QString BuiltInText(int id);

// The ids of the built-in texts in the order they are listed.
std::vector<int> BuiltInTextIds();

constexpr const char* ProgramTitle = "Tavro-02";
constexpr const char* ProgramVersion = "2.3.2";
