// The linearisation window's sensor-specific page and its File menu: the
// constants on the page, the calculated table, and the parameters saved to
// and loaded from a ".lin" file through the dialogs.

#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "platform/FileDialogs.h"
#include "shell/PrubehForm.h"
#include "support/EditorFixture.h"
#include "support/GridTyping.h"

#include <QFile>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Message box text for a sensor constant whose entry cannot be read; the tests compare the
// scripted boxes' texts with it.
const char* const kFormatError = "Incorrect Format of the Value: Sensor-Specific Constants.";
// Text of the box that OK shows while changes are unsaved; Yes there leads into the File menu's
// save.
const char* const kSaveOffer = "Changes were not saved. Do you want to save parameters to file now?";
// Shown after a successful save; a successful load shows no box at all.
const char* const kSaved = "Data was saved without any errors.";

// Each test starts with the default record for kQ7842L21 and kFw195 shown on range 91, and every
// file dialog is answered from answers_ in order, each request being kept in requests_ for the
// checks.
class LinearWindowSensorFilesTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ShowDefault(kQ7842L21, kFw195);
        // Range 91 is the one the messages name "R91"; its upper limit for R0 is 400 ohm.
        TakeRange(91);
        ShowRecord();
        // The old handler is kept so TearDown can put it back. A dialog with no queued answer
        // fails the test and gets std::nullopt, the same answer a cancelled dialog gives.
        previousDialogs_ = SetFileDialogHandler([this](const TFileDialogRequest& request) -> std::optional<QString> {
            requests_.push_back(request);
            if (answers_.empty()) {
                ADD_FAILURE() << "unexpected file dialog";
                return std::nullopt;
            }
            // Answers are used first in, first out, so {file, file} answers the save dialog and
            // then the load dialog.
            const std::optional<QString> answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        // The handler is restored before the base fixture's TearDown, so nothing after this test
        // reaches the lambda that captures this fixture.
        SetFileDialogHandler(previousDialogs_);
        EditorFixture::TearDown();
    }

    // Dereferences the global LinearForm without a check.
    static TLinearForm& W() { return *LinearForm; }
    // The Input page's button, with `whileOpen` run inside the window's
    // modal loop; it leaves by Cancel without being asked when nothing
    // changed.
    static void Open(std::function<void()> whileOpen)
    {
        // A zero timeout only queues whileOpen. It runs once LinearBtnClick has started the
        // window's modal loop, and the next line returns only after whileOpen closes the window.
        // With LinearForm as the context, the call is dropped if that object is destroyed first.
        QTimer::singleShot(0, LinearForm, std::move(whileOpen));
        F().LinearBtnClick(F().LinearBtn);
    }
    static void CloseGraphWhenShown()
    {
        // This is queued before the command that shows the graph, so the reject runs inside the
        // graph window's own loop and control returns to the caller.
        QTimer::singleShot(0, GraphForm, [] { GraphForm->reject(); });
    }
    // Default Constants, then Calculate, the graph window closed at once.
    static void CalculateDefaults()
    {
        // Opens the sensor page, loads the default constants with the standard button, and then
        // calculates.
        W().EntRkoefMnu->trigger();
        W().Rtpol_NormaBtn->click();
        CloseGraphWhenShown();
        W().RtdKoefVypocMnu->click();
    }
    static QString Text(QLineEdit* edit) { return edit->text(); }

    // Every file lives in the temporary folder, which QTemporaryDir removes together with the
    // fixture.
    QString Path(const char* name) const { return folder_.filePath(QLatin1String(name)); }

    QTemporaryDir folder_;
    // One entry per expected dialog; std::nullopt stands for Cancel.
    std::vector<std::optional<QString>> answers_;
    std::vector<TFileDialogRequest> requests_;
    // The handler that was installed before SetUp.
    FileDialogHandler previousDialogs_;
};

