#pragma once
// What loading a configuration file does to the record besides reading it:
// the file's identification and the output values of older versions.

// RVCPomVar takes the identification of the file in ConfigRecord: its
// identification text, serial number and input-range index (0 when the
// range code is unknown). Type and firmware follow from the text.
void TakeFileIdentification();

// Files of transmitters with firmware 1.81 to 1.89 in a version without
// output values get them: "QD-FILE2" and "QD-FILE2A" files (no DAC codes
// either) the type's defaults, "QD-FILE2B" files values from their DAC
// codes. Other firmware and the two newer versions are taken as they are.
void FixUpOlderOutputValues(int typeIndex, int firmwareIndex);
