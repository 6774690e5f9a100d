/*
 * Runs the dialog in which the operator edits the global LinPom and its point tables PoleLnTb
 * (linearisation) and PoleKPoln (cold junction). Each table has a text grid; a grid tagged 1 holds
 * typed rows not yet parsed. StrGrd2PoleLnTb and StrGrd2PoleKPoln turn a grid into its table and
 * return true on a refused cell, and PoleLnTb2StrGrd and PoleKPoln2StrGrd write a table back and
 * replot it. The approximation commands parse pending rows, fit, and show the errors in GraphForm.
 * LinChanged and the edited flags, set by typing, decide what OK asks; each combo's tag holds its
 * previous item.
 */
#include "linearisation/LinearForm.h"

#include "editor/EntryChecks.h"
#include "editor/EntryFilter.h"
#include "editor/ProgramChange.h"
#include "linearisation/GraphForm.h"
#include "linearisation/LinReport.h"
#include "linearisation/PointTables.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialogs.h"
#include "platform/XYPlot.h"
#include "shell/MainForm.h"
#include "shell/Printing.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTableWidget>

TLinearForm* LinearForm = nullptr;
// These are the plot coordinates of the last right click, in the clicked plot's axis units;
// AddPointPMnuClick writes them into the shown page's grid.
double ClickX = 0;
double ClickY = 0;

namespace {

// Reports the edit start (the text the cell had when its editor opened) and
// every change the operator types into the editor.
class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(TLinearForm* form, QTableWidget* grid) : QStyledItemDelegate(grid), form_(form), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line editor reports typing. textEdited fires for keystrokes and not for text set
        // by the program, so only the operator's changes mark a table edited.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, form_,
                    [form = form_, grid = grid_](const QString& text) { form->BodyLinSGrdSetEditText(grid, text); });
        // open_ is a QPointer, so it becomes null once the editor is destroyed and
        // CommitOpenEditor then emits nothing.
        open_ = editor;
        openIndex_ = index;
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cell's text at the moment the editor opens becomes the reference that
        // BodyLinSGrdSetEditText compares typed text with.
        QStyledItemDelegate::setEditorData(editor, index);
        form_->BodyLinSGrdGetEditText(grid_, index.data().toString());
    }
    // Puts what an open editor holds into its cell, so that a command run
    // from the menu (which takes no focus) parses what the operator typed.
    void CommitOpenEditor()
    {
        // The indexWidget check confirms that the remembered editor is still the one shown in that
        // cell; otherwise nothing is committed.
        if (open_ && openIndex_.isValid() && grid_->indexWidget(openIndex_) == open_)
            emit commitData(open_);
    }

protected:
    // The program losing the keyboard to another program (its window
    // minimised, another program's window clicked) is no end of the edit:
    // the cell's editor stays open with what was typed and its caret, and
    // gets the keyboard back with the window. Any other loss of focus
    // commits and closes it as before; so does the window's closing while
    // another program has the keyboard, which no loss of focus follows.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // No active window in this application means another program has the keyboard.
        if (!QApplication::activeWindow()) {
            // Returning false here, without calling the base filter, keeps that filter from
            // committing and closing the editor on this focus loss.
            if (event->type() == QEvent::FocusOut &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason && form_->isVisible())
                return false;
            // A hide while the form itself is not visible is the window closing. The typed text is
            // committed to its cell before the editor closes, since no focus loss will follow to
            // do it.
            if (event->type() == QEvent::Hide && !form_->isVisible()) {
                auto* editor = static_cast<QWidget*>(object);
                emit commitData(editor);
                emit closeEditor(editor);
                return false;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TLinearForm* form_;
    QTableWidget* grid_;
    mutable QPointer<QWidget> open_;
    mutable QPersistentModelIndex openIndex_;
};

QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    // A cell without an item reads as empty.
    return item ? item->text() : QString();
}

void CommitEditor(QTableWidget* grid)
{
    // A grid with another delegate has no open editor to commit here.
    if (auto* delegate = dynamic_cast<TGridDelegate*>(grid->itemDelegate()))
        delegate->CommitOpenEditor();
}

