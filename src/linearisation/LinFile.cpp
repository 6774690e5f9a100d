/*
 * Reads and writes the linearisation file as an INI file in Windows-1250 with CRLF line ends.
 * TLinReader works on a copy of the current LinPom and on fresh tables, and checks the sections in
 * a fixed order: counts, Type, Linearization, cold junction, RTD calibration, detail. Any failed
 * check returns at once with its message, and Failed becomes false only after the last section.
 * Both reader and writer report progress through Begin once and then Step per item. Their totals
 * are worked out from the same item counts.
 */
#include "linearisation/LinFile.h"

#include "model/ModelTables.h"
#include "platform/IniFile.h"
#include "texts/Retezce.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// These section and key names are shared by the reader and the writer, and the Version read back
// must equal kVersion exactly.
const QString kType = QStringLiteral("Type");
const QString kLinearization = QStringLiteral("Linearization");
const QString kColdJunction = QStringLiteral("Cold_Junction_Compensation");
const QString kRtd = QStringLiteral("RTD_Pt_Calibration");
const QString kDetail = QStringLiteral("Linear_Detail");
const QString kVersion = QStringLiteral("Lin-1.0");

// Pads to two digits, for example 7 gives "07", which makes LinPoint_X07.
QString TwoDigits(int k)
{
    return QStringLiteral("%1").arg(k, 2, 10, QChar('0'));
}

// For example, DetailKey(3, 2) gives "LinTab_R3_C2".
QString DetailKey(int r, int c)
{
    return QStringLiteral("LinTab_R%1_C%2").arg(r).arg(c);
}

// Key C1 holds CjPoly[3], the x^3 term, because reader and writer index with 4 - c.
QString CjPolyKey(int c)
{
    return QStringLiteral("CJC_C%1").arg(c);
}

// One run of the reader: the file, the copies it fills, and the message.
class TLinReader {
public:
    TLinReader(const TIniFile& ini, const TLinPom& current, const TLinFileProgress& progress)
        : ini_(ini), progress_(progress)
    {
        // Starting from the current record keeps every field the file does not set, including
        // LinCoef and CjPoly when there is no detail section.
        result_.LinPom = current;
    }

    TLinReadResult Read(uint8_t rangeIndex, const QStringList& unitItems);

private:
    void Step()
    {
        if (progress_.Step)
            progress_.Step();
    }
    void SectionError(const QString& section)
    {
        result_.Message = ProgramText(txLinWrongFormat) + ProgramText(txLinSectionError).arg(section);
    }
    // A finite number, or nothing for a missing key or a value that does not convert.
    bool ReadNumber(const QString& section, const QString& key, double& value) const
    {
        // A NaN default turns a missing key into a non-finite read, and infinities are refused the
        // same way. On refusal value is left as it was.
        const double read = ini_.ReadFloat(section, key, std::numeric_limits<double>::quiet_NaN());
        if (!std::isfinite(read))
            return false;
        value = read;
        return true;
    }
    bool ReadPoints(const QString& section, const QString& prefix, int count, double* x, double* y);

    const TIniFile& ini_;
    const TLinFileProgress& progress_;
    TLinReadResult result_;
};

bool TLinReader::ReadPoints(const QString& section, const QString& prefix, int count, double* x, double* y)
{
    // Reads X01, Y01, X02 and so on, one Step per pair, and stops at the first missing or bad
    // number.
    for (int k = 1; k <= count; ++k) {
        if (!ReadNumber(section, prefix + QStringLiteral("_X") + TwoDigits(k), x[k - 1])
            || !ReadNumber(section, prefix + QStringLiteral("_Y") + TwoDigits(k), y[k - 1])) {
            SectionError(section);
            return false;
        }
        Step();
    }
    return true;
}

