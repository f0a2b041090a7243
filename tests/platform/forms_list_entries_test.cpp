/*
 * Checks how a list widget and a drop-down list take a new set of strings. With the count
 * unchanged, entries are rewritten in place and the choice and scroll position stay; another count
 * fills the list afresh. The returned flag tells whether anything differed. The scroll checks need
 * the list shown on a window too small for its hundred rows.
 */
#include "platform/forms/ListEntries.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/OutputFolders.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Numbers are padded to two digits, so 100 entries run from "00 Init" to "99 Init" and row 60
// reads "60 Init".
QStringList numbered(int count, const QString& name) {
    QStringList entries;
    for (int n = 0; n < count; ++n)
        entries.append(QString::number(n).rightJustified(2, u'0') + u' ' + name);
    return entries;
}

QStringList texts(const QListWidget& list) {
    QStringList shown;
    for (int row = 0; row < list.count(); ++row)
        shown.append(list.item(row)->text());
    return shown;
}

TEST(ListEntries, ARenamedEntryChangesInPlaceAndTheChoiceAndScrollPositionStay) {
    QListWidget list;
    list.resize(160, 80);
    EXPECT_TRUE(forms::showEntries(&list, numbered(100, "Init")));
    list.show();
    ASSERT_TRUE(testsupport::activateAndWait(&list));
    list.setCurrentRow(60);
    list.verticalScrollBar()->setValue(55);

    QStringList renamed = numbered(100, "Init");
    // One renamed entry is the chosen row and the other is not; neither may move the choice.
    renamed[60] = "60 Strings";
    renamed[3] = "03 Brass";
    EXPECT_TRUE(forms::showEntries(&list, renamed));
    EXPECT_EQ(texts(list), renamed);
    EXPECT_EQ(list.currentRow(), 60);
    EXPECT_TRUE(list.item(60)->isSelected());
    EXPECT_EQ(list.verticalScrollBar()->value(), 55);
    list.grab().save(testsupport::ownFolderIn("forms-screenshots") + "/renamed.png");

    EXPECT_FALSE(forms::showEntries(&list, renamed)) << "nothing differs, nothing changes";
    EXPECT_EQ(list.verticalScrollBar()->value(), 55);

    // Another number of entries is another list: filled anew.
    EXPECT_TRUE(forms::showEntries(&list, numbered(50, "Other")));
    EXPECT_EQ(texts(list), numbered(50, "Other"));
    EXPECT_EQ(list.currentRow(), -1);
}

TEST(ListEntries, ADropDownListKeepsItsEntryShownAndAHiddenListStaysHidden) {
    QComboBox box;
    box.hide();
    forms::showEntries(&box, {"A", "B", "C"});
    box.setCurrentIndex(2);
    // The count is still three, so index 2 survives and its new text shows.
    EXPECT_TRUE(forms::showEntries(&box, {"A", "B", "C2"}));
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.currentText(), "C2");
    EXPECT_TRUE(box.isHidden());
    EXPECT_TRUE(forms::showEntries(&box, {"X"}));
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.currentText(), "X");
}

} // namespace
