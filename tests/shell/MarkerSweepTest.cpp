// With a language module that gives every program text and every control
// text a marker, nothing the operator can see is left in built-in English:
// the windows, their menus, lists, tabs, tool tips and the message boxes of
// a few typical operations all show markers (or the texts that never change:
// the program's name and version, the Czech texts, numbers).

#include "SimParameters.h"
#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "platform/ProgramPath.h"
#include "platform/RadioGroup.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "shell/SplForm.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxScript.h"
#include "support/NoSerialPorts.h"
#include "support/ProgramOnSimulator.h"
#include "texts/LanguageModule.h"
#include "texts/Retezce.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct TWindow {
    QWidget* window;
    const char* section;
};

std::vector<TWindow> Windows()
{
    return {{MainForm, "TMAINFORM"},        {SplForm, "TSPLFORM"},           {LinearForm, "TLINEARFORM"},
            {GraphForm, "TGRAPHFORM"},      {PrubehForm, "TPRUBEHFORM"},     {AdresaForm, "TADRESAFORM"},
            {PodpisForm, "TPODPISFORM"},    {MonGraphForm, "TMONGRAPHFORM"}, {MonParForm, "TMONPARFORM"},
            {SettingsForm, "TSETTINGSFORM"}};
}

// Each text of a control that a module can name, by its key's property.
using TVisit = std::function<void(const QString& property, const QString& text)>;

void TextsOf(QObject* object, const TVisit& visit)
{
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        visit("Caption", button->text());
    else if (auto* label = qobject_cast<QLabel*>(object))
        visit("Caption", label->text());
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        visit("Caption", group->title());
    else if (auto* menu = qobject_cast<QMenu*>(object))
        visit("Caption", menu->title());
    else if (auto* action = qobject_cast<QAction*>(object))
        visit("Caption", action->text());
    if (auto* widget = qobject_cast<QWidget*>(object))
        visit("Hint", widget->toolTip());
    else if (auto* action = qobject_cast<QAction*>(object))
        visit("Hint", action->toolTip());
    if (auto* list = qobject_cast<QComboBox*>(object))
        for (int i = 0; i < list->count(); ++i)
            visit(QString("Items.%1").arg(i), list->itemText(i));
    if (auto* group = qobject_cast<TRadioGroup*>(object))
        for (int i = 0; i < group->items().size(); ++i)
            visit(QString("Items.%1").arg(i), group->items().value(i));
    if (auto* tabs = qobject_cast<QTabWidget*>(object))
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i); !page->objectName().isEmpty())
                visit(page->objectName() + "|Caption", tabs->tabText(i));
    if (object->metaObject()->indexOfProperty("filter") >= 0)
        visit("Filter", object->property("filter").toString());
}

// Every control of the window with its name, down to the windows it holds.
void Controls(QObject* parent, const std::function<void(QObject*)>& visit)
{
    for (QObject* child : parent->children()) {
        if (qobject_cast<QDialog*>(child) || qobject_cast<QMainWindow*>(child))
            continue;
        visit(child);
        Controls(child, visit);
    }
}

QString Marker(const QString& key)
{
    return QString::fromUtf8("\u27E6%1\u27E7").arg(key);
}

// The module: every program text and every control text a marker.
QByteArray MarkerModule()
{
    QByteArray module = "[STRINGTABLE]\n";
    static const QRegularExpression placeholder("%\\d+");
    for (int id : BuiltInTextIds()) {
        QString text = Marker(QString::number(id));
        QStringList seen;
        for (const auto& match : placeholder.globalMatch(BuiltInText(id)))
            if (!seen.contains(match.captured()))
                seen << match.captured();
        for (const QString& p : seen)
            text += " " + p;
        module += QString("%1=%2\n").arg(id).arg(text).toUtf8();
    }
    for (const auto& [window, section] : Windows()) {
        module += QByteArray("[") + section + "]\n";
        module += "Caption=" + Marker(QString(section) + ".Caption").toUtf8() + "\n";
        Controls(window, [&](QObject* control) {
            if (control->objectName().isEmpty())
                return;
            TextsOf(control, [&](const QString& property, const QString& text) {
                if (text.isEmpty())
                    return;
                // A page's tab text goes by the page's name.
                const QString key = property.contains('|') ? QString(property).replace('|', '.')
                                                           : control->objectName() + "." + property;
                module += (key + "=" + Marker(key) + "\n").toUtf8();
            });
        });
    }
    return module;
}

// What an operator sees in the windows, each text with where it is.
std::vector<std::pair<QString, QString>> VisibleTexts()
{
    std::vector<std::pair<QString, QString>> texts;
    for (const auto& [window, section] : Windows()) {
        texts.emplace_back(QString(section) + " title", window->windowTitle());
        Controls(window, [&, s = section](QObject* control) {
            const QString name = control->objectName().isEmpty()
                                     ? QString("<unnamed %1>").arg(control->metaObject()->className())
                                     : control->objectName();
            TextsOf(control, [&](const QString& property, const QString& text) {
                texts.emplace_back(QString(s) + " " + name + "." + property, text);
            });
            if (auto* table = qobject_cast<QTableWidget*>(control))
                for (int i = 0; i < table->columnCount(); ++i)
                    if (QTableWidgetItem* header = table->horizontalHeaderItem(i))
                        texts.emplace_back(QString(s) + " " + name + ".Header." + QString::number(i), header->text());
        });
    }
    return texts;
}

