#pragma once
// Builders and lookups of the six model tables (declared in Definice.h).
// BuildModelTables runs the builders once at start-up, after the interface
// language is chosen; each builder clears its table first, so running them
// again after a language change rebuilds the same rows.

#include "model/Definice.h"

#include <QString>
#include <cstdint>
#include <span>

// The input range's default range values, corrections, damping and
// comparator levels and hystereses into the record.
void TakeDefaultValues(TConfigRecord& record, const TRangeDefaults& defaults);

// Runs the six builders in their fixed order: connections, input ranges,
// output ranges, transmitter types, firmware versions, engineering units.
void BuildModelTables();

void NaplnPolePripojeni();   // SensorConnectionTable
void NaplnPoleRozsah();      // InputRangeTable
void Fill_aOutRange();       // aOutRange
void NaplnPoleTypu();        // TransmitterTypeTable
void NaplnPoleFW();          // FirmwareVersionTable
void NaplnPoleJednotek();    // EngineeringUnitTable

// Index 1..41 of the first type whose code equals `code` exactly
// (case-sensitive); 0 when none does.
uint8_t TypeIndexByCode(const QString& code);
// Index 1..36 of the first input range with this code; 0 when none.
uint8_t InputRangeIndexByCode(uint8_t code);
// Name of the first unit slot with this code and a non-empty name; the
// text "none" when there is none.
QString UnitName(uint8_t code);

// Bounds-safe reads of the tables for indexes that come from an
// identification (0 means "not identified"): nullptr or 0 when out of range.
const TTransmitterTypeRecord* TransmitterType(int typeIndex);
const TInputRangeRecord* InputRange(int rangeIndex);
// The output range of a transmitter type; nullptr for a bad type index or a
// type whose output-range index is outside 1..3.
const TOutputRangeRecord* OutputRangeOfType(int typeIndex);
// The version number (version x 100) of a firmware index; 0 when out of range.
int32_t FirmwareVersionNumber(int firmwareIndex);

// ---- The rows the builders fill from ----------------------------------------
// Exposed so that the builders' consistency checks can be exercised with a
// deliberately wrong set of rows.

struct TInputRangeRow {
    uint8_t code;
    int text;                 // program text: the description without " Rnn  "
    uint8_t unit;
    uint8_t flags;
    double scale;
    double low;
    double high;
    double damping;
    uint8_t defaultConnection;
    uint16_t connections;     // bit c set: connection code c allowed
    bool linEditable;
    uint8_t linXUnit;
    bool customer;
};

struct TOutputRangeRow {
    int index;                // 1..nNumOfOutRange
    TOutputRangeRecord values; // everything but the texts
    int text;                 // program text of the description
};

struct TTransmitterTypeRow {
    const char* code;
    uint8_t cjFormula;
    bool noComparatorParams;
    uint8_t relays;
    bool relaysSignalErrors;
    uint8_t comparators;
    bool comparatorErrorState;
    uint8_t outRange;
    char rangeSet;            // 'a'..'e', the allowed input-range sets
    uint8_t defaultCompFlags;
    const char* picture;
};

std::span<const TInputRangeRow> StandardInputRangeRows();
std::span<const TOutputRangeRow> StandardOutputRangeRows();
std::span<const TTransmitterTypeRow> StandardTransmitterTypeRows();

void NaplnPoleRozsah(std::span<const TInputRangeRow> rows);
void Fill_aOutRange(std::span<const TOutputRangeRow> rows);
void NaplnPoleTypu(std::span<const TTransmitterTypeRow> rows);
