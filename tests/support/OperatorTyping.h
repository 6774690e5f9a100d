#pragma once
// The operator's hands on an entry field, through the entry filter as Qt
// delivers the events: into the field, a text typed over its contents, Enter.

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

inline void Enter(QLineEdit* edit)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &in);
}

inline void PressEnter(QLineEdit* edit)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
}

// Enters the field, types `text` over its contents and presses Enter.
inline void Edit(QLineEdit* edit, const QString& text)
{
    Enter(edit);
    edit->setText(text);
    PressEnter(edit);
}