// Bubble passes that exchange neighbours only when the left X is strictly
// greater: equal X keep their order.
template <typename Table>
void SortByX(Table& table)
{
    // Each pass moves the largest remaining X to position last, which then shrinks by one, and the
    // passes stop once one exchanges nothing. Example: X 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3
    // in the first pass, and the second pass exchanges nothing. Each Y moves with its X. A Count
    // of 0 or 1 skips the loop.
    int last = table.Count - 1;
    bool exchanged = true;
    while (exchanged && last > 0) {
        exchanged = false;
        for (int i = 0; i < last; ++i)
            if (table.X[i] > table.X[i + 1]) {
                std::swap(table.X[i], table.X[i + 1]);
                std::swap(table.Y[i], table.Y[i + 1]);
                exchanged = true;
            }
        --last;
    }
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& title)
{
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

TLinearForm::TLinearForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpContext(this, hcLinearisation);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // A QDialog has no menu bar of its own, so setMenuBar puts the bar at the top of the form's
    // layout.
    FormLayout->setMenuBar(MainMenu1);
    FileMnu = AddMenu(MainMenu1, "FileMnu", QStringLiteral("File"));
    LoadLnMnu = AddItem(FileMnu, "LoadLnMnu", QStringLiteral("Load the Linearization Parameters"));
    SaveLnMnu = AddItem(FileMnu, "SaveLnMnu", QStringLiteral("Save the Linearization Parameters"));
    FileMnu->addSeparator();
    PrnSetMnu = AddItem(FileMnu, "PrnSetMnu", QStringLiteral("Printer Setup"));
    PrnLnTMnu = AddItem(FileMnu, "PrnLnTMnu", QStringLiteral("Print the Linearization Parameters"));
    UpravyMnu = AddMenu(MainMenu1, "UpravyMnu", QStringLiteral("Edit"));
    EdtLnTMnu = AddItem(UpravyMnu, "EdtLnTMnu", QStringLiteral("Edit the Linear Table"));
    EdtKPMnu = AddItem(UpravyMnu, "EdtKPMnu", QStringLiteral("Edit the Cold Junction Compensation"));
    EntRkoefMnu = AddItem(UpravyMnu, "EntRkoefMnu", QStringLiteral("Edit the Sensor-Specific Characterization"));
    UpravyMnu->addSeparator();
    ClearBodyLinMnu = AddItem(UpravyMnu, "ClearBodyLinMnu", QStringLiteral("Clear the Table for Linearization"));
    ClearBodyKPolnMnu =
        AddItem(UpravyMnu, "ClearBodyKPolnMnu", QStringLiteral("Clear the Table for Cold Junction Compensation"));
    SetDefaultLnTMnu = AddItem(UpravyMnu, "SetDefaultLnTMnu", QStringLiteral("Set Default Linearization"));
    SetDefaultKPMnu =
        AddItem(UpravyMnu, "SetDefaultKPMnu", QStringLiteral("Set Default Linearization and CJ Compensation"));
    PrepocitatMnu = AddMenu(MainMenu1, "PrepocitatMnu", QStringLiteral("Approximation"));
    PrepLinPolnMnu = AddItem(PrepocitatMnu, "PrepLinPolnMnu", QStringLiteral("&Linearization"));
    PrepKPolnMnu = AddItem(PrepocitatMnu, "PrepKPolnMnu", QStringLiteral("&Cold Junction Compensation"));
    ZobrazitgrafMnu = AddMenu(MainMenu1, "ZobrazitgrafMnu", QStringLiteral("Graph"));
    ZobrLinPolnMnu = AddItem(ZobrazitgrafMnu, "ZobrLinPolnMnu", QStringLiteral("&Linearization"));
    ZobrKPolnMnu = AddItem(ZobrazitgrafMnu, "ZobrKPolnMnu", QStringLiteral("&Cold Junction Compensation"));
    HelpMnu = AddMenu(MainMenu1, "HelpMnu", QStringLiteral("Help"));
    HelpContMnu = AddItem(HelpMnu, "HelpContMnu", QStringLiteral("Contents"));
    HelpIdxMnu = AddItem(HelpMnu, "HelpIdxMnu", QStringLiteral("Index"));
    HelpIdxMnu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    HelpIdxMnu->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the dialog itself keeps Ctrl+F1 working while the Help menu is closed,
    // and only within this window.
    addAction(HelpIdxMnu);

    LinPopupMnu = new QMenu(this);
    LinPopupMnu->setObjectName(QStringLiteral("LinPopupMnu"));
    // The two coordinate items get their text on each right click on a plot; their tags hold the
    // unit codes that the text names.
    XcoorM = AddItem(LinPopupMnu, "XcoorM", QString());
    YcoorM = AddItem(LinPopupMnu, "YcoorM", QString());
    LinPopupMnu->addSeparator();
    AddPointPMnu = AddItem(LinPopupMnu, "AddPointPMnu", QStringLiteral("Add Coordinates to the Table"));
    ClipBrdCopyPMnu = AddItem(LinPopupMnu, "ClipBrdCopyPMnu", QStringLiteral("Copy Graph to the Clipboard"));

    SetHelpContext(PrepocitatMnu, hcLinearisation);
    SetHelpContext(LinPopupMnu, hcLinearisation);
    SetHelpContext(ZobrazitgrafMnu, hcGraph);
    SetHelpContext(FileMnu, hcLinearisationFile);
    SetHelpContext(UpravyMnu, hcLinearisationFile);
    SetHelpContext(HelpMnu, 900);

    // Both plots show their points as red 7-pixel ellipses with no connecting line. Both pass
    // mouse releases, together with the plot, to KPoln_XYPlotMouseUp.
    for (Tsp_XYPlot* plot : {Lin_XYPlot, KPoln_XYPlot}) {
        auto* line = new Tsp_XYLine(plot);
        line->SetLineVisible(false);
        line->SetPointKind(Tsp_PointKind::Ellipse);
        line->SetPointSize(7, 7);
        line->SetPointColor(Qt::red);
        (plot == Lin_XYPlot ? Lin_XYLine : KPoln_XYLine) = line;
        connect(plot, &Tsp_XYPlot::MouseUp, this,
                [this, plot](Qt::MouseButton button, QPoint position) { KPoln_XYPlotMouseUp(plot, button, position); });
    }
    // The linearisation plot's value axis spans Start to End of Y; the
    // cold-junction table has no such extent, so its axis follows the points.
    KPoln_XYPlot->LeftAxis.SetAutoMin(true);
    KPoln_XYPlot->LeftAxis.SetAutoMax(true);

    for (QTableWidget* grid : {LnTStrGrd, KPStrGrd}) {
        grid->setColumnCount(2);
        // There is one row per table slot, and every cell gets an item up front, because WriteCell
        // sets the item's text without checking for null.
        grid->setRowCount(grid == LnTStrGrd ? LinPointCapacity : CjPointCapacity);
        grid->setItemDelegate(new TGridDelegate(this, grid));
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < 2; ++c)
                grid->setItem(r, c, new QTableWidgetItem);
    }
    // Leaving a grid is detected from the application's focus changes rather than the grid's own
    // focus events, so moving into a cell editor inside the grid does not count as leaving. The
    // destructor disconnects this.
    connect(qApp, &QApplication::focusChanged, this, &TLinearForm::FocusChanged);

    // Start and End of the extent are shown only; they are never enabled,
    // so they leave nothing to check.
    for (QLineEdit* edit : {ZacXEdt, KonXEdt, ZacYEdt, KonYEdt})
        TEntryFilter::Instance().Register(edit, [this, edit] { OrizniEdit(edit); }, {});
    for (int e = 0; e < RtdEntryCount; ++e) {
        QLineEdit* edit = RtdEdit(TRtdEntry(e));
        TEntryFilter::Instance().Register(
            edit, [this, edit] { OrizniEdit(edit); }, [this, edit] { return UpravEdit(edit); });
    }

    connect(LoadLnMnu, &QAction::triggered, this, &TLinearForm::LoadLnMnuClick);
    connect(SaveLnMnu, &QAction::triggered, this, &TLinearForm::SaveLnMnuClick);
    connect(PrnSetMnu, &QAction::triggered, this, &TLinearForm::PrnSetMnuClick);
    connect(PrnLnTMnu, &QAction::triggered, this, &TLinearForm::PrnLnTMnuClick);
    connect(EdtLnTMnu, &QAction::triggered, this, [this] { ShowPage(LinearTab); });
    connect(EdtKPMnu, &QAction::triggered, this, [this] { ShowPage(KompenzTab); });
    connect(EntRkoefMnu, &QAction::triggered, this, [this] { ShowPage(RkoefTab); });
    // A null sender makes the clear run without the confirmation question, which ClearGrid asks
    // only for a push button; the buttons below pass themselves so that they get it.
    connect(ClearBodyLinMnu, &QAction::triggered, this, [this] { ClearBodyLinMnuClick(nullptr); });
    connect(ClearBodyKPolnMnu, &QAction::triggered, this, [this] { ClearBodyKPolnMnuClick(nullptr); });
    connect(SetDefaultLnTMnu, &QAction::triggered, this, [this] { Default2LinPom(true); });
    connect(SetDefaultKPMnu, &QAction::triggered, this, [this] { Default2LinPom(true); });
    connect(PrepLinPolnMnu, &QAction::triggered, this, &TLinearForm::PrepLinPolnMnuClick);
    connect(PrepKPolnMnu, &QAction::triggered, this, &TLinearForm::PrepKPolnMnuClick);
    connect(ZobrLinPolnMnu, &QAction::triggered, this, &TLinearForm::ZobrLinPolnMnuClick);
    connect(ZobrKPolnMnu, &QAction::triggered, this, &TLinearForm::ZobrKPolnMnuClick);
    connect(HelpContMnu, &QAction::triggered, this, [this] { ShowHelpContents(this); });
    connect(HelpIdxMnu, &QAction::triggered, this, [this] { ShowHelpIndex(this); });
    connect(AddPointPMnu, &QAction::triggered, this, &TLinearForm::AddPointPMnuClick);
    connect(ClipBrdCopyPMnu, &QAction::triggered, this, &TLinearForm::ClipBrdCopyPMnuClick);

    connect(LnT2GrafPointsBtn, &QPushButton::clicked, this, &TLinearForm::PrepLinPolnMnuClick);
    connect(KP2GrafPointsBtn, &QPushButton::clicked, this, &TLinearForm::PrepKPolnMnuClick);
    connect(ClearBodyLnTBtn, &QPushButton::clicked, this, [this] { ClearBodyLinMnuClick(ClearBodyLnTBtn); });
    connect(ClrTabKPolnBtn, &QPushButton::clicked, this, [this] { ClearBodyKPolnMnuClick(ClrTabKPolnBtn); });
    connect(Rtd1BKlbR0RBtn, &QRadioButton::clicked, this, &TLinearForm::Rtd1BKlbR0RBtnClick);
    connect(Rtd1BKlbRtRBtn, &QRadioButton::clicked, this, &TLinearForm::Rtd1BKlbR0RBtnClick);
    connect(Rtpol_NormaBtn, &QPushButton::clicked, this, &TLinearForm::Rtpol_NormaBtnClick);
    connect(RtdKoefVypocMnu, &QPushButton::clicked, this, &TLinearForm::RtdKoefVypocMnuClick);
    connect(OKBtn, &QPushButton::clicked, this, &TLinearForm::OKBtnClick);
    connect(StornoBtn, &QPushButton::clicked, this, &TLinearForm::StornoBtnClick);
    connect(LinearPageCtrl, &TPageControl::UserChanged, this, &TLinearForm::LinearPageCtrlChange);
    // activated is emitted only for the operator's choice, so items set by the program run none of
    // these handlers.
    connect(JednCB, &QComboBox::activated, this, &TLinearForm::JednCBChange);
    connect(UsrLinDesPntCB, &QComboBox::activated, this, &TLinearForm::UsrLinDesPntCBChange);
    connect(KPJednCB, &QComboBox::activated, this, &TLinearForm::KPJednCBChange);
}

