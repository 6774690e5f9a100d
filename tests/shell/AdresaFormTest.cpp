/*
 * Tests the transmitter parameter dialog, run through RunAdresaForm on two bytes passed by
 * reference: an address-and-parity byte and a baud code. Each run queues a zero-delay timer, which
 * acts in the dialog once its modal loop is running and then rejects it if it is still open. The
 * tests check how the bytes are shown, what OK writes back, that Esc leaves them alone, the
 * default parameters, the limiting of the typed address on every way out of the edit, the dialog's
 * fixed layout and help context, and the message shown after a click on its background.
 */
#include "platform/Help.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class AdresaFormTest : public StartedProgram {
protected:
    // Runs the dialog on the bytes; `operate` acts in it once it is shown.
    int Run(uint8_t& addrParity, uint8_t& baudCode, std::function<void()> operate)
    {
        // The timer fires only after RunAdresaForm has entered its modal loop, so operate sees the
        // dialog shown. The final reject keeps a test from hanging when operate leaves the dialog
        // open.
        QTimer::singleShot(0, [operate] {
            AdresaForm->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(AdresaForm));
            operate();
            if (AdresaForm->isVisible())
                AdresaForm->reject();
        });
        return RunAdresaForm(addrParity, baudCode);
    }

    // Returns an empty string when no item is selected, that is, when the index is -1.
    static QString Selected(TRadioGroup* group)
    {
        const int index = group->ItemIndex();
        return index < 0 ? QString() : group->items()[index];
    }

    static void TypeAddress(const QString& text)
    {
        // Gives the edit the focus first, so the Tab or Return that follows leaves or exits this
        // edit.
        AdresaForm->DAEdt->setFocus();
        AdresaForm->DAEdt->clear();
        QTest::keyClicks(AdresaForm->DAEdt, text);
    }
};

TEST_F(AdresaFormTest, ShowsTheBytesAndOkWritesThemBack)
{
    struct TCase {
        uint8_t addrParity, baudCode;
        const char *parity, *address, *baud;
        uint8_t storedAddrParity, storedBaudCode;
    };
    // Parity comes from the top bits of the byte and the address from its low five. For example,
    // 0xE2 shows Odd with address 2 and is stored as 0xC2, and 0x7F shows None with address 31 and
    // is stored as 0x1F. Baud code 20 shows 2400 and comes back as 15, while the other codes
    // return unchanged.
    for (const TCase& c : {TCase{0x45, 15, "None", " 5", "2400", 0x05, 15}, TCase{0xC0, 20, "Odd", " 0", "2400", 0xC0, 15},
                           TCase{0x9F, 63, "Even", " 31", "600", 0x9F, 63}, TCase{0xC7, 3, "Odd", " 7", "9600", 0xC7, 3},
                           TCase{0x81, 1, "Even", " 1", "19200", 0x81, 1}, TCase{0x7F, 31, "None", " 31", "1200", 0x1F, 31},
                           TCase{0xE2, 7, "Odd", " 2", "4800", 0xC2, 7}}) {
        SCOPED_TRACE(int(c.addrParity));
        uint8_t addrParity = c.addrParity, baudCode = c.baudCode;
        const int result = Run(addrParity, baudCode, [&] {
            // When the dialog opens, the focus is on OK.
            EXPECT_EQ(AdresaForm->focusWidget(), AdresaForm->ZpetBtn);
            EXPECT_EQ(Selected(AdresaForm->ParitaPrevRG), QString(c.parity));
            EXPECT_EQ(AdresaForm->DAEdt->text(), QString(c.address));
            EXPECT_EQ(Selected(AdresaForm->RychlostPrevRG), QString(c.baud));
            AdresaForm->ZpetBtn->click();
        });
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(addrParity, c.storedAddrParity);
        EXPECT_EQ(baudCode, c.storedBaudCode);
    }
}

TEST_F(AdresaFormTest, EscAndCancelLeaveTheBytes)
{
    uint8_t addrParity = 0x45, baudCode = 20;
    EXPECT_EQ(Run(addrParity, baudCode, [] {
                  AdresaForm->DefaultParmsBtn->click();
                  TypeAddress("9");
                  // Escape, even after the defaults and a new address, returns mrCancel and leaves
                  // both bytes as they were given.
                  QTest::keyClick(AdresaForm->DAEdt, Qt::Key_Escape);
              }),
              mrCancel);
    EXPECT_EQ(addrParity, 0x45);
    EXPECT_EQ(baudCode, 20);
}

