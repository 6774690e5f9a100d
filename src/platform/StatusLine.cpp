/*
 * Keeps the full message and the part that may be elided, and draws the bar itself so the drawn
 * text can differ from currentMessage. ShownText measures the message against MessageRect and
 * elides the first occurrence of that part into whatever room the rest leaves. It does this only
 * while the bar still shows the text given to ShowMessage.
 */
#include "platform/StatusLine.h"

#include <QPainter>
#include <QStyleOption>
#include <algorithm>

void TStatusLine::ShowMessage(const QString& text, const QString& elidable, const QString& hint)
{
    text_ = text;
    elidable_ = elidable;
    showMessage(text);
    setToolTip(hint.isEmpty() ? text : text + QLatin1Char('\n') + hint);
}

QRect TStatusLine::MessageRect() const
{
    // Where QStatusBar draws its own message (no size grip, no widgets).
    return QRect(6, 0, std::max(0, width() - 18), height());
}

QString TStatusLine::ShownText() const
{
    const QString message = currentMessage();
    // A message set through showMessage directly, an empty elidable part, or one not found in the
    // message gives -1, and the message is left unelided.
    const qsizetype at = elidable_.isEmpty() || message != text_ ? -1 : message.indexOf(elidable_);
    const QFontMetrics metrics = fontMetrics();
    const int room = MessageRect().width();
    if (at < 0 || metrics.horizontalAdvance(message) <= room)
        return message;
    const QString before = message.left(at);
    const QString after = message.mid(at + elidable_.size());
    const int left = room - metrics.horizontalAdvance(before + after);
    return before + metrics.elidedText(elidable_, Qt::ElideMiddle, std::max(0, left)) + after;
}

void TStatusLine::paintEvent(QPaintEvent* event)
{
    if (currentMessage().isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    painter.setPen(palette().windowText().color());
    painter.drawText(MessageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}