TLinearForm::~TLinearForm()
{
    // The focus moves while the window's widgets are destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, &TLinearForm::FocusChanged);
}

uint8_t TLinearForm::SelectedRangeIndex()
{
    // Row 0 of InputRangeTable is used when there is no main form, or when its range combo is on
    // no item or past nNumOfInpRange. Otherwise RangeComboMap turns the combo item into a table
    // row.
    const int item = MainForm ? MainForm->ZaklRozsahCB->currentIndex() : -1;
    return item >= 0 && item < nNumOfInpRange ? RangeComboMap[item] : 0;
}

uint8_t TLinearForm::SelectedRangeCode()
{
    // A row that InputRange does not find gives code 0.
    const TInputRangeRecord* range = InputRange(SelectedRangeIndex());
    return range ? range->Code : 0;
}

namespace {

uint8_t SelectedLinXUnit()
{
    const TInputRangeRecord* range = InputRange(TLinearForm::SelectedRangeIndex());
    return range ? range->LinXUnit : 0;
}

} // namespace

QTableWidget* TLinearForm::ParseEditedGrids()
{
    // Open editors are committed first so that what the operator typed is parsed. The
    // cold-junction grid is tried only when its page is offered and the linear grid did not
    // refuse. The grid returned is the one whose cell was refused; nullptr means nothing was
    // pending or everything parsed.
    CommitEditor(LnTStrGrd);
    CommitEditor(KPStrGrd);
    if (Tag(LnTStrGrd) == 1 && StrGrd2PoleLnTb())
        return LnTStrGrd;
    if (LinPom.CjOffered && Tag(KPStrGrd) == 1 && StrGrd2PoleKPoln())
        return KPStrGrd;
    return nullptr;
}

void TLinearForm::InitControls()
{
    for (QTableWidget* grid : {LnTStrGrd, KPStrGrd}) {
        QStringList labels;
        // Rows are numbered from 1.
        for (int r = 1; r <= grid->rowCount(); ++r)
            labels << QStringLiteral(" %1.").arg(r);
        grid->setVerticalHeaderLabels(labels);
        grid->setHorizontalHeaderLabels({QStringLiteral(" X"), QStringLiteral(" Y")});
    }
    {
        // Signals are blocked so that choosing the first cell raises no cell-change handling.
        const QSignalBlocker blocker(LnTStrGrd);
        LnTStrGrd->setCurrentCell(0, 0);
    }
    ProgramChange({KPJednCB, UsrLinDesPntCB, JednCB}, [this] {
        KPJednCB->setCurrentIndex(0);
        UsrLinDesPntCB->setCurrentIndex(0);
        JednCB->clear();
        // A unit row with an empty name gets no item.
        for (const TEngineeringUnitRecord& unit : EngineeringUnitTable)
            if (unit.Name.Length() > 0)
                JednCB->addItem(QLatin1Char(' ') + unit.Name.Text());
        JednCB->setCurrentIndex(0);
    });
    // The tags are reset together with the items, so the next handler compares against item 0.
    SetTag(KPJednCB, 0);
    SetTag(UsrLinDesPntCB, 0);
    SetTag(JednCB, 0);
}

// ---- Display of LinPom -----------------------------------------------------

