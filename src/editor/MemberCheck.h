#pragma once
// The one algorithm of the member checks (editor/MemberChecks.h) and the
// pieces their messages share. Internal to the editor.

#include "model/ConfigRecord.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

struct TMember {
    QLineEdit* edit = nullptr;
    QString name;                            // for the format message
    // The member of ConfigRecord that takes the parsed entry ahead of the
    // limit test (nullptr: `accept` stores), and the value it takes (the
    // entry itself when empty). A refused entry stays there, but no undo
    // snapshot takes it.
    double TConfigRecord::*storeBefore = nullptr;
    std::function<double(double)> stored;
    std::function<bool(double)> test;        // the limit test; a failure shows its own message
    std::function<bool(double)> accept;      // store, write back, follow-up; false fails the check
    std::function<void()> formatFailed;      // after the format message (a page switch)
    bool passAfterFormatError = false;
};

// Snapshot, parse, store, test, write back: true when the entry passed. A
// failure returns the focus to the field.
bool RunMemberCheck(const TMember& member, bool snapshot);

// A value held in transmitter units and shown in display units: stored
// ahead of `test` (which shows its own message), written back " %.*g" with
// five significant digits.
bool CheckDisplayUnitsValue(QLineEdit* edit, double TConfigRecord::*field, const QString& name,
                            const std::function<bool()>& test, bool snapshot);

// A value in the table's Y span (range values, comparator levels): stored in
// transmitter units ahead of the test, written back in display units.
bool CheckLinYValue(QLineEdit* edit, double TConfigRecord::*field, const QString& name, bool snapshot);

// Writes a field's text without the field's change handlers noticing.
void SetEntryText(QLineEdit* edit, const QString& text);

// An error box with an OK button (a check's own message).
void ShowCheckError(const QString& text);

// What follows a check's own message: `page` is shown (nullptr: none), the
// linearisation window and the communication-parameters dialog are hidden,
// the progress window is closed.
void AfterCheckMessage(QWidget* page);

// `page` is shown when the main window is.
void ShowPageIfVisible(QWidget* page);

// The limits text "<%.*g ; %.*g>" of the table's Y span in display units.
QString LinYLimitsText();
