#pragma once
// The program's help: one HTML file in the program's folder, shown in a small
// browser window of our own. Contents opens the file at its top, Index at the
// anchor "index", a context number n at the anchor <a name="n"> (at the top
// when the file has none). The window is parented to the modal dialog it is
// shown over, so that the dialog's modality does not block it; Quit closes it.
// When the file is missing, an information box names the file looked for.
// Links to files open in the viewer; web and mail links go to the desktop
// (OpenLink), and the viewer stays on its page.
//
// Controls carry their help context (SetHelpContext); F1 in any window whose
// own shortcuts do not take the key asks for the context of the focused
// control or, walking up, of its nearest parent that has one (contents when
// none has). A test replaces the viewer by a handler that records requests.

#include <QString>
#include <functional>

class QObject;
class QTextBrowser;
class QWidget;

enum class THelpCommand { Contents, Index, Context, Quit };

struct THelpRequest {
    THelpCommand command;
    int context = 0; // for Context
};

// The help file, as the program's folder and the name of a language's help
// file: only the name's file-name part counts (a name cannot lead out of the
// program's folder), with ".html" in place of its extension.
QString HelpFilePath(const QString& programFolder, const QString& helpFileName);

// The file the viewer shows, and the text of the box that says it is missing
// ("%1" stands for the file's path).
void SetHelpFile(const QString& path, const QString& missingFileText);
QString HelpFile();

void SetHelpContext(QObject* object, int context);
// 0 when the object has none.
int HelpContextOf(const QObject* object);

// The requests. `over` is the window asking (the viewer's parent unless a
// modal dialog is open).
void ShowHelpContents(QWidget* over);
void ShowHelpIndex(QWidget* over);
void ShowHelpContext(int context, QWidget* over);
void QuitHelp();

// F1 for every window, as described above; installed once.
void InstallHelpKey();

// The viewer window while it exists (for tests), else nullptr.
QTextBrowser* HelpViewer();

using HelpHandler = std::function<void(const THelpRequest&)>;
// Replaces the viewer; returns the previous handler (empty: the viewer).
HelpHandler SetHelpHandler(HelpHandler handler);
