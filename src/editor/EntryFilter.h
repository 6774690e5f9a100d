#pragma once
// The entry cycle of the numeric fields of every window: entering a field
// (focus in) and leaving it (focus out, or the Enter key) run the handlers
// the field registered. One filter serves all windows, since they share
// EditOldText.
//
// What counts as leaving: the operator moving the focus to another control
// of the same window (Tab, a click on a control or a page tab). Focus lost to
// another window, a pop-up or the menu bar runs nothing, and neither does a
// field the program hides or disables. While a check, its message box, a program refocus
// or a display runs (TEntryQuiet), focus events run nothing at all. When the
// exit of a field fails after a click took the focus from it, that click
// (press and release) is swallowed: the click does not act on a form whose
// entry is wrong.

#include <QHash>
#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

class TEntryFilter : public QObject {
public:
    static TEntryFilter& Instance();

    // `exit` returns false when the entry failed its check.
    void Register(QLineEdit* edit, std::function<void()> enter, std::function<bool()> exit);

    bool Quiet() const { return quiet_ > 0; }

    // The program rewrote the fields while one of them kept the focus (a menu
    // command does not move it): that field is entered anew, as when the
    // operator comes back to it, so that leaving it compares with what it
    // shows now. Entering it again changes nothing of the configuration.
    void EnterFocusedFieldAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEntryFilter(QObject* parent);
    friend class TEntryQuiet;

    struct THandlers {
        std::function<void()> enter;
        std::function<bool()> exit;
    };
    QHash<QObject*, THandlers> fields_;
    int quiet_ = 0;
    bool swallowPress_ = false;
    bool swallowRelease_ = false;
};

// Focus events run nothing while one of these lives.
class TEntryQuiet {
public:
    TEntryQuiet() { ++TEntryFilter::Instance().quiet_; }
    ~TEntryQuiet() { --TEntryFilter::Instance().quiet_; }
    TEntryQuiet(const TEntryQuiet&) = delete;
    TEntryQuiet& operator=(const TEntryQuiet&) = delete;
};

// Gives the focus back to a field after its entry failed, when the field can
// take it (it and its parents are shown and enabled, and its window is
// shown); a field on a page that is not shown gets none. The field is not
// entered again: EditOldText stays.
void ReturnFocus(QWidget* edit);