void TLinearForm::ShowPage(QWidget* page)
{
    // The change handler is called here too, so a page chosen by a command sets the menu and units
    // the same way a page the operator clicks does.
    LinearPageCtrl->ShowPage(page);
    LinearPageCtrlChange();
}

void TLinearForm::LinearPageCtrlChange()
{
    LinFrmOvl(true, true);
    QWidget* page = LinearPageCtrl->currentWidget();
    if (page == LinearTab || page == RkoefTab)
        JednCBChange();
    else if (page == KompenzTab)
        KPJednCBChange();
}

void TLinearForm::LinFrmOvl(bool showLin, bool showCj)
{
    // The cold-junction commands need both the caller's request and a range that offers that page.
    // The items that choose a page follow only what the range offers.
    const bool cj = showCj && LinPom.CjOffered;
    EntRkoefMnu->setVisible(LinPom.RtdOffered != 0);
    for (QAction* item : {ClearBodyLinMnu, SetDefaultLnTMnu, PrepLinPolnMnu, ZobrLinPolnMnu})
        item->setVisible(showLin);
    EdtKPMnu->setVisible(LinPom.CjOffered != 0);
    for (QAction* item : {ClearBodyKPolnMnu, SetDefaultKPMnu, PrepKPolnMnu, ZobrKPolnMnu})
        item->setVisible(cj);
}

void TLinearForm::JednCBChange()
{
    const int index = JednCB->currentIndex();
    // The tag holds the item shown before. A different item marks the linearisation changed; the
    // same item, as after a programmatic set that also set the tag, does not.
    if (index != Tag(JednCB))
        LinChanged = 1;
    // An index outside the unit slots leaves UnitCode as it was.
    if (index >= 0 && index < nNumOfUnitSlots)
        LinPom.UnitCode = EngineeringUnitTable[index].Code;
    // The plot popup's coordinate items name the range's X unit and this Y unit.
    SetTag(XcoorM, SelectedLinXUnit());
    SetTag(YcoorM, LinPom.UnitCode);
    ZmenaJednLnTStrGrd();
    SetTag(JednCB, index);
}

void TLinearForm::UsrLinDesPntCBChange()
{
    const int index = UsrLinDesPntCB->currentIndex();
    if (index != Tag(UsrLinDesPntCB))
        LinChanged = 1;
    // Item 1 means one decimal place, item 2 means two, and anything else means none. The places
    // go into the low two bits of Flags, and DisplayScale is 10 to their power. Example: item 2
    // turns Flags 0xA5 into 0xA6 with scale 100.
    const uint8_t places = index == 1 ? 1 : index == 2 ? 2 : 0;
    LinPom.Flags = uint8_t((LinPom.Flags & ~0x03) | places);
    LinPom.DisplayScale = places == 1 ? 10.0 : places == 2 ? 100.0 : 1.0;
    SetTag(UsrLinDesPntCB, index);
}

void TLinearForm::KPJednCBChange()
{
    const int index = KPJednCB->currentIndex();
    // CjXUnit changes only further down, so this parse still reads the rows in the previous unit.
    // On refusal the combo goes back to the tag's item and nothing else changes.
    if (index != Tag(KPJednCB) && Tag(KPStrGrd) == 1) {
        // The typed rows are in the unit they were typed in; a refused parse
        // keeps them and the unit.
        if (StrGrd2PoleKPoln()) {
            ProgramChange({KPJednCB}, [&] { KPJednCB->setCurrentIndex(Tag(KPJednCB)); });
            return;
        }
    }
    if (index != Tag(KPJednCB))
        LinChanged = 1;
    // Item 0 is degC and item 1 is Ohm. Redisplaying then shows the stored resistances in the new
    // unit; for example, 1097.35 ohm shows as about 25 in degC.
    LinPom.CjXUnit = uint8_t(index);
    LinPom2KPTab(false);
    ZmenaJednKPStrGrd();
    SetTag(KPJednCB, index);
}

void TLinearForm::LinPom2LnTTab(bool clear)
{
    const uint8_t rangeIndex = SelectedRangeIndex();
    // With clear, the grid and PoleLnTb are emptied without asking; otherwise the table is written
    // to the grid and replotted.
    if (clear)
        ClearBodyLinMnuClick(nullptr);
    else
        PoleLnTb2StrGrd();
    // LinCoef[3][0] and [2][0] are Start and End of X in stored units, shown here in the range's
    // display units. LinCoef[1][0] and [0][0] are Start and End of Y. Both pairs also set the
    // plot's axes.
    const double startX = ToDisplayUnitsOfRange(rangeIndex, LinPom.LinCoef[3][0]);
    const double endX = ToDisplayUnitsOfRange(rangeIndex, LinPom.LinCoef[2][0]);
    ProgramChange({ZacXEdt, KonXEdt, ZacYEdt, KonYEdt}, [&] {
        ZacXEdt->setText(EntryTextG(startX, 8));
        KonXEdt->setText(EntryTextG(endX, 8));
        ZacYEdt->setText(EntryTextG(LinPom.LinCoef[1][0], 8));
        KonYEdt->setText(EntryTextG(LinPom.LinCoef[0][0], 8));
    });
    Lin_XYPlot->BottomAxis.SetMinMax(startX, endX);
    Lin_XYPlot->LeftAxis.SetMinMax(LinPom.LinCoef[1][0], LinPom.LinCoef[0][0]);
    LinXUnitLbl->setText(QLatin1Char(' ') + UnitName(SelectedLinXUnit()));

    // The unit item is found by name, compared trimmed and case-insensitively; a unit with no
    // matching item selects item 0.
    const QString wanted = UnitName(LinPom.UnitCode).trimmed().toUpper();
    int item = 0;
    for (int k = 0; k < JednCB->count(); ++k)
        if (JednCB->itemText(k).trimmed().toUpper() == wanted) {
            item = k;
            break;
        }
    ProgramChange({JednCB}, [&] { JednCB->setCurrentIndex(item); });
    SetTag(JednCB, item);
    ZmenaJednLnTStrGrd();

    const int places = LinPom.Flags & 0x03;
    // The two-bit field can hold 3, which the combo shows as two places.
    const int decimals = places >= 2 ? 2 : places;
    ProgramChange({UsrLinDesPntCB}, [&] { UsrLinDesPntCB->setCurrentIndex(decimals); });
    SetTag(UsrLinDesPntCB, decimals);
}

