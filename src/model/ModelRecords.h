#pragma once
// Row types of the model tables: what the program knows about sensor
// connections, input ranges, output ranges, transmitter types, firmware
// versions and engineering units. The tables themselves are program-wide
// (Definice.h) and are filled by the builders of ModelTables.h.

#include "model/ConfigRecord.h"

#include <QString>
#include <array>
#include <cstdint>

// Declared row counts; the builders check what they fill against them.
constexpr int nNumOfConnections = 8;
constexpr int nNumOfInpRange = 36;
constexpr int nNumOfOutRange = 3;
constexpr int nPocetTypu = 41;
constexpr int nNumOfFirmware = 18;
constexpr int nNumOfUnitSlots = 256;

// A set of byte codes: code c is bit c mod 8 of byte c div 8.
struct TCodeSet {
    std::array<uint8_t, 32> Bits{};

    bool Contains(int code) const
    {
        return code >= 0 && code < 256 && (Bits[size_t(code) / 8] >> (code % 8)) & 1u;
    }
    void Add(int code)
    {
        if (code >= 0 && code < 256)
            Bits[size_t(code) / 8] |= uint8_t(1u << (code % 8));
    }
    void AddRange(int first, int last)
    {
        for (int c = first; c <= last; ++c)
            Add(c);
    }
    void Remove(int code)
    {
        if (code >= 0 && code < 256)
            Bits[size_t(code) / 8] &= uint8_t(~(1u << (code % 8)));
    }
    int Size() const
    {
        int n = 0;
        for (int c = 0; c < 256; ++c)
            n += Contains(c) ? 1 : 0;
        return n;
    }
    bool operator==(const TCodeSet&) const = default;
};

struct TSensorConnectionRecord {
    uint8_t Code = 0;               // 1..8
    TShortText<100> Description;    // " C1  2-Wire Connection ..."
    TShortText<2> Name;             // "C1".."C8"
    uint8_t LeadResShown = 0;       // the lead-resistance entry is offered
    uint8_t TwoSensors = 0;         // from firmware 190 on, two lead-resistance entries
    uint8_t CjShown = 0;            // the constant cold-junction temperature entry is offered
};

// Default values of a range, in transmitter units, in the order of the
// matching ConfigRecord fields.
struct TRangeDefaults {
    double RangeLow = 0;
    double RangeHigh = 0;
    double CorrLow = 0;
    double CorrHigh = 0;
    double Damping = 4.0;
    double Comp1Level = 0;
    double Comp1Hyst = 0;
    double Comp2Level = 0;
    double Comp2Hyst = 0;
};

struct TInputRangeRecord {
    uint8_t Code = 0;               // the RangeCode of a configuration
    TShortText<100> Description;    // " R01  Resistance Sensor ..."
    TShortText<3> Name;             // "R01"
    TCodeSet AllowedConnections;
    uint8_t UnitCode = 0;           // engineering unit of the PV
    uint8_t Flags = 0;              // copied whole into ConfigRecord.Flags
    double DisplayScale = 0;
    uint8_t LinEditable = 0;        // the linearisation window may change the table
    uint8_t LinXUnit = 0;           // engineering unit of the table's X values
    uint8_t Customer = 0;           // customer linearisation and display configuration
    uint8_t DefaultConnection = 0;
    TRangeDefaults Defaults;
};

// Output values in A (current outputs) or V (voltage output).
struct TOutputRangeRecord {
    TShortText<100> Description;
    TShortText<3> Name;             // "U01".."U03"
    uint8_t UnitCode = 0;
    double DisplayFactor = 0;       // value x factor = value in the display unit
    double NominalLow = 0;
    double NominalHigh = 0;
    double DefSatLow = 0;           // default saturation limits
    double DefSatHigh = 0;
    double DefErrLow = 0;           // default error outputs
    double DefErrHigh = 0;
    double RangeEntryLow = 0;       // limits of the output-range and saturation entries
    double RangeEntryHigh = 0;
    double ErrEntryLow = 0;         // limits of the error-output entries
    double ErrEntryHigh = 0;
    double MinOutputSpan = 0;
    double MinSatSpan = 0;
    double MinErrSpan = 0;
    double TestLow = 0;             // limits of PV-reading and output-test values
    double TestHigh = 0;
    double TestValues[3] = {};      // offered on the tools page
};

struct TTransmitterTypeRecord {
    TShortText<16> TypeCode;
    uint8_t CjFormula = 0;          // formula of the measured cold-junction temperature
    uint8_t NoComparatorParams = 0; // the type has no limit comparators
    TCodeSet AllowedRanges;
    uint8_t RelayCount = 0;
    uint8_t RelaysSignalErrors = 0;
    uint8_t ComparatorCount = 0;
    uint8_t ComparatorErrorState = 0; // relay state in the error state can be set
    uint8_t OutRangeIndex = 1;      // 1..3 into aOutRange
    QString Picture;                // objectName of the model picture on the main window; empty = none
    uint8_t DefaultRangeCode = 11;
    uint8_t DefaultCompFlags = 0;   // CompFlags of the default configuration
};

struct TEngineeringUnitRecord {
    uint8_t Code = 0;
    TShortText<32> Name;
};
