// The controls of the main window's five pages: the code that shows a
// configuration, checks entries and runs the tools finds each one by its
// name, so a renamed, moved or retyped control must show here first.

#include "model/Definice.h"
#include "platform/Controls.h"
#include "shell/MainForm.h"
#include "shell/Program.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTextEdit>
#include "support/StartedProgram.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing of its own; every test here runs under StartedProgram's set-up and tear-down.
class PagesTest : public StartedProgram {};

// One expected control: the object name it is found by, its exact class, the widget it must sit
// inside, and an optional caption.
struct TControl {
    // Object name of any widget that must contain the control at some depth. Usually this is a tab
    // sheet, but for controls inside a group box or panel it is that group (RCGB, Panel1), so
    // nesting is checked one level closer.
    const char* page;
    const char* name;
    // Compared exactly with the run-time class name, so even a subclass of the expected type
    // fails.
    const char* className;
    // Must be nullptr for kinds that Caption() does not read (combo box, progress bar, text edit,
    // frame), since for those Caption() returns an empty string.
    const char* caption; // nullptr: the program writes it
};

// clang-format off
const TControl kControls[] = {
    {"TabSheet6", "ZaklRozsahCB", "QComboBox", nullptr},
    {"TabSheet6", "PripojeniCB", "QComboBox", nullptr},
    {"TabSheet6", "FRUsrLinCBx", "QCheckBox", "Customer"},
    {"TabSheet6", "FRUsrLinLbl", "QLabel", "linearization"},
    {"TabSheet6", "LinearBtn", "QPushButton", "Linearization"},
    {"TabSheet6", "AdresaBtn", "QPushButton", "Communication"},
    {"TabSheet6", "LOEdt", "QLineEdit", nullptr},
    {"TabSheet6", "HIEdt", "QLineEdit", nullptr},
    {"TabSheet6", "LOEEdt", "QLineEdit", nullptr},
    {"TabSheet6", "HIEEdt", "QLineEdit", nullptr},
    {"TabSheet6", "DampEdt", "QLineEdit", nullptr},
    {"TabSheet6", "PVjedn1Lbl", "QLabel", nullptr},
    {"TabSheet6", "PVjedn4Lbl", "QLabel", nullptr},
    {"TabSheet6", "RCGB", "QGroupBox", "Lead Resistance "},
    {"RCGB", "RCEdt", "QLineEdit", nullptr},
    {"TabSheet6", "RC8GB", "QGroupBox", nullptr},
    {"RC8GB", "RC8_1Edt", "QLineEdit", nullptr},
    {"RC8GB", "RC8_2Edt", "QLineEdit", nullptr},
    {"TabSheet6", "KompenzGB", "QGroupBox", " CJ Constant "},
    {"KompenzGB", "TemperCJEdt", "QLineEdit", nullptr},
    {"TabSheet6", "InpFilterGB", "QGroupBox", " Input Filter "},
    {"InpFilterGB", "InpFilter50RBtn", "QRadioButton", " 50 Hz"},
    {"InpFilterGB", "InpFilter60RBtn", "QRadioButton", " 60 Hz"},
    {"TabSheet6", "UsrLabelEdt", "QLineEdit", nullptr},
    {"TabSheet6", "EdtDisableCBx", "QCheckBox", "Disallow Change of the Transmitter Configuration by the Set-up Unit"},

    {"TabSheet11", "OutputGB", "QGroupBox", "  Transmitter Output  "},
    {"OutputGB", "OutRangeLbl", "QLabel", nullptr},
    {"OutputGB", "ORSelectImg", "QLabel", nullptr},
    {"OutputGB", "ROLLbl", "QLabel", "Start:"},
    {"OutputGB", "ROLEdt", "QLineEdit", nullptr},
    {"OutputGB", "ROLUnitLbl", "QLabel", nullptr},
    {"OutputGB", "ROHLbl", "QLabel", "End:"},
    {"OutputGB", "ROHEdt", "QLineEdit", nullptr},
    {"OutputGB", "ROHUnitLbl", "QLabel", nullptr},
    {"OutputGB", "NPSatLoLbl", "QLabel", "Lower Limit :"},
    {"OutputGB", "NPSatLoEdt", "QLineEdit", nullptr},
    {"OutputGB", "NPSatLoUnitLbl", "QLabel", nullptr},
    {"OutputGB", "NPSatHiLbl", "QLabel", "Upper Limit :"},
    {"OutputGB", "NPSatHiEdt", "QLineEdit", nullptr},
    {"OutputGB", "NPSatHiUnitLbl", "QLabel", nullptr},
    {"TabSheet11", "NPDefaultBtn", "QPushButton", "Default Parameters"},
    {"TabSheet11", "ErrProudGB", "QGroupBox", " Error Indication "},
    {"ErrProudGB", "IErrLowRBtn", "QRadioButton", "Low Output"},
    {"ErrProudGB", "IErrHighRBtn", "QRadioButton", "High Output"},
    {"ErrProudGB", "NPErrLoEdt", "QLineEdit", nullptr},
    {"ErrProudGB", "NPErrLoUnitLbl", "QLabel", nullptr},
    {"ErrProudGB", "NPErrHiEdt", "QLineEdit", nullptr},
    {"ErrProudGB", "NPErrHiUnitLbl", "QLabel", nullptr},
    {"ErrProudGB", "Ierr2Rele1CBx", "QCheckBox", "By Relay 1 On"},
    {"ErrProudGB", "Ierr2Rele2CBx", "QCheckBox", "By Relay 2 On"},
    {"TabSheet11", "DtMC1GB", "QGroupBox", "  Limit Comparator 1  "},
    {"DtMC1GB", "MC1EnbCBx", "QCheckBox", " Enable Limit Comparator 1"},
    {"DtMC1GB", "SL1Lbl", "QLabel", "Level :"},
    {"DtMC1GB", "SL1Edt", "QLineEdit", nullptr},
    {"DtMC1GB", "PVjedn5Lbl", "QLabel", nullptr},
    {"DtMC1GB", "HS1Lbl", "QLabel", "Hysteresis :"},
    {"DtMC1GB", "HS1Edt", "QLineEdit", nullptr},
    {"DtMC1GB", "PVjedn6Lbl", "QLabel", nullptr},
    {"DtMC1GB", "MC1smyslLbl", "QLabel", "Polarity :"},
    {"DtMC1GB", "MC1smyslCB", "QComboBox", nullptr},
    {"DtMC1GB", "MC1ErrEnbCBx", "QCheckBox", "Indicate by Error Current"},
    {"DtMC1GB", "MC1ErrStateLbl", "QLabel", "Error State :"},
    {"DtMC1GB", "MC1ErrStateCB", "QComboBox", nullptr},
    {"TabSheet11", "DtMC2GB", "QGroupBox", "  Limit Comparator 2  "},
    {"DtMC2GB", "MC2EnbCBx", "QCheckBox", " Enable Limit Comparator 2"},
    {"DtMC2GB", "SL2Lbl", "QLabel", "Level :"},
    {"DtMC2GB", "SL2Edt", "QLineEdit", nullptr},
    {"DtMC2GB", "PVjedn7Lbl", "QLabel", nullptr},
    {"DtMC2GB", "HS2Lbl", "QLabel", "Hysteresis :"},
    {"DtMC2GB", "HS2Edt", "QLineEdit", nullptr},
    {"DtMC2GB", "PVjedn8Lbl", "QLabel", nullptr},
    {"DtMC2GB", "MC2smyslLbl", "QLabel", "Polarity :"},
    {"DtMC2GB", "MC2smyslCB", "QComboBox", nullptr},
    {"DtMC2GB", "MC2ErrEnbCBx", "QCheckBox", "Indicate by Error Current"},
    {"DtMC2GB", "MC2ErrStateLbl", "QLabel", "Error State :"},
    {"DtMC2GB", "MC2ErrStateCB", "QComboBox", nullptr},

    {"TabSheet7", "Info11Lbl", "QLabel", nullptr},
    {"TabSheet7", "Info12Lbl", "QLabel", nullptr},
    {"TabSheet7", "Info13Lbl", "QLabel", nullptr},
    {"TabSheet7", "VyrCislo11Lbl", "QLabel", nullptr},
    {"TabSheet7", "HodDatZmenLbl", "QLabel", nullptr},
    {"TabSheet7", "ProCas2Lbl", "QLabel", nullptr},
    {"TabSheet7", "ProCasBtn", "QPushButton", "Refresh Working Time"},
    {"TabSheet7", "TypObrPnl", "QLabel", nullptr},
    {"TypObrPnl", "PrevObrImg", "QLabel", nullptr},
    {"TabSheet7", "Panel1", "QFrame", nullptr},
    {"Panel1", "MakerEmailLbl", "QLabel", nullptr},
    {"Panel1", "MakerWwwLbl", "QLabel", nullptr},
    {"TabSheet7", "Q7731H1_Img", "QLabel", nullptr},
    {"TabSheet7", "Q7842S2_Img", "QLabel", nullptr},

    {"TabSheet8", "PVGB", "QGroupBox", "  &Primary Variable and Output Signal  "},
    {"PVGB", "PVReadBtn", "QPushButton", "Read"},
    {"PVGB", "VstTimerEnCBx", "QCheckBox", "Interval Reading, with Time Interval [s] :"},
    {"PVGB", "VstPeriodaEdt", "QLineEdit", " 1.0"},
    {"PVGB", "PVLbl", "QLabel", "0"},
    {"PVGB", "VProudLbl", "QLabel", nullptr},
    {"PVGB", "VystProudGg", "QProgressBar", nullptr},
    {"PVGB", "VystPrPrb1Lbl", "QLabel", nullptr},
    {"PVGB", "VystPrPrb2Lbl", "QLabel", nullptr},
    {"PVGB", "SignChybyLbl", "QLabel", "Transmitter works without any errors."},
    {"PVGB", "SignChybyCB", "QComboBox", nullptr},
    {"TabSheet8", "TstProudGB", "QGroupBox", "  &Output Testing  "},
    {"TstProudGB", "TPrHodn1RBtn", "QRadioButton", "Output Value 1:"},
    {"TstProudGB", "TPrHodn2RBtn", "QRadioButton", "Output Value 2:"},
    {"TstProudGB", "TPrHodn3RBtn", "QRadioButton", "Output Value 3:"},
    {"TstProudGB", "TPrHodn1Edt", "QLineEdit", " 4"},
    {"TstProudGB", "TPrHodn2Edt", "QLineEdit", " 12"},
    {"TstProudGB", "TPrHodn3Edt", "QLineEdit", " 20"},
    {"TstProudGB", "OVal1UnitLbl", "QLabel", nullptr},
    {"TstProudGB", "OVal2UnitLbl", "QLabel", nullptr},
    {"TstProudGB", "OVal3UnitLbl", "QLabel", nullptr},
    {"TstProudGB", "TPrTimerEnCBx", "QCheckBox", "Output Current Value 1-3 Automatic Setting, with Time Interval [s] :"},
    {"TstProudGB", "TPrPeriodaEdt", "QLineEdit", " 5.0"},
    {"TstProudGB", "TPrGoBtn", "QPushButton", "Use"},
    {"TstProudGB", "ZrusTPrBtn", "QPushButton", "Exit Testing"},
    {"TstProudGB", "RezTPrLbl", "QLabel", "Output test mode is active."},
    {"TabSheet8", "TeplStdKoncGB", "QGroupBox", nullptr},
    {"TeplStdKoncGB", "ZjistiTmpCJBtn", "QPushButton", "Read from Transmitter"},
    {"TeplStdKoncGB", "HodnTemperCJLbl", "QLabel", "°C"},

    {"TabSheet9", "MonStartBtn", "QPushButton", "Start "},
    {"TabSheet9", "MonStopBtn", "QPushButton", "Stop "},
    {"TabSheet9", "MonParBtn", "QPushButton", "Parameters"},
    {"TabSheet9", "MonGraphBtn", "QPushButton", "View Graph"},
    {"TabSheet9", "MonClearBtn", "QPushButton", "Clear Log "},
    {"TabSheet9", "MonMemo", "QTextEdit", nullptr},
    {"TabSheet9", "Shape1", "QFrame", nullptr},
};
// clang-format on

