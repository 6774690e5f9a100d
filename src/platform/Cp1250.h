#pragma once
// Windows-1250, the code page of every text in configuration records and
// files. Qt converts it through ICU; Cp1250Available says whether this Qt can.

#include <QByteArray>
#include <QString>

bool Cp1250Available();
QString DecodeCp1250(const QByteArray& bytes);
// Characters without a Windows-1250 byte become "?".
QByteArray EncodeCp1250(const QString& text);
// Whether every character of `text` has a Windows-1250 byte.
bool HasCp1250Bytes(const QString& text);