TEST_F(LinearWindowSensorFilesTest, ThePageShowsTheCalibrationTypeOfTheWorkingRecord)
{
    // One calibration type with the page, the checked radio button and the seven entry texts it
    // should produce.
    struct Case {
        uint8_t type;
        QWidget* page;
        bool byR0, byRt1;
        QStringList texts; // A, B, C, R0, R0 one-point, RT1, T1
    };
    TLinearForm& w = W();
    // The order matters: type 3 "changes nothing", so its expectations are what type 1 left behind
    // in the case before it.
    const std::vector<Case> cases = {
        {2, w.RtdCfMethod2Page, false, true, {"", "", "", "", "", " 138.51", " 100"}},
        {0, w.RtdCfMethod1Page, false, true, {" 0.0039083", " -5.775e-07", " -4.183e-12", " 138.51", "", "", ""}},
        {1, w.RtdCfMethod2Page, true, false, {"", "", "", "", " 138.51", "", ""}},
        {3, w.RtdCfMethod2Page, true, false, {"", "", "", "", " 138.51", "", ""}}, // changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LinPom.RtdCalType = c.type;
        // Type 2 keeps T1 in RtdA and RT1 in RtdR0, so 100 here shows as T1 " 100" and 138.51
        // shows as RT1.
        LinPom.RtdA = c.type == 2 ? 100 : IecRtdA;
        LinPom.RtdB = IecRtdB;
        LinPom.RtdC = IecRtdC;
        LinPom.RtdR0 = 138.51;
        w.LinPom2RtdCoeff();
        EXPECT_EQ(w.RTDCoeffTypePageCtrl->currentWidget(), c.page);
        EXPECT_EQ(w.Rtd1BKlbR0RBtn->isChecked(), c.byR0);
        EXPECT_EQ(w.Rtd1BKlbRtRBtn->isChecked(), c.byRt1);
        // The checked button's handler ran: its entries are the enabled ones.
        EXPECT_EQ(w.RkoefR01BEdt->isEnabled(), c.byR0);
        EXPECT_EQ(w.RkoefR01BLbl->isEnabled(), c.byR0);
        for (QWidget* control : {static_cast<QWidget*>(w.RkoefRt1Edt), static_cast<QWidget*>(w.RkoefT1Edt),
                                 static_cast<QWidget*>(w.RkoefRt1Lbl), static_cast<QWidget*>(w.RkoefT1Lbl)})
            EXPECT_EQ(control->isEnabled(), c.byRt1);
        QStringList texts;
        // The entries are read in TRtdEntry order, which is the order of the texts column in the
        // cases.
        for (int e = 0; e < RtdEntryCount; ++e)
            texts << Text(w.RtdEdit(TRtdEntry(e)));
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(LinearWindowSensorFilesTest, CalculateWithTheDefaultConstantsGivesTheTableOf64Points)
{
    Open([] {
        CalculateDefaults();
        // The default button sets calibration type 0. For range 91 the default R0 is 100.
        EXPECT_EQ(LinPom.RtdCalType, 0);
        EXPECT_EQ(Text(W().RkoefR0Edt), " 100");
        // The same 64-point Pt100 table that NaplnXY_Pt gives for range 91: X[0] about 21.208 ohm,
        // and Y[63] equals -193.765625 + 63 * 16.46875.
        EXPECT_EQ(PoleLnTb.Count, 64);
        EXPECT_NEAR(PoleLnTb.X[0], 21.20838828641572, 1e-9);
        EXPECT_NEAR(PoleLnTb.Y[63], 843.765625, 1e-12);
        EXPECT_EQ(W().LinearPageCtrl->currentWidget(), W().LinearTab);
        // The grid shows X[63], 388.6543593901977, as " 388.65436".
        EXPECT_EQ(W().LnTStrGrd->item(63, 0)->text(), " 388.65436");
        EXPECT_EQ(LinPom.UnitCode, 32);
        EXPECT_EQ(LinChanged, 1);
        // The constants came from the default button and were not typed, so RtdConstEdited stays 0
        // while LinChanged is set.
        EXPECT_EQ(RtdConstEdited, 0);
        W().OKBtnClick(); // the save offer
    });
}

TEST_F(LinearWindowSensorFilesTest, TakingTheEntriesStopsAtTheFirstBadOneWithTheFocusOnIt)
{
    MessageBoxScript boxes;
    // Two OK answers: one for the format error and one for the R0 warning later.
    boxes.Answer(mrOk);
    boxes.Answer(mrOk);
    Open([&boxes] {
        W().EntRkoefMnu->trigger();
        W().RTDCoeffTypePageCtrl->ShowPage(W().RtdCfMethod1Page);
        LinPom.RtdC = 7;
        // A decimal comma is accepted: "3,9e-3" is read as 3.9e-3.
        W().RkoefAEdt->setText("3,9e-3");
        // The malformed B stops the reading. C's "x" is never parsed, so only one box appears and
        // RtdC keeps 7.
        W().RkoefBEdt->setText("-5.7.7");
        W().RkoefCEdt->setText("x");
        W().RkoefR0Edt->setText("100");
        W().RtdKoefVypocMnu->click();
        EXPECT_EQ(boxes.Texts(), QStringList{kFormatError});
        EXPECT_EQ(W().focusWidget(), W().RkoefBEdt);
        EXPECT_EQ(LinPom.RtdA, 3.9e-3);
        // The accepted A is written back to its entry in the page's short format.
        EXPECT_EQ(Text(W().RkoefAEdt), " 0.0039");
        // The bad entry leaves 0 stored for B.
        EXPECT_EQ(LinPom.RtdB, 0);
        EXPECT_EQ(LinPom.RtdC, 7); // not read
        EXPECT_EQ(PoleLnTb.Count, 0);

        // R0 above the range's 400 ohm: the warning with OK only.
        W().RkoefBEdt->setText("-5.775e-7");
        W().RkoefCEdt->setText("0");
        W().RkoefR0Edt->setText("1000");
        W().RtdKoefVypocMnu->click();
        ASSERT_EQ(boxes.ShownBoxes().size(), 2u);
        EXPECT_EQ(boxes.ShownBoxes()[1].text,
                  "Attention! Value R0 is bigger than upper limit selected input range R91.");
        // The warning offers OK only, so there is no choice to go on with the calculation.
        EXPECT_EQ(boxes.ShownBoxes()[1].buttons, unsigned(mbOK));
        // R0 is stored even above the limit, but no table is calculated.
        EXPECT_EQ(LinPom.RtdR0, 1000);
        EXPECT_EQ(PoleLnTb.Count, 0);
        W().StornoBtnClick();
    });
}

// The page shows the constants with 5 digits; the file and the calculation
// must go on with the full values unless the operator typed over them.
TEST_F(LinearWindowSensorFilesTest, AnUneditedTextKeepsTheFullValueBehindIt)
{
    const double a = 3.90831234567e-3;
    const double r0 = 100.0123456789;
    LinPom.RtdCalType = 0;
    LinPom.RtdA = a;
    LinPom.RtdB = IecRtdB;
    LinPom.RtdC = IecRtdC;
    LinPom.RtdR0 = r0;
    W().LinPom2RtdCoeff();
    // The page shows 5 significant digits, while LinPom keeps the full values.
    ASSERT_EQ(Text(W().RkoefAEdt), " 0.0039083");
    ASSERT_EQ(Text(W().RkoefR0Edt), " 100.01");

    // Entered and left without a change (the exit puts the blank back).
    Edit(W().RkoefR0Edt, W().RkoefR0Edt->text());
    EXPECT_FALSE(W().RtdCoeff2LinPom());
    EXPECT_EQ(LinPom.RtdA, a);
    EXPECT_EQ(LinPom.RtdR0, r0);
    // After the read-back, A shows with more digits than the 5 shown at first.
    EXPECT_EQ(Text(W().RkoefAEdt), " 0.0039083123");
    // A second read takes the longer text as unedited too, so the full value survives.
    EXPECT_FALSE(W().RtdCoeff2LinPom());
    EXPECT_EQ(LinPom.RtdA, a);

    // Typing over A replaces its stored value with the typed one; R0, which was not typed, keeps
    // its full value.
    W().RkoefAEdt->setText(" 0.00391");
    EXPECT_FALSE(W().RtdCoeff2LinPom());
    EXPECT_EQ(LinPom.RtdA, 0.00391);
    EXPECT_EQ(LinPom.RtdR0, r0);
}

TEST_F(LinearWindowSensorFilesTest, SavedParametersLoadBackAfterTheTableChanged)
{
    // The trailing slash matters: the requests' initialDir is compared with this exact string.
    LinFileDir = folder_.path() + "/";
    const QString file = Path("sensor.lin");
    answers_ = {file, file};
    MessageBoxScript boxes;
    boxes.Answer(mrOk); // saved
    // A non-zero Process shows that the save resets it to 0.
    ProcessRecord.Process = 7;
    Open([&] {
        CalculateDefaults();
        const TPoleLnTb saved = PoleLnTb;
        const TLinPom savedRecord = LinPom;
        W().SaveLnMnu->trigger();
        EXPECT_EQ(boxes.Texts(), QStringList{kSaved});
        EXPECT_EQ(LinChanged, 0);
        EXPECT_EQ(ProcessRecord.Process, 0);
        EXPECT_EQ(PrubehForm->windowTitle(), " Saving Data to File");
        // The progress bar's maximum grows with the 64 points. It ends at its maximum and the
        // progress window is hidden again.
        EXPECT_EQ(PrubehForm->PrubehG->maximum(), 45 + 64 + 5);
        EXPECT_EQ(PrubehForm->PrubehG->value(), 45 + 64 + 5);
        EXPECT_FALSE(PrubehForm->isVisible());

        // The table is cleared and R0 and UnitCode are changed, so the later checks prove that the
        // load restored them.
        W().ClearBodyLinMnu->trigger();
        LinPom.RtdR0 = 50;
        LinPom.UnitCode = 0;
        ProcessRecord.Process = 7;
        W().LoadLnMnu->trigger();
        EXPECT_EQ(boxes.Texts(), QStringList{kSaved}); // no box on success
        EXPECT_EQ(PoleLnTb.Count, 64);
        // As far as the file's 15 significant digits hold them.
        for (int i = 0; i < 64; ++i) {
            EXPECT_NEAR(PoleLnTb.X[i], saved.X[i], 1e-11) << i;
            EXPECT_NEAR(PoleLnTb.Y[i], saved.Y[i], 1e-11) << i;
        }
        EXPECT_EQ(LinPom.RtdR0, 100);
        EXPECT_EQ(LinPom.UnitCode, 32);
        // A relative tolerance, because the coefficient can be of any magnitude.
        EXPECT_NEAR(LinPom.LinCoef[0][3], savedRecord.LinCoef[0][3], 1e-13 * std::abs(savedRecord.LinCoef[0][3]));
        EXPECT_EQ(W().LnTStrGrd->item(0, 0)->text(), " 21.208388");
        EXPECT_EQ(Text(W().RkoefR0Edt), " 100");
        EXPECT_EQ(PrubehForm->windowTitle(), " Loading Data from File");
        EXPECT_EQ(PrubehForm->PrubehG->maximum(), 44 + 64 + 5);
        EXPECT_EQ(PrubehForm->PrubehG->value(), 44 + 64 + 5);
        EXPECT_FALSE(PrubehForm->isVisible());
        // A load marks the data as coming from a file and the table as edited, but leaves it
        // unchanged.
        EXPECT_EQ((std::vector<int>{LinChanged, RtdConstEdited, LinFromFile, LinTableEdited, CjTableEdited}),
                  (std::vector<int>{0, 0, 1, 1, 0}));
        EXPECT_EQ(ProcessRecord.Process, 0);
        W().StornoBtnClick();
    });
    ASSERT_EQ(requests_.size(), 2u);
    for (const TFileDialogRequest& r : requests_) {
        // Both dialogs ask with the .lin filter and the name "Default.lin", whatever file was
        // chosen before.
        EXPECT_EQ(r.filterIndex, 3);
        EXPECT_EQ(r.defaultExt, "lin");
        EXPECT_EQ(r.fileName, "Default.lin");
        EXPECT_EQ(r.initialDir, folder_.path() + "/");
        EXPECT_TRUE(r.filter.contains("Linearization Parameters File|*.lin"));
    }
    EXPECT_TRUE(requests_[0].save);
    EXPECT_FALSE(requests_[1].save);
}

TEST_F(LinearWindowSensorFilesTest, ARefusedFileOrACancelledDialogKeepsTheWindowsData)
{
    const QString other = Path("other.lin");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A valid header for range 92 with no points, so loading it on range 91 must be refused.
        f.write("[Type]\r\nVersion=Lin-1.0\r\nInput_Range=92\r\n[Linearization]\r\nPV_Units=32\r\n"
                "Display_Configuration=1\r\nLinPointsNum=0\r\n");
    }
    // The first load picks that file, the second load is cancelled, and the save is cancelled.
    answers_ = {other, std::nullopt, std::nullopt};
    MessageBoxScript boxes;
    boxes.Answer(mrOk).Answer(mrOk).Answer(mrOk);
    Open([&] {
        CalculateDefaults();
        const TLinPom record = LinPom;
        const TPoleLnTb points = PoleLnTb;
        // Set so the checks show that neither a refusal nor a cancel clears it.
        LinChanged = 1;
        for (QAction* item : {W().LoadLnMnu, W().LoadLnMnu, W().SaveLnMnu}) {
            ProcessRecord.Process = 7;
            item->trigger();
            EXPECT_EQ(ProcessRecord.Process, 0);
            EXPECT_EQ(LinPom.UnitCode, record.UnitCode);
            EXPECT_EQ(LinPom.Flags, record.Flags);
            EXPECT_EQ(LinPom.RtdR0, record.RtdR0);
            EXPECT_EQ(LinPom.LinCoef[0][4], record.LinCoef[0][4]);
            EXPECT_EQ(PoleLnTb.Count, points.Count);
            EXPECT_EQ(PoleLnTb.X[5], points.X[5]);
            EXPECT_EQ((std::vector<int>{LinChanged, LinFromFile}), (std::vector<int>{1, 0}));
        }
        EXPECT_EQ(boxes.Texts(),
                  (QStringList{"Data was not loaded, file contains data for another input range (R92).",
                               "Data was not loaded, cancelled by user.", "Data were not saved, cancelled by user."}));
        EXPECT_EQ(W().LnTStrGrd->item(0, 0)->text(), " 21.208388");
        // Cleared so that Cancel closes the window without the save offer.
        LinChanged = 0;
        W().StornoBtnClick();
    });
    // The cancelled save wrote no file under the default name.
    EXPECT_FALSE(QFile::exists(Path("Default.lin")));
}

TEST_F(LinearWindowSensorFilesTest, ASaveIsRefusedWhileASensorEntryIsWrong)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk).Answer(mrOk);
    Open([&] {
        W().Rtpol_NormaBtn->click();
        // The letter O in "1O0" makes R0 unreadable.
        W().RkoefR0Edt->setText("1O0");
        W().SaveLnMnu->trigger();
        EXPECT_EQ(boxes.Texts(), (QStringList{kFormatError, "Cannot save data unless errors are in "
                                                            "'Sensor-Specific Characterization' section."}));
        W().StornoBtnClick();
    });
    // The save is refused before any file dialog opens.
    EXPECT_TRUE(requests_.empty());
}