void TLinearForm::LinPom2KPTab(bool clear)
{
    // A unit beyond the combo's items leaves the combo as it was; the tag follows whichever item
    // is shown.
    if (LinPom.CjXUnit < KPJednCB->count())
        ProgramChange({KPJednCB}, [&] { KPJednCB->setCurrentIndex(LinPom.CjXUnit); });
    SetTag(KPJednCB, KPJednCB->currentIndex());
    ZmenaJednKPStrGrd();
    if (clear)
        ClearBodyKPolnMnuClick(nullptr);
    else
        PoleKPoln2StrGrd();
}

void TLinearForm::Default2LinPom(bool reset)
{
    // The standard table of the selected range replaces the linearisation, with no decimal places
    // and unit code 0. Without reset only LinPom changes, and the controls keep what they show.
    StdLinTableToLinPom(SelectedRangeCode());
    LinPom.DisplayScale = 1.0;
    LinPom.Flags &= uint8_t(~0x03);
    LinPom.UnitCode = 0;
    if (!reset)
        return;
    ProgramChange({UsrLinDesPntCB, JednCB}, [this] {
        UsrLinDesPntCB->setCurrentIndex(0);
        JednCB->setCurrentIndex(0);
    });
    // Setting the tags before JednCBChange makes it see no change, so LinChanged stays as it was,
    // while UnitCode takes the code of unit row 0.
    SetTag(UsrLinDesPntCB, 0);
    SetTag(JednCB, 0);
    JednCBChange();
    LinPom2LnTTab(true);
    LinPom2KPTab(true);
}

// ---- Commands ----------------------------------------------------------------

namespace {

// The graph window shows a resolved fit's errors, an empty graph for the rest.
template <typename Fit>
void DrawFit(const Fit& fit)
{
    // Without a graph window nothing is drawn; a refused fit leaves the graph cleared.
    if (!GraphForm)
        return;
    GraphForm->ClearAllSeries();
    if (fit.Refused)
        return;
    // Each error point goes to series 3, and the rows of the smallest and largest error are kept
    // in the labels' tags.
    for (const QPointF& error : fit.Errors)
        GraphForm->sp_XYLine3->AddXY(error.x(), error.y());
    GraphForm->MinErrLbl->setText(fit.MinErrorCaption);
    GraphForm->MaxErrLbl->setText(fit.MaxErrorCaption);
    SetTag(GraphForm->MinErrLbl, fit.MinErrorRow);
    SetTag(GraphForm->MaxErrLbl, fit.MaxErrorRow);
}

// A fit that could not be resolved gets the box that refuses its table;
// the command that asked for it ends there (false).
template <typename Fit>
bool Resolved(const Fit& fit, int refusal)
{
    if (!fit.Refused)
        return true;
    ShowMessageBox(TMsgKind::Error, ProgramText(refusal), mbOK);
    return false;
}

} // namespace

bool TLinearForm::ShowLinFitInGraph(const TLinFitResult& fit)
{
    // More than 64 points leave the graph as it was.
    if (fit.ClearGraph || !fit.Refused) {
        // LastLinFit changes only together with what the graph shows.
        LastLinFit = fit;
        DrawFit(fit);
    }
    return Resolved(fit, txLinTableNotResolved);
}

bool TLinearForm::ShowCjFitInGraph(const TCjFitResult& fit)
{
    // A cold-junction fit always replaces LastCjFit and redraws, whether refused or not.
    LastCjFit = fit;
    DrawFit(fit);
    return Resolved(fit, txCjTableNotResolved);
}

bool TLinearForm::FitLinTable()
{
    // The grid and plot are refreshed from LinPom before ProlozLinTab fits the selected range's
    // table.
    LinPom2LnTTab(false);
    return ShowLinFitInGraph(ProlozLinTab(SelectedRangeIndex()));
}

void TLinearForm::ShowGraphModal()
{
    // exec blocks until the graph window closes.
    if (GraphForm)
        GraphForm->exec();
}

void TLinearForm::PrepLinPolnMnuClick()
{
    GraphApproxMode = 1;
    ShowPage(LinearTab);
    CommitEditor(LnTStrGrd);
    // Typed rows are parsed first; a refused cell ends the command after its message.
    if (Tag(LnTStrGrd) == 1 && StrGrd2PoleLnTb())
        return;
    if (!FitLinTable())
        return;
    // A fit of a table loaded from a file and unchanged since leaves LinChanged clear; any other
    // successful fit marks it.
    if (!(LinFromFile && !LinChanged))
        LinChanged = 1;
    // The fit clears the pending-approximation flags that OK asks about, the sensor-specific one
    // included.
    LinTableEdited = 0;
    RtdConstEdited = 0;
    ShowGraphModal();
    // Once the graph window closes, LinPom is shown again, extent included.
    LinPom2LnTTab(false);
}

void TLinearForm::PrepKPolnMnuClick()
{
    GraphApproxMode = 1;
    ShowPage(KompenzTab);
    CommitEditor(KPStrGrd);
    if (Tag(KPStrGrd) == 1 && StrGrd2PoleKPoln())
        return;
    // Unlike the linear command, this one writes PoleKPoln back to the grid and plot before the
    // fit.
    LinPom2KPTab(false);
    if (!ShowCjFitInGraph(ProlozKPoln()))
        return;
    LinChanged = 1;
    CjTableEdited = 0;
    ShowGraphModal();
}

// The graph window draws the stored curve of the page made active here.
void TLinearForm::ShowStoredCurve(QWidget* page, int caption)
{
    GraphApproxMode = 0;
    ShowPage(page);
    // The stored fit results are dropped, and the graph's series cleared, before the window opens
    // under the page's caption.
    LastLinFit = TLinFitResult{};
    LastCjFit = TCjFitResult{};
    if (GraphForm) {
        GraphForm->ClearAllSeries();
        GraphForm->setWindowTitle(QLatin1Char(' ') + ProgramText(caption));
    }
    ShowGraphModal();
}

void TLinearForm::ZobrLinPolnMnuClick()
{
    ShowStoredCurve(LinearTab, txLinGraphCaption);
}

void TLinearForm::ZobrKPolnMnuClick()
{
    ShowStoredCurve(KompenzTab, txCjGraphCaption);
}

bool TLinearForm::ApproximatePending()
{
    // The questions come in a fixed order. The first one answered Yes runs its approximation and
    // stops OK, so the dialog stays open; a No moves on to the next question, and No to all lets
    // OK continue. The cold-junction question comes only when the range offers that page.
    auto yes = [](int text) { return ShowMessageBox(TMsgKind::Warning, ProgramText(text), mbYes | mbNo) == mrYes; };
    if (LinTableEdited && yes(txLinNotApproximated)) {
        ShowPage(LinearTab);
        PrepLinPolnMnuClick();
        return true;
    }
    if (CjTableEdited && LinPom.CjOffered && yes(txCjNotApproximated)) {
        ShowPage(KompenzTab);
        PrepKPolnMnuClick();
        return true;
    }
    if (RtdConstEdited && yes(txRtdNotApproximated)) {
        ShowPage(LinearTab);
        RtdKoefVypocMnuClick();
        return true;
    }
    return false;
}

