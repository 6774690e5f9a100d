#pragma once
// Rows of the transmitter-type and firmware-version tables that tests name:
// the TypeIndex and FirmwareIndex of a model and its firmware.

// Transmitter types.
constexpr int kQ7731H10 = 1;  // no comparators, no relays, current output 4-20 mA
constexpr int kQ7731L20 = 5;  // no comparators, no relays
constexpr int kQ7842H10 = 22; // two comparators, no relays
constexpr int kQ7842L20 = 28; // two comparators, two relays that signal errors, 4-20 mA
constexpr int kQ7842L21 = 29; // as L20, customer ranges allowed
constexpr int kQ7842L40 = 32; // current output 0-20 mA
constexpr int kQ7842L50 = 34; // voltage output 0-10 V

// Firmware versions.
constexpr int kFw160 = 1;
constexpr int kFw170 = 2;
constexpr int kFw174 = 6;
constexpr int kFw180 = 7;
constexpr int kFw183 = 10;
constexpr int kFw185 = 12;
constexpr int kFw190 = 13;
constexpr int kFw191 = 14;
constexpr int kFw195 = 18;
