#pragma once
// The program's own folder, where the files that come with the program lie
// (the model pictures, the language modules and the help among them), the
// data folder, where the program writes its own files (the monitoring log,
// the "Data/" folder of configuration and linearisation files), and the
// settings file. Window tests point the folders at a temporary folder of
// their own, and the settings file follows.

#include <QString>
#include <optional>

// The folder of the executable, ending with "/", unless a test fixed it.
QString ProgramPath();
// Fixes the folder (a "/" is appended when missing); std::nullopt goes back
// to the executable's folder.
void SetProgramPath(std::optional<QString> folder);

// Whether files can be made in the program's folder. A test may fix the
// answer (run as root, a test could write into any folder); std::nullopt
// goes back to asking the file system.
bool ProgramFolderWritable();
void SetProgramFolderWritable(std::optional<bool> writable);

// The folder for the program's own files, ending with "/": the program's
// folder when it is writable (a copy unpacked anywhere keeps everything
// together), else the user's data folder "$XDG_DATA_HOME/tavro02/", made
// when missing (an installed program's folder is not writable). A test may
// fix it.
QString DataPath();
// Fixes the data folder (a "/" is appended when missing); std::nullopt goes
// back to the choice above.
void SetDataPath(std::optional<QString> folder);

// The settings file: "Tavro02.INI" in the program's folder when that folder
// is writable, else "$XDG_CONFIG_HOME/tavro02/Tavro02.INI" (the folder made
// when missing), so that an installed program keeps its settings too.
QString SettingsFileName();
// "Tavro02.INI" in the program's folder, whether or not the settings are kept
// there: where a distributor puts the maker's section.
QString ProgramSettingsFileName();
