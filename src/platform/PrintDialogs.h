#pragma once
// The printer list and the print and page set-up dialogs behind a seam, so
// that the printouts can be tried without a window and without a printer.
// The program installs the Qt dialogs at start-up; without a handler the
// print dialog answers Cancel and the page set-up shows nothing.

#include <QStringList>
#include <functional>

class QPrinter;

struct TPrintDialogHandlers {
    // The printers the operator can print on.
    std::function<QStringList()> PrinterList;
    // The print dialog on the printer: true when the operator chose to print.
    std::function<bool(QPrinter&)> Print;
    // The page set-up dialog on the printer.
    std::function<void(QPrinter&)> PageSetup;
};

// The printers Qt knows and, where Qt's print dialog offers it, printing to a
// PDF file; empty when there is nothing to print on.
QStringList PrinterList();
bool RunPrintDialog(QPrinter& printer);
void RunPageSetupDialog(QPrinter& printer);

// Replaces the handlers (an empty one gives the built-in behaviour); returns
// the previous ones.
TPrintDialogHandlers SetPrintDialogHandlers(TPrintDialogHandlers handlers);

// Installs QPrintDialog and QPageSetupDialog.
void InstallWidgetPrintDialogs();
