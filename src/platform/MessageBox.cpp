/*
 * Every box goes to one handler, held in a function-local static so it exists before the first
 * call. Replacing the handler hands the old one back to the caller.
 */
#include "platform/MessageBox.h"

namespace {
MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

int ShowMessageBox(TMsgKind kind, const QString& text, unsigned buttons)
{
    if (Handler())
        return Handler()(TMessageBoxRequest{kind, text, buttons});
    // No wins over Cancel, and Cancel over OK: mbYes|mbNo|mbCancel gives mrNo.
    if (buttons & mbNo)
        return mrNo;
    return (buttons & mbCancel) ? mrCancel : mrOk;
}

bool ShowSaveOutcome(bool failed, const QString& error, const QString& saved)
{
    if (failed)
        ShowMessageBox(TMsgKind::Error, error, mbOK);
    else
        ShowMessageBox(TMsgKind::Information, saved, mbOK);
    return !failed;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
