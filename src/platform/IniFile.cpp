#include "platform/IniFile.h"
#include "platform/Cp1250.h"
#include "platform/NumberFormat.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

constexpr int kMaxStringLength = 2047;

std::optional<QString> SectionOfLine(const QString& line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(QChar('[')))
        return std::nullopt;
    const int close = text.indexOf(QChar(']'));
    return (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
}

struct TKeyLine {
    QString key;
    QString value;
};

std::optional<TKeyLine> KeyOfLine(const QString& line)
{
    const QString text = line.trimmed();
    if (text.startsWith(QChar(';')) || text.startsWith(QChar('[')))
        return std::nullopt;
    const int equals = text.indexOf(QChar('='));
    if (equals <= 0)
        return std::nullopt;
    TKeyLine result{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
    if (result.key.isEmpty())
        return std::nullopt;
    const QString& value = result.value;
    if (value.size() >= 2 && (value.front() == QChar('"') || value.front() == QChar('\''))
        && value.back() == value.front())
        result.value = value.mid(1, value.size() - 2);
    return result;
}

// A value as it goes into its line: in quotes when the reader would not give
// it back as it stands (blanks at an end are trimmed, and a pair of quotes
// around it is dropped).
QString StoredValue(const QString& value)
{
    const bool quoted = value.size() >= 2 && (value.front() == QChar('"') || value.front() == QChar('\''))
                        && value.back() == value.front();
    if (quoted || value.trimmed().size() != value.size())
        return QChar('"') + value + QChar('"');
    return value;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<int> IniTextToInteger(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression hexadecimal(QStringLiteral("^0[xX][0-9a-fA-F]+$"));
    bool ok = false;
    qlonglong value = 0;
    if (decimal.match(text).hasMatch())
        value = text.toLongLong(&ok, 10);
    else if (hexadecimal.match(text).hasMatch())
        value = text.mid(2).toLongLong(&ok, 16);
    if (!ok || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

// Whether a character read from a line's UTF-8 bytes is one that a line of
// text written in a settings file holds: ASCII, the letters and signs of
// Latin-1 and Latin Extended-A, the letters of modern Greek and of the
// Cyrillic alphabets in use, common punctuation, and whatever else
// Windows-1250 has. Control characters and unassigned code points are none.
bool IsTextCharacter(char32_t c)
{
    if (c < 0x80)
        return true;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_NotAssigned)
        return false;
    return c <= 0x17F                                   // Latin-1 Supplement, Latin Extended-A
           || (c >= 0x384 && c <= 0x3CE)                // modern Greek with its accented letters
           || (c >= 0x400 && c <= 0x45F)                // Russian, Ukrainian, Bulgarian, Serbian, ... Cyrillic
           || c == 0x490 || c == 0x491                  // Ukrainian Ґ ґ
           || (c >= 0x2000 && c <= 0x206F)              // General Punctuation
           || HasCp1250Bytes(QString::fromUcs4(&c, 1)); // ˇ ˘ ˙ ˛ ˝ € ™
}

// Whether a line of a file that is not UTF-8 throughout was kept in UTF-8:
// it is valid UTF-8 and reads as text. The bytes of a Windows-1250 line can
// happen to form UTF-8 (a capital letter, C0-DF, followed by a byte of
// 80-BF), but then mostly give characters of other scripts or rare letters
// ("Úžas" would give Arabic "ڞas", "ČŠI" "ȊI", Polish "PÓŁ" "Pӣ"). The
// pairs that give Latin-1 or Latin Extended-A letters ("Ăˇ" gives "á"), or
// Greek or Cyrillic ones (after Î, Ď, Đ or Ń), read as UTF-8: they are how
// UTF-8 writes those letters, while Windows-1250 text, whose capitals are
// seldom followed by such a byte, practically never holds them.
bool IsUtf8Line(const QByteArray& line)
{
    if (!line.isValidUtf8())
        return false;
    const QList<uint> characters = QString::fromUtf8(line).toUcs4();
    return std::all_of(characters.begin(), characters.end(), IsTextCharacter);
}

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

TIniFile::TIniFile(const QString& fileName, TIniEncoding encoding, TIniLineEnd lineEnd)
    : fileName_(fileName), encoding_(encoding), lineEnd_(lineEnd)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        readFailed_ = true;
        error_ = file.errorString();
        return;
    }
    Parse(file.readAll());
}

TIniFile TIniFile::FromBytes(const QByteArray& bytes, TIniEncoding encoding, TIniLineEnd lineEnd)
{
    TIniFile ini(QString(), encoding, lineEnd);
    ini.Parse(bytes);
    return ini;
}

void TIniFile::Parse(const QByteArray& bytes)
{
    // A UTF-8 file that is not valid UTF-8 throughout was kept in
    // Windows-1250, wholly by an older version or in part by an editor: read
    // as UTF-8 its lines would lose their letters. Its lines are decided one
    // by one (IsUtf8Line), so that one Windows-1250 line leaves the letters
    // of the UTF-8 ones as they are. (No byte of a UTF-8 sequence is a line
    // feed, so the lines split before decoding.)
    const bool utf8 = encoding_ == TIniEncoding::Utf8;
    QByteArray text = bytes;
    // Editors on other systems like to start a UTF-8 file with a byte-order mark.
    if (utf8 && text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const bool utf8Throughout = utf8 && text.isValidUtf8();
    lines_.clear();
    for (const QByteArray& line : text.split('\n'))
        lines_.append(utf8Throughout || (utf8 && IsUtf8Line(line)) ? QString::fromUtf8(line) : DecodeCp1250(line));
    if (lines_.back().isEmpty())
        lines_.removeLast(); // the end of the last line
    for (QString& line : lines_)
        if (line.endsWith(QChar('\r')))
            line.chop(1);
}

int TIniFile::FindSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    for (int i = 0; i < lines_.size(); ++i) {
        const std::optional<QString> name = SectionOfLine(lines_[i]);
        if (name && SameName(*name, wanted))
            return i;
    }
    return -1;
}

int TIniFile::FindKey(int sectionLine, const QString& key) const
{
    const QString wanted = key.trimmed();
    for (int i = sectionLine + 1; i < lines_.size() && !SectionOfLine(lines_[i]); ++i) {
        const std::optional<TKeyLine> line = KeyOfLine(lines_[i]);
        if (line && SameName(line->key, wanted))
            return i;
    }
    return -1;
}

std::optional<QString> TIniFile::RawValue(const QString& section, const QString& key) const
{
    const int sectionLine = FindSection(section);
    if (sectionLine < 0)
        return std::nullopt;
    const int keyLine = FindKey(sectionLine, key);
    if (keyLine < 0)
        return std::nullopt;
    return KeyOfLine(lines_[keyLine])->value;
}

bool TIniFile::SectionExists(const QString& section) const
{
    const int sectionLine = FindSection(section);
    if (sectionLine < 0)
        return false;
    for (int i = sectionLine + 1; i < lines_.size() && !SectionOfLine(lines_[i]); ++i)
        if (KeyOfLine(lines_[i]))
            return true;
    return false;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return RawValue(section, key).has_value();
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<QString> value = RawValue(section, key);
    return value ? value->left(kMaxStringLength) : defaultValue;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> value = RawValue(section, key);
    return value ? IniTextToInteger(*value).value_or(defaultValue) : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    const std::optional<QString> value = RawValue(section, key);
    return value ? IniTextToFloat(*value).value_or(defaultValue) : defaultValue;
}

QList<QPair<QString, QString>> TIniFile::ReadSectionValues(const QString& section) const
{
    QList<QPair<QString, QString>> values;
    QSet<QString> seen; // the names taken, case-folded
    const int sectionLine = FindSection(section);
    if (sectionLine < 0)
        return values;
    for (int i = sectionLine + 1; i < lines_.size() && !SectionOfLine(lines_[i]); ++i) {
        const std::optional<TKeyLine> line = KeyOfLine(lines_[i]);
        if (line && !seen.contains(line->key.toCaseFolded())) {
            seen.insert(line->key.toCaseFolded());
            values.append({line->key, line->value.left(kMaxStringLength)});
        }
    }
    return values;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Written as it stands, a line break would end the key's line there and
    // give the file lines of the value's own: keys, or a section that takes
    // the keys after it.
    if (value.contains(QChar('\n')) || value.contains(QChar('\r')))
        return false;
    const QString line = key.trimmed() + QChar('=') + StoredValue(value);
    const int sectionLine = FindSection(section);
    if (sectionLine < 0) {
        lines_.append(QChar('[') + section.trimmed() + QChar(']'));
        lines_.append(line);
    } else if (const int keyLine = FindKey(sectionLine, key); keyLine >= 0) {
        lines_[keyLine] = line;
    } else {
        // After the section's last key, so that blank lines and comments
        // before the next section stay where they are.
        int insertAt = sectionLine + 1;
        for (int i = sectionLine + 1; i < lines_.size() && !SectionOfLine(lines_[i]); ++i)
            if (KeyOfLine(lines_[i]))
                insertAt = i + 1;
        lines_.insert(insertAt, line);
    }
    unsaved_ = true;
    return deferred_ || Save();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    return WriteString(section, key, FloatToIniText(value));
}

void TIniFile::Clear()
{
    lines_.clear();
    readFailed_ = false; // what the file held is given up on purpose
    unsaved_ = true;
}

bool TIniFile::Flush()
{
    return !unsaved_ || Save();
}

bool TIniFile::Save()
{
    // A file that exists but could not be read is not ours to replace: its
    // lines are unknown, and a save would keep only what was written since.
    if (readFailed_) {
        unsaved_ = true;
        return false;
    }
    const QString lineEnd = lineEnd_ == TIniLineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : lines_)
        text += line + lineEnd;
    const QByteArray bytes = encoding_ == TIniEncoding::Utf8 ? text.toUtf8() : EncodeCp1250(text);
    // The whole file goes to a temporary file that replaces the old one only
    // when it is complete, so a failed save leaves the old file as it was.
    // The write goes to a buffer: only the flush tells whether it reached
    // the disk, and commit() would replace the old file with a short one.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        error_ = file.errorString();
        return false;
    }
    unsaved_ = false;
    return true;
}

