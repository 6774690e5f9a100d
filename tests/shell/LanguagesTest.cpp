// The interface language on the windows: the module the settings file names
// at start-up, its texts on the ten windows, the options dialog's language
// list and the operator's choice in it.

#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "platform/Controls.h"
#include "platform/FilenameEdit.h"
#include "platform/ProgramPath.h"
#include "platform/RadioGroup.h"
#include "shell/AdresaForm.h"
#include "shell/FormTexts.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "shell/SplForm.h"
#include "support/MessageBoxScript.h"
#include "support/NoSerialPorts.h"
#include "texts/LanguageModule.h"
#include "texts/Retezce.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A few texts for each window, and one program text.
const QByteArray kGerman =
    "[STRINGTABLE]\n"
    "65241=Kundenprogramm\n"
    "[TMAINFORM]\n"
    "SouborMnu.Caption=&Datei\n"
    "KonecMnu.Caption=&Ende\n"
    "KonecMnu.Hint=Programm beenden\n"
    "TabSheet8.Caption=Werkzeuge\n"
    "DiskGB.Hint=\" Datei \"\n"
    "MC1smyslCB.Items.0=\" Normal (DE)\"\n"
    "MC1smyslCB.Items.9=no such item\n"
    "NoSuchControl.Caption=no such control\n"
    "[TSPLFORM]\nCaption=\" Über\"\n"
    "[TLINEARFORM]\nCaption=Linearisierung\n"
    "[TGRAPHFORM]\nCaption=Graph\n"
    "[TPRUBEHFORM]\nCaption=Fortschritt\n"
    "[TADRESAFORM]\nCaption=Adresse\n"
    "[TPODPISFORM]\nCaption=Unterschrift\nOKBtn.Caption=Gut\nPoznamkaLbl.Caption=Notiz\\nzweite\n"
    "[TMONGRAPHFORM]\nCaption=Monitorgraph\n"
    "[TMONPARFORM]\nCaption=Monitorparameter\nMonLogFileEdt.Filter=Alle Dateien (*)\n"
    "[TSETTINGSFORM]\n"
    "Caption=\" Optionen\"\n"
    "AdvComParCBx.Caption=Experten\n"
    "BaudRateRG.Items.0=\" 600 Bd\"\n"
    "ParityRG.Caption=Parität\n"
    "PortConnectCmBx.Hint=Anschluss\n";
// Texts of two controls only.
const QByteArray kSlovak = "[TMAINFORM]\nSouborMnu.Caption=&Súbor\n[TSETTINGSFORM]\nAdvComParCBx.Caption=Experti\n";

// The texts the modules above name, in that order.
QStringList WindowTexts()
{
    // value(0) gives nullptr when the group has no buttons, which the list below turns into a
    // visible marker instead of a crash.
    QRadioButton* baud600 = SettingsForm->BaudRateRG->findChildren<QRadioButton*>().value(0);
    // The order must match kGermanTexts entry by entry. The first baud item is read both from the
    // group's item list and from its button, so both must change.
    return {MainForm->SouborMnu->title(),
            MainForm->KonecMnu->text(),
            MainForm->KonecMnu->toolTip(),
            MainForm->Zalozka->tabText(MainForm->Zalozka->indexOf(MainForm->TabSheet8)),
            MainForm->DiskGB->toolTip(),
            MainForm->MC1smyslCB->itemText(0),
            SplForm->windowTitle(),
            LinearForm->windowTitle(),
            GraphForm->windowTitle(),
            PrubehForm->windowTitle(),
            AdresaForm->windowTitle(),
            PodpisForm->windowTitle(),
            PodpisForm->OKBtn->text(),
            PodpisForm->PoznamkaLbl->text(),
            MonGraphForm->windowTitle(),
            MonParForm->windowTitle(),
            MonParForm->MonLogFileEdt->filter(),
            SettingsForm->windowTitle(),
            SettingsForm->AdvComParCBx->text(),
            SettingsForm->BaudRateRG->items().value(0),
            baud600 ? baud600->text() : QString("<no button>"),
            SettingsForm->ParityRG->title(),
            SettingsForm->PortConnectCmBx->toolTip()};
}

// The module's quotes are stripped (the quoted " Datei " becomes " Datei ") and its \n becomes a
// line break in "Notiz\nzweite". " 600 Bd" appears twice, once as the group item and once as the
// button text.
const QStringList kGermanTexts = {
    "&Datei",
    "&Ende",
    "Programm beenden",
    "Werkzeuge",
    " Datei ",
    " Normal (DE)",
    " Über",
    "Linearisierung",
    "Graph",
    "Fortschritt",
    "Adresse",
    "Unterschrift",
    "Gut",
    "Notiz\nzweite",
    "Monitorgraph",
    "Monitorparameter",
    "Alle Dateien (*)",
    " Optionen",
    "Experten",
    " 600 Bd",
    " 600 Bd",
    "Parität",
    "Anschluss",
};

