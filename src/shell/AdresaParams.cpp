/*
 * Pure conversions between the transmitter's address/parity byte and baud code and the dialog's
 * parity list, baud list and address edit, each with a fallback for values outside the lists.
 */
#include "shell/AdresaParams.h"

namespace {
constexpr uint8_t BaudCodes[] = {63, 31, 15, 7, 3, 1}; // 600 .. 19200 Bd
}

int ParityItemOf(uint8_t addrParity)
{
    if (addrParity >= 0xC0)
        return piOdd;
    if (addrParity >= 0x80)
        return piEven;
    return piNone;
}

int BaudItemOf(uint8_t baudCode)
{
    for (int item = 0; item < 6; ++item)
        if (BaudCodes[item] == baudCode)
            return item;
    return 2;
}

uint8_t BaudCodeOfItem(int item)
{
    return item >= 0 && item < 6 ? BaudCodes[item] : DefaultBaudCode;
}

uint8_t AddrParityOf(int address, int parityItem)
{
    const auto bits = uint8_t(address & 31);
    switch (parityItem) {
    case piOdd: return uint8_t(bits | 0xC0);
    case piEven: return uint8_t(bits | 0x80);
    default: return bits;
    }
}

int AddressOnExit(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    // The low byte first, then the clamp: "300" gives 300 & 0xFF = 44, shown as 31; "-1" gives
    // 255, also 31.
    const int low = value & 0xFF;
    return low > 31 ? 31 : low;
}
