// Ini files and the language modules read from them, on arbitrary bytes.
//
// The input is the text of a file. It is read twice: as UTF-8 with LF line
// ends (as language modules and the settings file are) and as Windows-1250
// with CR LF (as the linearisation files are).
//
// Check: what is read, written into a new file with the program's writes and
// read again gives the same values: every section the text names exists
// again with the same keys in the same order and the same values, and every
// key reads the same string and the same numbers. A language module loaded
// from the text and from the written file gives the same program texts and
// window texts.
// What a round trip keeps is what the file's encoding can hold: in
// Windows-1250 a character without a byte of its own reads back as the
// encoding gives it back. A value with a line break (a CR inside a line) is
// refused by the writer, which must say so: its key is left out of the
// written file. A file read as UTF-8 that is not valid UTF-8 throughout has
// each line read as UTF-8 or as Windows-1250, and written as UTF-8; a line
// of it reads as UTF-8 only when it reads as text, so every name and value
// read from such a file has only characters Windows-1250 has or those of
// Latin-1, Latin Extended-A, Greek, Cyrillic and punctuation: none of the
// other scripts that Windows-1250 bytes give when they happen to form UTF-8.

#include "platform/Cp1250.h"
#include "platform/IniFile.h"
#include "texts/LanguageModule.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using TValues = QList<QPair<QString, QString>>;

[[noreturn]] void Fail(const char* what, const QString& section, const QString& detail = QString())
{
    std::fprintf(stderr, "fuzz_ini: %s [%s] %s\n", what, section.toUtf8().constData(), detail.toUtf8().constData());
    std::abort();
}

const QTemporaryDir& Folder()
{
    static const QTemporaryDir folder;
    if (!folder.isValid())
        Fail("no temporary folder", QString());
    return folder;
}

// The names a text could give a section: what follows a "[" on a line, up to
// a "]". More than the reader takes is harmless: a name that is no section
// must read as none in both files.
// `texts` are the file's text in each encoding its lines may be read in.
QStringList SectionNames(const QStringList& texts)
{
    QStringList names;
    for (const QString& text : texts)
        for (const QString& line : text.split(QChar('\n'))) {
            const int open = line.indexOf(QChar('['));
            if (open < 0)
                continue;
            const int close = line.indexOf(QChar(']'), open + 1);
            names.append(line.mid(open + 1, close < 0 ? -1 : close - open - 1));
        }
    names.append(QStringLiteral("STRINGTABLE"));
    names.removeDuplicates();
    return names;
}

// The file's text in each encoding the reader may read a line in: every
// line in Windows-1250, and a UTF-8 file's valid lines as UTF-8 (decoding
// the whole file as UTF-8 gives those lines as the reader reads those it
// takes as UTF-8).
QStringList Decodings(const QByteArray& bytes, TIniEncoding encoding)
{
    QStringList texts{DecodeCp1250(bytes)};
    if (encoding == TIniEncoding::Utf8)
        texts.append(QString::fromUtf8(bytes));
    return texts;
}

// Whether the reader takes the file as UTF-8 throughout: valid UTF-8 after
// a byte-order mark, if any.
bool Utf8Throughout(const QByteArray& bytes)
{
    return (bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes).isValidUtf8();
}

// Whether every character of `text` is one a line of a file that is not
// UTF-8 throughout may read as: one Windows-1250 has, or one of Latin-1,
// Latin Extended-A, Greek, Cyrillic or the General Punctuation block.
bool TextOfMixedFile(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (!(c < 0x180 || (c >= 0x370 && c < 0x500) || (c >= 0x2000 && c < 0x2070) ||
              HasCp1250Bytes(QString::fromUcs4(&c, 1))))
            return false;
    return true;
}

bool Writable(const QString& value)
{
    return !value.contains(QChar('\n')) && !value.contains(QChar('\r'));
}

// The keys of the section whose values the writer takes.
TValues WritableValues(const TIniFile& ini, const QString& section)
{
    TValues values = ini.ReadSectionValues(section);
    values.removeIf([](const QPair<QString, QString>& value) { return !Writable(value.second); });
    return values;
}

QString Kept(const QString& value, TIniEncoding encoding)
{
    bool ascii = true;
    for (const QChar c : value)
        ascii = ascii && c.unicode() < 0x80;
    return encoding == TIniEncoding::Utf8 || ascii ? value : DecodeCp1250(EncodeCp1250(value));
}

