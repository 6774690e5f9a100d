#pragma once
// The user note between ConfigRecord and its field on the Input page. The
// field shows the note in plain letters, as the pages show every text of the
// transmitter, so a note with diacritics is shown otherwise than it is held.
// While the field shows the record's note unchanged it stands for that note,
// letters and bytes as they are; what the operator typed replaces it.

#include "model/ConfigRecord.h"

#include <QString>

// The note as the field shows it: without the blanks or control bytes that
// pad its end, in plain letters.
QString ShownUserNote(const TShortText<32>& note);

// The note as the operator typed it into the field: blanks at its end count
// for nothing, blanks at its start do.
QString TypedUserNote(const QString& fieldText);

// Takes the field's text into `note` unless the field shows `note` as it is.
void CollectUserNote(const QString& fieldText, TShortText<32>& note);