TLinReadResult TLinReader::Read(uint8_t rangeIndex, const QStringList& unitItems)
{
    TLinPom& copy = result_.LinPom;
    // Which pages to read comes from the current record, not from the file.
    const bool cj = copy.CjOffered != 0;
    const bool rtd = copy.RtdOffered != 0;

    // The counts come first, whatever pages the range offers; of two wrong
    // counts the second one's message stands.
    int n = 0;
    int m = 0;
    bool failed = false;
    // A missing count leaves 0, so that table is read as empty.
    if (ini_.ValueExists(kLinearization, QStringLiteral("LinPointsNum"))) {
        n = ini_.ReadInteger(kLinearization, QStringLiteral("LinPointsNum"), 0);
        if (n < 0 || n > LinPointCapacity) {
            SectionError(kLinearization);
            failed = true;
        }
    }
    if (ini_.ValueExists(kColdJunction, QStringLiteral("CJCPointsNum"))) {
        m = ini_.ReadInteger(kColdJunction, QStringLiteral("CJCPointsNum"), 0);
        if (m < 0 || m > CjPointCapacity) {
            SectionError(kColdJunction);
            failed = true;
        }
    }
    if (failed)
        return result_;

    if (progress_.Begin)
        progress_.Begin(44 + n + (cj ? m + 1 : 0) + (rtd ? 5 : 0));
    // This is the default message, so any later return without its own message reports a wrong
    // format.
    result_.Message = ProgramText(txLinWrongFormat);

    const QString version = ini_.ReadString(kType, QStringLiteral("Version"), QString()).trimmed();
    if (version != kVersion) {
        failed = true;
        // A "Lin-" version that is not this one is reported as unknown rather than wrong, unless
        // the range check below replaces the message with a section error.
        if (version.startsWith(QStringLiteral("Lin-")))
            result_.Message = ProgramText(txLinUnknownFormat) + ProgramText(txTryLater);
    }
    Step();

    const int code = ini_.ReadInteger(kType, QStringLiteral("Input_Range"), 0);
    // Codes outside 0..255 fall to index 0, which then goes through the same record checks.
    const uint8_t fileRange = code >= 0 && code <= 255 ? InputRangeIndexByCode(uint8_t(code)) : 0;
    const TInputRangeRecord* range = InputRange(fileRange);
    if (!range || !range->LinEditable) {
        SectionError(kType);
        failed = true;
    } else if (!failed && fileRange != rangeIndex) {
        result_.Message = ProgramText(txLinOtherRange) + QStringLiteral("(%1).").arg(range->Name.Text());
        failed = true;
    }
    Step();
    if (failed)
        return result_;

    copy.UnitCode = uint8_t(ini_.ReadInteger(kLinearization, QStringLiteral("PV_Units"), 0));
    Step();

    // 3 decimal places are written as they are held, and read back as
    // written (shown as 2 with scale 100 everywhere).
    const int places = ini_.ReadInteger(kLinearization, QStringLiteral("Display_Configuration"), -1);
    // The scale is indexed by places, so 3 places read back with scale 100, like 2.
    static const double kScales[] = {1.0, 10.0, 100.0, 100.0};
    if (places < 0 || places > 3)
        return result_;
    // The low two bits of Flags take the places and the others are kept. For example, Flags 0x84
    // with places 2 gives 0x86.
    copy.Flags = uint8_t((copy.Flags & ~0x03) | places);
    copy.DisplayScale = kScales[places];
    Step();

    TPoleLnTb& points = result_.PoleLnTb;
    if (!ReadPoints(kLinearization, QStringLiteral("LinPoint"), n, points.X, points.Y))
        return result_;
    // Count is set only after every point has been read.
    points.Count = n;

    TPoleKPoln& cjPoints = result_.PoleKPoln;
    if (cj) {
        const QString unit = ini_.ReadString(kColdJunction, QStringLiteral("CJC_Units"), QString()).trimmed();
        Step();
        int index = -1;
        // The first item equal to the file's unit after trimming both sides gives CjXUnit. With
        // CjUnitItems, 0 means degC and 1 means ohm.
        for (int i = 0; i < unitItems.size() && index < 0; ++i) {
            if (unitItems[i].trimmed() == unit)
                index = i;
        }
        if (index < 0) {
            SectionError(kColdJunction);
            return result_;
        }
        copy.CjXUnit = uint8_t(index);
        if (!ReadPoints(kColdJunction, QStringLiteral("CJCPoint"), m, cjPoints.X, cjPoints.Y))
            return result_;
    }
    // A range without the cold-junction page still gets the count, with
    // every point 0.
    cjPoints.Count = m;

    if (rtd) {
        // The Type key must exist and be at most 2. All four constants are still read afterwards,
        // each with its Step, before one error is reported.
        bool good = ini_.ValueExists(kRtd, QStringLiteral("Type"));
        copy.RtdCalType = uint8_t(ini_.ReadInteger(kRtd, QStringLiteral("Type"), 0));
        good = good && copy.RtdCalType <= 2;
        Step();
        const std::pair<const char*, double*> constants[] = {
            {"A", &copy.RtdA}, {"B", &copy.RtdB}, {"C", &copy.RtdC}, {"R0", &copy.RtdR0}};
        for (const auto& [key, field] : constants) {
            // ReadNumber comes before good, so a failure already found does not skip the read.
            good = ReadNumber(kRtd, QString::fromLatin1(key), *field) && good;
            Step();
        }
        if (!good) {
            SectionError(kRtd);
            return result_;
        }
    }

    // The detail section is optional, but once present all 36 segment numbers and 4 polynomial
    // numbers are required.
    if (ini_.SectionExists(kDetail)) {
        for (int r = 0; r <= 8; ++r) {
            for (int c = 1; c <= 4; ++c) {
                // DetailKey column c goes to LinCoef row 4 - c, the same mapping WriteLinFile
                // uses.
                if (!ReadNumber(kDetail, DetailKey(r, c), copy.LinCoef[4 - c][r])) {
                    SectionError(kDetail);
                    return result_;
                }
                Step();
            }
        }
        for (int c = 1; c <= 4; ++c) {
            if (!ReadNumber(kDetail, CjPolyKey(c), copy.CjPoly[4 - c])) {
                SectionError(kDetail);
                return result_;
            }
            Step();
        }
    }

    // Success is the only path that clears the message.
    result_.Failed = false;
    result_.Message.clear();
    return result_;
}

} // namespace

