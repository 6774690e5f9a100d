#pragma once
// Open and save dialogs behind a seam, so that widget-free file routines can
// ask for a name and tests can answer without a window.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct TFileDialogRequest {
    bool save = false;           // save dialog, else open dialog
    QString filter;              // "Text|*.txt|Other|*.x" pairs, as the program gives them
    int filterIndex = 1;         // 1-based entry of the filter selected at opening
    QString defaultExt;          // without the dot
    QString fileName;            // proposed name
    QString initialDir;          // starting folder
};

using FileDialogHandler = std::function<std::optional<QString>(const TFileDialogRequest&)>;

// Returns the chosen path, or nothing when the operator cancelled.
std::optional<QString> RunFileDialog(const TFileDialogRequest& request);

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The folder of a path with a trailing separator.
QString FolderWithSeparator(const QString& path);
