/*
 * Drives the started program's main window and about box through Qt Test. It covers the menu bar's
 * items and start states, F10, tab clicks against View menu choices and their help contexts, the
 * Monitoring page lock, maker links that ask before opening, the link scheme filter, shortcut
 * precedence over an edit's keys, and the [Maker] settings section. The fixtures write that
 * section into the program folder in their constructors, which gtest runs before SetUp. They may
 * replace the URL opener with a recorder, so links are only collected. Message boxes are answered
 * from a MessageBoxScript queue that also records their texts.
 */
#include "model/Definice.h"
#include "platform/Help.h"
#include "platform/UrlOpener.h"
#include "shell/MainForm.h"
#include "shell/SplForm.h"
#include "support/MakerSection.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"
#include "texts/Retezce.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every FrameTest starts with a [Maker] section that gives a name, a mail address and a web
// address, but no street, town or country.
class FrameTest : public StartedProgram {
protected:
    FrameTest()
    {
        WriteMakerSection(programFolder_.path(), "Name=Maker Ltd.\nEmail=info@example.com\nWeb=https://example.com/\n");
    }
    void TearDown() override
    {
        // The recorder captures this fixture. Clearing it before the base teardown keeps later
        // calls from reaching a destroyed fixture's vector.
        SetUrlOpenerHandler({});
        StartedProgram::TearDown();
    }

    // Links the desktop would open.
    void RecordLinks()
    {
        // Returning true reports the link as opened, so callers go on as after a successful open
        // while the URL is only stored.
        SetUrlOpenerHandler([this](const QUrl& url) {
            opened_.push_back(url.toString());
            return true;
        });
    }
    std::vector<QString> opened_;

    // Clicks the middle of the page's tab, as a user would. A tab click resets the Tools page's
    // displays, while a View menu item does not.
    void ClickTab(QWidget* page)
    {
        QTabBar* bar = MainForm->Zalozka->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MainForm->Zalozka->indexOf(page)).center());
    }
};

// Each menu as its items stand, "-" for a separator; an item as caption,
// shortcut and its state at start.
TEST_F(FrameTest, MenusHoldTheirItemsWithCaptionsShortcutsAndStartStates)
{
    // The defaults serve separators, which are written as just {"-"}; real items give all five
    // fields.
    struct TItem {
        const char* name;
        const char* caption = "";
        const char* shortcut = "";
        bool enabled = false;
        bool visible = false;
    };
    struct TMenu {
        const char* name;
        const char* title;
        std::vector<TItem> items;
    };
    const std::vector<TMenu> menus = {
        {"SouborMnu", "&File",
         {{"LoadConfMnu", "&Load Configuration", "Ctrl+L", true, true},
          {"SaveConfMnu", "&Save Configuration", "Ctrl+S", false, true},
          {"-"},
          {"PrintSetupMnu", "Printer Setup", "", true, true},
          {"PrintMnu", "&Print Configuration", "Ctrl+P", false, true},
          {"-"},
          {"KonecMnu", "&Exit", "Ctrl+X", true, true}}},
        {"UpravyMnu", "Edit", {{"ZpetMnu", "&Undo", "Ctrl+Z", false, true}}},
        {"PrevodnikMnu", "&Transmitter",
         {{"ReadConfMnu", "&Read Configuration", "F5", true, true},
          {"WriteConfMnu", "&Write Configuration", "F6", false, true},
          {"-"},
          {"ZaklKonfigMnu", "Set &Default Configuration", "", false, true},
          {"-"},
          {"ConfigRetMnu", "View Ordering Code", "F7", false, true},
          {"ReadProCasMnu", "Read Working Time", "F8", false, true},
          {"-"},
          {"ReadPVMnu", "Read Primary Variable Value", "F4", false, true},
          {"ReadTemperCJMnu", "Read Cold Junction Teperature", "", false, true},
          {"-"},
          {"MonStartMnu", "Monitoring START", "Ctrl+M", true, true},
          {"MonStopMnu", "Monitoring STOP", "Ctrl+B", false, false}, // hidden, so not enabled
          {"MonGrafMnu", "View the Monitoring Graph", "Ctrl+G", true, true},
          {"MonParMnu", "Monitoring Parameters", "", true, true}}},
        {"ZobrazitMnu", "&View",
         {{"KonfiguraceMnu", "&Input", "", true, true},
          {"Vystupnproud1", "&Output", "", true, true},
          {"InformaceMnu", "&Information", "", true, true},
          {"NastrojeMnu", "&Tools", "", true, true},
          {"MonitorMnu", "&Monitoring", "", true, true}}},
        {"SettingsMnu", "&Settings", {{"OptionsMnu", "Options", "", true, true}}},
        {"NapovedaMnu", "&Help",
         {{"ObsahMnu", "&Contents", "F1", true, true},
          {"RejstrikMnu", "&Index", "Ctrl+F1", true, true},
          {"-"},
          {"WEBMnu", "Browse &WWW site", "", true, true},
          {"OAplikaciMnu", "&About ...", "", true, true}}},
    };
    // Menu bar order is read through each title action's menu object name.
    QStringList titles;
    for (QAction* title : MainForm->MainMenu1->actions())
        titles << title->menu()->objectName();
    EXPECT_EQ(titles, QStringList({"SouborMnu", "UpravyMnu", "PrevodnikMnu", "ZobrazitMnu", "SettingsMnu",
                                   "NapovedaMnu"}));
    for (const TMenu& expected : menus) {
        SCOPED_TRACE(expected.name);
        auto* menu = MainForm->findChild<QMenu*>(expected.name);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString(expected.title));
        const QList<QAction*> actions = menu->actions();
        // Checking the count first keeps the indexed loop inside expected.items.
        ASSERT_EQ(actions.size(), qsizetype(expected.items.size()));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const TItem& item = expected.items[size_t(i)];
            SCOPED_TRACE(item.name);
            if (QString(item.name) == "-") {
                EXPECT_TRUE(actions[i]->isSeparator());
                continue;
            }
            EXPECT_EQ(actions[i]->objectName(), QString(item.name));
            EXPECT_EQ(actions[i]->text(), QString(item.caption));
            EXPECT_EQ(actions[i]->shortcut(), QKeySequence(item.shortcut));
            EXPECT_EQ(actions[i]->isEnabled(), item.enabled);
            EXPECT_EQ(actions[i]->isVisible(), item.visible);
        }
    }
}

