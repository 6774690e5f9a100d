#pragma once
// The program-wide state: one instance of each record, read and written
// directly by every subsystem, living from start to end of the program.

#include "model/ConfigRecord.h"
#include "model/ModelRecords.h"
#include "platform/IniFile.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// ---- Configuration and its copies -----------------------------------------
extern TConfigRecord ConfigRecord;
extern TConfigRecord ConfigBackup;
constexpr int ConfigUndoDepth = 10;
extern TConfigRecord ConfigUndoStack[ConfigUndoDepth]; // newest first
extern int ConfigUndoCount;                            // 0..10
extern uint8_t UndoReplaying;

// The members of ConfigRecord that hold an entry their check refused: such
// an entry is stored ahead of its limit test and stays while its field shows
// it, but an undo snapshot takes the member's last accepted value instead
// (editor/Undo.h).
struct TRefusedValue {
    double TConfigRecord::*Member = nullptr;
    double Refused = 0;  // what the member holds
    double Accepted = 0; // what it held before the first refusal
};
extern std::vector<TRefusedValue> RefusedValues;

// The transmitter's own address-and-parity and baud-rate bytes (AddrParity,
// BaudCode) while the communication-parameters dialog edits them.
struct TTransmitterCommParams {
    uint8_t AddrParity = 0;
    uint8_t BaudCode = 0;
};
extern TTransmitterCommParams TransmitterCommParams;

// ---- State flags (bytes used as booleans unless a value list is given) ----
extern uint8_t NoConfiguration;       // no configuration exists yet
extern uint8_t UnsavedChanges;        // pages changed since last load/read/write/save
enum TConfigSource : uint8_t { csNone = 0, csTransmitter = 1, csFile = 2, csDefault = 3 };
extern uint8_t ConfigSource;          // a TConfigSource
extern uint8_t ConfigLoading;         // a configuration is being put on the pages
extern uint8_t FixedRangeTransmitter; // the identified transmitter has a fixed input range

// The text of the entry field that last received the focus, trimmed, as it
// was when the focus arrived: leaving the field compares against it.
extern QString EditOldText;

// ---- Identifications -------------------------------------------------------
// The configuration on the pages; its serial number and identification text
// are ConfigRecord.SerialNumber and ConfigRecord.IdentText.
struct TRVCVar {
    uint8_t TypeIndex = 1;     // 1..41 into the transmitter types, 0 = not identified
    uint8_t FirmwareIndex = 18; // 1..18 into the firmware versions, 0 = not identified
    uint8_t RangeIndex = 0;    // 1..36 into the input ranges, 0 = not identified
};
extern TRVCVar RVCVar;

// The connected transmitter, or a configuration file just read, before it is
// accepted.
struct TRVCPomVar {
    int32_t SerialNumber = -100;
    TShortText<32> IdentText;
    TShortText<16> TypeCode;
    uint8_t TypeIndex = 1;
    uint8_t FirmwareIndex = 0;
    uint8_t RangeIndex = 0;
    uint8_t Flags = 0;         // the transmitter's configuration flags
};
extern TRVCPomVar RVCPomVar;

constexpr int32_t NoSerialNumber = -100;

// Nominal span (upper minus lower, A or V) of the current type's output range.
extern double OutputSpan;

// ---- Firmware thresholds, decided on the firmware version number ----------
constexpr bool FwOlderEncodings(int version) { return version < 170; }
constexpr bool FwComparatorErrors(int version) { return version >= 170; }
constexpr bool FwSaturationLimits(int version) { return version > 180; }
constexpr bool FwDacCodes(int version) { return version >= 181 && version <= 189; }
constexpr bool FwAdjustableOutput(int version) { return version >= 190; }
constexpr bool FwInputFilter(int version) { return version >= 191; }

// ---- Serial link -----------------------------------------------------------
struct TLinkState {
    uint8_t FrameBuffer[256] = {}; // the request being sent, then the answer being received
    int32_t FrameByteCount = 0;
    uint8_t AnswerComplete = 0;    // received bytes are ignored while set
    uint8_t LinkBusy = 0;          // a request is open
    int32_t AttemptsLeft = 0;
    int32_t ResultCode = 0;        // a TResultCode (comm/Frames.h) or a short answer's status
    uint8_t TransmitterError = 0;  // the last accepted answer reported the error state
};
extern TLinkState LinkState;

struct TRequestBlock {
    int32_t ParamNumber = 0;
    uint8_t DestAddress = 0;
    uint8_t SourceAddress = 0;
    uint8_t FunctionChar = 0;      // 'I' short request, 'M' read, 'E' write
    uint8_t RequestKind = 0;       // a TRequestKind (comm/Frames.h)
    uint8_t DataType = 0;          // a TDataType (comm/Frames.h)
    int32_t BlockHeader[4] = {};   // start index, second word, count, element size
    int32_t PayloadLength = 0;
    double ValueReal = 0;
    int32_t ValueInt32 = 0;
    int32_t ValueInt16 = 0;
    uint8_t ValueText[32] = {};
    double ValueArray[4] = {};
};
extern TRequestBlock RequestBlock;

