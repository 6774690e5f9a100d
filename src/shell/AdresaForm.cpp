#include "shell/AdresaForm.h"
#include "editor/EntryFilter.h"
#include "model/Definice.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/AdresaParams.h"
#include "shell/PrubehForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

TAdresaForm* AdresaForm = nullptr;

namespace {
QString AddressText(int address)
{
    return QStringLiteral(" %1").arg(address);
}
} // namespace

TAdresaForm::TAdresaForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // A fixed border with the system menu; its layout fixes its size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Two characters typed, after the blank the program writes in front.
    DAEdt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^ ?[^ ]{0,2}$")), DAEdt));
    TEntryFilter::Instance().Register(
        DAEdt, [this] { OrizniEdit(DAEdt); }, [this] { return AdrEdtExit(DAEdt); });
    connect(ZpetBtn, &QPushButton::clicked, this, [this] { ZpetBtnClick(ZpetBtn); });
    connect(DefaultParmsBtn, &QPushButton::clicked, this, [this] { DefaultParmsBtnClick(DefaultParmsBtn); });
    // Key preview: the dialog sees every key before its focused control.
    qApp->installEventFilter(this);
}

void TAdresaForm::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    FormShow(this);
    QDialog::showEvent(event);
}

void TAdresaForm::FormShow(QObject*)
{
    ZpetBtn->setFocus();
    ParitaPrevRG->SetItemIndex(ParityItemOf(AddrParity));
    RychlostPrevRG->SetItemIndex(BaudItemOf(BaudCode));
    DAEdt->setText(AddressText(AddrParity & 31));
}

void TAdresaForm::ZpetBtnClick(QObject*)
{
    BaudCode = BaudCodeOfItem(RychlostPrevRG->ItemIndex());
    // The address as leaving its edit makes it, whether the edit was left
    // (a click on OK) or not (Enter on the default button): "40" is 31.
    AdrEdtExit(DAEdt);
    AddrParity = AddrParityOf(DAEdt->text().trimmed().toInt(), ParitaPrevRG->ItemIndex());
    accept();
}

void TAdresaForm::DefaultParmsBtnClick(QObject*)
{
    RychlostPrevRG->SetItemIndex(BaudItemOf(DefaultBaudCode));
    DAEdt->setText(AddressText(0));
    ParitaPrevRG->SetItemIndex(piOdd);
}

void TAdresaForm::OrizniEdit(QObject* sender)
{
    auto* edit = static_cast<QLineEdit*>(sender);
    const QString trimmed = edit->text().trimmed();
    edit->setText(trimmed);
    EditOldText = trimmed;
}

bool TAdresaForm::AdrEdtExit(QObject* sender)
{
    auto* edit = static_cast<QLineEdit*>(sender);
    edit->setText(AddressText(AddressOnExit(edit->text())));
    return true;
}

bool TAdresaForm::FormKeyPress(QObject*, int& key)
{
    return RejectOnEscape(*this, key);
}

bool TAdresaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (FormKeyPress(watched, key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAdresaForm::mouseReleaseEvent(QMouseEvent* event)
{
    // Over the dialog's own background, not over one of its controls.
    if (!childAt(event->position().toPoint()))
        FormMouseUp(this);
    QDialog::mouseReleaseEvent(event);
}

void TAdresaForm::FormMouseUp(QObject*)
{
    ShowMessageBox(TMsgKind::Plain, QStringLiteral("%1").arg(ParitaPrevRG->ItemIndex()), mbOK);
}

int RunAdresaForm(uint8_t& addrParity, uint8_t& baudCode)
{
    AdresaForm->AddrParity = addrParity;
    AdresaForm->BaudCode = baudCode;
    if (AdresaForm->exec() != QDialog::Accepted)
        return mrCancel;
    addrParity = AdresaForm->AddrParity;
    baudCode = AdresaForm->BaudCode;
    return mrOk;
}
