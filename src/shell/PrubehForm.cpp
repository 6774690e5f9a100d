#include "shell/PrubehForm.h"
#include "model/Definice.h"
#include "shell/MainForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

TPrubehForm* PrubehForm = nullptr;

TPrubehForm::TPrubehForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // Its layout fixes its size; the caption strip and the border are its own.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setModal(false);
    QFont caption = CaptionLbl->font();
    caption.setBold(true);
    CaptionLbl->setFont(caption);
    CaptionLbl->setBackgroundRole(QPalette::Highlight);
    CaptionLbl->setForegroundRole(QPalette::HighlightedText);
    // The window keeps one size whether or not the warning is shown.
    QSizePolicy policy = HlaskaLbl->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    HlaskaLbl->setSizePolicy(policy);
}

void CentreOnScreen(QWidget* window)
{
    if (QScreen* screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        window->move(frame.topLeft());
    }
}

void TPrubehForm::changeEvent(QEvent* event)
{
    // The caption strip shows the caption whole: the window widens to a
    // long one and narrows to the gauge's width again after it.
    if (event->type() == QEvent::WindowTitleChange) {
        CaptionLbl->setText(windowTitle());
        layout()->activate();
    }
    QDialog::changeEvent(event);
}

void TPrubehForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPrubehForm::mousePressEvent(QMouseEvent* event)
{
    // The caption strip moves the window, as a title bar would.
    if (event->button() == Qt::LeftButton && CaptionLbl->geometry().contains(event->position().toPoint())
        && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TPrubehForm::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
}

void TPrubehForm::SetGauge(int value)
{
    // The gauge's own setValue paints the window at once, in the middle of a
    // step between an answer and the next request. With updates off it only
    // takes the value; turning them on again asks for a paint through the
    // event loop. That paint is still due before the next request leaves: the
    // request engine handles pending messages once before it writes a frame,
    // so the gauge shows each step as it did, and after the last step the
    // main loop paints it.
    if (value == PrubehG->value())
        return;
    PrubehG->setUpdatesEnabled(false);
    PrubehG->setValue(value);
    PrubehG->setUpdatesEnabled(true);
}

void TPrubehForm::FormKeyPress(QObject*, int& key)
{
    if (key != Qt::Key_Escape || !isVisible() || ProcessRecord.Process == 0)
        return;
    MainForm->AskToBreakOperation();
}

void TPrubehForm::FormKeyDown(QObject*, int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F4 && (shift & ~Qt::KeypadModifier) == Qt::AltModifier) {
        key = 0;
        MainForm->close();
    }
}

void TPrubehForm::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    FormKeyDown(this, key, event->modifiers());
    if (key != 0)
        FormKeyPress(this, key);
    // Esc never closes the window by itself, as a dialog's would.
    event->accept();
}

void TPrubehForm::closeEvent(QCloseEvent* event)
{
    // Alt+F4 reaches a Linux desktop's window manager first, which asks the
    // window to close: the progress window never closes this way, the main
    // window is asked instead.
    event->ignore();
    if (MainForm)
        MainForm->close();
}
