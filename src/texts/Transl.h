#pragma once
// Texts turned into plain letters.

#include <QString>

// The text with its accented letters turned into plain ones, for printing
// and display: each of the 80 letters with a diacritic of the Windows-1250
// code page becomes its plain letter (Ž Z, ł l, ő o); everything else,
// ß and × among it, stays.
QString RemoveDiacritics(const QString& text);
