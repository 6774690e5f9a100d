/*
 * Shows the maker's details in an always-on-top box and makes its e-mail and web labels behave as
 * links. Mouse tracking and an event filter on the two labels turn the label under the pointer red
 * and the other blue, and a move over the box itself turns both blue. A left-button release on
 * either label is passed to the main window's handler of the same name. ShowMakerInfo fills the
 * labels and hides each one whose value is empty.
 */
#include "shell/SplForm.h"
#include "shell/MainForm.h"
#include "shell/MakerInfo.h"
#include "shell/PrubehForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

TSplForm* SplForm = nullptr;

void SetLinkColour(QLabel* label, bool hot)
{
    label->setStyleSheet(hot ? "color: red;" : "color: blue;");
}

void SetLinkColours(QLabel* email, QLabel* web, const QLabel* underPointer)
{
    // Only the label equal to underPointer turns red; passing nullptr turns both blue.
    SetLinkColour(email, email == underPointer);
    SetLinkColour(web, web == underPointer);
}

void ShowMakerInfo(const TMakerInfo& maker, QLabel* name, QLabel* street, QLabel* town, QLabel* country,
                   QLabel* email, QLabel* web)
{
    // Each label is paired with its field; an empty field hides its label, so the box shows only
    // the lines the maker filled in.
    const std::pair<QLabel*, const QString&> lines[] = {{name, maker.Name},     {street, maker.Street},
                                                        {town, maker.Town},     {country, maker.Country},
                                                        {email, maker.Email},   {web, maker.Web}};
    for (const auto& [label, value] : lines) {
        label->setText(value);
        label->setVisible(!value.isEmpty());
    }
    SetLinkColour(email, false);
    SetLinkColour(web, false);
}

TSplForm::TSplForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // A fixed border with the system menu (its size is fixed by its layout),
    // always on top.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Tracking delivers move events while no button is held, which the hover colours need.
    setMouseTracking(true);
    for (QLabel* link : {MakerEmailLbl, MakerWwwLbl}) {
        link->setMouseTracking(true);
        link->installEventFilter(this);
    }
}

void TSplForm::showEvent(QShowEvent* event)
{
    // The box is centred on every showing, not only the first.
    CentreOnScreen(this);
    QDialog::showEvent(event);
}

void TSplForm::FormKeyPress(QObject*, int& key)
{
    if (key == Qt::Key_Escape)
        reject();
}

void TSplForm::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    FormKeyPress(this, key);
    // Every key is accepted and not passed to QDialog, so Escape alone closes the box and Enter
    // presses no default button.
    event->accept();
}

void TSplForm::MakerEmailLblClick(QObject* sender)
{
    MainForm->MakerEmailLblClick(sender);
}

void TSplForm::MakerWwwLblClick(QObject* sender)
{
    MainForm->MakerWwwLblClick(sender);
}

void TSplForm::MakerEmailLblMouseMove(QObject*)
{
    SetLinkColours(MakerEmailLbl, MakerWwwLbl, MakerEmailLbl);
}

void TSplForm::MakerWwwLblMouseMove(QObject*)
{
    SetLinkColours(MakerEmailLbl, MakerWwwLbl, MakerWwwLbl);
}

void TSplForm::FormMouseMove(QObject*)
{
    SetLinkColours(MakerEmailLbl, MakerWwwLbl, nullptr);
}

void TSplForm::mouseMoveEvent(QMouseEvent* event)
{
    FormMouseMove(this);
    QDialog::mouseMoveEvent(event);
}

bool TSplForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        const bool link = watched == MakerEmailLbl || watched == MakerWwwLbl;
        if (watched == MakerEmailLbl)
            MakerEmailLblMouseMove(watched);
        else if (watched == MakerWwwLbl)
            MakerWwwLblMouseMove(watched);
        // A label passes a move it does not use on to the box, whose own
        // move handler would turn both links blue again.
        if (link && event->type() == QEvent::MouseMove)
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A link acts on the release of the left button over it, as a click.
        if (watched == MakerEmailLbl)
            MakerEmailLblClick(watched);
        else if (watched == MakerWwwLbl)
            MakerWwwLblClick(watched);
    }
    return QDialog::eventFilter(watched, event);
}
