#pragma once
// The point tables of the linearisation window (PoleLnTb, PoleKPoln in
// Definice.h).

// Forgets every point of the linearisation table.
void EmptyPoleLnTb();
// Forgets every point of the cold-junction table.
void EmptyPoleKPoln();

#include <cstdint>

// A point table no fit can resolve: fewer than 2 points, more than
// `capacity`, or points that all share one X, which give no slope whatever
// their number. `x` holds the table's X column.
bool TableUnresolvable(const double* x, int32_t count, int32_t capacity);

// Smallest and largest of the first `count` values of `y`; 0 when there are
// fewer than 2.
double SmallestOf(const double* y, int32_t count);
double LargestOf(const double* y, int32_t count);
