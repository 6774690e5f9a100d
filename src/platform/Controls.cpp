#include "platform/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWheelEvent>

int Tag(const QObject* control)
{
    return control->property("Tag").toInt();
}

void SetTag(QObject* control, int tag)
{
    control->setProperty("Tag", tag);
}

void TPageTabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex() && !Allowed()) {
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

void TPageTabBar::wheelEvent(QWheelEvent* event)
{
    if (!Allowed()) {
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
    auto* bar = new TPageTabBar(this);
    bar->OnChanging = [this] { return !OnChanging || OnChanging(); };
    setTabBar(bar);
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
    if (pageKey && (!FocusToTabs() || (OnChanging && !OnChanging()))) {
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

bool TPageControl::FocusToTabs()
{
    QWidget* focused = QApplication::focusWidget();
    QWidget* page = currentWidget();
    if (!focused || !page || !page->isAncestorOf(focused))
        return true;
    tabBar()->setFocus(Qt::TabFocusReason);
    return tabBar()->hasFocus();
}
