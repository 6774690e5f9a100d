/*
 * Puts the installed language module's texts on a window and its named controls, or restores the
 * texts they had before a module replaced them. ReloadForms walks a fixed list of windows, each
 * with its section. ReloadFormTexts handles the window's title and then lets ApplyToControls
 * recurse through its child objects. For each named object, TextsOf builds a getter and setter for
 * every text it carries, and ApplyTexts sets the module's text or the object's saved own text.
 * Keys are looked up case-folded, so a module's hash matches only keys stored in folded form.
 */
#include "shell/FormTexts.h"
#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "platform/RadioGroup.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "shell/SplForm.h"
#include "texts/LanguageModule.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace {
// The texts a control had before a module's text replaced them, by property
// ("Caption", "Items.2"), kept on the control itself.
constexpr const char* kOwnTexts = "LanguageOwnTexts";

// One text of a control, as a module names it, with its getter and setter.
struct TText {
    // The part of the key after "objectName.", and also the key under which the own text is saved
    // in kOwnTexts.
    QString Property;
    // An empty Get means the object has no such text (Caption returns an empty TText then).
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

// A QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
// grandparent; any other parent chain gives null.
QTabWidget* TabWidgetOfPage(QWidget* page)
{
    QWidget* stack = page->parentWidget();
    return qobject_cast<QStackedWidget*>(stack) ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// Tried in this order; QAction is not a widget, so it is tested apart, and only a widget that
// matches none of the types can be a tab page.
TText Caption(QObject* object)
{
    const QString caption = QStringLiteral("Caption");
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return {caption, [button] { return button->text(); }, [button](const QString& t) { button->setText(t); }};
    if (auto* label = qobject_cast<QLabel*>(object))
        return {caption, [label] { return label->text(); }, [label](const QString& t) { label->setText(t); }};
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return {caption, [group] { return group->title(); }, [group](const QString& t) { group->setTitle(t); }};
    if (auto* menu = qobject_cast<QMenu*>(object))
        return {caption, [menu] { return menu->title(); }, [menu](const QString& t) { menu->setTitle(t); }};
    if (auto* action = qobject_cast<QAction*>(object))
        return {caption, [action] { return action->text(); }, [action](const QString& t) { action->setText(t); }};
    auto* page = qobject_cast<QWidget*>(object);
    if (QTabWidget* tabs = page ? TabWidgetOfPage(page) : nullptr)
        return {caption, [tabs, page] { return tabs->tabText(tabs->indexOf(page)); },
                [tabs, page](const QString& t) { tabs->setTabText(tabs->indexOf(page), t); }};
    return {};
}

// The order is caption, hint, items, filter; every widget and action gets a Hint entry even when
// its tool tip is empty.
std::vector<TText> TextsOf(QObject* object)
{
    std::vector<TText> texts;
    if (TText caption = Caption(object); caption.Get)
        texts.push_back(caption);
    if (auto* widget = qobject_cast<QWidget*>(object))
        texts.push_back({QStringLiteral("Hint"), [widget] { return widget->toolTip(); },
                         [widget](const QString& t) { widget->setToolTip(t); }});
    else if (auto* action = qobject_cast<QAction*>(object))
        texts.push_back({QStringLiteral("Hint"), [action] { return action->toolTip(); },
                         [action](const QString& t) { action->setToolTip(t); }});
    // Only the items the list has now get an entry; each setter captures its index by value.
    if (auto* list = qobject_cast<QComboBox*>(object)) {
        for (int i = 0; i < list->count(); ++i)
            texts.push_back({QStringLiteral("Items.%1").arg(i), [list, i] { return list->itemText(i); },
                             [list, i](const QString& t) { list->setItemText(i, t); }});
    } else if (auto* group = qobject_cast<TRadioGroup*>(object)) {
        // items() is asked again on each pass, and value(i) gives an empty string past the end.
        for (int i = 0; i < group->items().size(); ++i)
            texts.push_back({QStringLiteral("Items.%1").arg(i), [group, i] { return group->items().value(i); },
                             [group, i](const QString& t) { group->SetItemText(i, t); }});
    }
    // Any object that declares a Qt property named "filter" counts, whatever its class.
    if (object->metaObject()->indexOfProperty("filter") >= 0)
        texts.push_back({QStringLiteral("Filter"), [object] { return object->property("filter").toString(); },
                         [object](const QString& t) { object->setProperty("filter", t); }});
    return texts;
}

// The module's text of each of the object's texts (its key the prefix and
// the property), else the object's own.
void ApplyTexts(QObject* object, const QString& prefix, const std::vector<TText>& texts,
                const QHash<QString, QString>& moduleTexts)
{
    // Empty until a module first replaced one of this object's texts.
    QVariantMap own = object->property(kOwnTexts).toMap();
    const bool hadOwn = !own.isEmpty();
    // With no module texts and nothing saved, the controls are left untouched.
    if (!hadOwn && moduleTexts.isEmpty())
        return;
    // All of them before any is set: one text may follow another (an
    // action's tool tip is its text unless it has one of its own).
    bool ownAdded = false;
    std::vector<const QString*> fromModule;
    for (const TText& text : texts) {
        // For example, prefix "OkBtn." and property "Caption" are looked up as "okbtn.caption".
        const auto moduleText = moduleTexts.constFind((prefix + text.Property).toCaseFolded());
        fromModule.push_back(moduleText != moduleTexts.cend() ? &*moduleText : nullptr);
        // The own text is saved only the first time: after module A and then B, it still holds the
        // window's text, not A's.
        if (fromModule.back() && !own.contains(text.Property)) {
            own.insert(text.Property, text.Get());
            ownAdded = true;
        }
    }
    // A text that neither the module nor the saved map has keeps whatever it shows now.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (fromModule[i])
            texts[i].Set(*fromModule[i]);
        else if (own.contains(texts[i].Property))
            texts[i].Set(own.value(texts[i].Property).toString());
    }
    // The property is written only when a new own text was saved.
    if (ownAdded)
        object->setProperty(kOwnTexts, own);
}

// Depth first; unnamed objects still have their children searched. The key prefix is only the
// child's own name, so two controls with the same name in one window share a key.
void ApplyToControls(QObject* parent, const QHash<QString, QString>& moduleTexts)
{
    for (QObject* child : parent->children()) {
        if (qobject_cast<QDialog*>(child) || qobject_cast<QMainWindow*>(child))
            continue; // a window of its own
        if (!child->objectName().isEmpty())
            ApplyTexts(child, child->objectName() + QChar('.'), TextsOf(child), moduleTexts);
        ApplyToControls(child, moduleTexts);
    }
}
} // namespace