class LanguagesTest : public ::testing::Test {
protected:
    // Starts the program (again) in its folder; `ini`, when given, becomes
    // the settings file first.
    void Start(std::optional<QByteArray> ini = std::nullopt)
    {
        // The old forms are destroyed so that the new ones read the settings and modules afresh.
        if (MainForm)
            DestroyForms();
        // The settings file is written before start-up reads it.
        if (ini)
            Write("Tavro02.INI", *ini);
        UseNoSerialPorts();
        // State is reset and both paths point at the temporary folder before the forms are
        // created, so CreateForms and StartUp find modules and settings only there.
        ResetProgramState();
        SetProgramPath(folder_.path());
        SetDataPath(folder_.path());
        CreateForms();
        StartUp();
    }
    void TearDown() override
    {
        if (MainForm)
            DestroyForms();
        // Removing the module leaves the next test with the windows' own texts.
        InstallLanguageModule(nullptr);
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
    }

    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder_.filePath(name));
        // Truncate lets a loop rewrite a module with shorter content without leftover bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray IniText() const
    {
        QFile file(folder_.filePath("Tavro02.INI"));
        // The "<missing>" marker makes a settings file that cannot be read show up in the
        // comparisons.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The language list as the operator sees it.
    static QStringList ListItems()
    {
        QStringList items;
        for (int i = 0; i < SettingsForm->LanguageCmBox->count(); ++i)
            items << SettingsForm->LanguageCmBox->itemText(i);
        return items;
    }
    // The operator picks a language in the list.
    static void Choose(int index)
    {
        SettingsForm->LanguageCmBox->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction,
        // so it is emitted here as the operator's pick would.
        emit SettingsForm->LanguageCmBox->activated(index);
    }

    // This one folder serves as both program path and data path, and it is removed with the
    // fixture.
    QTemporaryDir folder_;
};

} // namespace

TEST_F(LanguagesTest, AWindowsTextsStopAtTheWindowsItHolds)
{
    // The module has a section for TTestForm only.
    Write("Tavro02.DE", "[TTESTFORM]\nNoteLbl.Caption=Notiz\n");
    ASSERT_TRUE(LoadLanguageModule(folder_.filePath("Tavro02.DE")));
    QDialog window;
    auto* label = new QLabel("Note", &window);
    label->setObjectName("NoteLbl");
    // The inner dialog is a window of its own, so reloading the outer window's section must stop
    // at it and leave its same-named label alone.
    auto* inner = new QDialog(&window); // a window of its own, with its own section
    auto* innerLabel = new QLabel("Note", inner);
    innerLabel->setObjectName("NoteLbl");
    ReloadFormTexts(&window, "TTestForm");
    EXPECT_EQ(label->text(), "Notiz");
    EXPECT_EQ(innerLabel->text(), "Note");
}

TEST_F(LanguagesTest, TheListOffersTheModulesInTheProgramFolder)
{
    Write("Tavro02.SKY", kSlovak);
    Write("Tavro02.DE", kGerman);
    // A lower-case file name and a folder named like a module are both ignored.
    Write("tavro02.en", kGerman); // not the module's name
    ASSERT_TRUE(QDir(folder_.path()).mkdir("Tavro02.FR"));
    Start();
    EXPECT_EQ(ListItems(), (QStringList{" Deutsch", " Slovensky"}));
    EXPECT_TRUE(SettingsForm->LanguageCmBox->isEnabled());
    // With no LangID stored, no language is installed, so nothing is selected.
    EXPECT_EQ(Tag(SettingsForm->LanguageCmBox), -1) << "no language installed";
    EXPECT_EQ(SettingsForm->LanguageCmBox->currentIndex(), -1);

    ASSERT_TRUE(QFile::remove(folder_.filePath("Tavro02.SKY")));
    ASSERT_TRUE(QFile::remove(folder_.filePath("Tavro02.DE")));
    Start();
    EXPECT_EQ(ListItems(), QStringList());
    // With no modules the list is empty and disabled.
    EXPECT_FALSE(SettingsForm->LanguageCmBox->isEnabled());
    EXPECT_EQ(Tag(SettingsForm->LanguageCmBox), -1);
    EXPECT_EQ(SettingsForm->LanguageCmBox->currentText(), "");
}

