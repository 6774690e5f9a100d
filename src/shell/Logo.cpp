#include "shell/Logo.h"

#include "platform/Pictures.h"
#include "texts/Retezce.h"

#include <QEvent>
#include <QLabel>

namespace {
void Centre(QLabel* logo, const QWidget* panel)
{
    const QRect client = panel->contentsRect();
    // Integer division rounds toward zero, as the layout was designed.
    logo->move(client.left() + (client.width() - logo->width()) / 2,
               client.top() + (client.height() - logo->height()) / 2);
}

// The panel gets its final size from its window's layout only when the
// window is first shown: the logo is centred again whenever it is resized.
class TKeepCentred : public QObject {
public:
    TKeepCentred(QLabel* logo, QWidget* panel) : QObject(panel), logo_(logo), panel_(panel)
    {
        setObjectName(QStringLiteral("KeepLogoCentred"));
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel_ && event->type() == QEvent::Resize)
            Centre(logo_, panel_);
        return false;
    }

private:
    QLabel* logo_;
    QWidget* panel_;
};
} // namespace

void ShowLogo(QLabel* logo, QWidget* panel)
{
    LoadPictures({logo});
    if (!HasPicture(logo)) {
        QFont font = panel->font(); // the name stands out as a logo would
        font.setBold(true);
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * 1.5);
        logo->setFont(font);
        logo->setText(QString::fromLatin1(ProgramTitle));
        logo->adjustSize();
    }
    Centre(logo, panel);
    if (!panel->findChild<QObject*>(QStringLiteral("KeepLogoCentred"), Qt::FindDirectChildrenOnly))
        new TKeepCentred(logo, panel);
}