QString FloatToIniText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits, rounded: "-d.dddddddddddddde-XX".
    const QString scientific = FormatC("%.14e", value);
    const bool negative = scientific.startsWith(QChar('-'));
    const int e = scientific.indexOf(QChar('e'));
    QString digits = scientific.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(QChar('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.back() == QChar('0'))
        digits.chop(1);

    QString text;
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            text = QStringLiteral("0.") + QString(-exponent - 1, QChar('0')) + digits;
        } else {
            const int integerDigits = exponent + 1;
            if (digits.size() <= integerDigits)
                text = digits + QString(integerDigits - digits.size(), QChar('0'));
            else
                text = digits.left(integerDigits) + QChar('.') + digits.mid(integerDigits);
        }
    } else {
        text = digits.left(1);
        if (digits.size() > 1)
            text += QChar('.') + digits.mid(1);
        text += QChar('E') + QString::number(exponent);
    }
    if (negative)
        text.prepend(QChar('-'));
    return LocalizeDecimal(text);
}

std::optional<double> IniTextToFloat(const QString& text)
{
    QString number = text.trimmed();
    if (number.isEmpty())
        return 0.0;
    number.replace(QChar(','), QChar('.'));
    // The syntax is checked first: strtod would also take "nan", "inf" and
    // hexadecimal numbers.
    static const QRegularExpression syntax(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!syntax.match(number).hasMatch())
        return std::nullopt;
    const QByteArray latin = number.toLatin1();
    errno = 0;
    const double value = strtod_l(latin.constData(), nullptr, CLocale());
    // An overflow gives infinity; an underflow the nearest double (0 or a
    // subnormal), which is the number as near as a double holds it.
    if (!std::isfinite(value)) {
        // The largest doubles are written, to 15 digits, as
        // 1.79769313486232E308, which lies just beyond the largest double: up
        // to that text a number is the largest double, not an overflow.
        const long double wide = strtold_l(latin.constData(), nullptr, CLocale());
        if (std::fabs(wide) <= 1.79769313486232e308L)
            return std::copysign(std::numeric_limits<double>::max(), value);
        return std::nullopt;
    }
    return value;
}