TEST_F(FrameTest, F10OpensTheFileMenu)
{
    MainForm->show();
    MainForm->activateWindow();
    // F10 goes to the active window, so the test waits for activation before pressing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    QTest::keyClick(MainForm, Qt::Key_F10);
    EXPECT_TRUE(MainForm->SouborMnu->isVisible());
    // Closes the popup so the open menu does not take input in later tests.
    MainForm->SouborMnu->close();
}

// A tab click resets the Tools page's displays; the View menu shows the page
// as it was left. The page control takes the chosen page's help context.
TEST_F(FrameTest, ToolsTabResetsItsDisplaysAndTheViewMenuDoesNot)
{
    MainForm->show();
    QApplication::processEvents();
    auto dirty = [] {
        MainForm->PVLbl->setText(" 12.5");
        MainForm->VProudLbl->setText("7.000 V");
        MainForm->RezTPrLbl->setVisible(true);
        MainForm->SignChybyCB->setVisible(true);
        MainForm->SignChybyLbl->setVisible(false);
        MainForm->VystProudGg->setValue(40);
        MainForm->HodnTemperCJLbl->setText("23.4 °C");
    };
    struct TCase {
        int typeIndex;
        const char* output;
    };
    // After the reset, type index 34 shows the output as 0.000 V and index 1 as 0.000 mA. So the
    // reset takes its unit from RVCVar.TypeIndex.
    for (const TCase& c : {TCase{34, "0.000 V"}, TCase{1, "0.000 mA"}}) {
        RVCVar.TypeIndex = uint8_t(c.typeIndex);
        // The Output page is chosen first, so the click on the Tools tab is a real page change.
        MainForm->Vystupnproud1->trigger();
        dirty();
        ClickTab(MainForm->TabSheet8);
        ASSERT_EQ(MainForm->Zalozka->currentWidget(), MainForm->TabSheet8);
        EXPECT_EQ(MainForm->PVLbl->text(), QString("0"));
        EXPECT_EQ(MainForm->VProudLbl->text(), QString(c.output));
        EXPECT_FALSE(MainForm->RezTPrLbl->isVisible());
        EXPECT_FALSE(MainForm->SignChybyCB->isVisible());
        EXPECT_TRUE(MainForm->SignChybyLbl->isVisible());
        EXPECT_EQ(MainForm->VystProudGg->value(), 0);
        EXPECT_EQ(MainForm->HodnTemperCJLbl->text(), QString("°C"));
        // 1900 is the context a Tools tab click leaves on the page control. The Monitoring and
        // Output tabs give 2200 and 1200 below.
        EXPECT_EQ(HelpContextOf(MainForm->Zalozka), 1900);
    }

    const std::pair<QAction*, QWidget*> views[] = {
        {MainForm->KonfiguraceMnu, MainForm->TabSheet6}, {MainForm->Vystupnproud1, MainForm->TabSheet11},
        {MainForm->InformaceMnu, MainForm->TabSheet7},   {MainForm->MonitorMnu, MainForm->TabSheet9},
        {MainForm->NastrojeMnu, MainForm->TabSheet8}};
    // The loop ends on the Tools page chosen by menu. Its displays keep the dirty values, unlike
    // after the tab click above.
    for (const auto& [item, page] : views) {
        dirty();
        item->trigger();
        EXPECT_EQ(MainForm->Zalozka->currentWidget(), page) << item->objectName().toStdString();
    }
    EXPECT_EQ(MainForm->PVLbl->text(), QString(" 12.5"));
    EXPECT_EQ(MainForm->VystProudGg->value(), 40);
    EXPECT_EQ(HelpContextOf(MainForm->Zalozka), 1900) << "the View menu sets no context";

    // Only tab clicks change the context: first Monitoring, then Output.
    ClickTab(MainForm->TabSheet9);
    EXPECT_EQ(HelpContextOf(MainForm->Zalozka), 2200);
    ClickTab(MainForm->TabSheet11);
    EXPECT_EQ(HelpContextOf(MainForm->Zalozka), 1200);
}

