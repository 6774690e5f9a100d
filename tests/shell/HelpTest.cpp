/*
 * Drives the help system through the program's menus, the F1 key and direct calls, and checks
 * where the viewer opens, where it scrolls and where its links go. HelpTest builds on a started
 * program and writes an HTML help file into the program folder at the path HelpFilePath is
 * expected to produce. It then either lets the real viewer show that file or swaps in a recording
 * handler through SetHelpHandler. ScrollPosition handles pending events before it reads the
 * viewer's scroll bar, so that a scroll queued by the last request has been applied.
 */
#include "platform/Help.h"
#include "platform/UrlOpener.h"
#include "linearisation/LinearForm.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class HelpTest : public StartedProgram {
protected:
    void TearDown() override
    {
        // An empty handler brings back the real viewer. It is cleared before the base tear-down,
        // so no handler that captures this test outlives it.
        SetHelpHandler({});
        StartedProgram::TearDown();
    }

    // This is the name the first HelpFile case derives from tavro02en.hlp: the file part with
    // .html, in the program folder.
    QString HelpPath() const { return programFolder_.path() + "/tavro02en.html"; }

    // A help file long enough to scroll, with the anchors "index" and "1200"
    // far down.
    void WriteHelpFile()
    {
        // The 200 lines before "index" put that anchor below the first screen, so jumping to it
        // gives a position above zero. The 200 entries after it put "1200" further down, so that
        // jump scrolls further still.
        QByteArray html = "<html><body><h1>Top</h1>";
        for (int i = 0; i < 200; ++i)
            html += "<p>Line " + QByteArray::number(i) + "</p>";
        html += "<a name=\"index\"></a><h2>Index</h2>";
        for (int i = 0; i < 200; ++i)
            html += "<p>Entry " + QByteArray::number(i) + "</p>";
        // The anchor name is the context number that ShowHelpContext(1200) and the address
        // dialog's F1 ask for.
        html += "<a name=\"1200\"></a><h2>Input</h2>";
        for (int i = 0; i < 50; ++i)
            html += "<p>More " + QByteArray::number(i) + "</p>";
        html += "</body></html>";
        WriteHelp(html);
    }

    void WriteHelp(const QByteArray& html)
    {
        QFile file(HelpPath());
        // ASSERT_TRUE in a void helper returns only from this helper, and the calling test goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    // Filled in call order by the handler that RecordRequests installs, until TearDown clears it.
    std::vector<THelpRequest> requests_;
    void RecordRequests()
    {
        SetHelpHandler([this](const THelpRequest& request) { requests_.push_back(request); });
    }
};

int ScrollPosition()
{
    // Events are handled first, so a jump that is still queued has been carried out.
    QApplication::processEvents();
    return HelpViewer()->verticalScrollBar()->value();
}

TEST_F(HelpTest, AMissingFileIsNamedInAnInformationBox)
{
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // No help file was written, so the contents request can only report the missing path.
    MainForm->ObsahMnu->trigger();
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Information);
    EXPECT_EQ(boxes.Texts()[0], QString("The help file %1 was not found.").arg(HelpPath()));
    // A missing file creates no viewer window.
    EXPECT_EQ(HelpViewer(), nullptr);
}

TEST_F(HelpTest, ContentsIndexAndContextOpenTheFileAtTheirPlace)
{
    WriteHelpFile();
    MainForm->show();
    // The index menu opens at the "index" anchor, which lies below the top, hence a position above
    // zero.
    MainForm->RejstrikMnu->trigger();
    ASSERT_NE(HelpViewer(), nullptr);
    EXPECT_TRUE(HelpViewer()->isVisible());
    const int index = ScrollPosition();
    EXPECT_GT(index, 0);

    // Anchor 1200 lies below "index", so the position must grow.
    ShowHelpContext(1200, MainForm);
    EXPECT_GT(ScrollPosition(), index);
    ShowHelpContext(4711, MainForm); // no such anchor: the top
    EXPECT_EQ(ScrollPosition(), 0);
    ShowHelpContext(1200, MainForm);
    // Contents after a context request goes back to the top and reuses the same viewer; the child
    // count below checks that no second one was made.
    MainForm->ObsahMnu->trigger();
    EXPECT_EQ(ScrollPosition(), 0);
    EXPECT_EQ(MainForm->findChildren<QTextBrowser*>().size(), 1) << "one viewer window";

    // Closing the program closes the help.
    MessageBoxScript boxes;
    // mrYes is queued for any question that ApplClose asks.
    boxes.Answer(mrYes);
    ASSERT_TRUE(MainForm->ApplClose());
    // Lets the close finish before the viewer is looked for again.
    QApplication::processEvents();
    EXPECT_EQ(HelpViewer(), nullptr);
}

