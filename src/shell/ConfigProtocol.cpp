/*
 * Prints the configuration protocol of the shared ConfigRecord onto a print canvas.
 * TProtocolWriter looks up the page's transmitter type, output range, input range and firmware
 * number, then writes blocks top to bottom: heading, identification, input range with the Set
 * Range table, output settings, the comparators the type has, then communication, note, security
 * and signature. Each block moves one running y position down by gaps counted in line heights. Top
 * must run first, because it measures the line height every later gap is multiplied by.
 */
#include "shell/ConfigProtocol.h"
#include "editor/ConfigDisplay.h"
#include "model/Definice.h"
#include "model/Identification.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/NumberFormat.h"
#include "shell/Printing.h"
#include "texts/Retezce.h"
#include "texts/Transl.h"

#include <array>
#include <cmath>

namespace {

// The six cells of a line, each starting at its position in percent, in its
// style.
enum TCell { cA, cB, cC, cD, cE, cF, CellCount };
// Where a cell starts, in percent of the width, and its font style.
struct TCellPlace {
    double x;
    bool bold;
    bool italic;
};
constexpr TCellPlace kCells[CellCount] = {
    {10, true, false},  // label
    {12, true, true},   // label of a comparator detail
    {38, false, false}, // values of the identification, text note, security
    {46, false, false}, // values of the later blocks
    {60, true, false},  // firmware label
    {78, false, false}, // firmware value
};

// One printed line with one text per cell; empty cells are skipped, and only cell C can be moved
// through cPosition.
struct TLine {
    std::array<QString, CellCount> text;
    double cPosition = kCells[cC].x;
};

// Fills one cell, or two; cell2 left at CellCount means no second cell.
TLine Line(TCell cell, const QString& text, TCell cell2 = CellCount, const QString& text2 = QString())
{
    TLine line;
    line.text[cell] = text;
    if (cell2 != CellCount)
        line.text[cell2] = text2;
    return line;
}

// Five significant digits with the local decimal separator: 0.000123456 gives "0.00012346" and
// 123456 gives "1.2346e+05".
QString G5(double value)
{
    return LocalizeDecimal(FormatC("%.*g", 5, value));
}

QString G4(double value)
{
    return LocalizeDecimal(FormatC("%.4g", value));
}

// Only trailing blanks go; leading blanks stay, and an all-blank text becomes empty.
QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

// The leading blank and trailing ", " splice it between the baud-rate and parity labels.
QString BaudText(uint8_t code)
{
    switch (code) {
    case 1: return QStringLiteral(" 19200 Bd, ");
    case 3: return QStringLiteral(" 9600 Bd, ");
    case 7: return QStringLiteral(" 4800 Bd, ");
    case 31: return QStringLiteral(" 1200 Bd, ");
    case 63: return QStringLiteral(" 600 Bd, ");
    default: return QStringLiteral(" 2400 Bd, "); // 15 and every unknown code
    }
}

QString ParityText(uint8_t addrParity)
{
    // Only the top two bits count: 11 odd, 10 even, and both 01 and 00 none.
    switch (addrParity >> 6) {
    case 3: return ProgramText(txParityOdd);
    case 2: return ProgramText(txParityEven);
    default: return ProgramText(txParityNone);
    }
}

const TSensorConnectionRecord* ConnectionByCode(uint8_t code)
{
    // Index 0 of the table is never searched; the first matching code wins, and no match gives
    // null, which prints an empty description.
    for (int i = 1; i <= nNumOfConnections; ++i)
        if (SensorConnectionTable[i].Code == code)
            return &SensorConnectionTable[i];
    return nullptr;
}

class TProtocolWriter {
public:
    TProtocolWriter(TPrintCanvas& canvas, const TProtocolPage& page) : c_(canvas), page_(page) {}
    void Print();

private:
    // With h_ = 40, Gap(1.1) is 44 and Gap(0.6) is 24; before Top has set h_, every gap is 0.
    int Gap(double lines) const { return RoundHalfEven(lines * h_); }
    void SetStyle(bool bold, bool italic)
    {
        c_.Font.Bold = bold;
        c_.Font.Italic = italic;
        c_.Font.Underline = false;
    }
    // An ordinary item: its gap, a line's advance, then its cells.
    void Item(const TLine& line, double gapLines = 0)
    {
        // The gap and the line advance both come before the text, so y_ is the position of the
        // line just printed.
        y_ += Gap(gapLines);
        y_ += Gap(1.1);
        for (int cell = 0; cell < CellCount; ++cell) {
            if (line.text[cell].isEmpty())
                continue;
            SetStyle(kCells[cell].bold, kCells[cell].italic);
            TextPrint(c_, y_, line.text[cell], cell == cC ? line.cPosition : kCells[cell].x, 0);
        }
    }
    void Top();
    void Identification();
    void InputAndTable();
    void OutputBlock();
    void Comparator(int number);
    void Closing();
    void PrintNote();
    void PrintConfigTable(int columns, int rows);
    // relative 0 is the start of the output range and 1 its end, shown to four significant digits.
    QString OutputText(double relative) const { return G4(OutputDisplayValue(*range_, relative)); }

