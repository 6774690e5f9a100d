// The entry cycle under real keys and clicks: leaving a field is the focus
// moving to another control of the main window, a failing field keeps the
// focus and swallows the click that tried to leave it, and a menu shortcut
// leaves the field to the form collection.

#include "editor/MemberChecks.h"
#include "support/EditorFixture.h"

#include <QTabBar>
#include <QTest>

namespace {

class EntryFocus : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ShowDefault();
        F().PrevodnikSaveBtn->setEnabled(true);
        F().WriteConfMnu->setEnabled(true);
        F().show();
        F().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
    }

    // Clicks into the field and types over its text.
    static void Type(QLineEdit* edit, const QString& text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }
};

TEST_F(EntryFocus, TabOutOfAWrongFieldKeepsTheFocusThere)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    Type(F().HIEdt, "2000");
    EXPECT_EQ(EditOldText, "850");
    QTest::keyClick(F().HIEdt, Qt::Key_Tab);
    EXPECT_EQ(boxes.Texts(), QStringList{"Value of upper range value is out of the range: <-202 ; 852>."});
    EXPECT_EQ(Focused(), F().HIEdt);
    EXPECT_EQ(EditOldText, "850"); // the refocus is no new entry
    EXPECT_EQ(ConfigRecord.RangeHigh, 2000);

    F().HIEdt->selectAll();
    QTest::keyClicks(F().HIEdt, "800");
    QTest::keyClick(F().HIEdt, Qt::Key_Tab);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_NE(Focused(), F().HIEdt);
    EXPECT_EQ(F().HIEdt->text(), " 800");
    EXPECT_EQ(ConfigRecord.RangeHigh, 800);
    EXPECT_EQ(ConfigUndoCount, 2);
    EXPECT_EQ(ConfigUndoStack[1].RangeHigh, 850);
    EXPECT_EQ(UnsavedChanges, 1);
}

TEST_F(EntryFocus, EnterChecksAgainAtEveryPress)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk).Answer(mrOk);
    Type(F().LOEdt, "abc");
    QTest::keyClick(F().LOEdt, Qt::Key_Return);
    QTest::keyClick(F().LOEdt, Qt::Key_Enter);
    EXPECT_EQ(boxes.Texts(), QStringList(2, "Incorrect Format of the Value: lower range value."));
    EXPECT_EQ(Focused(), F().LOEdt);
    EXPECT_EQ(F().LOEdt->text(), "abc");
}

TEST_F(EntryFocus, AClickThatLeavesAWrongFieldIsSwallowed)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk).Answer(mrOk);
    Type(F().HIEdt, "2000");
    QTest::mouseClick(F().PrevodnikSaveBtn, Qt::LeftButton);
    // One box, the field's: the Write button never saw the click.
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(ProcessRecord.PendingProcess, 0);
    EXPECT_EQ(Focused(), F().HIEdt);
    EXPECT_FALSE(F().PrevodnikSaveBtn->isDown());

    // A click on a page tab does not change the page either.
    const int output = F().Zalozka->indexOf(F().TabSheet11);
    QTabBar* tabs = F().Zalozka->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(output).center());
    EXPECT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet6);
    EXPECT_EQ(Focused(), F().HIEdt);

    // Put right, the field is left by the same click, which then acts.
    F().HIEdt->selectAll();
    QTest::keyClicks(F().HIEdt, "800");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(output).center());
    EXPECT_EQ(boxes.Texts().size(), 2);
    EXPECT_EQ(ConfigRecord.RangeHigh, 800);
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet11);
}

// A page change by the keyboard leaves the field first, as a click on a tab
// does: a value that passes is stored, marked and can be undone; a refused
// one keeps the page and the focus.
TEST_F(EntryFocus, AKeyboardPageChangeLeavesTheFieldFirst)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    } keys[] = {{"Ctrl+Tab", Qt::Key_Tab},
                {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                {"Ctrl+PgDn", Qt::Key_PageDown},
                {"Ctrl+PgUp", Qt::Key_PageUp}};
    for (const auto& [name, key, modifiers] : keys) {
        SCOPED_TRACE(name);
        ShowDefault();
        F().Zalozka->ShowPage(F().TabSheet6);
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        Type(F().HIEdt, "2000");
        QTest::keyClick(F().HIEdt, key, modifiers);
        EXPECT_EQ(boxes.Texts(), QStringList{"Value of upper range value is out of the range: <-202 ; 852>."});
        EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet6);
        EXPECT_EQ(Focused(), F().HIEdt);

        F().HIEdt->selectAll();
        QTest::keyClicks(F().HIEdt, "800");
        QTest::keyClick(F().HIEdt, key, modifiers);
        EXPECT_EQ(boxes.Texts().size(), 1);
        EXPECT_NE(F().Zalozka->currentWidget(), F().TabSheet6);
        EXPECT_EQ(F().HIEdt->text(), " 800");
        EXPECT_EQ(ConfigRecord.RangeHigh, 800);
        EXPECT_EQ(UnsavedChanges, 1);
        EXPECT_EQ(ConfigUndoCount, 2);
        EXPECT_EQ(ConfigUndoStack[1].RangeHigh, 850);
    }
}

