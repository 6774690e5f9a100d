/*
 * Reads a transmitter's identification text and turns a configuration into its ordering code. The
 * firmware version and type code are found in the text by keyword and prefix search. The firmware
 * word is converted to hundredths and looked up in FirmwareVersionTable. BuildOrderingCode reads
 * ConfigRecord and takes the type and firmware from RVCVar to decide which relay and comparator
 * items appear. It also calls TypeCodeFromIdent on the stored identification text, so building a
 * code rewrites FixedRangeTransmitter too.
 */
#include "model/Identification.h"
#include "model/Konverze.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "platform/NumberFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int kIdentCapacity = 32;

// The version word: digits with at most one decimal point or comma followed
// by digits, 0 to 99.99. Anything else (exponents, INF, NAN, hex) is not a
// version; the result is 0 then.
int VersionFromWord(QString word)
{
    // The caller passes the word together with the blank that ended it, so one trailing blank is
    // dropped here.
    if (word.endsWith(' '))
        word.chop(1);
    static const QRegularExpression number(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    if (!number.match(word).hasMatch())
        return -1;
    word.replace(',', '.');
    bool ok = false;
    const double value = word.toDouble(&ok); // C locale: "." only
    if (!ok || !(value >= 0 && value <= 99.99))
        return -1;
    // The result is in hundredths: "1.85" gives 185 and "1,9" gives 190.
    return int(std::nearbyint(value * 100));
}
} // namespace

int FirmwareIndexFromIdent(const QString& ident)
{
    if (ident.size() > kIdentCapacity)
        return 0;
    const QString text = ident.toUpper().trimmed();
    if (text.isEmpty())
        return 0;
    // An identification with none of the keywords counts as version 160.
    int version = 160;
    // The keywords are tried in this order and the first one found decides; "FIRMWARE" comes
    // before "FW" because it contains it. A word after the keyword that is no version makes the
    // whole result 0.
    for (const char* keyword : {"FIRMWARE", "FW", "REV.", "VERZE"}) {
        const int at = text.indexOf(QLatin1String(keyword));
        if (at < 0)
            continue;
        const QString behind = text.mid(at + int(qstrlen(keyword))).trimmed();
        const int blank = behind.indexOf(' ');
        // For "Q7842 FW 1.85 X", behind is "1.85 X", blank is 4 and the word passed is "1.85 ".
        version = VersionFromWord(blank < 0 ? behind : behind.left(blank + 1));
        if (version < 0)
            return 0;
        break;
    }
    // The first row holding the version wins; no match gives 0.
    for (int i = 1; i <= nNumOfFirmware; ++i)
        if (FirmwareVersionTable[i] == version)
            return i;
    return 0;
}

QString TypeCodeFromIdent(const QString& ident)
{
    if (ident.size() > kIdentCapacity)
        return QString();
    const QString text = ident.toUpper().trimmed();
    if (text.isEmpty())
        return QString();
    // "Q7842" is preferred when both prefixes occur.
    int at = text.indexOf(QLatin1String("Q7842"));
    if (at < 0)
        at = text.indexOf(QLatin1String("Q7731"));
    if (at < 0)
        return QString();
    // The code runs to the first ',' or ';', or to the end of the text.
    int end = at;
    while (end < text.size() && text[end] != ',' && text[end] != ';')
        ++end;
    // The flag is cleared when the code ends at ',' or at the end of the text; for "Q7842.1;REV.
    // 1.9" the code is "Q7842.1" and the flag is set.
    FixedRangeTransmitter = end < text.size() && text[end] == ';';
    return text.mid(at, end - at).trimmed().left(16);
}

