#pragma once
// Language modules: the program's texts in another interface language, one
// UTF-8 ini file per language in the program's folder ("Tavro02.DE" and so
// on). A module holds texts only, never a control's state, size or
// position:
//
//   [STRINGTABLE]
//   65241=Kundenprogramm ...            the program texts, by id
//   [TSETTINGSFORM]                     one section per window class
//   Caption=" Optionen"                 the window's title
//   AdvComParCBx.Caption=...            the text of a button, label, group
//                                       box, menu, menu item or page tab
//   PortConnectCmBx.Hint=...            a tool tip
//   BaudRateRG.Items.0=" 600 Bd"        an item of a list or radio group
//   [TMONPARFORM]
//   MonLogFileEdt.Filter=Protokolle (*.log);;Alle Dateien (*)
//
// Controls are named by their objectName. Names of sections and keys match
// in any case; values are trimmed, and quotes around a value keep its
// blanks; "\n" in a value breaks the line there. An empty value counts as
// no text: the program's own text stays.

#include "platform/IniFile.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>

struct TLanguage {
    const char* Extension; // of the module's file name
    int NameId;            // the program text of its name
};

// The languages the program knows, in the order of the language list.
const std::array<TLanguage, 7>& KnownLanguages();
// The language's name as the language list and the settings key LangID
// give it ("Deutsch"): the built-in text, whatever module is installed.
QString LanguageName(const TLanguage& language);
// "Tavro02" with the language's extension, in the program's folder.
QString LanguageModuleFileName(const TLanguage& language);

class TLanguageModule {
public:
    // The module in the file; nullptr when there is none, or it cannot be
    // read, or it is not UTF-8 to its last byte.
    static std::unique_ptr<TLanguageModule> Load(const QString& fileName);

    // The module's text of the program text `id`, if it has one.
    std::optional<QString> Text(int id) const;
    // The texts of the window section ("TMAINFORM"), by key ("Caption",
    // "PVReadBtn.Hint"), the keys case-folded.
    QHash<QString, QString> WindowTexts(const QString& section) const;

private:
    explicit TLanguageModule(TIniFile ini);
    TIniFile ini_;
    QHash<QString, QString> programTexts_; // by id
};

// The installed module; nullptr while the program runs on its own texts.
const TLanguageModule* InstalledLanguageModule();
// Installs `module` (nullptr: the program's own texts), freeing the one
// installed before.
void InstallLanguageModule(std::unique_ptr<TLanguageModule> module);
// Loads the file and installs it; false, with nothing changed, when it is
// missing or cannot be read.
bool LoadLanguageModule(const QString& fileName);
