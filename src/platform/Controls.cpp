/*
 * Gives controls an integer Tag, held as a Qt dynamic property, and builds a tab control whose
 * page changes by the operator must pass a veto. TPageControl installs a TPageTabBar whose
 * OnChanging forwards to the control's own OnChanging, so clicks, the wheel and arrow keys on the
 * bar ask the same callback as Ctrl+Tab or Ctrl+PageUp/PageDown on the control. ShowPage sets
 * programChange_ around setCurrentWidget, so currentChanged emits UserChanged only for the
 * operator's changes.
 */
#include "platform/Controls.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWheelEvent>

int Tag(const QObject* control)
{
    // A control without the property gives 0, because an invalid QVariant converts to 0.
    return control->property("Tag").toInt();
}

void SetTag(QObject* control, int tag)
{
    control->setProperty("Tag", tag);
}

bool RejectOnEscape(QDialog& dialog, int& key)
{
    if (key != Qt::Key_Escape)
        return false;
    key = 0;
    dialog.reject();
    return true;
}

void TPageTabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position().toPoint());
    // Only a left click on a different tab is vetoed; a click on the current tab or on empty bar
    // space passes through.
    if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex() && !Allowed()) {
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

bool TPageTabBar::TakeFocusFromPage()
{
    QWidget* focused = QApplication::focusWidget();
    // There is nothing to leave when no widget has focus, the bar already has it, or the focus
    // lies outside the parent widget; the result is then true.
    if (!focused || focused == this || !parentWidget() || !parentWidget()->isAncestorOf(focused))
        return true;
    setFocus(Qt::OtherFocusReason);
    // If a field's exit moved the focus back, hasFocus is false and the caller refuses the change.
    return hasFocus();
}

void TPageTabBar::wheelEvent(QWheelEvent* event)
{
    // The wheel changes the page without moving the focus, so the focus is taken first.
    if (!TakeFocusFromPage() || !Allowed()) {
        event->accept();
        return;
    }
    QTabBar::wheelEvent(event);
}

void TPageTabBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!Allowed()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTabBar::keyPressEvent(event);
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    bar_ = new TPageTabBar(this);
    // An empty OnChanging on the control allows every change.
    bar_->OnChanging = [this] { return !OnChanging || OnChanging(); };
    setTabBar(bar_);
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        if (!programChange_)
            emit UserChanged();
    });
}

void TPageControl::ShowPage(QWidget* page)
{
    programChange_ = true;
    setCurrentWidget(page);
    programChange_ = false;
}

void TPageControl::keyPressEvent(QKeyEvent* event)
{
    const bool pageKey = (event->modifiers() & Qt::ControlModifier) &&
                         (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
    // These keys reach the tab widget, not the bar, so the focus is taken and the veto asked here
    // as well.
    if (pageKey && (!bar_->TakeFocusFromPage() || (OnChanging && !OnChanging()))) {
        event->accept();
        return;
    }
    if (pageKey && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        // The next or previous page, as Ctrl+Tab and Ctrl+Shift+Tab step.
        QKeyEvent step(QEvent::KeyPress, event->key() == Qt::Key_PageDown ? Qt::Key_Tab : Qt::Key_Backtab,
                       Qt::ControlModifier);
        QTabWidget::keyPressEvent(&step);
        return;
    }
    QTabWidget::keyPressEvent(event);
}
