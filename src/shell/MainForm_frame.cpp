// The main window's frame: the View and Help menus, F10, menu shortcuts over
// an edit's own keys, the page change by a tab, the hints, the help contexts
// and the maker's panel with its links.

#include "model/Definice.h"
#include "model/ModelTables.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MenuShortcuts.h"
#include "platform/ProgramPath.h"
#include "platform/UrlOpener.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/PrubehForm.h"
#include "shell/Settings.h"
#include "shell/SettingsForm.h"
#include "shell/SplForm.h"
#include "texts/Retezce.h"

#include <QMouseEvent>
#include <QShortcut>
#include <initializer_list>
#include <utility>

namespace {

// Routes the pointer's moves and clicks over the Information page's maker
// panel to the main window's handlers.
class TMakerPanelFilter : public QObject {
public:
    // The filter is parented to the form, so it is deleted together with the form; form_ is the
    // form whose widgets it compares against and whose handlers it calls.
    explicit TMakerPanelFilter(TMainForm* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // These two flags decide both which handler runs and whether the event is consumed. So a
        // label's own move is swallowed, while moves over the panel or the page pass on.
        const bool email = watched == form_->MakerEmailLbl;
        const bool web = watched == form_->MakerWwwLbl;
        switch (event->type()) {
        case QEvent::Enter:
        // Enter is handled like a move so that a link lights up as soon as the pointer reaches it.
        // The page, though, reacts only to a real MouseMove and not to its Enter.
        case QEvent::MouseMove:
            if (email)
                form_->MakerEmailLblMouseMove(watched);
            else if (web)
                form_->MakerWwwLblMouseMove(watched);
            else if (watched == form_->Panel1)
                form_->Panel1MouseMove(watched);
            else if (watched == form_->TabSheet7 && event->type() == QEvent::MouseMove)
                form_->TabSheet7MouseMove(watched);
            // A label passes a move on to its panel, whose own handler would
            // turn both links blue again.
            return (email || web) && event->type() == QEvent::MouseMove;
        // Only a left-button release counts as a click. Any other button returns false, so the
        // event goes on to the widget untouched.
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            if (email)
                form_->MakerEmailLblClick(watched);
            else if (web)
                form_->MakerWwwLblClick(watched);
            // Releases over the panel or the page are not consumed; only a label click ends here.
            return email || web;
        default:
            return false;
        }
    }

private:
    TMainForm* form_;
};

} // namespace

// Every widget and action named here is dereferenced, so the form's controls must exist before
// this is called. One filter instance serves the page, the panel and both labels, and tells them
// apart by the watched pointer.
void TMainForm::InitFrame()
{
    // Each menu action is paired with a member-function pointer. The loop connects triggered to a
    // lambda that calls the handler with the action itself as the sender argument, as the click
    // handlers expect.
    const std::pair<QAction*, void (TMainForm::*)(QObject*)> items[] = {
        {KonfiguraceMnu, &TMainForm::KonfiguraceMnuClick}, {Vystupnproud1, &TMainForm::Vystupnproud1Click},
        {InformaceMnu, &TMainForm::InformaceMnuClick},     {NastrojeMnu, &TMainForm::NastrojeMnuClick},
        {MonitorMnu, &TMainForm::MonitorMnuClick},         {ObsahMnu, &TMainForm::ObsahMnuClick},
        {RejstrikMnu, &TMainForm::RejstrikMnuClick},       {WEBMnu, &TMainForm::WEBMnuClick},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler] { (this->*handler)(item); });

    // F10 opens the File menu, while it can be chosen.
    auto* fileMenuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The shortcut and its lambda are tied to this form as context. The menu is activated only
    // when both the File menu and the whole menu bar are enabled; otherwise the key does nothing.
    connect(fileMenuKey, &QShortcut::activated, this, [this] {
        if (SouborMnu->isEnabled() && MainMenu1->isEnabled())
            MainMenu1->setActiveAction(SouborMnu->menuAction());
    });
    InstallMenuShortcutPriority();

    auto* panelFilter = new TMakerPanelFilter(this);
    for (QWidget* widget : std::initializer_list<QWidget*>{TabSheet7, Panel1, MakerEmailLbl, MakerWwwLbl}) {
        // Without mouse tracking, MouseMove arrives only while a button is held, and the link
        // colours would change only while dragging.
        widget->setMouseTracking(true);
        widget->installEventFilter(panelFilter);
    }
}

// ---- The page change by a tab --------------------------------------------------

