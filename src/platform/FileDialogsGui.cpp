/*
 * Supplies the QFileDialog handler for the file dialog seam. It turns the request's pipe-separated
 * filter pairs into Qt name filters, then sets up and runs a modal dialog over the active window.
 */
#include "platform/FileDialogsGui.h"
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace {
// "Name|*.a;*.b|Other|*.c" becomes Qt's "Name (*.a *.b)" entries.
QStringList QtFilters(const QString& filter)
{
    QStringList parts = filter.split('|');
    QStringList result;
    // A trailing name without a pattern is dropped: "Text|*.txt;*.log|All" gives only "Text (*.txt
    // *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        result << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return result;
}

std::optional<QString> RunWithWidgets(const TFileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers ask their own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = QtFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; a value out of range leaves Qt's default filter selected.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A rejected dialog and an empty selection both count as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
} // namespace

void InstallWidgetFileDialogs()
{
    // Replaces any handler set earlier, a test's included.
    SetFileDialogHandler(RunWithWidgets);
}
