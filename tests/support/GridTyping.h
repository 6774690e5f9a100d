#pragma once
// The operator's hands on a grid cell: its editor opened, a text typed over
// what it holds (an empty text erases it), Enter.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Row and column count from 1, as the linearisation window names them.
inline void TypeInCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row - 1, column - 1);
    grid->setCurrentItem(item);
    grid->editItem(item);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row - 1, column - 1)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on Enter through a queued call
}
