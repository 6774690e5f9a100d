/*
 * Adjusts the record just loaded into ConfigRecord. It copies the file's identification into
 * RVCPomVar and, for older file versions, fills in output values.
 */
#include "model/ConfigLoad.h"

#include "model/Definice.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"

void TakeFileIdentification()
{
    RVCPomVar.IdentText = ConfigRecord.IdentText;
    RVCPomVar.SerialNumber = ConfigRecord.SerialNumber;
    RVCPomVar.RangeIndex = InputRangeIndexByCode(ConfigRecord.RangeCode);
}

void FixUpOlderOutputValues(int typeIndex, int firmwareIndex)
{
    // Only a firmware for which FwDacCodes holds has its output values touched.
    if (!FwDacCodes(FirmwareVersionNumber(firmwareIndex)))
        return;
    // The magic is compared in upper case. A "QD-FILE2" file read through ConfigFromFileBytes
    // already carries "QD-FILE2A".
    const QString magic = ConfigRecord.Magic.Text().toUpper();
    if (magic == QLatin1String("QD-FILE2") || magic == QLatin1String("QD-FILE2A"))
        DefaultOutputCalibration(typeIndex, firmwareIndex);
    else if (magic == QLatin1String("QD-FILE2B"))
        DacCodesToOutputValues(typeIndex, firmwareIndex);
}
