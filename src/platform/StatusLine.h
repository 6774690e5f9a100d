#pragma once
// A status bar whose message names something that may be long (a device
// path) inside a sentence. When the message is wider than the bar, that part
// alone is elided in its middle, so that the sentence around it stays
// readable to its end. The bar's message (currentMessage) is the whole text,
// and so is its tool tip.
//
// In a form it is a QStatusBar promoted to TStatusLine (header
// "platform/StatusLine.h").

#include <QStatusBar>
#include <QString>

class TStatusLine : public QStatusBar {
    Q_OBJECT
public:
    using QStatusBar::QStatusBar;

    // Shows `text`, in which the first `elidable` is the part to elide; a
    // hint follows the whole text in the tool tip, on a line of its own.
    void ShowMessage(const QString& text, const QString& elidable, const QString& hint = {});
    // The message as it is drawn at the bar's present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect MessageRect() const;

    QString text_;
    QString elidable_;
};
