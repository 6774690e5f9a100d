#include "editor/EntryChecks.h"

#include "model/Definice.h"
#include "platform/NumberFormat.h"

#include <cmath>

bool IsWithinLinYRange(double value)
{
    const double startY = ConfigRecord.LinCoef[1][0];
    const double endY = ConfigRecord.LinCoef[0][0];
    return startY - std::fabs(0.001 * startY) <= value && value <= endY + std::fabs(0.001 * endY);
}

QString EntryTextG(double value, int significantDigits)
{
    return LocalizeDecimal(FormatC(" %.*g", significantDigits, value));
}

QString EntryTextF(double value, int decimals)
{
    return LocalizeDecimal(FormatC(" %.*f", decimals, value));
}
