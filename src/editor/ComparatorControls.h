#pragma once
// The state a comparator or relay check box last applied, kept in the box:
// its change logic acts only when the box's state differs from it.

#include <QObject>
#include <QVariant>

inline bool Remembered(const QObject* box)
{
    return box->property("Remembered").toBool();
}

inline void SetRemembered(QObject* box, bool state)
{
    box->setProperty("Remembered", state);
}

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The controls of one limit comparator's group.
struct TComparatorControls {
    QCheckBox* enable;
    QLineEdit* level;
    QLineEdit* hysteresis;
    QComboBox* mode;         // switching mode: " Normal", " Reverse"
    QCheckBox* errorCurrent; // "Indicate by Error Current"
    QLabel* errorStateLabel; // carries the mark of the error-state setting
    QComboBox* errorState;   // " Switch Off", " Switch On"
};

// Comparator 1 or 2 of the main window.
TComparatorControls ComparatorControls(int comparator);
