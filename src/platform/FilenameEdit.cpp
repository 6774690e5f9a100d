/*
 * Lays out a line edit and a browse button on one row; the edit takes the widget's focus and the
 * button never does. Browse turns the Qt-style filter into pipe pairs with FileDialogFilterPairs,
 * runs a save request through RunFileDialog and puts the chosen path in the edit.
 */
#include "platform/FilenameEdit.h"

#include "platform/FileDialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

TFilenameEdit::TFilenameEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    // textEdited fires only when the operator types, not on setText, so Browse emits Changed
    // itself.
    connect(edit_, &QLineEdit::textEdited, this, &TFilenameEdit::Changed);
    connect(button_, &QToolButton::clicked, this, &TFilenameEdit::Browse);
}

QString TFilenameEdit::text() const
{
    return edit_->text();
}

void TFilenameEdit::setText(const QString& text)
{
    edit_->setText(text);
}

void TFilenameEdit::Browse()
{
    if (OnBeforeDialog)
        OnBeforeDialog();
    TFileDialogRequest request;
    request.save = true;
    request.filter = FileDialogFilterPairs(filter_);
    request.initialDir = InitialDir;
    // Only the file name is proposed; the folder comes from InitialDir, which OnBeforeDialog may
    // have just set.
    request.fileName = QFileInfo(edit_->text().trimmed()).fileName();
    const std::optional<QString> chosen = RunFileDialog(request);
    if (!chosen)
        return;
    edit_->setText(*chosen);
    emit Changed();
}

QString FileDialogFilterPairs(const QString& qtFilter)
{
    // Group 1 takes the name, lazily, up to the last parenthesised list; group 2 takes the
    // space-separated patterns inside it.
    static const QRegularExpression entry(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)\\s*$"));
    QStringList pairs;
    for (const QString& part : qtFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entry.match(part.trimmed());
        if (match.hasMatch())
            pairs << match.captured(1) << match.captured(2).split(QChar(' '), Qt::SkipEmptyParts).join(QChar(';'));
        else
            pairs << part.trimmed() << part.trimmed();
    }
    return pairs.join(QChar('|'));
}
