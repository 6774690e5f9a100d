#pragma once
// The program's own folder, where the files that come with the program lie
// (the model pictures among them). Window tests point it at a temporary
// folder of their own.

#include <QString>
#include <optional>

// The folder of the executable, ending with "/", unless a test fixed it.
QString ProgramPath();
// Fixes the folder (a "/" is appended when missing); std::nullopt goes back
// to the executable's folder.
void SetProgramPath(std::optional<QString> folder);
