#include "platform/forms/ListChoice.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using testsupport::activateAndWait;
using testsupport::clickListRow;

TEST(ListChoice, EveryClickChoosesAlsoOnTheSelectedEntryButTheFocusAloneDoesNot) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* list = new QListWidget(&window);
    layout->addWidget(before);
    layout->addWidget(list);
    list->addItems({"00 First", "01 Second", "02 Third"});
    QList<int> chosen;
    forms::onEntryChosen(list, [&](int row) {
        chosen << row;
        // Handlers may read the list's current entry instead of the row: it is the chosen one.
        EXPECT_EQ(list->currentRow(), row);
    });
    window.show();
    ASSERT_TRUE(activateAndWait(&window));

    // The focus coming to the list by the keyboard makes an entry current, not chosen.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(chosen, QList<int>{});

    ASSERT_TRUE(clickListRow(list, 1));
    ASSERT_TRUE(clickListRow(list, 1)); // the entry already selected
    QTest::keyClick(list, Qt::Key_Down);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(2)).center());
    list->clearSelection();
    list->setCurrentRow(0); // the program selecting an entry
    EXPECT_EQ(chosen, (QList<int>{1, 1, 2, 0}));
}

} // namespace
