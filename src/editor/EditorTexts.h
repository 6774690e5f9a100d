#pragma once
// Numbers of the program texts (shell/Retezce.h) the entry checks show.

enum TEditorText : int {
    txFormatError = 64967,          // "Incorrect Format of the Value: %1."
    txRangeError = 64968,           // "Value of %1 is out of the range: %2."
    txLowerRangeValue = 64969,
    txUpperRangeValue = 64970,
    txLowerCorrection = 64971,
    txUpperCorrection = 64972,
    txDamping = 64973,
    txLeadResistance = 64974,
    txCjTemperature = 64976,
    txLowerCorrectionTooHigh = 64977,
    txUpperCorrectionTooHigh = 64978,
    txLowerOutputRange = 64979,
    txUpperOutputRange = 64980,
    txLowerOutputLimit = 64981,
    txUpperOutputLimit = 64982,
    txLowerErrorOutput = 64983,
    txUpperErrorOutput = 64984,
    txSaturationSpanTooLow = 64985,
    txErrorSpanTooLow = 64986,
    txOutputSpanTooLow = 64987,
    txComparatorLevel = 64988,
    txComparatorHysteresis = 64989,
    txHysteresisTooHigh = 64990,
    txReverseHysteresisZero = 64991,
    txSpanTooLow = 64992,
};
