#pragma once
// The output limits of a configuration and the default configuration of a
// transmitter type.
//
// The four output limits (OutValues) are relative to the nominal output range
// of the type: 0 is the nominal lower and 1 the nominal upper output.
// Firmware 1.90 and later takes them as they are; firmware 1.81 to 1.89 takes
// 16-bit DAC codes (SatCodes, ErrCodes) and reports its calibration as a
// cubic (CodeCubic) giving the DAC code of a relative value. Every routine
// sets OutputSpan; a type index outside 1..41 or a firmware index outside
// 1..18 makes them do nothing.

#include <cstdint>

// Positions in ConfigRecord.OutValues.
enum TOutValue : int { ovErrHigh = 0, ovErrLow = 1, ovSatHigh = 2, ovSatLow = 3 };

// Both above 0 or both below 0; 0 has no sign.
bool SameSign(double a, double b);

// Finds v with c3 v^3 + c2 v^2 + c1 v + a0 = 0 by halving, between the entry
// limits of the type's output range (the widest of the range, saturation and
// error-output entries). f is in DAC codes (a0 = c0 - code): a code within
// half a code of an end's value, as rounding leaves a limit written at that
// end, gives that end. Returns true on failure (no root in the bracket, or
// anything not finite), leaving `out` unchanged.
bool SolveCubicByBisection(double& out, int typeIndex, double a0, double c1, double c2, double c3);

// Firmware 1.81 to 1.89: OutValues from the DAC codes, OutGain 1, OutOffset
// 0; a limit that cannot be solved gets the type's default.
void DacCodesToOutputValues(int typeIndex, int firmwareIndex);
// Firmware 1.81 to 1.89: keeps the limits within their entry limits and
// updates the DAC codes; a stored code within one code step of the new one
// stays, so that collecting an unchanged form never makes the codes drift.
void OutputValuesToDacCodes(int typeIndex, int firmwareIndex);
// The type's default limits; codes and cubic are cleared unless both code
// words are set and the firmware takes codes.
void DefaultOutputCalibration(int typeIndex, int firmwareIndex);

// The default configuration of a type: its default input range (or the
// customer range `rangeIndex`, when that row is one) with its factory
// linearisation, default communication settings and output limits.
// Serial number, dates, texts of the transmitter and working time are kept.
void SetDefaultConfig(int typeIndex, int rangeIndex, int firmwareIndex);
