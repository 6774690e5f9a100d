#pragma once
// Program texts of the linearisation window and of its hand-over.

enum TLinearText : int {
    txCjTableNotResolved = 64901,
    txClearLinTable = 64902,
    txClearCjTable = 64903,
    txGridFormatError = 64904,  // %1 row, %2 column
    txCjOutOfRangeDegC = 64905, // %1 row, %2 column, %3 and %4 the limits
    txCjOutOfRangeOhm = 64906,
    txTableFull = 64907,
    txLinNotApproximated = 64908,
    txCjNotApproximated = 64909,
    txRtdNotApproximated = 64910,
    txOutOfDisplayRange = 64911,
    txSaveLinParameters = 64912,
    txEraseLinParameters = 64913,
    txLinGraphCaption = 64914,
    txCjGraphCaption = 64915,
    txLinLoadCancelled = 64941,
    txLinSaveCancelled = 64942,
    txLinOverwrite = 64943, // %1 the file
    txLinLoadingCaption = 64944,
    txLinSavingCaption = 64945,
    txLinSaved = 64946,
    txLinSaveLinTableWrong = 64947,
    txLinSaveCjTableWrong = 64948,
    txLinSaveRtdWrong = 64949,
};
