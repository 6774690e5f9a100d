#pragma once
// The linearisation window: the customer linearisation of the selected input
// range as a table of points fitted into eight cubic segments, for the
// customer thermocouple range also the cold-junction points fitted into one
// cubic. It works on LinPom and the point tables PoleLnTb and PoleKPoln,
// never on ConfigRecord; the main window fills LinPom before it opens the
// window and takes it back on OK.
//
// The grids are QTableWidgets: the captions and the row labels are their
// headers, so point row r (1-based, as messages name it) is table row r - 1,
// and the X and Y columns are table columns 0 and 1.

#include "ui_LinearForm.h"

#include "linearisation/ColdJunctionFit.h"
#include "linearisation/RtdCharacteristic.h"
#include "linearisation/SegmentFit.h"

#include <QDialog>

class QAction;
class QMenu;
class QMenuBar;
class QTableWidget;

// Coordinates of the last right click on a plot.
extern double ClickX;
extern double ClickY;

// Help contexts of the window's parts (F1 finds them through the program's
// help, platform/Help.h).
constexpr int hcLinearisation = 1800;
constexpr int hcGraph = 2800;
constexpr int hcLinearisationFile = 3100;

class TLinearForm : public QDialog, public Ui::TLinearForm {
    Q_OBJECT
public:
    explicit TLinearForm(QWidget* parent = nullptr);
    ~TLinearForm() override;

    // Menus (built in code: a dialog's form has no menu bar).
    QMenuBar* MainMenu1;
    QMenu* FileMnu;
    QAction* LoadLnMnu;
    QAction* SaveLnMnu;
    QAction* PrnSetMnu;
    QAction* PrnLnTMnu;
    QMenu* UpravyMnu;
    QAction* EdtLnTMnu;
    QAction* EdtKPMnu;
    QAction* EntRkoefMnu;
    QAction* ClearBodyLinMnu;
    QAction* ClearBodyKPolnMnu;
    QAction* SetDefaultLnTMnu;
    QAction* SetDefaultKPMnu;
    QMenu* PrepocitatMnu;
    QAction* PrepLinPolnMnu;
    QAction* PrepKPolnMnu;
    QMenu* ZobrazitgrafMnu;
    QAction* ZobrLinPolnMnu;
    QAction* ZobrKPolnMnu;
    QMenu* HelpMnu;
    QAction* HelpContMnu;
    QAction* HelpIdxMnu;
    QMenu* LinPopupMnu;
    QAction* XcoorM;
    QAction* YcoorM;
    QAction* AddPointPMnu;
    QAction* ClipBrdCopyPMnu;
    Tsp_XYLine* Lin_XYLine;
    Tsp_XYLine* KPoln_XYLine;

    // The selected input range (row of InputRangeTable), 0 when none.
    static uint8_t SelectedRangeIndex();
    static uint8_t SelectedRangeCode();

    // ---- Display of LinPom ------------------------------------------------
    void LinPom2LnTTab(bool clear);
    void LinPom2KPTab(bool clear);
    void Default2LinPom(bool reset);
    void LinFrmOvl(bool showLin, bool showCj);
    void LinearPageCtrlChange();
    void JednCBChange();
    void UsrLinDesPntCBChange();
    void KPJednCBChange();
    // Start-up: row labels, captions, the PV unit list.
    void InitControls();

    // ---- Commands -----------------------------------------------------------
    void PrepLinPolnMnuClick();
    void PrepKPolnMnuClick();
    void ZobrLinPolnMnuClick();
    void ZobrKPolnMnuClick();
    void OKBtnClick();
    void StornoBtnClick();
    // The printout comes with its own work; until then these do nothing.
    void PrnSetMnuClick();
    void PrnLnTMnuClick();

    // ---- Sensor-specific page -------------------------------------------------
    void LinPom2RtdCoeff();
    // True on error (its message shown, the focus on a bad entry).
    bool RtdCoeff2LinPom();
    void Rtd1BKlbR0RBtnClick();
    void Rtpol_NormaBtnClick();
    void RtdKoefVypocMnuClick();
    // The page's seven edits, by entry.
    QLineEdit* RtdEdit(TRtdEntry entry) const;
    // Enter and exit of the window's edits: the enter trims the text and
    // keeps it in EditOldText; the exit of a sensor-specific edit puts one
    // blank before it and marks a changed text.
    void OrizniEdit(QLineEdit* edit);
    bool UpravEdit(QLineEdit* edit);