// The help opens centred over the window that asks for it (the main window's
// and the linearisation window's Help menus), at a size that shows a page of
// text, and never beyond the screen: near its edge it is moved in.
TEST_F(HelpTest, OpensOverTheAskingWindowAtAReadableSizeOnTheScreen)
{
    WriteHelpFile();
    // Available geometry leaves out the parts of the screen that panels reserve, so "on the
    // screen" means the usable area.
    const QRect screen = MainForm->screen()->availableGeometry();
    struct TCase {
        QWidget* window;
        QAction* contents;
        QPoint centre; // where the asking window's centre is put
        bool fits;     // a viewer centred there lies on the screen
    };
    // These are the main window centred, the linearisation window slightly off centre (still room
    // for a centred viewer), and the same window near the top-left corner, where a centred viewer
    // would stick out and must be moved to the corner.
    for (const TCase& c : {TCase{MainForm, MainForm->ObsahMnu, screen.center(), true},
                           TCase{LinearForm, LinearForm->HelpContMnu, screen.center() + QPoint(60, 50), true},
                           TCase{LinearForm, LinearForm->HelpContMnu, screen.topLeft() + QPoint(40, 30), false}}) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->show();
        const QRect frame = c.window->frameGeometry();
        // Shifts the window by the gap between the wanted centre and its frame's centre; the frame
        // is used so that the title bar counts.
        c.window->move(c.window->pos() + c.centre - frame.center());
        c.contents->trigger();
        QTextBrowser* viewer = HelpViewer();
        ASSERT_NE(viewer, nullptr);
        // Geometry is read only once the viewer is exposed, when its placement has taken effect.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
        const QRect placed = viewer->frameGeometry();
        EXPECT_TRUE(screen.contains(placed));
        const QFontMetrics metrics(viewer->font());
        // Seventy average characters wide and thirty lines high is the "page of text" the test
        // asks for.
        EXPECT_GE(viewer->width(), 70 * metrics.averageCharWidth());
        EXPECT_GE(viewer->height(), 30 * metrics.lineSpacing());
        if (c.fits)
            EXPECT_LE((placed.center() - c.window->frameGeometry().center()).manhattanLength(), 4); // its borders
        else
            EXPECT_EQ(placed.topLeft(), screen.topLeft());
        // The asking window is the parent, which keeps the viewer above it.
        EXPECT_EQ(viewer->parentWidget(), c.window);
        // Closing the viewer lets the next case get a new one, placed over its own window.
        QuitHelp();
        c.window->hide();
    }
}

// Only the file-name part of a language's help file name counts.
TEST(HelpFile, IsTheNamesFilePartInTheProgramFolderAsHtml)
{
    struct TCase {
        const char* name;
        const char* path;
    };
    for (const TCase& c : {TCase{"tavro02en.hlp", "/opt/t/tavro02en.html"},
                           TCase{"../../etc/passwd", "/opt/t/passwd.html"},
                           TCase{"/usr/share/x.hlp", "/opt/t/x.html"},
                           TCase{"C:\\Help\\tavro02cz.HLP", "/opt/t/tavro02cz.html"},
                           TCase{"help.v2.hlp", "/opt/t/help.v2.html"}, TCase{"plain", "/opt/t/plain.html"}})
        EXPECT_EQ(HelpFilePath("/opt/t/", c.name), QString(c.path)) << c.name;
}

// F1 asks for the context of the focused control or its nearest parent with
// one; without any, the contents.
TEST(HelpKey, AsksForTheNearestContextUpFromTheFocus)
{
    // This test has no fixture, so the handler records requests and no viewer ever opens.
    std::vector<THelpRequest> requests;
    SetHelpHandler([&](const THelpRequest& request) { requests.push_back(request); });
    InstallHelpKey();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* group = new QWidget(&dialog);
    auto* inGroup = new QLineEdit(group);
    (new QVBoxLayout(group))->addWidget(inGroup);
    auto* outside = new QPushButton("x", &dialog);
    layout->addWidget(group);
    layout->addWidget(outside);
    // Only the group has a context at first; the dialog gets one after the second key.
    SetHelpContext(group, 77);

    // The edit has no context, but its parent group has 77. The button and the dialog have none
    // yet, so the contents are asked for. After 55 is set on the dialog, the button's request
    // climbs to it. Shift+F1 is ignored, which leaves three requests.
    QTest::keyClick(inGroup, Qt::Key_F1);
    QTest::keyClick(outside, Qt::Key_F1);
    SetHelpContext(&dialog, 55);
    QTest::keyClick(outside, Qt::Key_F1);
    QTest::keyClick(inGroup, Qt::Key_F1, Qt::ShiftModifier); // not F1 alone
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].command, THelpCommand::Context);
    EXPECT_EQ(requests[0].context, 77);
    EXPECT_EQ(requests[1].command, THelpCommand::Contents);
    EXPECT_EQ(requests[2].context, 55);
    // No fixture tear-down runs here, so the handler is cleared by hand.
    SetHelpHandler({});
}