void CompareModules(const QString& original, const QString& written, const QStringList& sections)
{
    const std::unique_ptr<TLanguageModule> a = TLanguageModule::Load(original);
    if (!a)
        return; // not UTF-8: refused, nothing to compare
    const std::unique_ptr<TLanguageModule> b = TLanguageModule::Load(written);
    if (!b)
        Fail("the written module is refused", QString());
    // The texts of the original that the written file holds: all but those
    // whose value has a line break.
    const TIniFile text(original, TIniEncoding::Utf8, TIniLineEnd::Lf);
    for (const QString& section : sections) {
        QHash<QString, QString> expected = a->WindowTexts(section);
        for (const auto& [key, value] : text.ReadSectionValues(section))
            if (!Writable(value))
                expected.remove(key.toCaseFolded());
        if (expected != b->WindowTexts(section))
            Fail("window texts differ", section);
    }
    const QString table = QStringLiteral("STRINGTABLE");
    for (const auto& [key, value] : text.ReadSectionValues(table)) {
        bool number = false;
        const int id = key.toInt(&number);
        if (number && Writable(text.ReadString(table, QString::number(id), QString())) && a->Text(id) != b->Text(id))
            Fail("program texts differ", table, key);
    }
}

void RoundTrip(const QByteArray& bytes, TIniEncoding encoding, TIniLineEnd lineEnd)
{
    const TIniFile read = TIniFile::FromBytes(bytes, encoding, lineEnd);
    const QStringList sections = SectionNames(Decodings(bytes, encoding));
    if (encoding == TIniEncoding::Utf8 && !Utf8Throughout(bytes))
        for (const QString& section : sections)
            for (const auto& [key, value] : read.ReadSectionValues(section))
                if (!TextOfMixedFile(key) || !TextOfMixedFile(value))
                    Fail("a file that is not UTF-8 throughout reads a character of another script", section, key);

    const QString writtenName = Folder().filePath(QStringLiteral("written.ini"));
    QFile::remove(writtenName);
    {
        TIniFile written(writtenName, encoding, lineEnd);
        written.SetDeferredWrites(true);
        written.Clear(); // saved even when it gets no key
        for (const QString& section : sections)
            for (const auto& [key, value] : read.ReadSectionValues(section))
                if (written.WriteString(section, key, value) != Writable(value))
                    Fail(Writable(value) ? "a value is refused" : "a value with a line break is taken", section,
                         key);
        if (!written.Flush())
            Fail("the written file is not saved", QString(), written.ErrorString());
    }

    const TIniFile again(writtenName, encoding, lineEnd);
    for (const QString& section : sections) {
        const TValues original = WritableValues(read, section);
        TValues expected = original;
        for (auto& [key, value] : expected) {
            key = Kept(key, encoding);
            value = Kept(value, encoding);
        }
        const TValues values = again.ReadSectionValues(section);
        if (values != expected)
            Fail("the section reads differently", section);
        if (again.SectionExists(section) != !original.isEmpty())
            Fail("the section exists in one file only", section);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QString& key = expected[i].first;
            if (again.ReadString(section, key, QStringLiteral("(missing)")) != expected[i].second)
                Fail("the key reads differently", section, key);
            // Numbers are read from the same text, so they must agree too.
            const QString& originalKey = original[i].first;
            if (again.ReadInteger(section, key, -1) != read.ReadInteger(section, originalKey, -1) ||
                again.ReadFloat(section, key, -0.5) != read.ReadFloat(section, originalKey, -0.5))
                Fail("the key reads as another number", section, key);
        }
    }

    if (encoding == TIniEncoding::Utf8) {
        const QString originalName = Folder().filePath(QStringLiteral("original.ini"));
        QFile original(originalName);
        if (!original.open(QIODevice::WriteOnly | QIODevice::Truncate) || original.write(bytes) != bytes.size())
            Fail("the input cannot be written", QString());
        original.close();
        CompareModules(originalName, writtenName, sections);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    RoundTrip(bytes, TIniEncoding::Utf8, TIniLineEnd::Lf);
    RoundTrip(bytes, TIniEncoding::Windows1250, TIniLineEnd::CrLf);
    return 0;
}
