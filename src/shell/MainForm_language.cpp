// Start-up stage 2: the interface language the settings file names.

#include "editor/ProgramChange.h"
#include "model/Definice.h"
#include "platform/Controls.h"
#include "shell/FormTexts.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "shell/SettingsForm.h"
#include "texts/LanguageModule.h"

void TMainForm::SwitchLanguage()
{
    // The name must be one of the languages' exactly, case included.
    const QString name = StoredLanguageName(*SettingsFile);
    bool installed = false;
    for (const TLanguage& language : KnownLanguages()) {
        if (LanguageName(language) == name) {
            installed = LoadLanguageModule(LanguageModuleFileName(language));
            break;
        }
    }
    // The language is decided here, once a run: without a module the program
    // runs on its own texts.
    if (!installed)
        InstallLanguageModule(nullptr);

    // The language list shows the installed language, and only that: a
    // module that could not be read is not in use. Its Tag keeps the index.
    QComboBox* list = SettingsForm->LanguageCmBox;
    int index = -1;
    for (int i = 0; installed && i < list->count() && index < 0; ++i)
        if (list->itemText(i).trimmed() == name)
            index = i;
    ProgramChange(
        {list}, [&] { list->setCurrentIndex(index); }, [&] { SetTag(list, index); });

    ReloadForms();
}
