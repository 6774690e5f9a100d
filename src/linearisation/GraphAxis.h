#pragma once
// The value axis of the approximation error graph.

struct TAxisRange {
    double Min = 0;
    double Max = 0;
    int Steps = 0; // widening steps taken
};

// Errors that all but agree would draw as a band too thin to read: while
// the span is below 2e-4, each bound moves outwards by 10 % of its own
// magnitude, for at most 100000 steps. A bound of 0 stays 0, so a graph of
// zero errors keeps its zero span after the last step.
TAxisRange WidenErrorAxis(double min, double max);
