/*
 * Keeps one process-wide set of handlers in a function-local static and routes PrinterList,
 * RunPrintDialog and RunPageSetupDialog through it. A missing handler falls back to Qt's printer
 * list, a refused print, or no dialog at all. InstallWidgetPrintDialogs fills only Print and
 * PageSetup, so the built-in printer list stays in use.
 */
#include "platform/PrintDialogs.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
TPrintDialogHandlers& Handlers()
{
    static TPrintDialogHandlers handlers;
    return handlers;
}

QStringList KnownPrinters()
{
    QStringList printers = QPrinterInfo::availablePrinterNames();
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Qt's own print dialog, used on these platforms, always offers printing
    // to a PDF file, so there is something to print on without any printer.
    printers << QStringLiteral("Print to File (PDF)");
#endif
    return printers;
}
} // namespace

QStringList PrinterList()
{
    return Handlers().PrinterList ? Handlers().PrinterList() : KnownPrinters();
}

bool RunPrintDialog(QPrinter& printer)
{
    // An empty Print handler gives false, just as a cancelled dialog would.
    return Handlers().Print && Handlers().Print(printer);
}

void RunPageSetupDialog(QPrinter& printer)
{
    if (Handlers().PageSetup)
        Handlers().PageSetup(printer);
}

TPrintDialogHandlers SetPrintDialogHandlers(TPrintDialogHandlers handlers)
{
    // The old handlers are moved out before the new ones go in, so the caller gets them back whole
    // to restore later.
    TPrintDialogHandlers previous = std::move(Handlers());
    Handlers() = std::move(handlers);
    return previous;
}

void InstallWidgetPrintDialogs()
{
    TPrintDialogHandlers handlers;
    handlers.Print = [](QPrinter& printer) {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    };
    handlers.PageSetup = [](QPrinter& printer) {
        QPageSetupDialog dialog(&printer, QApplication::activeWindow());
        dialog.exec();
    };
    SetPrintDialogHandlers(std::move(handlers));
}
