/*
 * An application-wide event filter answers each shortcut override by searching the menu bars of
 * the key's window for an item that can be chosen with that key. When one has it, the filter takes
 * the event, so the focused control never claims the key and the menu's shortcut runs. MenuHasKey
 * walks submenus recursively.
 */
#include "platform/MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// An item of the menu (or its submenus) that can be chosen and has the key.
bool MenuHasKey(const QList<QAction*>& actions, const QKeySequence& key)
{
    for (QAction* action : actions) {
        if (!action->isEnabled() || !action->isVisible())
            continue;
        // An item that opens a submenu has its own shortcuts ignored; only the items of an enabled
        // submenu are searched.
        if (QMenu* menu = action->menu()) {
            if (menu->isEnabled() && MenuHasKey(menu->actions(), key))
                return true;
            continue;
        }
        // Only an exact match counts, so the first key of a longer sequence stays with the
        // control.
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut.matches(key) == QKeySequence::ExactMatch)
                return true;
    }
    return false;
}

class TMenuShortcutFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QKeySequence key(keyEvent->keyCombination());
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            if (bar->window() == window && bar->isEnabled() && MenuHasKey(bar->actions(), key))
                return true; // unclaimed: the shortcut is tried
        return false;
    }
};

} // namespace

void InstallMenuShortcutPriority()
{
    // The filter is owned by qApp, so repeated calls install it only once, and a new one is made
    // if it was destroyed.
    static QPointer<TMenuShortcutFilter> filter;
    if (!filter) {
        filter = new TMenuShortcutFilter(qApp);
        qApp->installEventFilter(filter);
    }
}
