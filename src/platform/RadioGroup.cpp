/*
 * Builds one QRadioButton per item into an exclusive QButtonGroup, with each item's position as
 * its button id, so the group's checked id is the item index. Changing the items or the columns
 * deletes and recreates every button, then restores the earlier index through SetItemIndex.
 * SetItemIndex clamps the index and emits Click for the program's own changes.
 */
#include "platform/RadioGroup.h"

#include <QButtonGroup>
#include <algorithm>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent)
{
    buttons_ = new QButtonGroup(this);
    layout_ = new QGridLayout(this);
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int) { emit Click(); });
}

void TRadioGroup::setItems(const QStringList& items)
{
    items_ = items;
    Rebuild();
}

void TRadioGroup::SetItemText(int index, const QString& text)
{
    if (index < 0 || index >= items_.size())
        return;
    items_[index] = text;
    buttons_->button(index)->setText(text);
}

void TRadioGroup::setColumns(int columns)
{
    columns_ = std::max(1, columns);
    Rebuild();
}

void TRadioGroup::Rebuild()
{
    const int index = ItemIndex();
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    // Items fill the columns top to bottom, one column after the other.
    const int rows = (int(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        buttons_->addButton(button, i);
        layout_->addWidget(button, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // Going through SetItemIndex means a shortened list checks its last item and emits Click. With
    // no items left, the index clamps to -1 and nothing is emitted.
    if (index >= 0)
        SetItemIndex(index);
}

int TRadioGroup::ItemIndex() const
{
    return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= int(items_.size()))
        index = int(items_.size()) - 1;
    if (index < -1)
        index = -1;
    if (index == ItemIndex())
        return;
    if (index < 0) {
        // An exclusive group cannot uncheck its last button by itself.
        buttons_->setExclusive(false);
        if (QAbstractButton* checked = buttons_->checkedButton())
            checked->setChecked(false);
        buttons_->setExclusive(true);
    } else {
        buttons_->button(index)->setChecked(true);
    }
    emit Click();
}