// The wheel over the tabs changes the page as the keyboard does.
TEST_F(EntryFocus, TheWheelOverTheTabsLeavesTheFieldFirst)
{
    QTabBar* tabs = F().Zalozka->tabBar();
    auto wheel = [tabs] {
        const QPointF at = tabs->tabRect(0).center();
        QWheelEvent event(at, tabs->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tabs, &event);
    };
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    Type(F().HIEdt, "2000");
    wheel();
    EXPECT_EQ(boxes.Texts(), QStringList{"Value of upper range value is out of the range: <-202 ; 852>."});
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet6);
    EXPECT_EQ(Focused(), F().HIEdt);

    F().HIEdt->selectAll();
    QTest::keyClicks(F().HIEdt, "800");
    wheel();
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_NE(F().Zalozka->currentWidget(), F().TabSheet6);
    EXPECT_EQ(ConfigRecord.RangeHigh, 800);
    EXPECT_EQ(UnsavedChanges, 1);
}

// Undo from the menu while a field keeps the focus: leaving the field then
// is no new entry of the value the Undo brought back, and the next Undo
// steps further back.
TEST_F(EntryFocus, LeavingAFieldAfterAnUndoComparesWithTheRestoredValue)
{
    for (const bool shortcut : {false, true}) {
        SCOPED_TRACE(shortcut ? "Ctrl+Z" : "menu item");
        ShowDefault();
        MessageBoxScript none;
        Type(F().HIEdt, "800");
        QTest::keyClick(F().HIEdt, Qt::Key_Tab);
        Type(F().HIEdt, "700");
        QTest::keyClick(F().HIEdt, Qt::Key_Tab);
        ASSERT_EQ(ConfigUndoCount, 2);

        QTest::mouseClick(F().HIEdt, Qt::LeftButton);
        ASSERT_EQ(EditOldText, "700");
        if (shortcut)
            QTest::keyClick(F().HIEdt, Qt::Key_Z, Qt::ControlModifier);
        else
            F().ZpetMnu->trigger();
        ASSERT_EQ(Focused(), F().HIEdt);
        EXPECT_EQ(ConfigRecord.RangeHigh, 800);
        QTest::keyClick(F().HIEdt, Qt::Key_Tab);
        EXPECT_EQ(ConfigUndoCount, 1);
        EXPECT_EQ(F().HIEdt->text(), " 800");

        F().ZpetMnu->trigger();
        EXPECT_EQ(ConfigRecord.RangeHigh, 850);
        EXPECT_EQ(F().HIEdt->text(), " 850");
        EXPECT_TRUE(none.ShownBoxes().empty());
    }
}

TEST_F(EntryFocus, AMenuShortcutLeavesTheEntryToTheCollection)
{
    F().SaveConfMnu->setEnabled(true);
    for (Qt::Key shortcut : {Qt::Key_F6, Qt::Key_S}) { // Write, Save (Ctrl+S)
        SCOPED_TRACE(shortcut);
        MessageBoxScript boxes; // no file dialog either: nothing is saved
        boxes.Answer(mrOk);
        Type(F().HIEdt, "2000");
        QTest::keyClick(F().HIEdt, shortcut, shortcut == Qt::Key_S ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(boxes.Texts(), QStringList{"Value of upper range value is out of the range: <-202 ; 852>."});
        EXPECT_EQ(ProcessRecord.PendingProcess, 0);
        EXPECT_EQ(ConfigUndoCount, 0); // a collection pushes nothing
        if (shortcut == Qt::Key_F6) {
            EXPECT_EQ(Focused(), F().HIEdt);
        }
    }
}

TEST_F(EntryFocus, FocusLostToAnotherWindowOrAHiddenPageRunsNothing)
{
    MessageBoxScript none;
    Type(F().HIEdt, "2000");
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(F().HIEdt, &out);
    }
    // The program disables the field or shows another page: the field is not
    // left by the operator.
    F().HIEdt->setEnabled(false);
    F().HIEdt->setEnabled(true);
    Type(F().HIEdt, "2000");
    F().Zalozka->ShowPage(F().TabSheet11);
    EXPECT_TRUE(none.ShownBoxes().empty());
    EXPECT_EQ(ConfigRecord.RangeHigh, 850);
}

} // namespace