TEST_F(AdresaFormTest, DefaultParamsGiveAddressZeroOddAnd2400)
{
    uint8_t addrParity = 0x9F, baudCode = 63;
    Run(addrParity, baudCode, [] {
        AdresaForm->DefaultParmsBtn->click();
        EXPECT_EQ(AdresaForm->DAEdt->text(), QString(" 0"));
        AdresaForm->ZpetBtn->click();
    });
    // The defaults store 0xC0 (Odd, address 0) and baud code 15, which shows as 2400.
    EXPECT_EQ(addrParity, 0xC0);
    EXPECT_EQ(baudCode, 15);
}

// Leaving the address edit, Enter in it, a click on OK and OK while the edit
// still has the text all give the address by the same rule.
TEST_F(AdresaFormTest, TheAddressIsNormalisedOnEveryWayOut)
{
    struct TCase {
        const char* typed;
        const char* shown;
    };
    // An address above the range becomes 31, text that is not a number becomes 0, -1 becomes 31,
    // and 12 is kept.
    for (const TCase& c : {TCase{"40", " 31"}, TCase{"a", " 0"}, TCase{"-1", " 31"}, TCase{"12", " 12"}}) {
        SCOPED_TRACE(c.typed);
        uint8_t addrParity = 0xC0, baudCode = 15;
        Run(addrParity, baudCode, [&] {
            TypeAddress(c.typed);
            QTest::keyClick(AdresaForm->DAEdt, Qt::Key_Tab); // leaves the edit
            EXPECT_EQ(AdresaForm->DAEdt->text(), QString(c.shown));
            TypeAddress(c.typed);
            QTest::keyClick(AdresaForm->DAEdt, Qt::Key_Return);
            EXPECT_EQ(AdresaForm->DAEdt->text(), QString(c.shown));
            EXPECT_TRUE(AdresaForm->isVisible()) << "Enter in the edit is its exit";
        });
    }

    uint8_t addrParity = 0xC0, baudCode = 15;
    // OK is clicked while the edit still holds "40", and the stored address is still limited to 31
    // under the kept Odd bits 0xC0.
    Run(addrParity, baudCode, [] {
        TypeAddress("40");
        AdresaForm->ZpetBtn->click(); // the edit is not left
    });
    EXPECT_EQ(addrParity, 0xC0 | 31);

    addrParity = 0x80;
    // A real mouse click gives the same result, and it keeps the parity bits of 0x80.
    Run(addrParity, baudCode, [] {
        TypeAddress("40");
        QTest::mouseClick(AdresaForm->ZpetBtn, Qt::LeftButton);
    });
    EXPECT_EQ(addrParity, 0x80 | 31);
}

TEST_F(AdresaFormTest, IsAFixedDialogWithOkAsDefaultAndContext1200)
{
    EXPECT_EQ(AdresaForm->windowTitle(), QString(" Transmitter Communication Parameters"));
    EXPECT_TRUE(AdresaForm->ZpetBtn->isDefault());
    EXPECT_EQ(HelpContextOf(AdresaForm), 1200);
    EXPECT_EQ(AdresaForm->RychlostPrevRG->items(),
              QStringList({"600", "1200", "2400", "4800", "9600", "19200"}));
    EXPECT_EQ(AdresaForm->ParitaPrevRG->items(), QStringList({"None", "Odd", "Even"}));
    EXPECT_EQ(AdresaForm->Label1->text(), QString("Attention! Setting of wrong paramaters may"));
    AdresaForm->show();
    QApplication::processEvents();
    // Equal minimum and maximum sizes make the dialog fixed. This is read only after the dialog
    // has been shown and events processed.
    EXPECT_EQ(AdresaForm->minimumSize(), AdresaForm->maximumSize());
    EXPECT_FALSE(AdresaForm->windowFlags() & Qt::WindowMaximizeButtonHint);
    AdresaForm->hide();
}

// As the dialog always did: a mouse button released over its background
// shows the parity item's index.
TEST_F(AdresaFormTest, MouseUpOnTheBackgroundShowsTheParityIndex)
{
    // The script answers the one message box expected.
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    uint8_t addrParity = 0x80, baudCode = 15;
    Run(addrParity, baudCode, [] {
        QTest::mouseClick(AdresaForm->ZpetBtn, Qt::RightButton); // over a control: nothing
        QTest::mouseClick(AdresaForm, Qt::LeftButton, {}, QPoint(2, 2));
    });
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Plain);
    // Byte 0x80 selects Even, which is item 2 of None, Odd and Even.
    EXPECT_EQ(boxes.Texts()[0], QString("2"));
}

} // namespace