// While monitoring runs, a page change ends on the Monitoring page; the page
// control keeps the context of the page chosen.
TEST_F(FrameTest, MonitoringKeepsItsPage)
{
    // A global flag; it is set back to 0 at the end. The checks only EXPECT, so that reset is
    // always reached.
    MonitorActive = 1;
    for (QWidget* page : {MainForm->TabSheet11, MainForm->TabSheet8}) {
        MainForm->Zalozka->ShowPage(page);
        MainForm->PVLbl->setText(" 12.5");
        // ZalozkaChange is called directly after ShowPage, running the page-change handler for the
        // page just shown.
        MainForm->ZalozkaChange(MainForm->Zalozka);
        EXPECT_EQ(MainForm->Zalozka->currentWidget(), MainForm->TabSheet9);
        EXPECT_EQ(HelpContextOf(MainForm->Zalozka), HelpContextOf(page));
        EXPECT_EQ(MainForm->PVLbl->text(), QString(" 12.5")) << "the Tools page was not shown";
    }
    MonitorActive = 0;
}

TEST_F(FrameTest, LinksAskFirstAndOpenOnlyOnYes)
{
    MessageBoxScript boxes;
    RecordLinks();
    // Answers are used in order. The first question gets No and nothing opens; the second gets Yes
    // and the mail link opens.
    boxes.Answer(mrNo).Answer(mrYes);
    MainForm->MakerEmailLblClick(MainForm->MakerEmailLbl);
    EXPECT_TRUE(opened_.empty());
    MainForm->MakerEmailLblClick(MainForm->MakerEmailLbl);
    EXPECT_EQ(opened_, std::vector<QString>{"mailto:info@example.com"});

    boxes.Answer(mrNo).Answer(mrYes);
    SplForm->MakerWwwLblClick(SplForm->MakerWwwLbl); // the about box's label
    EXPECT_EQ(opened_.size(), 1u);
    SplForm->MakerWwwLblClick(SplForm->MakerWwwLbl);
    EXPECT_EQ(opened_.back(), QString("https://example.com/"));
    EXPECT_EQ(boxes.Texts(), QStringList({"Do you want to send e-mail to info@example.com now?",
                                          "Do you want to send e-mail to info@example.com now?",
                                          "Do you want to connect to https://example.com/ now?",
                                          "Do you want to connect to https://example.com/ now?"}));

    // The web menu item opens the site without a question, so there are still four boxes and a
    // third link is opened.
    MainForm->WEBMnu->trigger(); // without a question
    EXPECT_EQ(boxes.ShownBoxes().size(), 4u);
    EXPECT_EQ(opened_.size(), 3u);

    // An address of another kind is no link: no question, nothing opened.
    MainForm->Maker.Web = "file:///usr/bin/xterm";
    MainForm->MakerWwwLblClick(MainForm->MakerWwwLbl);
    MainForm->WEBMnu->trigger();
    EXPECT_EQ(boxes.ShownBoxes().size(), 4u);
    EXPECT_EQ(opened_.size(), 3u);
}