void TLinearForm::OKBtnClick()
{
    auto yes = [](TMsgKind kind, int text) { return ShowMessageBox(kind, ProgramText(text), mbYes | mbNo) == mrYes; };
    if (ApproximatePending())
        return;
    // A falling table stores Start of Y above End of Y; the smaller one is
    // the lower bound.
    const int places = LinPom.Flags & 0x03;
    // The limit follows the decimal places: 9999.5 for none, 999.95 for one, and 99.995 for two or
    // a field value of 3. Example: with two places, End of Y at 120 passes 99.995. A Yes to the
    // warning returns to editing, and a No goes on.
    const double limit = places == 0 ? 9999.5 : places == 1 ? 999.95 : 99.995;
    const double low = std::min(LinPom.LinCoef[1][0], LinPom.LinCoef[0][0]);
    const double high = std::max(LinPom.LinCoef[1][0], LinPom.LinCoef[0][0]);
    if ((low < -limit || high > limit) && yes(TMsgKind::Warning, txOutOfDisplayRange))
        return;
    // A changed linearisation with any points offers saving. Yes runs the save and ends here
    // without accept; No closes the dialog without saving.
    if (LinChanged && (PoleLnTb.Count > 0 || PoleKPoln.Count > 0) && yes(TMsgKind::Confirmation, txSaveLinParameters)) {
        SaveLnMnuClick();
        return;
    }
    accept();
}

void TLinearForm::StornoBtnClick()
{
    reject();
}

// The printer set-up opens whether or not a printer is installed.
void TLinearForm::PrnSetMnuClick()
{
    RunPageSetupDialog(MainForm->Printer());
}

void TLinearForm::PrnLnTMnuClick()
{
    // The report prints the points the grids show, not an older table.
    if (ParseEditedGrids())
        return;
    // With no printer installed, the print dialog is not opened.
    if (PrinterList().isEmpty()) {
        ShowMessageBox(TMsgKind::Error, ProgramText(txNoPrinter), mbOK);
        return;
    }
    QPrinter& printer = MainForm->Printer();
    // Cancelling the print dialog prints nothing.
    if (!RunPrintDialog(printer))
        return;
    TPrinterCanvas canvas(printer);
    if (!canvas.Begin()) {
        ShowMessageBox(TMsgKind::Error, ProgramText(txReportNotPrinted), mbOK);
        return;
    }
    const QDateTime now = CurrentDateTime();
    const QLocale system = QLocale::system();
    TLinReportPage page;
    // Date and time use the system locale's short formats, joined by a comma.
    page.DateTime = system.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                    system.toString(now.time(), QLocale::ShortFormat);
    // The range line comes from the row of ConfigRecord's range code and stays empty when no row
    // is found.
    if (const TInputRangeRecord* range = InputRange(InputRangeIndexByCode(ConfigRecord.RangeCode)))
        page.RangeDescription = range->Description.Text();
    page.RangeIndex = SelectedRangeIndex();
    const int places = LinPom.Flags & 0x03;
    // Decimal places or a cold-junction unit past the combo's items print item 0's text.
    page.DisplayConfiguration = UsrLinDesPntCB->itemText(places < UsrLinDesPntCB->count() ? places : 0);
    page.CjXUnit = KPJednCB->itemText(LinPom.CjXUnit < KPJednCB->count() ? LinPom.CjXUnit : 0);
    PrintLinReport(canvas, page);
    canvas.End();
}

// ---- Point grids ----------------------------------------------------------------

void TLinearForm::WriteCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // Signals are blocked so that writes by the program raise no item-change handling; the
    // constructor gave every cell an item.
    const QSignalBlocker blocker(grid);
    grid->item(row, column)->setText(text);
}

QTableWidget* TLinearForm::GridOfPage(QWidget* page) const
{
    // The sensor-specific page has no grid and gives nullptr.
    return page == LinearTab ? LnTStrGrd : page == KompenzTab ? KPStrGrd : nullptr;
}

void TLinearForm::GoToFirstCells()
{
    for (QTableWidget* grid : {LnTStrGrd, KPStrGrd}) {
        const QSignalBlocker blocker(grid);
        grid->setCurrentCell(0, 0);
    }
    KeyboardToShownGrid();
}

void TLinearForm::KeyboardToShownGrid()
{
    if (QTableWidget* shown = GridOfPage(LinearPageCtrl->currentWidget()))
        shown->setFocus();
}

void TLinearForm::FocusCell(QTableWidget* grid, int row, int column)
{
    // Focus goes to the grid only when it can take it; the current cell moves in any case.
    if (isVisible() && grid->isVisible() && grid->isEnabled())
        grid->setFocus();
    const QSignalBlocker blocker(grid);
    grid->setCurrentCell(row, column);
}

