#pragma once
// Files in the ini layout: "[Section]" lines, each followed by "key=value"
// lines. The settings file, the language modules and the linearisation files
// use it. The rules are those of the profile files the program has always
// kept:
// - section and key names match whatever their case;
// - names and values are trimmed, and a pair of quotes (" or ') around a
//   value is dropped, so quotes keep a value's blanks;
// - lines starting with ";" are comments; lines that are neither a section,
//   nor a key with "=", are kept but mean nothing;
// - the first section of a name, and its first key of a name, count.
// Every write goes to disk at once (unless writes are deferred, see
// SetDeferredWrites), by an atomic replace of the whole file: an
// existing key gets its new value in its own line, a new key goes after the
// last key of its section, a new section goes at the end of the file, and every
// other line stays as it was. Keys and sections are never deleted. A value
// with blanks at an end, or with a pair of quotes around it, is written in
// quotes, so that it reads back as it was written. A value with a line break
// (CR or LF) is not written: the write fails and the key keeps its value.
// The encoding and the line end of the file are the caller's choice; reading
// accepts LF and CR LF alike. A UTF-8 file that is valid UTF-8 throughout is
// read as UTF-8. One that is not (kept in Windows-1250, wholly by an older
// version or in part by an editor) is read line by line: a line is UTF-8
// when it is valid UTF-8 and reads as text (ASCII, Latin-1 and Latin
// Extended-A, modern Greek, the Cyrillic alphabets in use, punctuation, and
// what else Windows-1250 has), else Windows-1250. So a Windows-1250 line
// whose bytes happen to form UTF-8 keeps its letters (they would read as
// other scripts), and one Windows-1250 line does not change how the UTF-8
// lines read, whatever their letters. Every line is saved as UTF-8.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

enum class TIniEncoding { Utf8, Windows1250 };
enum class TIniLineEnd { Lf, CrLf };

class TIniFile {
public:
    // Reads the file now; a missing file is an empty one.
    TIniFile(const QString& fileName, TIniEncoding encoding, TIniLineEnd lineEnd);
    // The contents of a file held in memory, read as the constructor reads a
    // file; it has no file name, so nothing written to it can be saved.
    static TIniFile FromBytes(const QByteArray& bytes, TIniEncoding encoding, TIniLineEnd lineEnd);

    const QString& FileName() const { return fileName_; }
    // The file exists but could not be read: every read gives its default,
    // and nothing is saved over it (every write and Flush() return false)
    // unless Clear() gives up what it held.
    bool ReadFailed() const { return readFailed_; }

    // A section exists when it holds at least one key.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // At most 2047 characters of the value; the default when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A decimal integer with an optional sign, or hexadecimal after "0x", that
    // fits in an int; anything else gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer: anything but 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // IniTextToFloat of the value; a missing key or a value that is not a
    // finite number gives the default (an empty value is 0).
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    // Every key of the section with its value as ReadString gives it, in the
    // order of the file, each name once: the whole section in one pass.
    QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;

    // Each returns true when the file with the new value is on disk (or, with
    // deferred writes, in memory); false, with nothing changed, for a value
    // with a line break.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value); // decimal
    bool WriteBool(const QString& section, const QString& key, bool value);   // "1" or "0"
    bool WriteFloat(const QString& section, const QString& key, double value); // FloatToIniText

    // Saves again when a write since the last successful save failed (or,
    // deferred, since the last save at all); true when every value written
    // is on disk.
    bool Flush();

    // Deferred writes: while set, a write only changes the file in memory and
    // returns true, and Flush() saves them all at once, so that a file of
    // many keys is one replace on disk rather than one per key, and either
    // all of it or none of it reaches the disk. Off by default. Turning it
    // off saves nothing by itself; call Flush().
    void SetDeferredWrites(bool deferred) { deferred_ = deferred; }
    // Forgets every line read or written: the next save writes the file
    // afresh, with only what is written from now on.
    void Clear();
    // Why the last read or save failed.
    const QString& ErrorString() const { return error_; }

private:
    int FindSection(const QString& section) const;   // index of its header line, or -1
    int FindKey(int sectionLine, const QString& key) const; // index of its line, or -1
    std::optional<QString> RawValue(const QString& section, const QString& key) const;
    bool Save();
    void Parse(const QByteArray& bytes);

    QString fileName_;
    TIniEncoding encoding_;
    TIniLineEnd lineEnd_;
    QStringList lines_;
    bool readFailed_ = false;
    bool unsaved_ = false;
    bool deferred_ = false;
    QString error_;
};

// The program's form of a floating-point number: the shortest text with up to
// 15 significant digits, in fixed notation for 1e-5 <= |value| < 1e15 and as
// "-5.775E-7" otherwise, with the system's decimal separator
// (LocaleDecimalSeparator). Not a finite number: "NAN", "INF", "-INF".
QString FloatToIniText(double value);
// A number as written by this program or by hand: "." or "," as the decimal
// separator, any exponent form ("1e3", "1.5E+02"); an empty text is 0. Only a
// finite number counts: "nan", "inf", "1e400" or any other text give nothing;
// up to 1.79769313486232E308, the largest double as FloatToIniText writes it,
// a number is the largest double.
std::optional<double> IniTextToFloat(const QString& text);
