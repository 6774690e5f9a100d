// The linearisation-file reader. The first byte selects the input range (a
// row of InputRangeTable, 0 and rows without a customer linearisation
// included), the second which pages the range offers (bit 0 the
// cold-junction page, bit 1 the sensor-specific one); the rest is the file.
// Whatever is accepted is written and read back, into the same working
// record, as the same record and tables to 15 significant digits, the
// precision the file keeps.

#include "linearisation/LinFile.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "shell/ProgramState.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> Folder;

bool Same(double a, double b)
{
    if (a == b)
        return true;
    char ta[40];
    char tb[40];
    std::snprintf(ta, sizeof ta, "%.14e", a);
    std::snprintf(tb, sizeof tb, "%.14e", b);
    return std::strcmp(ta, tb) == 0;
}

int Faults = 0;

void Compare(const char* what, int i, double a, double b)
{
    if (!Same(a, b)) {
        std::fprintf(stderr, "%s[%d]: read %.17g, read back %.17g\n", what, i, a, b);
        ++Faults;
    }
}

void CompareInt(const char* what, int a, int b)
{
    if (a != b) {
        std::fprintf(stderr, "%s: read %d, read back %d\n", what, a, b);
        ++Faults;
    }
}

void CompareAll(const TLinReadResult& one, const TLinReadResult& two)
{
    const TLinPom& a = one.LinPom;
    const TLinPom& b = two.LinPom;
    CompareInt("Flags", a.Flags, b.Flags);
    CompareInt("UnitCode", a.UnitCode, b.UnitCode);
    CompareInt("RtdCalType", a.RtdCalType, b.RtdCalType);
    CompareInt("CjOffered", a.CjOffered, b.CjOffered);
    CompareInt("RtdOffered", a.RtdOffered, b.RtdOffered);
    CompareInt("CjXUnit", a.CjXUnit, b.CjXUnit);
    Compare("DisplayScale", 0, a.DisplayScale, b.DisplayScale);
    for (int k = 0; k < 4; ++k)
        Compare("CjPoly", k, a.CjPoly[k], b.CjPoly[k]);
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 9; ++s)
            Compare("LinCoef", k * 9 + s, a.LinCoef[k][s], b.LinCoef[k][s]);
    const double* const rtdA[] = {&a.RtdA, &a.RtdB, &a.RtdC, &a.RtdR0};
    const double* const rtdB[] = {&b.RtdA, &b.RtdB, &b.RtdC, &b.RtdR0};
    for (int k = 0; k < 4; ++k)
        Compare("Rtd", k, *rtdA[k], *rtdB[k]);

    CompareInt("PoleLnTb.Count", one.PoleLnTb.Count, two.PoleLnTb.Count);
    for (int k = 0; k < LinPointCapacity; ++k) {
        Compare("PoleLnTb.X", k, one.PoleLnTb.X[k], two.PoleLnTb.X[k]);
        Compare("PoleLnTb.Y", k, one.PoleLnTb.Y[k], two.PoleLnTb.Y[k]);
    }
    // A range without the cold-junction page keeps a count the file gives
    // (its points all 0) but writes no cold-junction section: only the count
    // is lost, and nothing shows or uses it.
    if (a.CjOffered)
        CompareInt("PoleKPoln.Count", one.PoleKPoln.Count, two.PoleKPoln.Count);
    for (int k = 0; k < CjPointCapacity; ++k) {
        Compare("PoleKPoln.X", k, one.PoleKPoln.X[k], two.PoleKPoln.X[k]);
        Compare("PoleKPoln.Y", k, one.PoleKPoln.Y[k], two.PoleKPoln.Y[k]);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ResetProgramState();
    BuildModelTables();
    // Every accepted input is written here: in TMPDIR, which scripts/fuzz
    // puts in memory.
    Folder = std::make_unique<QTemporaryDir>();
    if (!Folder->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t rangeIndex = uint8_t(data[0] % (nNumOfInpRange + 1));
    TLinPom current;
    current.CjOffered = data[1] & 1;
    current.RtdOffered = (data[1] >> 1) & 1;
    // The fuzzer's own buffer, not a copy, so that a read past the end shows.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const TLinReadResult read = ReadLinFile(file, current, rangeIndex);
    if (read.Failed)
        return 0;

    const QString name = Folder->filePath(QStringLiteral("round.lin"));
    const QStringList units = CjUnitItems();
    QString message;
    if (WriteLinFile(name, read.LinPom, read.PoleLnTb, read.PoleKPoln, rangeIndex, units.value(read.LinPom.CjXUnit),
                     message)) {
        std::fprintf(stderr, "the write failed: %s\n", qPrintable(message));
        std::abort();
    }
    const TLinReadResult back = ReadLinFileNamed(name, current, rangeIndex);
    if (back.Failed) {
        std::fprintf(stderr, "what was written is refused: %s\n", qPrintable(back.Message));
        std::abort();
    }
    Faults = 0;
    CompareAll(read, back);
    if (Faults)
        std::abort();
    return 0;
}