bool TLinearForm::StrGrd2PoleLnTb()
{
    const uint8_t rangeIndex = SelectedRangeIndex();
    const uint8_t code = SelectedRangeCode();
    const double spanStart = StdTableStartX(code);
    const double spanEnd = StdTableEndX(code);
    // PoleLnTb is emptied before parsing, so a refused cell leaves it with no points, while the
    // grid keeps the typed text and its tag.
    PoleLnTb.Count = 0;
    int n = 0;
    TPoleLnTb table;
    for (int r = 0; r < LinPointCapacity; ++r) {
        // Only the X cell decides whether a row counts: an empty X skips the row even when it has
        // a Y. Counted rows are closed up, so the table has no gaps.
        if (CellText(LnTStrGrd, r, 0).trimmed().isEmpty())
            continue;
        for (int c = 0; c < 2; ++c) {
            double value = 0;
            bool good = ParseEntry(CellText(LnTStrGrd, r, c).trimmed(), value);
            if (good && c == 0) {
                // X is checked, after conversion from display units, against the standard table's
                // span for the range code, but the table keeps the typed display-unit value.
                const double x = FromDisplayUnitsOfRange(rangeIndex, value);
                good = x >= spanStart && x <= spanEnd;
            }
            // The first bad cell is focused and named by its row and column, counted from 1.
            if (!good) {
                FocusCell(LnTStrGrd, r, c);
                ShowMessageBox(TMsgKind::Error, ProgramText(txGridFormatError).arg(r + 1).arg(c + 1), mbOK);
                return true;
            }
            (c == 0 ? table.X : table.Y)[n] = value;
        }
        ++n;
    }
    table.Count = n;
    SortByX(table);
    PoleLnTb = table;
    // The extent is set only for typed rows. More than four points give Start and End of X from
    // the first and last sorted X; fewer keep the standard span. Y gets 1 % of its spread added on
    // each side: a spread from 0 to 200 gives Start -2 and End 202.
    if (Tag(LnTStrGrd) == 1) {
        if (n > 4) {
            LinPom.LinCoef[3][0] = FromDisplayUnitsOfRange(rangeIndex, PoleLnTb.X[0]);
            LinPom.LinCoef[2][0] = FromDisplayUnitsOfRange(rangeIndex, PoleLnTb.X[n - 1]);
        } else {
            LinPom.LinCoef[3][0] = StdTableStartX(code);
            LinPom.LinCoef[2][0] = StdTableEndX(code);
        }
        const double low = MinYBodyLin();
        const double high = MaxYBodyLin();
        const double margin = std::abs(high - low) * 0.01;
        LinPom.LinCoef[1][0] = low - margin;
        LinPom.LinCoef[0][0] = high + margin;
    }
    SetTag(LnTStrGrd, 0);
    return false;
}

bool TLinearForm::StrGrd2PoleKPoln()
{
    // An accepted X is stored as a resistance and must lie between the Pt1000 resistances at -55
    // and 155 degC.
    const double lowest = Pt1000Resistance(-55);
    const double highest = Pt1000Resistance(155);
    PoleKPoln.Count = 0;
    int n = 0;
    TPoleKPoln table;
    for (int r = 0; r < CjPointCapacity; ++r) {
        if (CellText(KPStrGrd, r, 0).trimmed().isEmpty())
            continue;
        for (int c = 0; c < 2; ++c) {
            double value = 0;
            if (!ParseEntry(CellText(KPStrGrd, r, c).trimmed(), value)) {
                FocusCell(KPStrGrd, r, c);
                ShowMessageBox(TMsgKind::Error, ProgramText(txGridFormatError).arg(r + 1).arg(c + 1), mbOK);
                return true;
            }
            // Y is typed in mV and stored divided by 1000: 25.5 becomes 0.0255.
            if (c == 1) {
                table.Y[n] = value / 1000;
                continue;
            }
            // With CjXUnit 0 the typed X is in degC and is converted to a resistance; otherwise it
            // is taken as ohm.
            table.X[n] = LinPom.CjXUnit == 0 ? Pt1000Resistance(value) : value;
            if (table.X[n] < lowest || table.X[n] > highest) {
                FocusCell(KPStrGrd, r, c);
                // The degC message gives the bounds as temperatures; the ohm message gives them as
                // resistances with up to eight significant digits.
                const QString text = LinPom.CjXUnit == 0
                                         ? ProgramText(txCjOutOfRangeDegC).arg(r + 1).arg(c + 1).arg(-55).arg(155)
                                         : ProgramText(txCjOutOfRangeOhm)
                                               .arg(r + 1)
                                               .arg(c + 1)
                                               .arg(MessageNumberG(lowest, 8), MessageNumberG(highest, 8));
                ShowMessageBox(TMsgKind::Error, text, mbOK);
                return true;
            }
        }
        ++n;
    }
    table.Count = n;
    SortByX(table);
    PoleKPoln = table;
    // The tag is cleared only when every cell parsed.
    SetTag(KPStrGrd, 0);
    return false;
}

void TLinearForm::PoleLnTb2StrGrd()
{
    Lin_XYLine->ClearSeries();
    for (int r = 0; r < LinPointCapacity; ++r) {
        // Rows past Count are emptied, so a shorter table leaves no old rows behind.
        const bool held = r < PoleLnTb.Count;
        WriteCell(LnTStrGrd, r, 0, held ? EntryTextG(PoleLnTb.X[r], 8) : QString());
        WriteCell(LnTStrGrd, r, 1, held ? EntryTextG(PoleLnTb.Y[r], 8) : QString());
    }
    for (int i = 0; i < PoleLnTb.Count; ++i)
        Lin_XYLine->AddXY(PoleLnTb.X[i], PoleLnTb.Y[i]);
    const uint8_t rangeIndex = SelectedRangeIndex();
    // The axes follow the extent stored in LinPom, not the points.
    Lin_XYPlot->BottomAxis.SetMinMax(ToDisplayUnitsOfRange(rangeIndex, LinPom.LinCoef[3][0]),
                                     ToDisplayUnitsOfRange(rangeIndex, LinPom.LinCoef[2][0]));
    Lin_XYPlot->LeftAxis.SetMinMax(LinPom.LinCoef[1][0], LinPom.LinCoef[0][0]);
}

void TLinearForm::PoleKPoln2StrGrd()
{
    KPoln_XYLine->ClearSeries();
    // Rows the operator typed and the table refused stay as typed until
    // they parse.
    const bool keepTyped = Tag(KPStrGrd) == 1;
    for (int r = 0; r < CjPointCapacity; ++r) {
        const bool held = r < PoleKPoln.Count;
        // Stored resistances show as Pt1000 temperatures unless CjXUnit is 1, and Y, stored in V,
        // shows in mV. The plot is redrawn from the table even when typed rows are kept.
        const double x = held ? (LinPom.CjXUnit == 1 ? PoleKPoln.X[r] : Pt1000TemperatureExact(PoleKPoln.X[r])) : 0;
        const double y = held ? PoleKPoln.Y[r] * 1000 : 0;
        if (!keepTyped) {
            WriteCell(KPStrGrd, r, 0, held ? EntryTextG(x, 8) : QString());
            WriteCell(KPStrGrd, r, 1, held ? EntryTextG(y, 8) : QString());
        }
        if (held)
            KPoln_XYLine->AddXY(x, y);
    }
}

void TLinearForm::ZmenaJednLnTStrGrd()
{
    // The Y unit is the combo item's first eight characters, trimmed.
    LnTStrGrd->setHorizontalHeaderLabels({QStringLiteral(" X [%1]").arg(UnitName(SelectedLinXUnit())),
                                          QStringLiteral(" Y [%1]").arg(JednCB->currentText().left(8).trimmed())});
}