TEST_F(FrameTest, InformationPageLinksLightUpUnderThePointerAndOpenOnAClick)
{
    MessageBoxScript boxes;
    RecordLinks();
    // The page is enabled and shown so that its labels are exposed and can receive pointer moves.
    MainForm->TabSheet7->setEnabled(true);
    MainForm->show();
    MainForm->Zalozka->ShowPage(MainForm->TabSheet7);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    QLabel* email = MainForm->MakerEmailLbl;
    QLabel* web = MainForm->MakerWwwLbl;
    // Both style sheets in one string: the label under the pointer is red and the other is blue.
    auto colours = [&] { return email->styleSheet().toStdString() + " / " + web->styleSheet().toStdString(); };
    QTest::mouseMove(email, email->rect().center());
    EXPECT_EQ(colours(), "color: red; / color: blue;");
    QTest::mouseMove(web, web->rect().center());
    EXPECT_EQ(colours(), "color: blue; / color: red;");
    QTest::mouseMove(MainForm->Panel1, QPoint(2, 2));
    EXPECT_EQ(colours(), "color: blue; / color: blue;");
    QTest::mouseMove(web, web->rect().center());
    // Leaving the web label for the page's bottom edge, rather than for Panel1, also turns it blue
    // again.
    QTest::mouseMove(MainForm->TabSheet7, QPoint(2, MainForm->TabSheet7->height() - 2));
    EXPECT_EQ(colours(), "color: blue; / color: blue;");

    boxes.Answer(mrYes);
    // A real mouse click goes through the same question as the click handler called in the test
    // above.
    QTest::mouseClick(web, Qt::LeftButton, {}, web->rect().center());
    EXPECT_EQ(boxes.Texts(), QStringList{"Do you want to connect to https://example.com/ now?"});
    EXPECT_EQ(opened_, std::vector<QString>{"https://example.com/"});
}

TEST(LinkSchemes, OnlyMailAndWebLinksOpen)
{
    int reached = 0;
    // The comma expression counts the call, then reports the link as opened.
    SetUrlOpenerHandler([&](const QUrl&) { return ++reached, true; });
    struct TCase {
        const char* link;
        bool opens;
    };
    // Only mailto, http and https open, with the scheme matched regardless of case. Other schemes,
    // a host without a scheme and an empty link return false without reaching the handler.
    for (const TCase& c : {TCase{"mailto:info@example.com", true}, TCase{"http://example.com", true},
                           TCase{"HTTPS://example.com/x", true}, TCase{"file:///usr/bin/xterm", false},
                           TCase{"javascript:alert(1)", false}, TCase{"ftp://example.com", false},
                           TCase{"www.example.com", false}, TCase{"", false}}) {
        const int before = reached;
        EXPECT_EQ(OpenLink(QUrl(c.link)), c.opens) << c.link;
        EXPECT_EQ(reached - before, c.opens ? 1 : 0) << c.link;
    }
    // Cleared here because this plain test has no fixture TearDown to do it.
    SetUrlOpenerHandler({});
}

// A menu item's shortcut comes before the edit's own use of the key, as long
// as the item can be chosen.
TEST_F(FrameTest, MenuShortcutsComeBeforeAnEditsOwnKeys)
{
    MessageBoxScript boxes;
    MainForm->show();
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    MainForm->Zalozka->ShowPage(MainForm->TabSheet11);
    QLineEdit* edit = MainForm->ROLEdt;
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "4.5");
    edit->selectAll();

    boxes.Answer(mrNo);
    // The File menu's Exit item owns Ctrl+X. It asks about closing, that question is answered No,
    // and the selected text is not cut.
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(boxes.Texts(), QStringList{"Do you really want to close application?"});
    EXPECT_EQ(edit->text(), QString("4.5")) << "not cut";

    // "&Undo" is disabled: the edit keeps Ctrl+Z.
    ASSERT_FALSE(MainForm->ZpetMnu->isEnabled());
    QTest::keyClick(edit, Qt::Key_Delete);
    // Delete clears the selection; the edit's own Ctrl+Z then undoes that and brings back 4.5.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString("4.5"));

    // A locked File menu does not take Ctrl+X either.
    MainForm->SouborMnu->setEnabled(false);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    // Now the edit's own cut empties it, and no further box is shown.
    EXPECT_EQ(edit->text(), QString(""));
    EXPECT_EQ(boxes.ShownBoxes().size(), 1u);
}

