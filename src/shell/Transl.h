#pragma once
// Texts of the interface languages.

#include <QString>

// The text with its accented letters turned into plain ones, for printing
// and display.
QString RemoveDiacritics(const QString& text);
