#pragma once
// The transmitter's own serial settings as the communication parameters
// dialog shows and edits them: its address/parity byte (bits 0-4 the address
// 0..31, bits 6-7 the parity: 11 odd, 10 even, 00 or 01 none) and its baud
// code (38400 / baud rate - 1).

#include <QString>
#include <cstdint>

constexpr uint8_t DefaultAddrParity = 192; // address 0, odd parity
constexpr uint8_t DefaultBaudCode = 15;    // 2400 Bd

// The parity list's items: 0 "None", 1 "Odd", 2 "Even".
enum TParityItem { piNone = 0, piOdd = 1, piEven = 2 };
int ParityItemOf(uint8_t addrParity);
// The baud-rate list's items 0..5 are 600, 1200, 2400, 4800, 9600, 19200 Bd;
// a code of no listed rate shows 2400.
int BaudItemOf(uint8_t baudCode);
// 2400 Bd (15) for item 2 and for none.
uint8_t BaudCodeOfItem(int item);
// The address (0..31) with the parity bits of the item.
uint8_t AddrParityOf(int address, int parityItem);
// The address edit's rule on leaving it: the integer in the text, its low
// 8 bits, above 31 taken as 31; a text that is not an integer gives 0.
int AddressOnExit(const QString& text);
