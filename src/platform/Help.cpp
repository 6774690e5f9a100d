#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace {

struct THelpState {
    QString file;
    QString missingFileText;
    HelpHandler handler;
    QPointer<QTextBrowser> viewer;
};

THelpState& State()
{
    static THelpState state;
    return state;
}

constexpr const char* ContextProperty = "HelpContext";

// The viewer shows the help's own pages; a link of any other kind (the
// maker's web site, a mail address) goes to the desktop as the maker's links
// do, and the viewer keeps its page: it cannot show such a link and would be
// left empty.
class THelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override
    {
        const QString scheme = url.scheme().toLower();
        if (!scheme.isEmpty() && scheme != QLatin1String("file") && scheme != QLatin1String("qrc")) {
            OpenLink(url);
            return;
        }
        QTextBrowser::doSetSource(url, type);
    }
};

bool HasAnchor(const QTextDocument* document, const QString& name)
{
    // An empty anchor ends up in the format of the block that follows it.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.charFormat().anchorNames().contains(name))
            return true;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(name))
                return true;
    }
    return false;
}

// The viewer opens centred over the window that asked, at about 80 characters
// a line and 36 lines of its font: a page of text that reads without
// scrolling sideways, whatever the font and the screen's scaling. It stays
// within the asking window's screen, smaller when the screen is.
void PlaceOver(QWidget* viewer, const QWidget* asking)
{
    const QFontMetrics metrics(viewer->font());
    QSize size(80 * metrics.averageCharWidth() + 2 * metrics.height(), 36 * metrics.lineSpacing());
    QRect available;
    if (const QScreen* screen = asking ? asking->screen() : viewer->screen())
        available = screen->availableGeometry();
    if (available.isValid())
        size = size.boundedTo(available.size());
    QRect placed(QPoint(), size);
    placed.moveCenter(asking ? asking->frameGeometry().center() : available.center());
    if (available.isValid()) {
        placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - placed.width() + 1));
        placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() - placed.height() + 1));
    }
    viewer->setGeometry(placed);
}

QTextBrowser* ViewerOver(QWidget* over)
{
    THelpState& state = State();
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent && over)
        parent = over->window();
    if (!state.viewer) {
        state.viewer = new THelpBrowser(parent);
        state.viewer->setObjectName("HelpViewer");
        state.viewer->setWindowFlag(Qt::Window);
        state.viewer->setAttribute(Qt::WA_DeleteOnClose);
    } else if (state.viewer->parentWidget() != parent) {
        // Hides it: it opens anew over the window that asks now.
        state.viewer->setParent(parent, state.viewer->windowFlags() | Qt::Window);
    }
    if (!state.viewer->isVisible())
        PlaceOver(state.viewer, parent);
    state.viewer->setWindowTitle(QApplication::applicationName());
    return state.viewer;
}

// Shows the file at the anchor (its top for an empty name or an anchor the
// file does not have).
void ShowAt(const QString& anchor, QWidget* over)
{
    THelpState& state = State();
    if (!QFileInfo(state.file).isFile()) {
        ShowMessageBox(TMsgKind::Information, QString(state.missingFileText).arg(state.file), mbOK);
        return;
    }
    QTextBrowser* viewer = ViewerOver(over);
    viewer->setSource(QUrl::fromLocalFile(state.file));
    viewer->reload(); // the file may have changed since it was last shown
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    if (!anchor.isEmpty() && HasAnchor(viewer->document(), anchor))
        viewer->scrollToAnchor(anchor);
    else
        viewer->verticalScrollBar()->setValue(0);
}

void Request(const THelpRequest& request, QWidget* over)
{
    THelpState& state = State();
    if (state.handler) {
        state.handler(request);
        return;
    }
    switch (request.command) {
    case THelpCommand::Contents: ShowAt(QString(), over); break;
    case THelpCommand::Index: ShowAt(QStringLiteral("index"), over); break;
    case THelpCommand::Context: ShowAt(QString::number(request.context), over); break;
    case THelpCommand::Quit:
        delete state.viewer.data();
        break;
    }
}

class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (QTextBrowser* viewer = State().viewer; viewer && (widget == viewer || viewer->isAncestorOf(widget)))
            return false;
        for (QObject* object = widget; object; object = object->parent())
            if (const int context = HelpContextOf(object)) {
                Request(THelpRequest{THelpCommand::Context, context}, widget);
                return true;
            }
        Request(THelpRequest{THelpCommand::Contents}, widget);
        return true;
    }
};

} // namespace

QString HelpFilePath(const QString& programFolder, const QString& helpFileName)
{
    // Names written on either system: the part after the last separator.
    QString name = helpFileName;
    const qsizetype separator = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    name = name.mid(separator + 1);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0)
        name.truncate(dot);
    return programFolder + name + QStringLiteral(".html");
}

void SetHelpFile(const QString& path, const QString& missingFileText)
{
    State().file = path;
    State().missingFileText = missingFileText;
}

QString HelpFile()
{
    return State().file;
}

void SetHelpContext(QObject* object, int context)
{
    object->setProperty(ContextProperty, context);
}

int HelpContextOf(const QObject* object)
{
    return object->property(ContextProperty).toInt();
}

void ShowHelpContents(QWidget* over)
{
    Request(THelpRequest{THelpCommand::Contents}, over);
}

void ShowHelpIndex(QWidget* over)
{
    Request(THelpRequest{THelpCommand::Index}, over);
}

void ShowHelpContext(int context, QWidget* over)
{
    Request(THelpRequest{THelpCommand::Context, context}, over);
}

void QuitHelp()
{
    Request(THelpRequest{THelpCommand::Quit}, nullptr);
}

void InstallHelpKey()
{
    static QPointer<THelpKeyFilter> filter;
    if (!filter) {
        filter = new THelpKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

QTextBrowser* HelpViewer()
{
    return State().viewer;
}

HelpHandler SetHelpHandler(HelpHandler handler)
{
    HelpHandler previous = std::move(State().handler);
    State().handler = std::move(handler);
    return previous;
}