QString Caption(const QObject* control)
{
    // QPushButton, QCheckBox and QRadioButton all derive from QAbstractButton, so this one branch
    // serves all three.
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    // The raw title is returned with any '&' mnemonic still in it, which is why the table expects
    // "  &Primary Variable and Output Signal  ".
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

// Returns the item texts in index order (an empty list for an empty combo), so comparing with a
// QStringList checks both the texts and their order.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// findChild searches the whole window, so when two controls share a name it returns just one of
// them; ObjectNamesAreUniqueInTheMainWindow below guards against that.
TEST_F(PagesTest, EveryControlSitsOnItsPageWithItsKindAndCaption)
{
    for (const TControl& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* control = MainForm->findChild<QWidget*>(c.name);
        // An ASSERT inside the loop returns from the whole test, so the first missing control
        // stops the check of every later row.
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.className);
        auto* container = MainForm->findChild<QWidget*>(c.page);
        ASSERT_NE(container, nullptr);
        // QWidget::isAncestorOf is true only when both widgets are within the same window, so a
        // control moved into a separate dialog fails here as well.
        EXPECT_TRUE(container->isAncestorOf(control)) << "not on " << c.page;
        if (c.caption) {
            // fromUtf8 keeps the non-ASCII "°C" intact, and the comparison is exact, so leading
            // and trailing spaces such as " 50 Hz" or "Start " count.
            EXPECT_EQ(Caption(control), QString::fromUtf8(c.caption));
        }
    }

    // The members reach the same controls as the names.
    EXPECT_EQ(MainForm->findChild<QLineEdit*>("LOEdt"), MainForm->LOEdt);
    EXPECT_EQ(MainForm->findChild<QTextEdit*>("MonMemo"), MainForm->MonMemo);

    // The leading space belongs to each item text, as it does in several captions above.
    const QStringList polarity = {" Normal", " Reverse"};
    const QStringList errorState = {" Switch Off", " Switch On"};
    EXPECT_EQ(Items(MainForm->MC1smyslCB), polarity);
    EXPECT_EQ(Items(MainForm->MC2smyslCB), polarity);
    EXPECT_EQ(Items(MainForm->MC1ErrStateCB), errorState);
    EXPECT_EQ(Items(MainForm->MC2ErrStateCB), errorState);

    // States at start that the tools and monitoring rely on.
    EXPECT_TRUE(MainForm->TPrHodn1RBtn->isChecked());
    // Each tag is expected to be the interval in the neighbouring edit, given in seconds, times
    // 1000: " 1.0" gives 1000 and " 5.0" gives 5000.
    EXPECT_EQ(Tag(MainForm->VstPeriodaEdt), 1000);
    EXPECT_EQ(Tag(MainForm->TPrPeriodaEdt), 5000);
    // isHidden reports an explicit hide even when the window itself has never been shown, whereas
    // isVisible would be false for every control in that case.
    EXPECT_TRUE(MainForm->RezTPrLbl->isHidden());
    EXPECT_TRUE(MainForm->SignChybyCB->isHidden());
    EXPECT_FALSE(MainForm->SignChybyLbl->isHidden());
    // Output testing can only be left, and monitoring stopped, once it has been started, so both
    // start out disabled.
    EXPECT_FALSE(MainForm->ZrusTPrBtn->isEnabled());
    EXPECT_FALSE(MainForm->MonStopBtn->isEnabled());
    EXPECT_TRUE(MainForm->MonStartBtn->isEnabled());
    EXPECT_TRUE(MainForm->MonMemo->isReadOnly());
    // Caps the user label at 32 characters.
    EXPECT_EQ(MainForm->UsrLabelEdt->maxLength(), 32);
    // The output-range image keeps a fixed 230 by 50 size.
    EXPECT_EQ(MainForm->ORSelectImg->size(), QSize(230, 50));
    EXPECT_TRUE(MainForm->PrevObrImg->isHidden());
    EXPECT_TRUE(MainForm->Q7731H1_Img->isHidden());
    // Without a configuration the transmitter tools cannot start.
    for (QWidget* button : std::initializer_list<QWidget*>{MainForm->ProCasBtn, MainForm->PVReadBtn,
                                                           MainForm->TPrGoBtn, MainForm->ZjistiTmpCJBtn,
                                                           MainForm->NPDefaultBtn}) {
        // The loop has no SCOPED_TRACE, so the object name is what identifies the failing button.
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }
}