TEST_F(HelpTest, F1InAModalDialogShowsItsContextAboveIt)
{
    RecordRequests();
    MainForm->show();
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    QTest::keyClick(MainForm->Zalozka, Qt::Key_F1); // the main window: contents
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].command, THelpCommand::Contents);

    // These are handed to RunAdresaForm by reference.
    uint8_t addrParity = 192, baudCode = 15;
    // A zero-time timer fires inside the dialog's modal loop, so the key clicks reach the open
    // address dialog.
    QTimer::singleShot(0, [&] {
        // Recorded as the second request, with context 1200 from the address edit or a parent of
        // it.
        QTest::keyClick(AdresaForm->DAEdt, Qt::Key_F1);
        // The real viewer, over the dialog.
        SetHelpHandler({});
        WriteHelpFile();
        QTest::keyClick(AdresaForm->DAEdt, Qt::Key_F1);
        if (HelpViewer()) {
            EXPECT_EQ(HelpViewer()->parentWidget(), AdresaForm);
        }
        // Rejecting the dialog ends RunAdresaForm.
        AdresaForm->reject();
    });
    RunAdresaForm(addrParity, baudCode);
    // Only two requests were recorded, because the third F1 went to the real viewer.
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1].command, THelpCommand::Context);
    EXPECT_EQ(requests_[1].context, 1200);
    ASSERT_NE(HelpViewer(), nullptr);
    QuitHelp();
}

// A help file links to its own anchors, to the maker's web site and to a mail
// address. Clicking the web or mail link hands it to the desktop and leaves
// the page shown; the anchor link still moves within the page.
TEST_F(HelpTest, WebAndMailLinksGoToTheDesktopAndTheHelpStaysShown)
{
    // The three links come first and 300 lines follow, so the "far" anchor needs scrolling and the
    // links sit on the first screen.
    QByteArray html = "<html><body><h1>Top</h1><p><a href=\"https://www.example.com/\">Web</a> "
                      "<a href=\"mailto:info@example.com\">Mail</a> <a href=\"#far\">Far</a></p>";
    for (int i = 0; i < 300; ++i)
        html += "<p>Line " + QByteArray::number(i) + "</p>";
    html += "<a name=\"far\"></a><h2>Far</h2></body></html>";
    WriteHelp(html);

    QList<QUrl> opened;
    // The previous opener is kept and put back at the end, so the desktop handler is restored for
    // later tests.
    const UrlOpenerHandler previous = SetUrlOpenerHandler([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    MainForm->show();
    MainForm->ObsahMnu->trigger();
    QTextBrowser* viewer = HelpViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    // The page address before any click, used to show that the web and mail links did not navigate
    // the viewer.
    const QUrl helpPage = viewer->source();

    const auto click = [viewer](const QString& linkText) {
        const QTextCursor found = viewer->document()->find(linkText);
        ASSERT_FALSE(found.isNull()) << linkText.toStdString();
        QTextCursor inside(viewer->document());
        // One character into the match puts the click point inside the link text rather than on
        // its edge.
        inside.setPosition(found.selectionStart() + 1);
        QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, viewer->cursorRect(inside).center());
        QApplication::processEvents();
    };
    click("Web");
    click("Mail");
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://www.example.com/"), QUrl("mailto:info@example.com")}));
    // The viewer still shows the help page and its top, so the desktop links did not replace it.
    EXPECT_EQ(viewer->source(), helpPage);
    EXPECT_TRUE(viewer->toPlainText().startsWith("Top")) << viewer->toPlainText().left(40).toStdString();

    click("Far");
    EXPECT_GT(ScrollPosition(), 0);
    // The anchor link moved the page but was not handed to the opener.
    EXPECT_EQ(opened.size(), 2);
    SetUrlOpenerHandler(previous);
    QuitHelp();
}

} // namespace
