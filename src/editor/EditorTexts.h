#pragma once
// Numbers of the program texts (texts/Retezce.h) the entry checks show.

enum TEditorText : int {
    txFormatError = 64989,          // "Incorrect Format of the Value: %1."
    txRangeError = 64990,           // "Value of %1 is out of the range: %2."
    txLowerRangeValue = 64991,
    txUpperRangeValue = 64992,
    txLowerCorrection = 64993,
    txUpperCorrection = 64994,
    txDamping = 64995,
    txLeadResistance = 64996,
    txCjTemperature = 64997,
    txLowerCorrectionTooHigh = 64998,
    txUpperCorrectionTooHigh = 64999,
    txLowerOutputRange = 65000,
    txUpperOutputRange = 65001,
    txLowerOutputLimit = 65002,
    txUpperOutputLimit = 65003,
    txLowerErrorOutput = 65004,
    txUpperErrorOutput = 65005,
    txSaturationSpanTooLow = 65006,
    txErrorSpanTooLow = 65007,
    txOutputSpanTooLow = 65008,
    txComparatorLevel = 65009,
    txComparatorHysteresis = 65010,
    txHysteresisTooHigh = 65011,
    txReverseHysteresisZero = 65012,
    txSpanTooLow = 65013,
};
