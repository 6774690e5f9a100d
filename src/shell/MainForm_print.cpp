// Printing: the printer set-up and the configuration protocol, on the
// "Setup" and "Print" buttons of the Printer group and their File menu items.

#include "comm/Transfer.h"
#include "editor/MemberChecks.h"
#include "model/Definice.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialogs.h"
#include "shell/ConfigProtocol.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/Printing.h"
#include "texts/Retezce.h"

#include <QPrinter>

// Both the button and the menu item of each pair reach the same handler, each passing itself as
// sender.
void TMainForm::InitPrinting()
{
    RegisterPrintFontSubstitutes();
    connect(PrinterSetBtn, &QAbstractButton::clicked, this, [this] { PrinterSetBtnClick(PrinterSetBtn); });
    connect(PrintSetupMnu, &QAction::triggered, this, [this] { PrinterSetBtnClick(PrintSetupMnu); });
    connect(PrinterPrintBtn, &QAbstractButton::clicked, this, [this] { PrinterPrintBtnClick(PrinterPrintBtn); });
    connect(PrintMnu, &QAction::triggered, this, [this] { PrinterPrintBtnClick(PrintMnu); });
}

// The printer is created on first use and kept in printer_. The page-setup and print dialogs
// therefore act on one object, so set-up choices carry over to printing.
QPrinter& TMainForm::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TMainForm::PrinterSetBtnClick(QObject*)
{
    // With no printer installed, an error is shown and the set-up dialog is not opened.
    if (PrinterList().isEmpty()) {
        ShowMessageBox(TMsgKind::Error, ProgramText(txNoPrinter), mbOK);
        return;
    }
    RunPageSetupDialog(Printer());
}

void TMainForm::PrinterPrintBtnClick(QObject*)
{
    QString message;
    // A result of 1 means message holds text to show. A 0 means printing finished, was cancelled,
    // or its error was already shown.
    if (PrintCfg_Pom(1, message))
        ShowMessageBox(TMsgKind::Plain, message, mbOK);
}

uint8_t TMainForm::PrintCfg_Pom(uint8_t askForPrinter, QString& message)
{
    if (ZaklRozsahCB->currentIndex() < 0) {
        message = ProgramText(txNoConfiguration);
        return 1;
    }
    if (PrinterList().isEmpty()) {
        message = ProgramText(txNoPrinter);
        return 1;
    }
    // ConfigLoading is set to 1 only while the form is read. It is cleared before the result is
    // tested, so it is also reset after a refusal.
    ConfigLoading = 1;
    const int refused = CollectConfigFromForm();
    ConfigLoading = 0;
    if (refused) {
        // The refusing entry has shown its message.
        ProcessRecord.Process = 0;
        ProcessRecord.State = 0;
        return 0;
    }
    ShowOutputRange();
    // Cancelling the signature dialog ends without printing and without a message.
    if (PodpisForm->exec() != QDialog::Accepted)
        return 0;
    PrintSignName = PodpisForm->PodpisNstEdt->text();
    PrintNote = PodpisForm->PoznamkaEdt->text();
    if (askForPrinter && !RunPrintDialog(Printer()))
        return 0;

    TPrinterCanvas canvas(Printer());
    // If the printer cannot begin, the error is shown here and 0 is returned, so the caller shows
    // nothing more.
    if (!canvas.Begin()) {
        ShowMessageBox(TMsgKind::Error, ProgramText(txNotPrinted), mbOK);
        return 0;
    }
    TProtocolPage page;
    page.TypeIndex = RVCVar.TypeIndex;
    page.FirmwareIndex = RVCVar.FirmwareIndex;
    page.SignName = PrintSignName;
    page.Note = PrintNote;
    page.Now = NowAsDateTime();
    PrintConfigProtocol(canvas, page);
    canvas.End();
    // A 0 here, even after a good print, means PrinterPrintBtnClick shows no message box.
    return 0;
}
