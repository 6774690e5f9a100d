/*
 * Turns the transmitter's cold-junction answers into a connection code, a Pt1000 resistance and
 * label texts. TCjMeasurement keeps the state of one measurement: Start resets it, Add takes each
 * answer into one of three sums, NextPass advances after the third quantity of a pass, and
 * Resistance combines the sums at the end. The label functions share TemperatureText, which yields
 * nothing for a non-finite temperature.
 */
#include "monitoring/ColdJunction.h"

#include "model/Definice.h"
#include "model/Konverze.h"
#include "platform/NumberFormat.h"
#include "texts/Retezce.h"

#include <cmath>

namespace {
// The temperature of a Pt1000 resistance with one decimal, or nothing when
// it is not a finite number.
std::optional<QString> TemperatureText(double resistance)
{
    const double t = Pt1000Temperature(resistance);
    if (!std::isfinite(t))
        return std::nullopt;
    // One decimal with the system's separator, then the unit from CjNoTemperatureText, so 23.44
    // gives "23.4 °C".
    return LocalizeDecimal(FormatC("%.*f", 1, t)) + QLatin1Char(' ') + CjNoTemperatureText();
}
} // namespace

int CjConnectionCode(int32_t valueInt16, int firmwareVersion)
{
    // Only the low 16 bits carry the code: 0x00010006 gives 6, or 7 when FwOlderEncodings holds
    // for the version.
    const int code = valueInt16 & 0xFFFF;
    return FwOlderEncodings(firmwareVersion) ? code + 1 : code;
}

void TCjMeasurement::Start()
{
    *this = TCjMeasurement{};
}

int TCjMeasurement::Add(int param, double value, bool transmitterError)
{
    // Once set, ErrorSeen stays set until Start.
    if (transmitterError)
        ErrorSeen = true;
    // Any parameter other than 210 or 211 is added to Sum213. In pass 2, 210 gives 4, 211 gives 5
    // and 213 gives 6.
    switch (param) {
    case 210:
        Sum210 += value;
        return 3 * StepCounter - 2;
    case 211:
        Sum211 += value;
        return 3 * StepCounter - 1;
    default:
        Sum213 += value;
        return 3 * StepCounter;
    }
}

bool TCjMeasurement::NextPass()
{
    // At pass 5 this returns false and StepCounter stays 5, so the progress never exceeds Requests
    // (15).
    if (StepCounter >= Passes)
        return false;
    ++StepCounter;
    return true;
}

std::optional<double> TCjMeasurement::Resistance(bool formulaSet) const
{
    // A sum 213 of 0 gives an infinity or NaN here, not an exception.
    const double r = (formulaSet ? Sum210 : Sum210 - Sum211) / Sum213;
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

QString CjMeasuredText(std::optional<double> resistance)
{
    if (!resistance)
        return CjNoTemperatureText();
    return TemperatureText(*resistance).value_or(CjNoTemperatureText());
}

QString CjConstantText(double resistance)
{
    const std::optional<QString> text = TemperatureText(resistance);
    // The constant label is the temperature text, a space, and the txCjConstant program text.
    return text ? *text + QLatin1Char(' ') + ProgramText(txCjConstant) : CjNoTemperatureText();
}

QString CjNoTemperatureText()
{
    return QStringLiteral("\u00B0C");
}
