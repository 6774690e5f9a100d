/*
 * Turns a request into a modal QMessageBox. The kind picks the icon, each bit of the button set
 * adds its standard button, and the button clicked maps back to a TModalResult.
 */
#include "platform/MessageBoxGui.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
int ShowWithWidgets(const TMessageBoxRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.kind) {
    case TMsgKind::Warning: icon = QMessageBox::Warning; break;
    case TMsgKind::Error: icon = QMessageBox::Critical; break;
    case TMsgKind::Information: icon = QMessageBox::Information; break;
    case TMsgKind::Confirmation: icon = QMessageBox::Question; break;
    case TMsgKind::Plain: icon = QMessageBox::NoIcon; break;
    }
    QMessageBox::StandardButtons buttons;
    if (request.buttons & mbYes) buttons |= QMessageBox::Yes;
    if (request.buttons & mbNo) buttons |= QMessageBox::No;
    if (request.buttons & mbOK) buttons |= QMessageBox::Ok;
    if (request.buttons & mbCancel) buttons |= QMessageBox::Cancel;
    // An empty button set still gets OK, so the box can be closed.
    if (!buttons) buttons = QMessageBox::Ok;

    // Titled with the application's name and parented to the active window, if there is one.
    QMessageBox box(icon, QApplication::applicationName(), request.text, buttons,
                    QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    // Any other result counts as Cancel.
    default: return mrCancel;
    }
}
} // namespace

void InstallWidgetMessageBoxes()
{
    // The previous handler returned here is dropped.
    SetMessageBoxHandler(ShowWithWidgets);
}
