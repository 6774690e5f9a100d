#include "model/LinTabulky.h"

#include "model/Definice.h"

// First cut: only the default table; the factory tables follow.
namespace {
const TStdLinTable kDefaultTable = {{
    {-100, 4400, -110, 4400},
    {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0},
    {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0},
}};
const TStdCjPoly kDefaultPoly = {{0, 0, 0, 0}};
} // namespace

const TStdLinTable& DefaultStdLinTable() { return kDefaultTable; }
const TStdCjPoly& DefaultStdCjPoly() { return kDefaultPoly; }
const TStdLinEntry* StdLinTables(uint8_t) { return nullptr; }

void SelectStdLinTable(uint8_t)
{
    for (int r = 0; r < 9; ++r)
        for (int e = 0; e < 4; ++e)
            StdLinWork.Table[r][e] = kDefaultTable.Row[r][e];
    for (int e = 0; e < 4; ++e)
        StdLinWork.CjPoly[e] = kDefaultPoly.Coef[e];
}

void StdLinTableToConfig(uint8_t code) { SelectStdLinTable(code); }
void StdLinTableToLinPom(uint8_t code) { SelectStdLinTable(code); }
bool IsStdLinTableInConfig(uint8_t) { return false; }
double StdTableStartX(uint8_t code) { SelectStdLinTable(code); return StdLinWork.Table[0][0]; }
double StdTableEndX(uint8_t code) { SelectStdLinTable(code); return StdLinWork.Table[0][1]; }