    TPrintCanvas& c_;
    const TProtocolPage& page_;
    const TConfigRecord& r_ = ConfigRecord;
    const TTransmitterTypeRecord* type_ = nullptr;
    const TOutputRangeRecord* range_ = nullptr;
    const TInputRangeRecord* input_ = nullptr;
    int firmware_ = 0;
    double y_ = 0;
    int h_ = 0; // line height, measured once

    struct TTableCell {
        QString text;
        bool bold = false;
    };
    // Filled by InputAndTable before PrintConfigTable reads it.
    TTableCell table_[4][4];
};

void TProtocolWriter::Print()
{
    // Static value-initialized records stand in for a missing type or range, so the later blocks
    // read them without null checks.
    static const TTransmitterTypeRecord noType{};
    static const TOutputRangeRecord noRange{};
    type_ = TransmitterType(page_.TypeIndex);
    if (!type_)
        type_ = &noType;
    range_ = OutputRangeOfType(page_.TypeIndex);
    if (!range_)
        range_ = &noRange;
    // The shared OutputSpan is set before any block formats an output value.
    OutputSpan = range_->NominalHigh - range_->NominalLow;
    // input_ can be null here; every later use checks it.
    input_ = InputRange(InputRangeIndexByCode(r_.RangeCode));
    firmware_ = FirmwareVersionNumber(page_.FirmwareIndex);

    Top();
    Identification();
    InputAndTable();
    OutputBlock();
    if (type_->ComparatorCount >= 1) {
        Comparator(1);
        if (type_->ComparatorCount >= 2)
            Comparator(2);
    }
    Closing();
}

void TProtocolWriter::Top()
{
    // PrintHeading's result becomes h_, the line height behind every Gap.
    h_ = PrintHeading(c_, y_, {ProgramText(txDate) + DateTimeText(false, page_.Now), ProgramText(txProtocolTitle), 22, 0.025, 1.1});
}

void TProtocolWriter::Identification()
{
    TLine type = Line(cA, ProgramText(txTransmitterType), cC, TypeCodeFromIdent(r_.IdentText.Text()));
    type.text[cE] = ProgramText(txFirmwareVersion);
    // The firmware number is in hundredths: 205 prints "2.05".
    type.text[cF] = FormatC("%.2f", firmware_ / 100.0); // always with "."
    Item(type);
    // Zero-padded to eight digits: 1234 prints "00001234".
    Item(Line(cA, ProgramText(txSerialNumber), cC, FormatC("%.8d", r_.SerialNumber)));
    Item(Line(cA, ProgramText(txManufacturing), cC, RemoveDiacritics(DateTextToDisplay(r_.ManufDate.Text()))));
    // Earlier dates mean that no change was ever written.
    Item(Line(cA, ProgramText(txLastChange), cC, r_.ChangeDate >= 36220.0 ? DateTimeText(true, r_.ChangeDate) : QString()));
    Item(Line(cA, ProgramText(txWorkingTime), cC, FormatWorkingTime(r_.WorkingTime)));
}

void TProtocolWriter::InputAndTable()
{
    // Cell C starts at 30 % for this line and the connection line, not at 38 %.
    TLine range = Line(cA, ProgramText(txInputRange), cC, input_ ? input_->Description.Text() : QString());
    range.cPosition = 30;
    Item(range, 0.6);
    // The connection line is left out only for a customer input range whose code is not 85; an
    // unknown input range still prints it.
    if (!(input_ && input_->Customer && input_->Code != 85)) {
        const TSensorConnectionRecord* connection = ConnectionByCode(r_.ConnCode);
        TLine line = Line(cA, ProgramText(txConnection), cC, connection ? connection->Description.Text() : QString());
        line.cPosition = 30;
        Item(line);
    }
    Item(Line(cA, ProgramText(txSetRange)), 0.6);

    const QString unit = QStringLiteral("[%1]").arg(UnitName(r_.UnitCode));
    const QString outUnit = QStringLiteral("[%1]").arg(UnitName(range_->UnitCode));
    // Rows are headings, units, start and end; only the heading row is bold. The output column
    // shows the output range's start and end.
    const QString texts[4][4] = {
        {QString(), ProgramText(txInput), ProgramText(txCorrection), ProgramText(txOutput)},
        {QString(), unit, unit, outUnit},
        {ProgramText(txStart), G5(ToDisplayUnits(r_.RangeLow)), G5(ToDisplayUnits(r_.CorrLow)), OutputText(0.0)},
        {ProgramText(txEnd), G5(ToDisplayUnits(r_.RangeHigh)), G5(ToDisplayUnits(r_.CorrHigh)), OutputText(1.0)},
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            table_[row][column] = {texts[row][column], row == 0};
    y_ += Gap(0.8);
    PrintConfigTable(4, 4);
}

// The Set Range table, centred on the page, its texts centred in the cells.
// Frame, lines and texts all take their percentages of the printable width,
// and a table that would not fit above the bottom starts on a new page, so
// that frame and texts stay together.
void TProtocolWriter::PrintConfigTable(int columns, int rows)
{
    // Four columns give a width of 14 + 3 × 17 = 65 %, so left = 17.5 %; column 0 is centred at
    // 24.5 % and column 1 at 40 %.
    const int r = Gap(1.2);
    const double firstColumn = 14;
    const double column = 17;
    const double width = firstColumn + column * (columns - 1);
    const double left = 50 - width / 2;
    const double unit = PrintableWidth(c_) / 100.0;
    auto centre = [&](int k) { return k == 0 ? left + firstColumn / 2 : left + firstColumn + column * (k - 0.5); };

    // A single cell that would reach into the bottom reserve moves the whole table, so frame and
    // texts never split across pages.
    bool fits = true;
    for (int row = 0; row < rows && fits; ++row) {
        const double rowY = y_ + r * (row + 1);
        for (int k = 0; k < columns && fits; ++k) {
            SetStyle(table_[row][k].bold, false);
            fits = rowY <= c_.PageHeight() - RoundHalfEven(2.0 * PageBreakReserve(c_, table_[row][k].text, 6));
        }
    }
    if (!fits) {
        y_ = RoundHalfEven(0.02 * c_.PageHeight());
        c_.NewPage();
    }

    // The first row's text sits one row below y_, and the frame starts half a row above it.
    y_ += r;
    const double y0 = y_;
    const double top = y0 - r / 2.0;
    const double bottom = top + rows * r;
    auto px = [&](double percent) { return int(percent * unit); };
    // 0.6 mm in device pixels: at 600 dpi, int(0.6 × 600 / 25.4) = 14, halved to 7 for the inner
    // lines.
    c_.PenWidth = int(0.6 * c_.ResolutionX() / 25.4);
    c_.Rectangle(px(left), int(top), px(left + width), int(bottom));
    c_.PenWidth /= 2;
    // Row borders lie at y0 + 0.5r, y0 + 1.5r, and so on; this line separates the heading and unit
    // rows from the start and end rows.
    c_.Line(px(left), int(y0 + 1.5 * r), px(left + width), int(y0 + 1.5 * r));
    c_.Line(px(left), int(top), px(left), int(bottom));
    c_.Line(px(left + firstColumn), int(top), px(left + firstColumn), int(bottom));
    // For k = columns - 1 the line falls on the frame's right edge.
    for (int k = 1; k < columns; ++k)
        c_.Line(px(left + firstColumn + column * k), int(top), px(left + firstColumn + column * k), int(bottom));

    for (int row = 0; row < rows; ++row) {
        if (row > 0)
            y_ += r;
        for (int k = 0; k < columns; ++k) {
            SetStyle(table_[row][k].bold, false);
            TextPrint(c_, y_, table_[row][k].text, centre(k), 6);
        }
    }
}

void TProtocolWriter::OutputBlock()
{
    const QString outUnit = UnitName(range_->UnitCode);
    Item(Line(cA, ProgramText(txSaturation), cD,
              ProgramText(txSaturationValues)
                  .arg(OutputText(r_.OutValues[ovSatLow]), OutputText(r_.OutValues[ovSatHigh]), outUnit)),
         1.4);
    // Only the magnitude is printed; the sign of Damping instead chooses the error value below.
    Item(Line(cA, ProgramText(txDampingLabel), cD, LocalizeDecimal(FormatC("%.*f s", 1, std::fabs(r_.Damping)))));
    Item(Line(cA, ProgramText(txLinearization), cD, ProgramText((r_.Flags & 0x40) ? txYes : txNo)));

    // Lead resistance is printed only for connection codes 1 and 8. A second value appears only
    // for code 8 when FwAdjustableOutput accepts the firmware, and the first then takes the
    // txLeadRes1 label.
    if (r_.ConnCode == 1 || r_.ConnCode == 8) {
        const bool two = r_.ConnCode == 8 && FwAdjustableOutput(firmware_);
        auto ohm = [](double value) { return LocalizeDecimal(FormatC("%.*f Ohm", 3, value)); };
        Item(Line(cA, ProgramText(two ? txLeadRes1 : txLeadRes), cD, ohm(r_.LeadRes1)));
        if (two)
            Item(Line(cA, ProgramText(txLeadRes2), cD, ohm(r_.LeadRes2)));
    }
    // With no known input range the cold-junction line is still printed for code 6.
    if (r_.ConnCode == 6 && !(input_ && input_->Customer))
        Item(Line(cA, ProgramText(txCjTemperatureLabel), cD,
                  LocalizeDecimal(FormatC("%.*f", 1, r_.CjTemp)) + QString::fromUtf8(" °C ") +
                      ProgramText(txConstant)));

    // A negative Damping selects the low error value, any other the high one.
    const double error = r_.Damping < 0 ? r_.OutValues[ovErrLow] : r_.OutValues[ovErrHigh];
    Item(Line(cA, ProgramText(txErrorIndication), cD, ProgramText(txErrorValue).arg(OutputText(error), outUnit)));

    const bool relayErrors = FwComparatorErrors(firmware_) && type_->RelaysSignalErrors;
    const uint8_t flags = r_.CompFlags;
    // Relay 1 needs bits 0x03 clear and relay 2 needs bit 0x02 clear, which is exactly when
    // Comparator reports that comparator disabled. With flags 0x0D, only the relay 2 line is
    // printed.
    if (type_->RelayCount >= 1 && relayErrors && (flags & 0x04) && !(flags & 0x03))
        Item(Line(cD, ProgramText(txBySwitchingRelay) + QStringLiteral(" 1")));
    if (type_->RelayCount >= 2 && relayErrors && (flags & 0x08) && (flags & 0x03) <= 1)
        Item(Line(cD, ProgramText(txBySwitchingRelay) + QStringLiteral(" 2")));
}

void TProtocolWriter::Comparator(int number)
{
    const uint8_t flags = r_.CompFlags;
    // Comparator 1 is enabled by either 0x01 or 0x02, comparator 2 only by 0x02; flags 0x02
    // enables both and 0x01 only the first.
    const bool enabled = number == 1 ? (flags & 0x03) != 0 : (flags & 0x02) != 0;
    Item(Line(cA, ProgramText(txLimitComparator) + (number == 1 ? QStringLiteral(" 1:") : QStringLiteral(" 2:")), cD,
              ProgramText(enabled ? txEnabled : txDisabled)),
         0.6);
    // A disabled comparator gets only its heading line.
    if (!enabled)
        return;
    const double level = number == 1 ? r_.Comp1Level : r_.Comp2Level;
    const double hysteresis = number == 1 ? r_.Comp1Hyst : r_.Comp2Hyst;
    // Comparator 1 uses bits 0x10 and 0x40, comparator 2 bits 0x20 and 0x80.
    const uint8_t errorOutput = number == 1 ? 0x10 : 0x20;
    const uint8_t stateOnError = number == 1 ? 0x40 : 0x80;
    const QString unit = UnitName(r_.UnitCode);
    Item(Line(cB, ProgramText(txSwitchLevel), cD, G5(ToDisplayUnits(level)) + QLatin1Char(' ') + unit));
    // The sign of the hysteresis is the switching mode on the next line; only its magnitude is
    // shown here.
    Item(Line(cB, ProgramText(txHysteresis), cD, G5(std::fabs(ToDisplayUnits(hysteresis))) + QLatin1Char(' ') + unit));
    Item(Line(cB, ProgramText(txSwitchingMode), cD, ProgramText(hysteresis < 0 ? txReverse : txNormal)));
    Item(Line(cB, ProgramText(txIndicateByError), cD, ProgramText((flags & errorOutput) ? txYes : txNo)));
    // The state on error is printed only with firmware and type support and a relay numbered at
    // least as high as the comparator.
    if (FwComparatorErrors(firmware_) && type_->ComparatorErrorState && type_->RelayCount >= number)
        Item(Line(cB, ProgramText(txStateOnError), cD, ProgramText((flags & stateOnError) ? txSwitchOn : txSwitchOff)));
}

void TProtocolWriter::Closing()
{
    // The address is the low five bits: AddrParity 0xC5 prints address 5 with odd parity.
    Item(Line(cA, ProgramText(txCommunication), cD,
              ProgramText(txAddress) + FormatC(" %d, ", r_.AddrParity & 0x1F) + ProgramText(txBaudRate) +
                  BaudText(r_.BaudCode) + ProgramText(txParity) + ParityText(r_.AddrParity)),
         0.6);
    Item(Line(cA, ProgramText(txTextNote), cC, RemoveDiacritics(WithoutTrailingBlanks(r_.UserNote.Text()))), 0.6);
    // Bit 0x80 of Flags decides the security text.
    Item(Line(cA, ProgramText(txSecurity), cC, ProgramText((r_.Flags & 0x80) ? txChangeDisallowed : txChangeAllowed)));

    if (!page_.Note.isEmpty())
        PrintNote();
    // The signature block starts at 70 % of the width, with the label bold and the name plain.
    SetStyle(true, false);
    y_ += Gap(2.1);
    TextPrint(c_, y_, ProgramText(txConfiguredBy), 70, 2);
    SetStyle(false, false);
    y_ += Gap(1.1);
    TextPrint(c_, y_, page_.SignName.trimmed(), 70, 2);
}

// The note is wrapped at 70 % of the page width; a line that is cut finishes
// a word that ends within the next three characters. It keeps the style of
// the line before it.
void TProtocolWriter::PrintNote()
{
    // Characters are added one at a time until the line is wider than the limit. If "config is"
    // overflows after "confi", at points to 'g' and at + 1 is a blank, so two characters are taken
    // and "config" is printed.
    y_ += Gap(2.1);
    const QString text = ProgramText(txNotePrefix) + page_.Note.trimmed();
    const double limit = 0.7 * c_.PageWidth();
    auto blank = [&](int at) { return at < text.size() && text[at] == QLatin1Char(' '); };
    QString line;
    int at = 0;
    while (at < text.size()) {
        line += text[at++];
        // The character that overflowed stays on the line, so a printed line can pass the limit by
        // up to four characters.
        if (c_.TextWidth(line) <= limit)
            continue;
        y_ += Gap(1.1);
        int take = 0;
        if (blank(at))
            take = 1;
        else if (blank(at + 1))
            take = 2;
        else if (blank(at + 2))
            take = 3;
        line += text.mid(at, take);
        at += take;
        TextPrint(c_, y_, line.trimmed(), 10, 0);
        line.clear();
    }
    // What remains after the last break still takes a line's advance, even when it is empty.
    y_ += Gap(1.1);
    TextPrint(c_, y_, line.trimmed(), 10, 0);
}

} // namespace

void PrintConfigProtocol(TPrintCanvas& canvas, const TProtocolPage& page)
{
    // A fresh writer each call, so y_, h_ and the table start empty.
    TProtocolWriter(canvas, page).Print();
}