QString IdentCaption(const QString& ident)
{
    const int at = ident.indexOf(QLatin1String("verze"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return ident;
    // 5 is the length of "verze". Only the first occurrence is replaced, and the rest of the text
    // keeps its case.
    return ident.left(at) + QStringLiteral("firmware") + ident.mid(at + 5);
}

QString BuildOrderingCode()
{
    const TConfigRecord& r = ConfigRecord;
    const int rangeIndex = InputRangeIndexByCode(r.RangeCode);
    // An unknown range code gives no ordering code at all.
    if (rangeIndex == 0)
        return QString();
    // Without an identified type or firmware the type-dependent items are
    // left out.
    const bool typeKnown = RVCVar.TypeIndex >= 1 && RVCVar.TypeIndex <= nPocetTypu;
    const TTransmitterTypeRecord noType{};
    const TTransmitterTypeRecord& type = typeKnown ? TransmitterTypeTable[RVCVar.TypeIndex] : noType;
    const int version = RVCVar.FirmwareIndex >= 1 && RVCVar.FirmwareIndex <= nNumOfFirmware
                            ? FirmwareVersionTable[RVCVar.FirmwareIndex]
                            : 0;
    const QString unit = UnitName(r.UnitCode);
    auto g5 = [](double v) { return LocalizeDecimal(FormatC("%.*g", 5, v)); };
    auto f = [](const char* format, double v) { return LocalizeDecimal(FormatC(format, v)); };

    QStringList items;
    items << TypeCodeFromIdent(r.IdentText.Text());
    items << FormatC("R%.2d", int(r.RangeCode));
    switch (r.ConnCode) {
    case 1: items << f("C1R%.2f Ohm", r.LeadRes1); break;
    case 8: items << f("C8R%.2f Ohm", r.LeadRes1); break;
    case 6:
        if (!InputRangeTable[rangeIndex].Customer)
            items << f("C6T%.2f", r.CjTemp) + QString::fromUtf8(" °C");
        break;
    default: items << FormatC("C%d", int(r.ConnCode)); break;
    }
    items << QStringLiteral("RL %1 %2").arg(g5(ToDisplayUnits(r.RangeLow)), unit);
    items << QStringLiteral("RH %1 %2").arg(g5(ToDisplayUnits(r.RangeHigh)), unit);
    // The sign of Damping chooses ECH or ECL on the next line, so the time is shown without it.
    items << LocalizeDecimal(FormatC("DP %.*f s", 1, std::fabs(r.Damping)));
    items << (r.Damping >= 0 ? "ECH" : "ECL");
    const bool relayErrors = version >= 170 && type.RelaysSignalErrors;
    // An error relay item appears only while its comparator is off: relay 1 needs both comparator
    // switches (bits 0-1) clear, relay 2 only bit 1.
    if (type.RelayCount >= 1 && relayErrors && (r.CompFlags & 0x04) && !(r.CompFlags & 0x03))
        items << "ER1";
    if (type.RelayCount >= 2 && relayErrors && (r.CompFlags & 0x08) && !(r.CompFlags & 0x02))
        items << "ER2";
    items << QStringLiteral("LE %1 %2").arg(g5(ToDisplayUnits(r.CorrLow)), unit);
    items << QStringLiteral("HE %1 %2 ").arg(g5(ToDisplayUnits(r.CorrHigh)), unit);

    // With bits 0-1 at 0 the code shows SNE, at 1 S1E, at 2 or 3 S2E, each only when the type has
    // that many comparators.
    const int on = r.CompFlags & 0x03;
    if (on == 0 && type.ComparatorCount >= 1)
        items << "SNE";
    else if (on == 1 && type.ComparatorCount >= 1)
        items << "S1E";
    else if ((on & 2) && type.ComparatorCount >= 2)
        items << "S2E";
    const bool errorState = version >= 170 && type.ComparatorErrorState;
    // Comparator 1 is on with either switch; comparator 2 only with its own.
    const struct {
        bool shown;
        double level, hysteresis;
        uint8_t errorOutputBit, stateOnErrorBit;
    } comparators[] = {
        {on && type.ComparatorCount >= 1, r.Comp1Level, r.Comp1Hyst, 0x10, 0x40},
        {(on & 2) && type.ComparatorCount >= 2, r.Comp2Level, r.Comp2Hyst, 0x20, 0x80},
    };
    for (int k = 0; k < 2; ++k) {
        const auto& c = comparators[k];
        if (!c.shown)
            continue;
        const QString n = QString::number(k + 1);
        items << QStringLiteral("S%1L %2 %3").arg(n, g5(ToDisplayUnits(c.level)), unit);
        items << QStringLiteral("S%1H %2 %3 ").arg(n, g5(std::fabs(ToDisplayUnits(c.hysteresis))), unit);
        items << QStringLiteral("EC%1%2").arg(n, (r.CompFlags & c.errorOutputBit) ? "U" : "N");
        // The hysteresis sign chooses normal or inverted mode, so the value two lines up is shown
        // without it.
        items << QStringLiteral("M%1%2").arg(n, c.hysteresis >= 0 ? "N" : "I");
        if (errorState)
            items << QStringLiteral("D%1%2").arg(n, (r.CompFlags & c.stateOnErrorBit) ? "C" : "O");
    }
    items << ((r.Flags & 0x80) ? "SPD" : "SPE");
    // The low five bits are the address; bits 6-7 are the parity read below.
    items << FormatC("ADR%d", r.AddrParity & 0x1F);
    switch (r.BaudCode) {
    case 1: items << "BR192"; break;
    case 3: items << "BR96"; break;
    case 7: items << "BR48"; break;
    case 15: items << "BR24"; break;
    case 31: items << "BR12"; break;
    case 63: items << "BR6"; break;
    // Any code outside the six listed falls back to BR24.
    default: items << "BR24"; break;
    }
    switch (r.AddrParity >> 6) {
    case 2: items << "PE"; break;
    case 3: items << "PO"; break;
    default: items << "PN"; break;
    }
    QString note = r.UserNote.Text();
    while (note.endsWith(' '))
        note.chop(1);
    items << QStringLiteral("TN'%1'").arg(note);

    QString code;
    for (const QString& item : items)
        code += item + "  ";
    return code;
}
