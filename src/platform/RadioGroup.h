#pragma once
// A group of radio buttons with one item index, as the option windows use
// it: -1 means no button is checked, a larger index selects the last item.
// Click is emitted when the operator clicks a button and when the program
// changes the index.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    // A new text for one item; its button, checked or not, stays.
    void SetItemText(int index, const QString& text);
    void setColumns(int columns);
    int columns() const { return columns_; }

    int ItemIndex() const;
    void SetItemIndex(int index);

signals:
    void Click();

private:
    void Rebuild();

    QStringList items_;
    int columns_ = 1;
    QButtonGroup* buttons_;
    QGridLayout* layout_;
};
