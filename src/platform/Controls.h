#pragma once
// Small helpers that give Qt widgets what the windows of this program rely on:
// an integer Tag on every control, and a page control whose tab changes can be
// refused by the program before they happen.

#include <QTabBar>
#include <QTabWidget>
#include <functional>

class QDialog;
class QObject;

int Tag(const QObject* control);
void SetTag(QObject* control, int tag);

// Escape cancels a dialog: the key is taken (set to 0) and the dialog
// rejected. False, with the key untouched, for any other key.
bool RejectOnEscape(QDialog& dialog, int& key);

// A tab bar that asks before every page change the operator makes with the
// mouse, the wheel or the keyboard.
class TPageTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;
    std::function<bool()> OnChanging; // false refuses the change

    // Before a page change that does not move the focus by itself (the
    // keyboard, the wheel) the focus leaves the page for the tabs, as on a
    // click on a tab, so that a field on the page runs its exit first. False
    // when the field took the focus back (its entry was refused): the page
    // stays.
    bool TakeFocusFromPage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Allowed() const { return !OnChanging || OnChanging(); }
};

// A page control: the operator's page changes are first offered to
// OnChanging and, when allowed, reported by UserChanged; pages the program
// shows with ShowPage report nothing.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    std::function<bool()> OnChanging;
    void ShowPage(QWidget* page);

signals:
    void UserChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TPageTabBar* bar_;
    bool programChange_ = false;
};
