#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::activateAndWait;
using testsupport::chooseComboRow;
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
    EXPECT_EQ(chosen, (QList<int>{1, 1, 2}));
}

// A shown window holding a list of three entries whose choices are noted.
class ListOfThree : public testing::Test {
protected:
    void SetUp() override {
        list = new QListWidget(&window);
        (new QVBoxLayout(&window))->addWidget(list);
        list->addItems({"00 First", "01 Second", "02 Third"});
        forms::onEntryChosen(list, [this](int row) { chosen << row; });
        window.show();
        ASSERT_TRUE(activateAndWait(&window));
    }
    QPoint centre(int row) const { return list->visualItemRect(list->item(row)).center(); }

    QWidget window;
    QListWidget* list = nullptr;
    QList<int> chosen;
};

TEST_F(ListOfThree, TheProgramSelectingOrRefillingChoosesNothing) {
    list->setFocus();

    list->setCurrentRow(2);
    list->clearSelection();
    list->clear();
    list->addItems({"00 Again", "01 Again"});
    list->setCurrentRow(0);
    list->item(1)->setSelected(true);
    EXPECT_EQ(chosen, QList<int>{});

    // The user's key right after the program's selection still chooses.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(chosen, QList<int>{1});
}

void dragWithinEntry(QListWidget* list) {
    const QRect entry = list->visualItemRect(list->item(2));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, entry.center());
    QTest::mouseMove(list->viewport(), entry.center() + QPoint(entry.width() / 4, 0));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, entry.center() + QPoint(entry.width() / 4, 0));
}

// A handler that refuses the choice shows the entry chosen before (or none): once the user's key
// or click is done the list shows what the handler showed, not the entry the view moved to.
TEST(ListChoice, WhatTheChoicesHandlerShowsStaysAfterTheKeyOrClick) {
    const struct {
        const char* act;
        std::function<void(QListWidget*)> user;
        int refusedFor; // the entry the handler puts back: -1 none
    } cases[] = {
        {"Down", [](QListWidget* list) { QTest::keyClick(list, Qt::Key_Down); }, -1},
        {"Page Down", [](QListWidget* list) { QTest::keyClick(list, Qt::Key_PageDown); }, -1},
        {"End", [](QListWidget* list) { QTest::keyClick(list, Qt::Key_End); }, 0},
        {"Shift+End", [](QListWidget* list) { QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier); }, 0},
        {"Ctrl+End", [](QListWidget* list) { QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier); }, 0},
        {"click", [](QListWidget* list) { clickListRow(list, 2); }, 0},
        // The press chooses; moved on within the same entry with the button held, the view would
        // highlight that entry again.
        {"drag within the entry", dragWithinEntry, -1},
        {"drag within the entry, another put back", dragWithinEntry, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        QWidget window;
        auto* list = new QListWidget(&window);
        (new QVBoxLayout(&window))->addWidget(list);
        list->addItems({"00 First", "01 Second", "02 Third"});
        if (c.refusedFor >= 0) forms::showChosenEntry(list, c.refusedFor);
        QList<int> chosen;
        forms::onEntryChosen(list, [&](int row) {
            chosen << row;
            forms::showChosenEntry(list, c.refusedFor);
        });
        window.show();
        ASSERT_TRUE(activateAndWait(&window));
        list->setFocus();
        c.user(list);
        EXPECT_EQ(chosen.size(), 1);
        EXPECT_EQ(list->currentRow(), c.refusedFor);
        QList<int> highlighted;
        for (const QListWidgetItem* item : list->selectedItems())
            highlighted << list->row(item);
        EXPECT_EQ(highlighted, c.refusedFor < 0 ? QList<int>{} : QList<int>{c.refusedFor});
    }
}

TEST_F(ListOfThree, MovingWithTheButtonHeldChoosesTheEntryLetGoOn) {
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
    QTest::mouseMove(list->viewport(), centre(2));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
    // Pressed and let go on the same entry: chosen once.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(1));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(chosen, (QList<int>{0, 2, 1}));
    EXPECT_EQ(list->currentRow(), 1);
}

// A fill of the list's window holds the list: neither a press, a move with the button held, nor a key
// reaches the handler, and the user's choices do again once the fill has ended.
TEST_F(ListOfThree, WhileAFillOfItsWindowHoldsTheListNoActOfTheUserChooses) {
    list->setFocus();
    {
        const forms::WindowFill filling(&window);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
        QTest::mouseMove(list->viewport(), centre(2));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
        QTest::keyClick(list, Qt::Key_Up);
        ASSERT_TRUE(clickListRow(list, 0));
    }
    EXPECT_EQ(chosen, QList<int>{});
    ASSERT_TRUE(clickListRow(list, 2));
    EXPECT_EQ(chosen, QList<int>{2});
}