// Collects the names below object, leaving out other windows (each dialog
// has its own name space) and the toolkit's own internal children.
void CollectNames(const QObject* object, QMap<QString, int>& names)
{
    // Recurses over direct children one level at a time. A child that is its own window is skipped
    // together with everything beneath it, because the continue comes before the recursive call.
    for (const QObject* child : object->children()) {
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow())
            continue;
        const QString name = child->objectName();
        // Unnamed objects cannot clash and are not counted, and QMap's operator[] starts a new
        // name at 0 before the increment.
        if (!name.isEmpty() && !name.startsWith("qt_"))
            ++names[name];
        CollectNames(child, names);
    }
}

// Counts every named object below the main window; any name seen more than once would make
// findChild in the test above ambiguous.
TEST_F(PagesTest, ObjectNamesAreUniqueInTheMainWindow)
{
    QMap<QString, int> names;
    CollectNames(MainForm, names);
    // QMap iterates in key order, so duplicate names are reported alphabetically, each with its
    // name attached.
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // The walk did reach into the pages.
    EXPECT_TRUE(names.contains("MonMemo"));
    // PrevodnikLoadBtn is not in kControls, so this shows the walk also reached controls outside
    // the five pages listed there.
    EXPECT_TRUE(names.contains("PrevodnikLoadBtn"));
}

} // namespace
