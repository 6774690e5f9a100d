/*
 * Keeps one installed language module in a function-local static. Load reads a file, rejects it
 * unless it is valid UTF-8, and parses it as an ini file; the constructor copies the non-empty
 * STRINGTABLE values into a hash by id; LoadLanguageModule then installs the result, freeing the
 * module installed before. Text and WindowTexts look texts up, with each literal backslash-n
 * turned into a line break.
 */
#include "texts/LanguageModule.h"
#include "platform/ProgramPath.h"
#include "texts/Retezce.h"

#include <QFile>

namespace {
std::unique_ptr<TLanguageModule>& Installed()
{
    static std::unique_ptr<TLanguageModule> module;
    return module;
}

// Replaces each two-character backslash-n with a line break, so "A\nB" as written in the file
// becomes two lines.
QString ModuleText(const QString& value)
{
    QString text = value;
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}
} // namespace

const std::array<TLanguage, 7>& KnownLanguages()
{
    static const std::array<TLanguage, 7> languages = {{
        {".CSY", txLanguageCzech},
        {".DE", txLanguageGerman},
        {".EN", txLanguageEnglish},
        {".ESP", txLanguageSpanish},
        {".FR", txLanguageFrench},
        {".PLK", txLanguagePolish},
        {".SKY", txLanguageSlovak},
    }};
    return languages;
}

QString LanguageName(const TLanguage& language)
{
    return BuiltInText(language.NameId);
}

QString LanguageModuleFileName(const TLanguage& language)
{
    // No separator is added here: for ".DE" the result is ProgramPath() followed directly by
    // "Tavro02.DE".
    return ProgramPath() + QStringLiteral("Tavro02") + QLatin1String(language.Extension);
}

TLanguageModule::TLanguageModule(TIniFile ini) : ini_(std::move(ini))
{
    for (const auto& [key, value] : ini_.ReadSectionValues(QStringLiteral("STRINGTABLE")))
        if (!value.isEmpty())
            programTexts_.insert(key, ModuleText(value));
}

std::unique_ptr<TLanguageModule> TLanguageModule::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    // A module saved in another encoding would show its letters garbled, and
    // one cut short in a letter would end in a replacement character.
    if (!bytes.isValidUtf8())
        return nullptr;
    // Uses new rather than std::make_unique because the constructor is private, and make_unique
    // could not reach it.
    return std::unique_ptr<TLanguageModule>(
        new TLanguageModule(TIniFile::FromBytes(bytes, TIniEncoding::Utf8, TIniLineEnd::Lf)));
}

std::optional<QString> TLanguageModule::Text(int id) const
{
    // The key must be the id's plain decimal spelling: id 65241 is found only under the key
    // "65241".
    const auto text = programTexts_.constFind(QString::number(id));
    if (text == programTexts_.cend())
        return std::nullopt;
    return *text;
}

QHash<QString, QString> TLanguageModule::WindowTexts(const QString& section) const
{
    QHash<QString, QString> texts;
    for (const auto& [key, value] : ini_.ReadSectionValues(section))
        if (!value.isEmpty())
            texts.insert(key.toCaseFolded(), ModuleText(value));
    return texts;
}

const TLanguageModule* InstalledLanguageModule()
{
    // The pointer stays valid only until the next InstallLanguageModule call, which frees the
    // module it points to.
    return Installed().get();
}

void InstallLanguageModule(std::unique_ptr<TLanguageModule> module)
{
    Installed() = std::move(module);
}

bool LoadLanguageModule(const QString& fileName)
{
    std::unique_ptr<TLanguageModule> module = TLanguageModule::Load(fileName);
    if (!module)
        return false;
    InstallLanguageModule(std::move(module));
    return true;
}