QStringList CjUnitItems()
{
    // The items carry leading spaces, and both reading and writing trim them.
    return {QStringLiteral("  \u00b0C"), QStringLiteral("  Ohm")};
}

TLinReadResult ReadLinFile(const TIniFile& ini, const TLinPom& current, uint8_t rangeIndex,
                           const QStringList& unitItems, const TLinFileProgress& progress)
{
    return TLinReader(ini, current, progress).Read(rangeIndex, unitItems);
}

TLinReadResult ReadLinFile(const QByteArray& bytes, const TLinPom& current, uint8_t rangeIndex,
                           const QStringList& unitItems, const TLinFileProgress& progress)
{
    // The buffer is decoded with the same encoding and line ends as a named file.
    const TIniFile ini = TIniFile::FromBytes(bytes, TIniEncoding::Windows1250, TIniLineEnd::CrLf);
    return ReadLinFile(ini, current, rangeIndex, unitItems, progress);
}

TLinReadResult ReadLinFileNamed(const QString& fileName, const TLinPom& current, uint8_t rangeIndex,
                                const QStringList& unitItems, const TLinFileProgress& progress)
{
    // A missing file or an unreadable one returns with only its message set, and the progress
    // callbacks are never called.
    if (!QFileInfo::exists(fileName)) {
        TLinReadResult result;
        result.Message = ProgramText(txNotFound).arg(fileName);
        return result;
    }
    const TIniFile ini(fileName, TIniEncoding::Windows1250, TIniLineEnd::CrLf);
    if (ini.ReadFailed()) {
        TLinReadResult result;
        result.Message = ProgramText(txLinCannotRead).arg(fileName);
        return result;
    }
    return ReadLinFile(ini, current, rangeIndex, unitItems, progress);
}

