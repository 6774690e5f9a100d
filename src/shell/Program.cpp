/*
 * Starts the program: builds the application and its dialog services, and refuses to run without
 * the CP1250 codec. It then creates the windows, runs the start-up stages, opens the files given
 * on the command line and runs the event loop. Once the loop ends, it destroys the windows.
 */
#include "shell/Program.h"
#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "platform/Cp1250.h"
#include "platform/FileDialogsGui.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxGui.h"
#include "platform/PrintDialogs.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "shell/SplForm.h"
#include "texts/Retezce.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

void CreateForms()
{
    // The main window comes first because it is the parent of the windows that follow.
    MainForm = new TMainForm;
    SplForm = new TSplForm(MainForm);
    LinearForm = new TLinearForm(MainForm);
    GraphForm = new TGraphForm(MainForm);
    PrubehForm = new TPrubehForm(MainForm);
    AdresaForm = new TAdresaForm(MainForm);
    PodpisForm = new TPodpisForm(MainForm);
    // This window has no parent, so it is a separate top-level window and must be deleted by hand.
    MonGraphForm = new TMonGraphForm(nullptr);
    MonParForm = new TMonParForm(MainForm);
    // Needs the main window's request engine, so it is created after the main window.
    SettingsForm = new TSettingsForm(*MainForm->RequestEngine, MainForm);
}

void DestroyForms()
{
    // Deleted first and on its own, since the main window does not own it.
    delete MonGraphForm;
    MonGraphForm = nullptr;
    delete MainForm; // owns the others
    MainForm = nullptr;
    // The children are already gone with their parent; nulling the globals keeps later code from
    // reaching freed windows.
    SplForm = nullptr;
    LinearForm = nullptr;
    GraphForm = nullptr;
    PrubehForm = nullptr;
    AdresaForm = nullptr;
    PodpisForm = nullptr;
    MonParForm = nullptr;
    SettingsForm = nullptr;
}

void StartUp()
{
    // Language switching comes between the two environment stages, so the second stage runs with
    // the chosen language's texts.
    MainForm->Environment_Init();
    MainForm->SwitchLanguage();
    MainForm->Environment_ReInit();
}

void LoadCommandLineFiles(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        // The extension is what follows the last dot of the file name itself.
        const QString fileName = QFileInfo(argument).fileName();
        const int dot = fileName.lastIndexOf('.');
        // The check is on the file name only, so "dir.v2/plain" is skipped; "A.QDF" is accepted
        // because of toLower.
        if (dot < 0 || fileName.mid(dot).toLower() != ".qdf")
            continue;
        MainForm->EnableControls(false);
        MainForm->DiskLoadPom(argument, true); // unlocks the window at its end
    }
}

int RunTavro02(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(ProgramTitle);
    QApplication::setApplicationVersion(ProgramVersion);
    InstallWidgetMessageBoxes();
    InstallWidgetFileDialogs();
    InstallWidgetPrintDialogs();

    if (!Cp1250Available()) {
        const QString text = ProgramText(txNoCp1250Codec);
        std::fprintf(stderr, "Tavro-02: %s\n", text.toLocal8Bit().constData());
        ShowMessageBox(TMsgKind::Error, text, mbOK);
        return 1;
    }

    CreateForms();
    StartUp();
    // The first argument is the program's own path.
    LoadCommandLineFiles(QApplication::arguments().mid(1));
    MainForm->show();
    const int result = QApplication::exec();
    DestroyForms();
    return result;
}