void TMainForm::ZalozkaChange(QObject*)
{
    // HelpContextOf returns the context that ReInitHelp registered for the current page. For
    // example, choosing TabSheet8 gives the page control 1900.
    SetHelpContext(Zalozka, HelpContextOf(Zalozka->currentWidget()));
    // Monitoring keeps its page; the page control keeps the context of the
    // page the operator chose.
    if (MonitorActive && Zalozka->currentWidget() != TabSheet9)
        Zalozka->ShowPage(TabSheet9);
    // currentWidget is read again after the possible switch back to TabSheet9. So while monitoring
    // is active, choosing the Tools page does not reset its labels.
    if (Zalozka->currentWidget() == TabSheet8) {
        // The Tools page comes up without the values of an earlier visit.
        PVLbl->setText(QStringLiteral("0"));
        RezTPrLbl->setVisible(false);
        // The lookup can return null for a type index without an output range. The label then
        // reads "0.000 " with no unit.
        const TOutputRangeRecord* range = OutputRangeOfType(RVCVar.TypeIndex);
        VProudLbl->setText(QStringLiteral("0.000 ") + (range ? UnitName(range->UnitCode) : QString()));
        // The error-sign check box is hidden and its label shown in its place until a new reading
        // arrives.
        SignChybyCB->setVisible(false);
        SignChybyLbl->setVisible(true);
        VystProudGg->setValue(0);
        HodnTemperCJLbl->setText(QStringLiteral("°C"));
    }
}

// ---- The View menu ----------------------------------------------------------------

void TMainForm::KonfiguraceMnuClick(QObject*)
{
    Zalozka->ShowPage(TabSheet6);
}

void TMainForm::Vystupnproud1Click(QObject*)
{
    Zalozka->ShowPage(TabSheet11);
}

void TMainForm::InformaceMnuClick(QObject*)
{
    Zalozka->ShowPage(TabSheet7);
}

void TMainForm::NastrojeMnuClick(QObject*)
{
    Zalozka->ShowPage(TabSheet8);
}

void TMainForm::MonitorMnuClick(QObject*)
{
    Zalozka->ShowPage(TabSheet9);
}

// ---- The maker and the links ------------------------------------------------------

void TMainForm::ReInitMaker()
{
    // The maker is read from the program settings file each time, replacing the earlier Maker, and
    // both panels are redrawn from it at once.
    Maker = ReadMakerInfo(ReadProgramSettingsFile());
    ShowMaker();
}

void TMainForm::ShowMaker()
{
    // The same record fills the Information page here and the SplForm labels next, so the two
    // panels always show the same maker.
    ShowMakerInfo(Maker, MakerNameLbl, MakerStreetLbl, MakerTownLbl, MakerCountryLbl, MakerEmailLbl, MakerWwwLbl);
    ShowMakerInfo(Maker, SplForm->MakerNameLbl, SplForm->MakerStreetLbl, SplForm->MakerTownLbl,
                  SplForm->MakerCountryLbl, SplForm->MakerEmailLbl, SplForm->MakerWwwLbl);
    // The Web menu item is enabled only when there is an address. WEBMnuClick still checks again,
    // because the label click also reaches it.
    WEBMnu->setEnabled(!Maker.Web.isEmpty());
}

void TMainForm::MakerEmailLblClick(QObject*)
{
    // No question is asked when there is no address to write to.
    if (Maker.Email.isEmpty())
        return;
    // The address is put into the question text through arg. A mailto link is built from the
    // address only after a Yes.
    if (ShowMessageBox(TMsgKind::Confirmation, ProgramText(txAskSendMail).arg(Maker.Email), mbYes | mbNo) == mrYes)
        OpenLink(QUrl(QStringLiteral("mailto:") + Maker.Email)); // a failure is ignored
}

void TMainForm::MakerWwwLblClick(QObject* sender)
{
    // No question for an address that would not be opened.
    if (!LinkSchemeAllowed(QUrl(Maker.Web)))
        return;
    // A Yes goes through WEBMnuClick, so the label and the Help menu item share one opening path;
    // only the label asks first.
    if (ShowMessageBox(TMsgKind::Confirmation, ProgramText(txAskConnectWeb).arg(Maker.Web), mbYes | mbNo) == mrYes)
        WEBMnuClick(sender);
}

void TMainForm::WEBMnuClick(QObject*)
{
    if (!Maker.Web.isEmpty())
        OpenLink(QUrl(Maker.Web)); // a failure is ignored
}

void TMainForm::MakerEmailLblMouseMove(QObject*)
{
    // SetLinkColours takes both labels and the one under the pointer. Passing nullptr, as the page
    // does, leaves neither link highlighted.
    SetLinkColours(MakerEmailLbl, MakerWwwLbl, MakerEmailLbl);
}

