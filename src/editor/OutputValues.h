#pragma once
// The output values of ConfigRecord against an output range (no widgets).
// The record keeps the output range as gain G and offset O and the four
// limits as values v relative to it: the physical value (A or V) is
// NL + S x (O + G x v), NL the nominal lower output and S the nominal span.

#include "model/ModelRecords.h"

// The physical value of a relative one.
double OutputPhysical(const TOutputRangeRecord& range, double relative);

// The relative value of a physical one; false (and `relative` untouched)
// when the gain or the nominal span is 0.
bool OutputRelative(const TOutputRangeRecord& range, double physical, double& relative);

// A new output range from `low` to `high` (A or V, low <= high): gain and
// offset follow it, and each limit keeps its distance from its own end of
// the range (the lower limits from the start, the upper ones from the end);
// then a lower limit below its entry limit, or an upper one above it, is put
// onto that limit. A limit whose relative value cannot be computed (gain 0)
// keeps its value. Sets OutputSpan.
void MoveOutputRange(const TOutputRangeRecord& range, double low, double high);