// Without an installed module the hash is empty, so only the saved own texts are put back.
void ReloadFormTexts(QWidget* window, const QString& section)
{
    const TLanguageModule* module = InstalledLanguageModule();
    const QHash<QString, QString> moduleTexts = module ? module->WindowTexts(section) : QHash<QString, QString>();
    const TText title{QStringLiteral("Caption"), [window] { return window->windowTitle(); },
                      [window](const QString& t) { window->setWindowTitle(t); }};
    // The title's key is the bare "Caption", with no prefix.
    ApplyTexts(window, QString(), {title}, moduleTexts);
    ApplyToControls(window, moduleTexts);
}

void ReloadForms()
{
    // Each section is the window's class name written in capitals.
    const std::pair<QWidget*, const char*> windows[] = {
        {MainForm, "TMAINFORM"},         {SplForm, "TSPLFORM"},           {LinearForm, "TLINEARFORM"},
        {GraphForm, "TGRAPHFORM"},       {PrubehForm, "TPRUBEHFORM"},     {AdresaForm, "TADRESAFORM"},
        {PodpisForm, "TPODPISFORM"},     {MonGraphForm, "TMONGRAPHFORM"}, {MonParForm, "TMONPARFORM"},
        {SettingsForm, "TSETTINGSFORM"},
    };
    for (const auto& [window, section] : windows)
        ReloadFormTexts(window, QLatin1String(section));
}
