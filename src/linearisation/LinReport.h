#pragma once
// The linearisation report: one printed document of the customer
// linearisation being edited (LinPom with the point tables PoleLnTb and
// PoleKPoln): a dated title, the input range, the table's extent, the
// display configuration and the points, and for a range with cold-junction
// compensation its X unit and points.

#include <QString>
#include <cstdint>

class TPrintCanvas;

struct TLinReportPage {
    QString DateTime;             // already in the system's formats
    QString RangeDescription;     // the input range line
    uint8_t RangeIndex = 0;       // row of InputRangeTable: X conversion and unit
    QString DisplayConfiguration; // the decimal-places list's item
    QString CjXUnit;              // the cold-junction unit list's item
};

// Draws the report on a begun document.
void PrintLinReport(TPrintCanvas& canvas, const TLinReportPage& page);