// OK's save offer saves through the File menu's command; the window stays.
TEST_F(LinearWindowSensorFilesTest, OkOffersToSaveAndYesSavesOverTheChosenFile)
{
    const QString file = Path("offered.lin");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    answers_ = {file};
    MessageBoxScript boxes;
    // Yes to the save offer, Yes to the overwrite, and OK to the saved message.
    boxes.Answer(mrYes).Answer(mrYes).Answer(mrOk);
    Open([&] {
        CalculateDefaults();
        W().OKBtn->click();
        EXPECT_TRUE(W().isVisible());
        EXPECT_EQ(
            boxes.Texts(),
            (QStringList{kSaveOffer,
                         QStringLiteral("File: '%1' already exists, do you want to overwrite it?").arg(file), kSaved}));
        EXPECT_EQ(LinChanged, 0);
        W().StornoBtnClick();
    });
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old content has been replaced by a file for range 91.
    EXPECT_TRUE(f.readAll().startsWith("[Type]\r\nVersion=Lin-1.0\r\nInput_Range=91\r\n"));
}

// On R95 a cold-junction row refused earlier leaves its grid marked as
// edited; a file loaded afterwards still brings its own points, for the
// approximation and for a later save.
TEST_F(LinearWindowSensorFilesTest, ALoadReplacesColdJunctionRowsRefusedBefore)
{
    TakeRange(95);
    ShowRecord();
    const QString file = Path("cj.lin");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two cold-junction points on range 95: (1000, 0) and (1100, 0.004).
        f.write("[Type]\r\nVersion=Lin-1.0\r\nInput_Range=95\r\n[Linearization]\r\nPV_Units=0\r\n"
                "Display_Configuration=0\r\nLinPointsNum=0\r\n[Cold_Junction_Compensation]\r\nCJC_Units=Ohm\r\n"
                "CJCPointsNum=2\r\nCJCPoint_X01=1000\r\nCJCPoint_Y01=0\r\nCJCPoint_X02=1100\r\nCJCPoint_Y02=0.004\r\n");
    }
    const QString saved = Path("saved.lin");
    const QString refused = "Incorrect format of the value in row n.1 and column n.1, please correct.";
    // After the refusal: the approximation; or the refused text erased (the
    // grid empty but still marked) and a save.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        // The save run uses both answers; the other run uses only the first.
        answers_ = {file, saved};
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        if (save)
            boxes.Answer(mrNo).Answer(mrOk); // approximate now? no; saved
        Open([&] {
            W().EdtKPMnu->trigger();
            // The letter O makes the cell unreadable, so preparing the polynomial is refused.
            TypeInCell(W().KPStrGrd, 1, 1, "1O00");
            W().PrepKPolnMnu->trigger();
            ASSERT_EQ(boxes.Texts(), QStringList{refused});
            if (save)
                TypeInCell(W().KPStrGrd, 1, 1, "");
            W().LoadLnMnu->trigger();
            EXPECT_EQ(PoleKPoln.Count, 2);
            EXPECT_EQ(W().KPStrGrd->item(0, 0)->text(), " 1000");
            EXPECT_EQ(W().KPStrGrd->item(1, 1)->text(), " 4");
            if (save) {
                W().SaveLnMnu->trigger();
                EXPECT_EQ(boxes.Texts().back(), kSaved);
            } else {
                CloseGraphWhenShown();
                W().PrepKPolnMnu->trigger();
                // No new box, so the approximation accepted the loaded points.
                EXPECT_EQ(boxes.Texts().size(), 1);
                // The line through (1000, 0) and (1100, 0.004) has slope 0.004 / 100 = 4e-5 and
                // intercept 0 - 4e-5 * 1000 = -0.04.
                EXPECT_NEAR(LinPom.CjPoly[1], 4e-5, 1e-12);
                EXPECT_NEAR(LinPom.CjPoly[0], -0.04, 1e-9);
            }
            EXPECT_EQ(PoleKPoln.Count, 2);
            LinChanged = 0;
            W().StornoBtnClick();
        });
        // Every scripted answer was used, in both runs.
        EXPECT_EQ(boxes.Pending(), 0);
    }
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The save wrote the loaded points, not the refused row.
    EXPECT_TRUE(f.readAll().contains("CJCPointsNum=2\r\nCJCPoint_X01=1000\r\nCJCPoint_Y01=0\r\nCJCPoint_X02=1100\r\n"));
}

} // namespace
