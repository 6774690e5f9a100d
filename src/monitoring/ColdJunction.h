#pragma once
// The cold-junction temperature of a thermocouple as the transmitter reports
// it: the connection that decides how it is read, the sums of the five
// measuring passes, and the temperature and label texts they give. No widgets.

#include <QString>
#include <cstdint>
#include <optional>

// The thermocouple connections: C6 keeps a constant cold-junction
// temperature (parameter 72, the Pt1000 resistance in ohm), C7 measures it.
constexpr int CjConstantConnection = 6;
constexpr int CjMeasuredConnection = 7;

// The connection code of an answer to parameter 112: its low word, 0-based
// on the wire below firmware 170.
int CjConnectionCode(int32_t valueInt16, int firmwareVersion);

// The measurement with compensation: five passes, each reading the three
// quantities 210, 211 and 213 once.
struct TCjMeasurement {
    static constexpr int Passes = 5;
    static constexpr int Requests = 3 * Passes; // the progress window's maximum

    double Sum210 = 0;
    double Sum211 = 0;
    double Sum213 = 0;
    int StepCounter = 1;    // the pass under way, 1..Passes
    bool ErrorSeen = false; // an answer of the measurement reported the error state

    void Start();
    // Adds the answer for one of the three quantities to its sum and returns
    // the progress of the measurement (3 x pass - 2, - 1 or - 0 for 210, 211,
    // 213). transmitterError: the answer reported the error state.
    int Add(int param, double value, bool transmitterError);
    // The last quantity of the pass under way was added; moves on to the
    // next pass unless it was the last.
    bool NextPass();
    // The Pt1000 resistance the sums give: sum 210 / sum 213 when the type's
    // cold-junction formula byte is set, else (sum 210 - sum 211) / sum 213;
    // nothing when that is not a finite number.
    std::optional<double> Resistance(bool formulaSet) const;
};

// The label of a temperature from a Pt1000 resistance: "23.4 °C" (measured)
// or "20.0 °C - constant"; "°C" alone when there is no finite temperature.
QString CjMeasuredText(std::optional<double> resistance);
QString CjConstantText(double resistance);
// The label without a temperature.
QString CjNoTemperatureText();
