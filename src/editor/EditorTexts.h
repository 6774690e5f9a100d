#pragma once
// Numbers of the program texts (shell/Retezce.h) the entry checks show.

enum TEditorText : int {
    txFormatError = 64960,          // "Incorrect Format of the Value: %1."
    txRangeError = 64961,           // "Value of %1 is out of the range: %2."
    txLowerRangeValue = 64962,
    txUpperRangeValue = 64963,
    txLowerCorrection = 64964,
    txUpperCorrection = 64965,
    txDamping = 64966,
    txLeadResistance = 64967,
    txCjTemperature = 64968,
    txLowerCorrectionTooHigh = 64969,
    txUpperCorrectionTooHigh = 64970,
    txLowerOutputRange = 64971,
    txUpperOutputRange = 64972,
    txLowerOutputLimit = 64973,
    txUpperOutputLimit = 64974,
    txLowerErrorOutput = 64976,
    txUpperErrorOutput = 64977,
    txSaturationSpanTooLow = 64978,
    txErrorSpanTooLow = 64979,
    txOutputSpanTooLow = 64980,
    txComparatorLevel = 64981,
    txComparatorHysteresis = 64982,
    txHysteresisTooHigh = 64983,
    txReverseHysteresisZero = 64984,
    txSpanTooLow = 64985,
};