TEST_F(LanguagesTest, TheStoredLanguageChoosesTheModuleAtStartUp)
{
    Write("Tavro02.DE", kGerman);
    Write("Tavro02.SKY", kSlovak);
    Start();
    const QStringList english = WindowTexts();
    ASSERT_EQ(english.size(), kGermanTexts.size());
    // Every English text differs from its German one, so a German match below cannot happen by
    // chance.
    for (int i = 0; i < english.size(); ++i)
        ASSERT_NE(english[i], kGermanTexts[i]) << i;
    const QString englishTitle = MainForm->windowTitle();

    const struct {
        const char* langId;
        bool unreadable; // the German module is in Windows-1250
        int selected;
    } cases[] = {
        {"  Deutsch  ", false, 0}, {"deutsch", false, -1}, // the name's case counts
        {"Espanol", false, -1},                            // no module
        {"", false, -1},           {"Deutsch", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langId);
        // Each case rewrites the German module, so the unreadable one does not carry over into
        // later cases.
        Write("Tavro02.DE", c.unreadable ? QByteArray("[TMAINFORM]\nSouborMnu.Caption=&Men\x9A\n") : kGerman);
        Start(QByteArray("[Language]\nLangID=") + c.langId + "\n");
        const bool german = c.selected == 0;
        EXPECT_EQ(WindowTexts(), german ? kGermanTexts : english);
        // The module's string-table text is built into the main title.
        EXPECT_EQ(MainForm->windowTitle(), german ? "  Tavro-02 - Kundenprogramm" : englishTitle);
        EXPECT_EQ(SettingsForm->LanguageCmBox->currentIndex(), c.selected);
        EXPECT_EQ(Tag(SettingsForm->LanguageCmBox), c.selected);
        // The list always offers both modules, whichever one was installed.
        EXPECT_EQ(ListItems(), (QStringList{" Deutsch", " Slovensky"}));
    }
}

TEST_F(LanguagesTest, SwitchingGivesEveryTextTheNewModulesOrTheWindowsOwn)
{
    Start();
    const QStringList english = WindowTexts();
    Write("Tavro02.DE", kGerman);
    Start("[Language]\nLangID=Deutsch\n");
    ASSERT_EQ(WindowTexts(), kGermanTexts);

    // The Slovak module names two controls: every other text is English again.
    Write("Tavro02.SKY", kSlovak);
    ASSERT_TRUE(LoadLanguageModule(folder_.filePath("Tavro02.SKY")));
    // Texts that the Slovak module does not name go back to the windows' own English, not to the
    // German ones shown before.
    ReloadForms();
    QStringList slovak = english;
    // The two Slovak texts are placed by their positions in kGermanTexts, which share WindowTexts'
    // order.
    slovak[kGermanTexts.indexOf("&Datei")] = QString::fromUtf8("&Súbor");
    slovak[kGermanTexts.indexOf("Experten")] = "Experti";
    EXPECT_EQ(WindowTexts(), slovak);

    InstallLanguageModule(nullptr);
    ReloadForms();
    EXPECT_EQ(WindowTexts(), english);
}

TEST_F(LanguagesTest, TheChosenLanguageIsStoredAtOnceAndUsedFromTheNextStart)
{
    Write("Tavro02.DE", kGerman);
    Write("Tavro02.SKY", kSlovak);
    Start("[Language]\nLangID=Deutsch\n");
    const QString warning = "Change of language will be applied after application restart!";
    {
        MessageBoxScript boxes;
        // Two OKs are queued for the two warnings that picking a language other than the installed
        // one brings.
        boxes.Answer(mrOk).Answer(mrOk);
        Choose(1);
        EXPECT_EQ(IniText(), "[Language]\nLangID=Slovensky\n");
        Choose(1); // still not the installed one: asked and written again
        ASSERT_EQ(boxes.ShownBoxes().size(), 2u);
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Warning);
        EXPECT_EQ(boxes.Texts(), (QStringList{warning, warning}));
        EXPECT_EQ(boxes.ShownBoxes()[0].buttons, unsigned(mbOK));

        // Back to the installed language: stored again, without a word.
        Choose(0);
        EXPECT_EQ(IniText(), "[Language]\nLangID=Deutsch\n");
        Choose(0);
        EXPECT_EQ(IniText(), "[Language]\nLangID=Deutsch\n");
        EXPECT_EQ(boxes.ShownBoxes().size(), 2u);

        // A third OK for the next pick, which leaves Slovensky stored for the following start.
        boxes.Answer(mrOk);
        Choose(1);
    }
    EXPECT_EQ(WindowTexts(), kGermanTexts) << "the language changes only at the next start";
    // No settings are passed, so the start reads the file the pick wrote.
    Start();
    EXPECT_EQ(MainForm->SouborMnu->title(), QString::fromUtf8("&Súbor"));
    EXPECT_EQ(SettingsForm->LanguageCmBox->currentIndex(), 1);
    EXPECT_EQ(Tag(SettingsForm->LanguageCmBox), 1);
}