void TLinearForm::ZmenaJednKPStrGrd()
{
    KPStrGrd->setHorizontalHeaderLabels(
        {QStringLiteral(" X [%1]").arg(KPJednCB->currentText().left(8).trimmed()), QStringLiteral(" Y [mV]")});
    // The X axis spans -50 to 150 degC, or the matching Pt1000 resistances in ohm.
    if (LinPom.CjXUnit == 0)
        KPoln_XYPlot->BottomAxis.SetMinMax(-50.0, 150.0);
    else
        KPoln_XYPlot->BottomAxis.SetMinMax(Pt1000Resistance(-50.0), Pt1000Resistance(150.0));
    // The plot popup names its coordinates by these unit codes.
    SetTag(XcoorM, LinPom.CjXUnit == 0 ? 32 : 37);
    SetTag(YcoorM, 36);
}

bool TLinearForm::ClearGrid(QObject* sender, int question, QTableWidget* grid, Tsp_XYLine* series)
{
    // Only a push button as sender asks for confirmation. A No leaves the grid and plot untouched
    // and returns false, so the caller keeps its table.
    if (qobject_cast<QPushButton*>(sender) &&
        ShowMessageBox(TMsgKind::Confirmation, ProgramText(question), mbYes | mbNo) != mrYes)
        return false;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            WriteCell(grid, r, c, QString());
    series->ClearSeries();
    return true;
}

void TLinearForm::ClearBodyLinMnuClick(QObject* sender)
{
    if (ClearGrid(sender, txClearLinTable, LnTStrGrd, Lin_XYLine))
        EmptyPoleLnTb();
}

void TLinearForm::ClearBodyKPolnMnuClick(QObject* sender)
{
    if (ClearGrid(sender, txClearCjTable, KPStrGrd, KPoln_XYLine))
        EmptyPoleKPoln();
}

void TLinearForm::BodyLinSGrdGetEditText(QTableWidget*, const QString& text)
{
    EditOldText = text.trimmed();
}

void TLinearForm::BodyLinSGrdSetEditText(QTableWidget* grid, const QString& text)
{
    // Typing back the text the cell opened with is no edit. Any other text marks the linearisation
    // changed, flags its table as awaiting approximation and tags the grid for parsing.
    if (text.trimmed() == EditOldText)
        return;
    LinChanged = 1;
    if (grid == KPStrGrd)
        CjTableEdited = 1;
    else
        LinTableEdited = 1;
    SetTag(grid, 1);
}

bool TLinearForm::Within(QTableWidget* grid, QWidget* widget) const
{
    // The cell editor is a descendant of the grid, so it counts as within it.
    return widget && (widget == grid || grid->isAncestorOf(widget));
}

void TLinearForm::FocusChanged(QWidget* old, QWidget* now)
{
    // Leaving a grid: the focus goes to another control of this window,
    // outside the grid and its cell editor. A message box or another window
    // taking the focus is not leaving.
    if (!now || now->window() != this || !isVisible() || TEntryFilter::Instance().Quiet())
        return;
    // Only one grid is handled per focus change, the linear one first.
    if (Within(LnTStrGrd, old) && !Within(LnTStrGrd, now))
        LnTStrGrdExit();
    else if (Within(KPStrGrd, old) && !Within(KPStrGrd, now))
        KPStrGrdExit();
}

void TLinearForm::LnTStrGrdExit()
{
    // Only pending typed rows are parsed; a success shows LinPom again with its new extent.
    if (!isVisible() || Tag(LnTStrGrd) != 1)
        return;
    TEntryQuiet quiet;
    if (!StrGrd2PoleLnTb())
        LinPom2LnTTab(false);
}

void TLinearForm::KPStrGrdExit()
{
    if (!isVisible())
        return;
    // The cold-junction grid is parsed on every exit, whether or not rows are pending.
    TEntryQuiet quiet;
    StrGrd2PoleKPoln();
}

void TLinearForm::KPoln_XYPlotMouseUp(Tsp_XYPlot* plot, Qt::MouseButton button, QPoint position)
{
    // This handles both plots. Only a right click opens the popup, with the clicked point
    // converted from pixels by each axis.
    if (button != Qt::RightButton)
        return;
    ClickX = plot->BottomAxis.PixelToValue(position.x());
    ClickY = plot->LeftAxis.PixelToValue(position.y());
    // Each coordinate is named by the unit code in its item's tag.
    XcoorM->setText(QStringLiteral(" X= %1  %2").arg(MessageNumberG(ClickX, 8), UnitName(uint8_t(Tag(XcoorM)))));
    YcoorM->setText(QStringLiteral(" Y= %1  %2").arg(MessageNumberG(ClickY, 8), UnitName(uint8_t(Tag(YcoorM)))));
    AddPointPMnu->setVisible(true);
    LinPopupMnu->popup(QCursor::pos());
}

void TLinearForm::AddPointPMnuClick()
{
    QTableWidget* grid = GridOfPage(LinearPageCtrl->currentWidget());
    if (!grid)
        return;
    int row = -1;
    // The first row with both cells empty takes the point; a table without one gets the table-full
    // message.
    for (int r = 0; r < grid->rowCount() && row < 0; ++r)
        if (CellText(grid, r, 0).trimmed().isEmpty() && CellText(grid, r, 1).trimmed().isEmpty())
            row = r;
    if (row < 0) {
        ShowMessageBox(TMsgKind::Error, ProgramText(txTableFull), mbOK);
        return;
    }
    // The plot's axes are in the grid's units, so the click values are written as they are.
    WriteCell(grid, row, 0, EntryTextG(ClickX, 8));
    WriteCell(grid, row, 1, EntryTextG(ClickY, 8));
    // An added point is an edit like a typed one: the extent follows it and
    // OK asks for the approximation.
    LinChanged = 1;
    (grid == KPStrGrd ? CjTableEdited : LinTableEdited) = 1;
    SetTag(grid, 1);
    // The point is parsed at once; on success the table is redisplayed from LinPom.
    if (grid == LnTStrGrd) {
        if (!StrGrd2PoleLnTb())
            LinPom2LnTTab(false);
    } else if (!StrGrd2PoleKPoln()) {
        LinPom2KPTab(false);
    }
}

void TLinearForm::ClipBrdCopyPMnuClick()
{
    Tsp_XYPlot* plot = LinearPageCtrl->currentWidget() == LinearTab ? Lin_XYPlot : KPoln_XYPlot;
    // While the graph window is shown, its plot is copied instead.
    if (GraphForm && GraphForm->isVisible())
        plot = GraphForm->findChild<Tsp_XYPlot*>();
    if (plot)
        plot->CopyToClipboard();
}
