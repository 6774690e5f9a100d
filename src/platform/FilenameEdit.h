#pragma once
// A file-name edit with a browse button: the operator types a name or picks
// one in a save dialog (a name that does not exist yet is taken, and an
// existing one without an overwrite question, since the caller decides what
// to do with the file). The dialog runs through RunFileDialog.
//
// `filter` is in Qt's syntax, "Text files (*.txt);;All files (*)", and is a
// property of the window, translated with it. Before the dialog opens,
// OnBeforeDialog may set InitialDir.

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

class TFilenameEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString filter READ filter WRITE setFilter)
public:
    explicit TFilenameEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }

    QLineEdit* Edit() const { return edit_; }
    QToolButton* BrowseButton() const { return button_; }

    // The folder the dialog opens in; empty: the dialog's own choice.
    QString InitialDir;
    std::function<void()> OnBeforeDialog;

    // Opens the dialog; a chosen name replaces the text.
    void Browse();

signals:
    // The operator typed in the edit or chose a name in the dialog.
    void Changed();

private:
    QLineEdit* edit_;
    QToolButton* button_;
    QString filter_;
};

// "Text (*.txt *.log);;All (*)" as the file dialog seam's pairs
// "Text|*.txt;*.log|All|*".
QString FileDialogFilterPairs(const QString& qtFilter);