    // ---- Linearisation files --------------------------------------------------
    // True on failure, with the message in `name`; an empty name asks for a
    // file.
    bool File2Lin(QString& name);
    bool Lin2File(QString& name);
    void SaveLnMnuClick();
    void LoadLnMnuClick();

    // ---- Point grids --------------------------------------------------------
    bool StrGrd2PoleLnTb();
    bool StrGrd2PoleKPoln();
    void PoleLnTb2StrGrd();
    void PoleKPoln2StrGrd();
    void ZmenaJednLnTStrGrd();
    void ZmenaJednKPStrGrd();
    // `sender` a button: asks first; nullptr (the program) empties at once.
    void ClearBodyLinMnuClick(QObject* sender);
    void ClearBodyKPolnMnuClick(QObject* sender);
    void LnTStrGrdExit();
    void KPStrGrdExit();
    void KPoln_XYPlotMouseUp(Tsp_XYPlot* plot, Qt::MouseButton button, QPoint position);
    void AddPointPMnuClick();
    void ClipBrdCopyPMnuClick();
    // Edit start and edit change of a grid cell (the delegate and its
    // editor report them).
    void BodyLinSGrdGetEditText(QTableWidget* grid, const QString& text);
    void BodyLinSGrdSetEditText(QTableWidget* grid, const QString& text);

    // What the last approximation gave the graph window.
    TLinFitResult LastLinFit;
    TCjFitResult LastCjFit;

    // Puts both grids on their first cell and the keyboard on the grid of
    // the page shown. Each opening calls it before the window is shown, so
    // that values typed at once, without a click, land where the grid shows
    // them; a restore from minimised or a return to the window does not,
    // and the operator's cell, selection and typing stay.
    void GoToFirstCells();
    // Puts the keyboard on the grid of the page shown, on its current cell.
    void KeyboardToShownGrid();

private:
    // The point grid of a page; nullptr for a page without one.
    QTableWidget* GridOfPage(QWidget* page) const;
    // The pending-approximation questions of OK and Save: true when the
    // operator chose to approximate now (and that ran).
    bool ApproximatePending();
    // Takes what the grids show into their tables before a command that
    // reads the tables: what an open cell editor holds goes into its cell,
    // and each grid that holds unparsed edits is parsed (the cold-junction
    // grid only where its page is offered). The grid whose cell was
    // refused, its message shown; nullptr when both tables hold what their
    // grids show.
    QTableWidget* ParseEditedGrids();
    // A number the program wrote into a sensor-specific edit, with the full
    // value behind its shorter text.
    struct TRtdShown {
        QString Text;
        double Value = 0;
    };
    TRtdShown RtdShown[RtdEntryCount];
    void ShowRtdValue(TRtdEntry entry, double value, int significantDigits);
    void ShowPage(QWidget* page);
    void ShowGraphModal();
    void ShowStoredCurve(QWidget* page, int caption);
    // Empties a grid and its series; a button as sender asks `question`
    // first (false: the operator said No).
    bool ClearGrid(QObject* sender, int question, QTableWidget* grid, Tsp_XYLine* series);
    // Draw a fit's errors in the graph window; false, after the box that
    // refuses the table, where the fit could not be resolved.
    bool ShowLinFitInGraph(const TLinFitResult& fit);
    bool ShowCjFitInGraph(const TCjFitResult& fit);
    // Shows the point table in its grid, fits it for the selected range and
    // draws the fit as ShowLinFitInGraph does.
    bool FitLinTable();
    void FocusCell(QTableWidget* grid, int row, int column);
    void WriteCell(QTableWidget* grid, int row, int column, const QString& text);
    void FocusChanged(QWidget* old, QWidget* now);
    bool Within(QTableWidget* grid, QWidget* widget) const;
};

extern TLinearForm* LinearForm;
