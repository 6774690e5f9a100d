#pragma once
// The cold-junction compensation polynomial.
//
// For the customer thermocouple range the transmitter computes the voltage of
// the cold junction from the resistance of its Pt1000 sensor with one cubic.
// ProlozKPoln fits that cubic to the cold-junction table PoleKPoln (X in ohm,
// Y in V) by least squares and stores it in LinPom.CjPoly, in the units of
// the table. It gives back what the approximation graph shows of the fit;
// the window puts that into the graph's series and labels.

#include <QList>
#include <QPointF>
#include <QString>
#include <cstdint>

// The temperature span of the cold junction, degC: the polynomial's extremes
// are sought over it and its graph is drawn over it.
constexpr double CjSpanStart = -50.0;
constexpr double CjSpanEnd = 150.0;

// What the approximation graph shows of a cold-junction fit. The graph's
// three series are emptied whatever the outcome; Errors then fills the
// error series.
struct TCjFitResult {
    // Fewer than 2 or more than 20 points, or points all on one resistance:
    // nothing was fitted, CjPoly is as it was, and the caller reports it.
    bool Refused = false;
    // (x, error in mV) for every table row in table order; x is the row's
    // temperature in degC when LinPom.CjXUnit is 0, else its resistance in
    // ohm, as the table's X column shows it.
    QList<QPointF> Errors;
    // The error (Y minus the polynomial, V) of smallest and of largest
    // magnitude, signed, with the 1-based rows they belong to (the error
    // labels' Tags; of equal magnitudes the first row keeps it) and the
    // labels' captions in mV.
    double MinError = 99999.0;
    double MaxError = 0;
    int32_t MinErrorRow = 1;
    int32_t MaxErrorRow = 1;
    QString MinErrorCaption;
    QString MaxErrorCaption;
};

// Fits PoleKPoln: a line for 2 points, a parabola for 3, a cubic for 4 to 20,
// on at least two resistances.
TCjFitResult ProlozKPoln();

// Smallest and largest value (V) of LinPom.CjPoly over the cold-junction
// span: at the resistance of -50 degC and after each of 1000 steps of
// 0.2 degC up to 150 degC, 1001 samples.
double MinY_KPoln();
double MaxY_KPoln();
// Smallest and largest Y (V) of PoleKPoln; 0 when it holds fewer than 2 points.
double MinYBodyKPoln();
double MaxYBodyKPoln();
