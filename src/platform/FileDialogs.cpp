/*
 * Keeps one process-wide handler behind RunFileDialog, which SetFileDialogHandler can swap; while
 * no handler is set, every request counts as cancelled.
 */
#include "platform/FileDialogs.h"

#include <QFileInfo>

namespace {
FileDialogHandler& Handler()
{
    static FileDialogHandler handler;
    return handler;
}
} // namespace

std::optional<QString> RunFileDialog(const TFileDialogRequest& request)
{
    if (Handler())
        return Handler()(request);
    return std::nullopt;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    // The old handler is returned so that a test can restore it.
    FileDialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString FolderWithSeparator(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}