// Returns true, with message set, when the final Flush fails, and false when the file was written.
bool WriteLinFile(const QString& fileName, const TLinPom& record, const TPoleLnTb& points,
                  const TPoleKPoln& cjPoints, uint8_t rangeIndex, const QString& cjUnitText, QString& message,
                  const TLinFileProgress& progress)
{
    const bool cj = record.CjOffered != 0;
    const bool rtd = record.RtdOffered != 0;
    // Counts are capped at the tables' capacities before anything is counted or written.
    const int n = std::min(points.Count, LinPointCapacity);
    const int m = std::min(cjPoints.Count, CjPointCapacity);
    if (progress.Begin)
        progress.Begin(45 + n + (cj ? m + 2 : 0) + (rtd ? 5 : 0));
    auto step = [&progress] {
        if (progress.Step)
            progress.Step();
    };

    TIniFile ini(fileName, TIniEncoding::Windows1250, TIniLineEnd::CrLf);
    ini.SetDeferredWrites(true);
    // Clearing first means the file holds only the keys written below.
    ini.Clear();
    auto writeInteger = [&](const QString& section, const QString& key, int value) {
        ini.WriteInteger(section, key, value);
        step();
    };
    auto writePoints = [&](const QString& section, const QString& prefix, int count, const double* x,
                           const double* y) {
        for (int k = 1; k <= count; ++k) {
            ini.WriteFloat(section, prefix + QStringLiteral("_X") + TwoDigits(k), x[k - 1]);
            ini.WriteFloat(section, prefix + QStringLiteral("_Y") + TwoDigits(k), y[k - 1]);
            step();
        }
    };

    ini.WriteString(kType, QStringLiteral("Version"), kVersion);
    step();
    const TInputRangeRecord* range = InputRange(rangeIndex);
    // With no range record, code 0 is written as the range.
    writeInteger(kType, QStringLiteral("Input_Range"), range ? range->Code : 0);

    writeInteger(kLinearization, QStringLiteral("PV_Units"), record.UnitCode);
    // Only the two place bits of Flags go to the file; the reader puts them back the same way.
    writeInteger(kLinearization, QStringLiteral("Display_Configuration"), record.Flags & 0x03);
    writeInteger(kLinearization, QStringLiteral("LinPointsNum"), n);
    writePoints(kLinearization, QStringLiteral("LinPoint"), n, points.X, points.Y);

    if (cj) {
        // The reader matches this trimmed text against its unit items to set CjXUnit.
        ini.WriteString(kColdJunction, QStringLiteral("CJC_Units"), cjUnitText.trimmed());
        step();
        writeInteger(kColdJunction, QStringLiteral("CJCPointsNum"), m);
        writePoints(kColdJunction, QStringLiteral("CJCPoint"), m, cjPoints.X, cjPoints.Y);
    }

    if (rtd) {
        writeInteger(kRtd, QStringLiteral("Type"), record.RtdCalType);
        const std::pair<const char*, double> constants[] = {
            {"A", record.RtdA}, {"B", record.RtdB}, {"C", record.RtdC}, {"R0", record.RtdR0}};
        for (const auto& [key, value] : constants) {
            ini.WriteFloat(kRtd, QString::fromLatin1(key), value);
            step();
        }
    }

    // The detail section is always written, so a file saved here always restores LinCoef and
    // CjPoly when read back.
    for (int r = 0; r <= 8; ++r) {
        for (int c = 1; c <= 4; ++c) {
            ini.WriteFloat(kDetail, DetailKey(r, c), record.LinCoef[4 - c][r]);
            step();
        }
    }
    for (int c = 1; c <= 4; ++c) {
        ini.WriteFloat(kDetail, CjPolyKey(c), record.CjPoly[4 - c]);
        step();
    }

    if (!ini.Flush()) {
        message = ProgramText(txLinCannotSave).arg(fileName);
        return true;
    }
    return false;
}