// ---- Operations ------------------------------------------------------------
enum TProcessNumber : int32_t {
    prNone = 0,
    prMonitoring = 150,
    prReadConfig = 5000,
    prWriteConfig = 5001,
    prWorkingTime = 5100,
    prIdentification = 5200,
    prReadPV = 6000,
    prOutputTest = 7000,
    prColdJunction = 8000,
};

struct TProcessRecord {
    int32_t Process = 0;        // the running operation; 0 = none
    int32_t State = 0;          // the step the next outcome enters
    int32_t PendingProcess = 0; // to run once identification has finished
    int32_t PendingState = 0;
};
extern TProcessRecord ProcessRecord;

// The result the running step of a configuration transfer waits for: 8 for a
// read, 0 for a write.
extern int32_t ExpectedResult;

extern uint8_t HoldDispatch; // a question that holds the operation is open (not the monitoring Stop box)
extern uint8_t HeldAnswer;   // an outcome arrived while HoldDispatch was set

// The one deferred or periodic request.
struct TTmrReqRec {
    int32_t Kind = 0;     // 0 none, 1 send once, 2 send periodically, 3 continue once, 4 continue periodically
    int32_t Process = 0;  // operation to set before continuing (0 keeps the current one)
    int32_t State = 0;    // step to set before continuing (0 keeps the current one)
    qint64 Due = 0;       // tick count at which it is next due
    int32_t Period = 0;   // ms, at least 200, for kinds 2 and 4
};
extern TTmrReqRec TmrReqRec;

// ---- Monitoring ------------------------------------------------------------
extern uint8_t MonitorActive;
// MonitorParams, the monitoring parameters: monitoring/MonitorParams.h.

// ---- Linearisation ---------------------------------------------------------
struct TLinPom {
    uint8_t Flags = 0;
    double DisplayScale = 0;
    double CjPoly[4] = {};
    double LinCoef[4][9] = {};
    uint8_t UnitCode = 0;
    double RtdA = 0;
    double RtdB = 0;
    double RtdC = 0;
    double RtdR0 = 0;
    uint8_t RtdCalType = 0;
    uint8_t CjOffered = 0;
    uint8_t RtdOffered = 0;
    uint8_t CjXUnit = 0;  // X column of the cold-junction table: 0 degC, 1 ohm
};
extern TLinPom LinPom;

constexpr int LinPointCapacity = 64;
constexpr int CjPointCapacity = 20;

struct TPoleLnTb {
    int32_t Count = 0;
    double X[LinPointCapacity] = {};
    double Y[LinPointCapacity] = {};
};
extern TPoleLnTb PoleLnTb;

struct TPoleKPoln {
    int32_t Count = 0;
    double X[CjPointCapacity] = {}; // cold-junction resistance, ohm
    double Y[CjPointCapacity] = {}; // compensating voltage, V
};
extern TPoleKPoln PoleKPoln;

// Change flags of the linearisation window (0 or 1).
extern uint8_t LinChanged;      // parameters changed since the last load or save of a linearisation file
extern uint8_t LinFromFile;     // the parameters came from a linearisation file
extern uint8_t LinTableEdited;  // linearisation points edited but not approximated
extern uint8_t CjTableEdited;   // cold-junction points edited but not approximated
extern uint8_t RtdConstEdited;  // sensor-specific constants edited but not calculated
extern uint8_t GraphApproxMode; // the graph window shows an approximation, not the stored curve

// ---- Editor lists: list item k shows table row map[k] (1-based) -----------
extern uint8_t RangeComboMap[nNumOfInpRange];         // input-range list -> InputRangeTable
extern uint8_t ConnectionComboMap[nNumOfConnections]; // connection list -> SensorConnectionTable

// ---- Model tables, built at start-up (ModelTables.h), read-only afterwards --
// Indexes are 1-based (row 0 unused) except the unit slots 0..255.
extern TSensorConnectionRecord SensorConnectionTable[nNumOfConnections + 1];
extern TInputRangeRecord InputRangeTable[nNumOfInpRange + 1];
extern TOutputRangeRecord aOutRange[nNumOfOutRange + 1];
extern TTransmitterTypeRecord TransmitterTypeTable[nPocetTypu + 1];
extern int32_t FirmwareVersionTable[nNumOfFirmware + 1];
extern TEngineeringUnitRecord EngineeringUnitTable[nNumOfUnitSlots];

// The factory linearisation picked by SelectStdLinTable (model/LinTabulky.h):
// Table row 0 = start X, end X, start Y, end Y; rows 1..8 = a3, a2, a1, a0 of
// segment 1..8; CjPoly = A, B, C, D of the cold-junction polynomial.
struct TStdLinWork {
    double Table[9][4] = {};
    double CjPoly[4] = {};
};
extern TStdLinWork StdLinWork;

// ---- Folders of the file dialogs (with a trailing separator) --------------
extern QString ConfigFileDir;
extern QString LinFileDir;

// ---- Settings file (SettingsFileName) ---------------------------------------
// Made in start-up stage 1, read by the start-up, written at once by the
// language choice and by the close, which frees it: nothing writes settings
// after the close.
extern std::unique_ptr<TIniFile> SettingsFile;

// Puts every variable declared here back to the value it has when the
// program starts, before the start-up stages run. The program's whole reset,
// with the subsystems' own state, is ResetProgramState (shell/ProgramState.h).
void ResetModelState();