// ---- [Maker] -------------------------------------------------------------------------

struct TMakerCase {
    const char* name; // of the test
    const char* lines;
    std::vector<const char*> shown; // labels with a text
};

// Gives gtest the case's name to print for a parameter, instead of the struct's raw bytes.
void PrintTo(const TMakerCase& c, std::ostream* out)
{
    *out << c.name;
}

class MakerTest : public StartedProgram, public ::testing::WithParamInterface<TMakerCase> {
protected:
    MakerTest()
    {
        if (GetParam().lines)
            WriteMakerSection(programFolder_.path(), GetParam().lines);
    }
};

TEST_P(MakerTest, ShowsWhatTheSettingsGiveAndHidesTheRest)
{
    const char* names[] = {"MakerNameLbl", "MakerStreetLbl", "MakerTownLbl", "MakerCountryLbl", "MakerEmailLbl",
                           "MakerWwwLbl"};
    // Each label is checked in both the Information page and the about box. Visibility is taken
    // relative to the window, so a window not on screen still counts.
    for (QWidget* window : std::initializer_list<QWidget*>{MainForm->TabSheet7, SplForm}) {
        for (const char* name : names) {
            SCOPED_TRACE(name);
            auto* label = window->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr);
            const bool shown = std::find_if(GetParam().shown.begin(), GetParam().shown.end(), [&](const char* n) {
                                   return QString(n) == name;
                               }) != GetParam().shown.end();
            // A label is visible exactly when it has text, and no text contains '<'.
            EXPECT_EQ(label->isVisibleTo(window), shown);
            EXPECT_EQ(label->text().isEmpty(), !shown);
            EXPECT_FALSE(label->text().contains('<'));
        }
    }
    // The web menu item follows the Information page's web label: it is enabled only when a web
    // address is shown.
    const bool web = MainForm->findChild<QLabel*>("MakerWwwLbl")->isVisibleTo(MainForm->TabSheet7);
    EXPECT_EQ(MainForm->WEBMnu->isEnabled(), web);
}

// NameAndWeb expects a lower-case key, and a key with spaces around '=' and a trailing space in
// its value, to be read as name and web. Its empty Street gives a hidden label.
INSTANTIATE_TEST_SUITE_P(
    Sections, MakerTest,
    ::testing::Values(
        TMakerCase{"Full", "Name=Maker Ltd.\nStreet=Main Street 1\nTown=12345 Town\nCountry=Country\n"
                   "Email=info@example.com\nWeb=https://example.com\n",
                   {"MakerNameLbl", "MakerStreetLbl", "MakerTownLbl", "MakerCountryLbl", "MakerEmailLbl",
                    "MakerWwwLbl"}},
        TMakerCase{"NameAndWeb", "name=Maker Ltd.\nStreet=\nWEB = https://example.com \n", {"MakerNameLbl", "MakerWwwLbl"}},
        TMakerCase{"MailOnly", "Email=info@example.com\n", {"MakerEmailLbl"}},
        TMakerCase{"NoSection", nullptr, {}}),
    [](const ::testing::TestParamInfo<TMakerCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, MakerTextsNameTheAddressesInTheHints)
{
    // The fixture's web address is shown as written, and each tooltip puts its text between single
    // spaces.
    EXPECT_EQ(MainForm->MakerWwwLbl->text(), QString("https://example.com/"));
    EXPECT_EQ(SplForm->MakerEmailLbl->toolTip(), QString(" Send e-mail to info@example.com "));
    EXPECT_EQ(MainForm->MakerWwwLbl->toolTip(), QString(" Connect to web server https://example.com/ "));
    EXPECT_EQ(MainForm->PrevodnikLoadBtn->toolTip(), QString(" Read Configuration from Transmitter "));
    EXPECT_EQ(MainForm->MC2smyslCB->toolTip(), QString(" Limit comparator 2 switching polarity. "));
    // Read, never written: the close writes the other sections.
    MessageBoxScript boxes;
    boxes.Answer(mrYes);
    // The close question is answered Yes, so the settings file is written.
    ASSERT_TRUE(MainForm->ApplClose());
    QFile file(programFolder_.path() + "/Tavro02.INI");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file must start with the [Maker] lines exactly as written by the fixture, followed
    // directly by the next section.
    EXPECT_TRUE(written.startsWith("[Maker]\nName=Maker Ltd.\nEmail=info@example.com\nWeb=https://example.com/\n["))
        << written.left(200).toStdString();
}

} // namespace
