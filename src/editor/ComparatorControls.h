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
