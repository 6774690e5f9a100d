#pragma once
// Every message box of the program goes through ShowMessageBox. The program
// installs a QMessageBox-based handler at start-up; tests install a script
// (answers in, texts recorded) instead.

#include <QString>
#include <functional>

enum class TMsgKind { Warning, Error, Information, Confirmation, Plain };

// Buttons offered, as a bit set.
enum TMsgButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
};

// What the operator answered.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TMessageBoxRequest {
    TMsgKind kind;
    QString text;
    unsigned buttons;
};

using MessageBoxHandler = std::function<int(const TMessageBoxRequest&)>;

// Shows a box and returns the answer (one of TModalResult).
int ShowMessageBox(TMsgKind kind, const QString& text, unsigned buttons);

// Tells how a save ended: `error` as an error box when it failed, otherwise
// `saved` as information. True when it was saved.
bool ShowSaveOutcome(bool failed, const QString& error, const QString& saved);

// Replaces the handler; returns the previous one. Without any handler a box
// answers mrCancel, or mrNo when No is offered, without showing anything.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
