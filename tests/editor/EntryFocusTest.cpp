// The entry cycle under real keys and clicks: leaving a field is the focus
// moving to another control of the main window, a failing field keeps the
// focus and swallows the click that tried to leave it, a refused entry never
// comes back by Undo, and a menu shortcut leaves the field to the form
// collection.

#include "editor/MemberChecks.h"
#include "support/EditorFixture.h"

#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <string>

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

    // A configuration on the pages whose values are none of the defaults,
    // as a read leaves it.
    static void ShowEdited()
    {
        UseDefault();
        TConfigRecord& r = ConfigRecord;
        r.IdentText.SetText("Q7842L20,firmware 1.90");
        r.RangeLow = -100;
        r.RangeHigh = 700;
        r.CorrLow = 1.5;
        r.CorrHigh = -2.5;
        r.Damping = -3;
        r.Comp1Level = 100;
        r.Comp1Hyst = -2;
        r.Comp2Level = 200;
        r.Comp2Hyst = 3;
        r.UserNote.SetText("Pump 3");
        ShowRecord();
        F().EnableControls(true);
    }

    // The fields of the Input and Output pages with what they show (the
    // field with the focus shows its text without the leading blank).
    static std::map<std::string, std::string> PageTexts()
    {
        std::map<std::string, std::string> texts;
        for (QWidget* page : {F().TabSheet6, F().TabSheet11})
            for (QLineEdit* edit : page->findChildren<QLineEdit*>())
                texts[edit->objectName().toStdString()] = edit->text().trimmed().toStdString();
        return texts;
    }

    // Types `text` into the field and leaves it with Tab, which the refusal
    // keeps there.
    static void Refuse(QLineEdit* edit, const QString& text, MessageBoxScript& boxes)
    {
        const qsizetype before = boxes.Texts().size();
        Type(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_EQ(boxes.Texts().size(), before + 1);
        ASSERT_EQ(Focused(), edit);
    }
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

// A refused entry stays in the record while its field shows it, but no
// undo snapshot takes it: an accepted entry after it, then Undo, gives back
// every field as it was accepted, and the display finds nothing corrupt.
TEST_F(EntryFocus, UndoAfterARefusedEntryGivesBackTheLastAcceptedConfiguration)
{
    const struct {
        const char* field;
        const char* refused;
        const char* accepted;
    } cases[] = {
        {"HIEdt", "2000", "800"}, {"LOEdt", "-300", "-150"}, {"LOEEdt", "60", "10"},
        {"HIEEdt", "-60", "-10"}, {"DampEdt", "100", "5"},   {"SL1Edt", "900", "90"},
        {"SL2Edt", "900", "90"},  {"HS1Edt", "60", "5"},     {"HS2Edt", "60", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ShowEdited();
        auto* edit = F().findChild<QLineEdit*>(c.field);
        ASSERT_TRUE(edit);
        F().Zalozka->ShowPage(F().TabSheet6->isAncestorOf(edit) ? F().TabSheet6 : F().TabSheet11);
        const TConfigRecord accepted = ConfigRecord;
        const std::map<std::string, std::string> shown = PageTexts();

        MessageBoxScript boxes;
        boxes.Answer(mrOk).Answer(mrOk);
        // Refused twice: the value before the first refusal is the one
        // accepted.
        Refuse(edit, c.refused, boxes);
        Refuse(edit, c.refused + QString("0"), boxes);
        edit->selectAll();
        QTest::keyClicks(edit, c.accepted);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_NE(Focused(), edit);

        F().ZpetMnu->trigger();
        EXPECT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join('\n').toStdString();
        EXPECT_TRUE(ConfigRecord == accepted);
        EXPECT_EQ(PageTexts(), shown);
    }
}

// A command that saves the record for Undo while a field holds a refused
// entry saves the field's last accepted value in its place.
TEST_F(EntryFocus, ACommandAfterARefusedEntrySavesTheLastAcceptedValue)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("other.qdf");
    const struct {
        const char* name;
        std::function<void(MessageBoxScript&)> run;
    } commands[] = {
        {"Set Default Configuration",
         [](MessageBoxScript& boxes) {
             boxes.Answer(mrYes);
             F().ZaklKonfigMnu->trigger();
         }},
        {"a file load",
         [&](MessageBoxScript& boxes) {
             boxes.Answer(mrOk);
             ASSERT_TRUE(F().DiskLoadPom(file, false));
         }},
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        ShowEdited();
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            const TConfigRecord::Bytes bytes = ConfigRecord.ToBytes();
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        }
        F().Zalozka->ShowPage(F().TabSheet6);
        const TConfigRecord accepted = ConfigRecord;

        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        Refuse(F().HIEdt, "2000", boxes);
        run(boxes);
        ASSERT_EQ(boxes.Texts().size(), 2);

        F().ZpetMnu->trigger();
        EXPECT_EQ(boxes.Texts().size(), 2) << boxes.Texts().join('\n').toStdString();
        EXPECT_TRUE(ConfigRecord == accepted);
        EXPECT_EQ(F().HIEdt->text().trimmed(), "700");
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