void TMainForm::MakerWwwLblMouseMove(QObject*)
{
    SetLinkColours(MakerEmailLbl, MakerWwwLbl, MakerWwwLbl);
}

void TMainForm::TabSheet7MouseMove(QObject*)
{
    SetLinkColours(MakerEmailLbl, MakerWwwLbl, nullptr);
}

// The panel behaves exactly like the page around it: both links lose their highlight.
void TMainForm::Panel1MouseMove(QObject* sender)
{
    TabSheet7MouseMove(sender);
}

// ---- Hints ----------------------------------------------------------------------------

void TMainForm::ReInitHints()
{
    // Each control gets its text by id through ProgramText, so calling this again picks up the
    // texts of the language now in use.
    const std::pair<QWidget*, int> hints[] = {
        {LogoPnl, txAboutHint},
        {PrevodnikLoadBtn, txReadConfigHint},
        {PrevodnikSaveBtn, txWriteConfigHint},
        {DiskLoadBtn, txLoadFileHint},
        {DiskSaveBtn, txSaveFileHint},
        {PrinterSetBtn, txPrinterSetupHint},
        {PrinterPrintBtn, txPrintHint},
        {LinearBtn, txLinearisationHint},
        {AdresaBtn, txAddressHint},
        {MC1smyslCB, txComparator1PolarityHint},
        {MC2smyslCB, txComparator2PolarityHint},
    };
    for (const auto& [control, text] : hints)
        control->setToolTip(ProgramText(text));
    // The email and web tooltips embed the address as it stands in Maker when this runs. A later
    // change of Maker leaves them as they were until this runs again.
    for (QLabel* label : {MakerEmailLbl, SplForm->MakerEmailLbl})
        label->setToolTip(ProgramText(txMailHint).arg(Maker.Email));
    for (QLabel* label : {MakerWwwLbl, SplForm->MakerWwwLbl})
        label->setToolTip(ProgramText(txWebHint).arg(Maker.Web));
}

// ---- Help -------------------------------------------------------------------------------

void TMainForm::ReInitHelp()
{
    // The help file name itself is a program text, joined to the program's path. The second text
    // is what SetHelpFile receives for a missing file.
    SetHelpFile(HelpFilePath(ProgramPath(), ProgramText(txHelpFileName)), ProgramText(txHelpFileMissing));
    // Several objects share one context, such as PrevodnikLoadBtn and ReadConfMnu, which both have
    // 1000, so a button and its menu item open the same help. The dialogs listed at the end are
    // dereferenced here, so they must already exist.
    const std::pair<QObject*, int> contexts[] = {
        {this, 2500},
        {TabSheet6, 1200},
        {TabSheet11, 1200},
        {DtMC1GB, 1300},
        {DtMC2GB, 1300},
        {LinearBtn, 1800},
        {TabSheet8, 1900},
        {TeplStdKoncGB, 2000},
        {TstProudGB, 2100},
        {TabSheet9, 2200},
        {PrevodnikLoadBtn, 1000},
        {ReadConfMnu, 1000},
        {DiskLoadBtn, 1100},
        {LoadConfMnu, 1100},
        {PrevodnikSaveBtn, 1400},
        {WriteConfMnu, 1400},
        {DiskSaveBtn, 1500},
        {SaveConfMnu, 1500},
        {TiskarnaGB, 1600},
        {PrintSetupMnu, 1600},
        {PrintMnu, 1600},
        {ReadProCasMnu, 1700},
        {ReadPVMnu, 1900},
        {ReadTemperCJMnu, 2000},
        {MonStartMnu, 2200},
        {MonStopMnu, 2200},
        {OAplikaciMnu, 2900},
        {MonParMnu, 2910},
        {MonGrafMnu, 2920},
        {SouborMnu, 3000},
        {UpravyMnu, 3000},
        {PrevodnikMnu, 3000},
        {ZobrazitMnu, 3000},
        {NapovedaMnu, 3000},
        {SettingsMnu, 3500},
        {OptionsMnu, 3500},
        // The dialogs.
        {PrubehForm, 1},
        {AdresaForm, 1200},
        {PodpisForm, 1600},
        {MonGraphForm, 2920},
        {MonParForm, 2910},
        {SettingsForm, 3500},
    };
    for (const auto& [object, context] : contexts)
        SetHelpContext(object, context);
    InstallHelpKey();
}

// The :: qualifier calls the free function; without it, the name would resolve to this member and
// recurse.
void TMainForm::QuitHelp()
{
    ::QuitHelp();
}

void TMainForm::ObsahMnuClick(QObject*)
{
    ShowHelpContents(this);
}

void TMainForm::RejstrikMnuClick(QObject*)
{
    ShowHelpIndex(this);
}
