/*
 * Keeps the one instance of the dialog. Each time it shows, it is centred on its screen and then
 * gives the focus to PodpisNstEdt if that field can take it.
 */
#include "shell/PodpisForm.h"
#include "shell/PrubehForm.h"

TPodpisForm* PodpisForm = nullptr;

TPodpisForm::TPodpisForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TPodpisForm::FormShow(QObject*)
{
    // The focus only goes to a field that is both enabled and visible; otherwise Qt's own focus
    // choice stays.
    if (PodpisNstEdt->isEnabled() && PodpisNstEdt->isVisible())
        PodpisNstEdt->setFocus();
}

void TPodpisForm::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
    FormShow(this);
}
