#include "editor/EntryFilter.h"

#include "editor/ProgramChange.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

TEntryFilter& TEntryFilter::Instance()
{
    static QPointer<TEntryFilter> instance;
    if (!instance)
        instance = new TEntryFilter(qApp);
    return *instance;
}

TEntryFilter::TEntryFilter(QObject* parent) : QObject(parent)
{
    // One filter on the application sees the fields' focus and key events
    // and every mouse press (to swallow the click that left a failing field).
    qApp->installEventFilter(this);
}

void TEntryFilter::Register(QLineEdit* edit, std::function<void()> enter, std::function<bool()> exit)
{
    fields_.insert(edit, THandlers{std::move(enter), std::move(exit)});
    connect(edit, &QObject::destroyed, this, [this](QObject* gone) { fields_.remove(gone); });
}

namespace {

bool LeavesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

} // namespace

bool TEntryFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        swallowRelease_ = false;
        if (swallowPress_) {
            swallowPress_ = false;
            swallowRelease_ = true;
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (swallowRelease_) {
            swallowRelease_ = false;
            return true;
        }
        return false;
    default:
        break;
    }

    const auto field = fields_.constFind(watched);
    if (field == fields_.constEnd())
        return false;
    // A field being destroyed is still registered until QObject's own
    // destructor, but no longer a line edit: the focus-out that QWidget's
    // destructor sends must run nothing.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;

    switch (event->type()) {
    case QEvent::FocusIn:
        if (!Quiet() && LeavesWithinWindow(static_cast<QFocusEvent*>(event)->reason()) && field->enter)
            field->enter();
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A field the program hides or disables (a page shown, the window
        // locked for an operation) is not left by the operator.
        if (Quiet() || !LeavesWithinWindow(reason) || !edit->isVisible() || !edit->isEnabled() || !field->exit)
            return false;
        const std::function<bool()> exit = field->exit; // the handler may register fields
        if (!exit() && reason == Qt::MouseFocusReason)
            swallowPress_ = true;
        return false;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (!Quiet() && field->exit) {
            const std::function<bool()> exit = field->exit;
            exit();
        }
        return true;
    }
    default:
        return false;
    }
}

void TEntryFilter::EnterFocusedFieldAgain()
{
    QWidget* focused = QApplication::focusWidget();
    const auto field = fields_.constFind(focused);
    if (Quiet() || field == fields_.constEnd() || !field->enter)
        return;
    const std::function<void()> enter = field->enter;
    ProgramChange({focused}, enter);
}

void ReturnFocus(QWidget* edit)
{
    if (!edit || !edit->window()->isVisible() || !edit->isVisible() || !edit->isEnabled())
        return;
    TEntryQuiet quiet;
    edit->setFocus(Qt::OtherFocusReason);
}