// Let go below the last entry, the highlight stays on the entry the move carried it to: that entry
// is chosen, so the list never shows an entry that was not chosen.
TEST_F(ListOfThree, MovingOnPastTheLastEntryChoosesTheEntryHighlighted) {
    const QPoint belowTheEntries = centre(2) + QPoint(0, 3 * list->visualItemRect(list->item(2)).height());
    ASSERT_EQ(list->itemAt(belowTheEntries), nullptr);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
    QTest::mouseMove(list->viewport(), centre(2));
    QTest::mouseMove(list->viewport(), belowTheEntries);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, belowTheEntries);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(chosen, (QList<int>{0, 2}));
}

// An entry that cannot be chosen (shown, but without flags) takes neither a press nor a move with
// the button held: the highlight stays on the entry chosen, and nothing else is chosen.
TEST_F(ListOfThree, AnEntryThatCannotBeChosenLeavesTheHighlightOnTheChosenOne) {
    list->item(2)->setFlags(Qt::NoItemFlags);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(0));
    QTest::mouseMove(list->viewport(), centre(1));
    QTest::mouseMove(list->viewport(), centre(2));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(chosen, (QList<int>{0, 1}));
}

// A click with Ctrl on the entry chosen chooses it again, as any click does, and leaves it
// highlighted.
TEST_F(ListOfThree, ACtrlClickOnTheChosenEntryKeepsItHighlighted) {
    ASSERT_TRUE(clickListRow(list, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(1));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(chosen, (QList<int>{1, 1}));
}

// A release goes where its press and move went: when the entries move under a still pointer before
// the button is let go (the program refilled or scrolled the list, or it scrolled on by itself), the
// entry now under the pointer is neither chosen nor highlighted.
TEST_F(ListOfThree, TheEntriesMovingUnderAStillPointerLeaveTheHighlightOnTheChosenEntry) {
    const struct {
        const char* what;
        int movedTo;        // -1: pressed and let go without a move
        int highlightAfter; // the chosen entry's row once "00 Arrived" is above it
        QList<int> chosen;
    } cases[] = {
        {"click", -1, 2, {1, 1}},
        {"move with the button held", 2, 3, {1, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->clear();
        list->addItems({"00 First", "01 Second", "02 Third"});
        chosen.clear();
        ASSERT_TRUE(clickListRow(list, 1));
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(1));
        const QPoint pointer = centre(c.movedTo < 0 ? 1 : c.movedTo);
        if (c.movedTo >= 0) QTest::mouseMove(list->viewport(), pointer);
        list->insertItem(0, "00 Arrived");
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, pointer);
        testsupport::processPendingEvents();
        EXPECT_EQ(list->currentRow(), c.highlightAfter);
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(c.highlightAfter)});
        EXPECT_EQ(chosen, c.chosen);
    }
}

// Dragged from the entry chosen to the list's lower edge, where the next entry shows only in part,
// and let go there: the entry the move chose is the one highlighted.
TEST(ListChoice, LetGoAtTheListsEdgeTheEntryChosenIsTheOneHighlighted) {
    QWidget window;
    auto* list = new QListWidget(&window);
    (new QVBoxLayout(&window))->addWidget(list);
    for (int n = 0; n < 60; ++n)
        list->addItem(QStringLiteral("%1 Entry").arg(n, 2, 10, QChar('0')));
    QList<int> chosen;
    forms::onEntryChosen(list, [&](int row) { chosen << row; });
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(activateAndWait(&window));
    ASSERT_TRUE(clickListRow(list, 2));
    const QPoint press = list->visualItemRect(list->item(2)).center();
    const QPoint edge(press.x(), list->viewport()->height() - 3);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, press);
    QTest::mouseMove(list->viewport(), edge);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, edge);
    testsupport::processPendingEvents();
    ASSERT_GT(list->currentRow(), 2);
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->currentItem()});
    EXPECT_EQ(chosen, (QList<int>{2, 2, list->currentRow()}));
}

// Pressed beside the entries, moved over one and let go beside them again: that entry is chosen and
// stays highlighted.
TEST_F(ListOfThree, ADragFromBesideTheEntriesToBesideThemChoosesAndHighlightsTheEntryPassed) {
    const QPoint below = centre(2) + QPoint(0, 3 * list->visualItemRect(list->item(2)).height());
    ASSERT_EQ(list->itemAt(below), nullptr);
    ASSERT_TRUE(clickListRow(list, 0));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseMove(list->viewport(), centre(1));
    QTest::mouseMove(list->viewport(), below);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, below);
    testsupport::processPendingEvents();
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(chosen, (QList<int>{0, 1}));
}