// A text that stays as it is in every language.
bool Fixed(const QString& text)
{
    static const QRegularExpression letters("[A-Za-z]{2,}");
    if (!letters.match(text).hasMatch())
        return true; // numbers, signs, units of one letter
    // The languages are listed by their own names, whatever the module.
    QStringList fixed = {"Tavro-02", "2.3.2"};
    for (const TLanguage& language : KnownLanguages())
        fixed << LanguageName(language);
    // Data, not texts: the transmitters' engineering units and the ports.
    for (const TEngineeringUnitRecord& unit : EngineeringUnitTable)
        fixed << unit.Name.Text();
    static const QRegularExpression port("^COM\\d+$");
    if (port.match(text.trimmed()).hasMatch())
        return true;
    // A value with its unit ("20 mA") is format output.
    static const QRegularExpression value("^-?[0-9.,]+\\s*");
    const QString bare = text.trimmed().remove(value);
    for (const QString& f : fixed)
        if (bare == f)
            return true;
    static const QRegularExpression czech(QString::fromUtf8("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    return czech.match(text).hasMatch();
}

// The texts that show no marker and are not fixed: built-in English,
// each with where it was seen.
QStringList Leftovers(const std::vector<std::pair<QString, QString>>& seen)
{
    QStringList leftovers;
    for (const auto& [where, text] : seen)
        if (!text.trimmed().isEmpty() && !Fixed(text) && !text.contains(QChar(0x27E6)))
            leftovers << where + ": \"" + text + "\"";
    return leftovers;
}

// A message put together from texts shows a marker and no piece of a
// built-in text (the parts between its placeholders).
QStringList MessageLeftovers(const QString& where, const QString& text)
{
    if (Fixed(text))
        return {};
    if (!text.contains(QChar(0x27E6)))
        return {where + ": \"" + text + "\""};
    static const QRegularExpression placeholder("%\\d+");
    QStringList leftovers;
    for (int id : BuiltInTextIds())
        for (const QString& piece : BuiltInText(id).split(placeholder))
            if (piece.trimmed().size() >= 8 && !Fixed(piece) && text.contains(piece.trimmed()))
                leftovers << where + ": \"" + text + "\" holds \"" + piece.trimmed() + "\"";
    return leftovers;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class MarkerSweepTest : public EditorFixture {
protected:
    // The program started again in its folder.
    static void Restart()
    {
        DestroyForms();
        UseNoSerialPorts();
        ResetProgramState();
        CreateForms();
        StartUp();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        InstallLanguageModule(nullptr);
    }
    void Write(const QString& name, const QByteArray& bytes) const { WriteFile(programFolder_.filePath(name), bytes); }
};

} // namespace

TEST_F(MarkerSweepTest, WithTheMarkerModuleNoBuiltInEnglishIsShown)
{
    ASSERT_GT(Leftovers(VisibleTexts()).size(), 300) << "the sweep sees the English windows";
    const QByteArray module = MarkerModule();
    Write("Tavro02.DE", module);
    Write("Tavro02.INI", "[Language]\nLangID=Deutsch\n");
    Restart();
    ASSERT_TRUE(InstalledLanguageModule());

    std::vector<std::pair<QString, QString>> seen = VisibleTexts();
    {
        MessageBoxScript boxes;
        boxes.Answer(mrNo);
        bool canClose = true;
        MainForm->FormCloseQuery(MainForm, canClose);
        EXPECT_FALSE(canClose);
        for (const auto& box : boxes.ShownBoxes())
            seen.emplace_back("box close question", box.text);
    }
    {
        // A format error in an entry.
        ShowDefault();
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        Edit(F().HS2Edt, "x");
        for (const auto& box : boxes.ShownBoxes())
            seen.emplace_back("box format error", box.text);
        EXPECT_EQ(boxes.ShownBoxes().size(), 1u);
    }
    // The pages again, with a configuration on them.
    for (const auto& text : VisibleTexts())
        seen.push_back(text);
    QStringList leftovers = Leftovers(seen);
    // A message is put together from texts: each must show a marker.
    for (const auto& [where, text] : seen)
        if (where.startsWith("box "))
            leftovers << MessageLeftovers(where, text);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join("\n").toStdString();
}

namespace {

class MarkerSweepOnSimulator : public ProgramOnSimulator {
protected:
    void TearDown() override
    {
        ProgramOnSimulator::TearDown();
        InstallLanguageModule(nullptr);
    }
};

} // namespace

TEST_F(MarkerSweepOnSimulator, AReadOfARefusedTransmitterShowsNoBuiltInEnglish)
{
    Start(SimProfileUnknownType());
    WriteFile(dataFolder_.filePath("Tavro02.DE"), MarkerModule());
    WriteFile(dataFolder_.filePath("Tavro02.INI"), "[Language]\nLangID=Deutsch\n");
    Start(SimProfileUnknownType());
    ASSERT_TRUE(InstalledLanguageModule());

    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    MainForm->PrevodnikLoadBtn->click();
    VirtualTime::Advance(5000);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    std::vector<std::pair<QString, QString>> seen = VisibleTexts();
    seen.emplace_back("box refusal", boxes.ShownBoxes()[0].text);
    QStringList leftovers = Leftovers(seen);
    leftovers << MessageLeftovers("box refusal", boxes.ShownBoxes()[0].text);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join("\n").toStdString();
}
