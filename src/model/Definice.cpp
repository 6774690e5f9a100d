/*
 * Defines the program-wide state: the configuration record with its backup and undo records,
 * communication and link state, linearisation working data, the lookup tables, edit flags, dialog
 * folders and the settings file. ResetModelState puts each of these back to its initial value.
 */
#include "model/Definice.h"

TConfigRecord ConfigRecord;
TConfigRecord ConfigBackup;
TConfigRecord ConfigUndoStack[ConfigUndoDepth];
int ConfigUndoCount = 0;
uint8_t UndoReplaying = 0;
std::vector<TRefusedValue> RefusedValues;
TTransmitterCommParams TransmitterCommParams;

// This starts at 1 and not 0, and ResetModelState restores it to 1.
uint8_t NoConfiguration = 1;
uint8_t UnsavedChanges = 0;
uint8_t ConfigSource = csNone;
uint8_t ConfigLoading = 0;
uint8_t FixedRangeTransmitter = 0;
QString EditOldText;

TRVCVar RVCVar;
TRVCPomVar RVCPomVar;
double OutputSpan = 0;

TLinkState LinkState;
TRequestBlock RequestBlock;
TProcessRecord ProcessRecord;
int32_t ExpectedResult = 0;
uint8_t HoldDispatch = 0;
uint8_t HeldAnswer = 0;
TTmrReqRec TmrReqRec;

uint8_t MonitorActive = 0;

TLinPom LinPom;
TPoleLnTb PoleLnTb;
TPoleKPoln PoleKPoln;
uint8_t RangeComboMap[nNumOfInpRange] = {};
uint8_t ConnectionComboMap[nNumOfConnections] = {};
TStdLinWork StdLinWork;

// Each of these tables has one element more than its count constant, while EngineeringUnitTable
// has exactly nNumOfUnitSlots.
TSensorConnectionRecord SensorConnectionTable[nNumOfConnections + 1];
TInputRangeRecord InputRangeTable[nNumOfInpRange + 1];
TOutputRangeRecord aOutRange[nNumOfOutRange + 1];
TTransmitterTypeRecord TransmitterTypeTable[nPocetTypu + 1];
int32_t FirmwareVersionTable[nNumOfFirmware + 1] = {};
TEngineeringUnitRecord EngineeringUnitTable[nNumOfUnitSlots];

uint8_t LinChanged = 0;
uint8_t LinFromFile = 0;
uint8_t LinTableEdited = 0;
uint8_t CjTableEdited = 0;
uint8_t RtdConstEdited = 0;
uint8_t GraphApproxMode = 0;

QString ConfigFileDir;
QString LinFileDir;
std::unique_ptr<TIniFile> SettingsFile;

// Assigns each global the same value it gets at its definition: records and tables get
// default-constructed values, flags and counters get zero, NoConfiguration gets 1 and ConfigSource
// gets csNone. The strings and RefusedValues are emptied. A global added above has to be reset
// here too, or it keeps its value across a reset.
void ResetModelState()
{
    ConfigRecord = TConfigRecord{};
    ConfigBackup = TConfigRecord{};
    for (TConfigRecord& r : ConfigUndoStack)
        r = TConfigRecord{};
    ConfigUndoCount = 0;
    UndoReplaying = 0;
    RefusedValues.clear();
    TransmitterCommParams = TTransmitterCommParams{};
    NoConfiguration = 1;
    UnsavedChanges = 0;
    ConfigSource = csNone;
    ConfigLoading = 0;
    FixedRangeTransmitter = 0;
    EditOldText.clear();
    RVCVar = TRVCVar{};
    RVCPomVar = TRVCPomVar{};
    OutputSpan = 0;
    LinkState = TLinkState{};
    RequestBlock = TRequestBlock{};
    ProcessRecord = TProcessRecord{};
    ExpectedResult = 0;
    HoldDispatch = 0;
    HeldAnswer = 0;
    TmrReqRec = TTmrReqRec{};
    MonitorActive = 0;
    LinPom = TLinPom{};
    PoleLnTb = TPoleLnTb{};
    PoleKPoln = TPoleKPoln{};
    // This one chained assignment clears all six linearisation and edit flags.
    LinChanged = LinFromFile = LinTableEdited = CjTableEdited = RtdConstEdited = GraphApproxMode = 0;
    for (auto& v : RangeComboMap)
        v = 0;
    for (auto& v : ConnectionComboMap)
        v = 0;
    for (auto& r : SensorConnectionTable)
        r = TSensorConnectionRecord{};
    for (auto& r : InputRangeTable)
        r = TInputRangeRecord{};
    for (auto& r : aOutRange)
        r = TOutputRangeRecord{};
    for (auto& r : TransmitterTypeTable)
        r = TTransmitterTypeRecord{};
    for (auto& v : FirmwareVersionTable)
        v = 0;
    for (auto& r : EngineeringUnitTable)
        r = TEngineeringUnitRecord{};
    StdLinWork = TStdLinWork{};
    ConfigFileDir.clear();
    LinFileDir.clear();
    // Releases the settings object that SettingsFile owns and leaves the pointer null.
    SettingsFile.reset();
}