// What the list shows highlighted is what was chosen: the other buttons move neither the current
// entry nor the selection, however they are pressed, and choose nothing.
TEST_F(ListOfThree, TheOtherButtonsLeaveTheHighlightOnTheChosenEntry) {
    ASSERT_TRUE(clickListRow(list, 0));
    QWidget* viewport = list->viewport();
    const struct {
        const char* name;
        std::function<void()> act;
    } presses[] = {
        {"a right click", [&] { QTest::mouseClick(viewport, Qt::RightButton, {}, centre(2)); }},
        {"a middle click", [&] { QTest::mouseClick(viewport, Qt::MiddleButton, {}, centre(1)); }},
        {"a right double click", [&] { QTest::mouseDClick(viewport, Qt::RightButton, {}, centre(2)); }},
        {"the right button held and moved",
         [&] {
             QTest::mousePress(viewport, Qt::RightButton, {}, centre(1));
             QMouseEvent move(QEvent::MouseMove, centre(2), viewport->mapToGlobal(centre(2)), Qt::NoButton,
                              Qt::RightButton, Qt::NoModifier);
             QApplication::sendEvent(viewport, &move);
             QTest::mouseRelease(viewport, Qt::RightButton, {}, centre(2));
         }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        p.act();
        EXPECT_EQ(list->currentRow(), 0);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->row(list->selectedItems().first()), 0);
    }
    EXPECT_EQ(chosen, QList<int>{0});
    // The left button still chooses, also right after them.
    ASSERT_TRUE(clickListRow(list, 2));
    EXPECT_EQ(chosen, (QList<int>{0, 2}));
}

TEST(ListChoice, AGridKeepsItsHighlightOnTheOtherButtonsAndHearsTheirPresses) {
    QWidget window;
    auto* grid = new QTableWidget(3, 2, &window);
    (new QVBoxLayout(&window))->addWidget(grid);
    QList<Qt::MouseButton> pressed;
    forms::keepHighlightOnOtherButtons(grid, [&](QMouseEvent* press) { pressed << press->button(); });
    // Asked again without a handler (as a chooser of the same view does), the handler stays.
    forms::keepHighlightOnOtherButtons(grid);
    window.show();
    ASSERT_TRUE(activateAndWait(&window));
    const auto cell = [&](int row, int column) {
        return grid->visualRect(grid->model()->index(row, column)).center();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell(2, 0));
    QTest::mouseClick(grid->viewport(), Qt::MiddleButton, {}, cell(0, 0));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->model()->index(1, 1)});
    EXPECT_EQ(pressed, (QList<Qt::MouseButton>{Qt::RightButton, Qt::MiddleButton}));
}

TEST(ListChoice, ADropDownListChoosesEveryPickOfTheUserAlsoOfTheEntryShown) {
    QWidget window;
    auto* box = new QComboBox(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    box->addItems({"Chan 1", "Chan 2", "Chan 3"});
    QList<int> chosen;
    forms::onEntryChosen(box, [&](int index) { chosen << index; });
    window.show();
    ASSERT_TRUE(activateAndWait(&window));

    box->setCurrentIndex(1); // the program showing a value
    EXPECT_EQ(chosen, QList<int>{});
    chooseComboRow(box, 1); // the entry shown
    chooseComboRow(box, 2);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(chosen, (QList<int>{1, 2, 1}));
}

TEST(ListChoice, AnOptionChoosesEveryClickAlsoWhenItIsSet) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* group = new QButtonGroup(&window);
    QList<int> chosen;
    QRadioButton* options[2];
    for (int index = 0; index < 2; ++index) {
        options[index] = new QRadioButton(QStringLiteral("Option %1").arg(index), &window);
        group->addButton(options[index]);
        layout->addWidget(options[index]);
        forms::onEntryChosen(options[index], [&chosen, index] { chosen << index; });
    }
    window.show();
    ASSERT_TRUE(activateAndWait(&window));

    options[1]->setChecked(true); // the program setting it
    EXPECT_EQ(chosen, QList<int>{});
    QTest::mouseClick(options[1], Qt::LeftButton, {}, options[1]->rect().center()); // already set
    QTest::mouseClick(options[0], Qt::LeftButton, {}, options[0]->rect().center());
    QTest::mouseClick(options[0], Qt::LeftButton, {}, options[0]->rect().center());
    options[1]->setFocus();
    QTest::keyClick(options[1], Qt::Key_Space);
    EXPECT_EQ(chosen, (QList<int>{1, 0, 0, 1}));
}

} // namespace
