/*
 * Drives the settings file editor through its own widgets: buttons are clicked, rows selected, and
 * the list, edit box, window title, shared state and files on disk are compared afterwards. File
 * dialogs are answered from a queue in the fixture, which also records the requests and messages,
 * so an answer has to be queued before the click that asks for it. The folder in the shared state
 * links the steps, because a successful open or save changes it and the next dialog starts there.
 */
#include "support/velmora/SettingsFileText.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/State.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Copies the rows from top to bottom, so a whole list can be compared at once, order and empty
// rows included.
QStringList listed(const QListWidget* list) {
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines.append(list->item(row)->text());
    return lines;
}

class SettingsEditorTest : public testsupport::VelmoraFixture {
protected:
    // The base SetUp has to run first, as the steps after it use what the fixture provides. The
    // folder is set to the temporary home so that the first dialog has a known starting place, and
    // the file put there is the 74-line first-run text.
    void SetUp() override {
        VelmoraFixture::SetUp();
        addSynth();
        velmora::state().IniFileFolder = home.path();
        writeHomeFile("wavestat.ini", testsupport::firstRunSettingsText("/home/user/Velmora"));
        editor = velmora::forms().rini.get();
    }
    void open(const QString& name) {
        // The choice must be waiting before the click, since the list is already expected to be
        // filled when click returns.
        files.queueChoice(homeFile(name));
        editor->opn->click();
    }
    // Borrowed from the forms object through get(), so the test must not delete it.
    velmora::rini* editor = nullptr;
};

TEST_F(SettingsEditorTest, OpenShowsEveryLineWholeAndSaysWhatALineHolds) {
    EXPECT_EQ(editor->windowTitle(), "Velmora Ini file Edit");
    open("wavestat.ini");
    // Ends the test if no dialog was asked for, since the next line indexes the first request.
    ASSERT_EQ(files.requests.size(), 1u);
    const forms::FileDialogRequest& request = files.requests[0];
    EXPECT_EQ(request.kind, forms::FileDialogRequest::Open);
    EXPECT_EQ(request.title, "Load WAVESTAT INI");
    EXPECT_EQ(request.filter, "ini (*.ini)|*.ini|All files (*.*)|*.*|");
    EXPECT_EQ(request.defaultExt, "ini");
    EXPECT_EQ(request.fileName, "wavestat.ini");
    EXPECT_EQ(request.initialDir, home.path());
    EXPECT_EQ(request.flags, forms::FileMustExist);

    ASSERT_EQ(editor->lj->count(), 74);
    EXPECT_EQ(editor->lj->item(0)->text(), "[Joystick]");
    EXPECT_EQ(editor->lj->item(16)->text(), "/home/user/Velmora");
    EXPECT_EQ(editor->lj->item(73)->text(), "dupa");
    editor->lj->setCurrentRow(73);
    EXPECT_EQ(editor->windowTitle(), "Number of Midi In (KBD) Interface listings in Midi setup");
    editor->lj->setCurrentRow(54);
    EXPECT_EQ(editor->windowTitle(), "Controller set 1 Midi 1- Controller no. Mouse Right");
    // Lines that say nothing leave the caption as it is.
    editor->lj->setCurrentRow(1);
    EXPECT_EQ(editor->windowTitle(), "Controller set 1 Midi 1- Controller no. Mouse Right");
}

TEST_F(SettingsEditorTest, AFileOfAnyLengthIsShownWhole) {
    QByteArray longFile;
    for (int line = 0; line < 400; ++line)
        longFile += "line number " + QByteArray::number(line) + " of a long file\r\n";
    // Guards the test itself: the 400 lines come to well over 6000 bytes, so a reader with a small
    // fixed buffer could not pass unnoticed.
    ASSERT_GT(longFile.size(), 6000);
    writeHomeFile("long.ini", longFile);
    open("long.ini");
    ASSERT_EQ(editor->lj->count(), 400);
    EXPECT_EQ(editor->lj->item(399)->text(), "line number 399 of a long file");
}

TEST_F(SettingsEditorTest, SaveWritesExactlyTheLinesShownEachWithCrLf) {
    QDir(home.path()).mkdir("elsewhere");
    // Mixes line ends and leaves the last line open on purpose. The saved file must have CR LF
    // after every line, whatever the source had.
    writeHomeFile("elsewhere/small.ini", "[Joystick]\r\nfirst\nsecond\r\nlast without end");
    open("elsewhere/small.ini");
    EXPECT_EQ(velmora::state().IniFileFolder, homeFile("elsewhere"));
    editor->lj->setCurrentRow(1);
    editor->tx->setText("changed");
    editor->cex4->click(); // "DO"
    EXPECT_EQ(editor->lj->currentRow(), 1);
    // Follows the list through the edits. Inserting at row 2 puts an empty line there and moves
    // "second" to row 3 and "last without end" to row 4. Deleting row 4 leaves nothing to move up,
    // so the selection falls back to row 3.
    editor->lj->setCurrentRow(2);
    editor->cex6->click(); // "Insert Line" before the selected one
    EXPECT_EQ(editor->lj->currentRow(), 2);
    editor->lj->setCurrentRow(4);
    editor->cex5->click(); // "Delete Line" on the last line
    EXPECT_EQ(editor->lj->currentRow(), 3);
    EXPECT_EQ(listed(editor->lj), (QStringList{"[Joystick]", "changed", "", "second"}));

    // The name is given without an extension, yet the file is expected as "saved.ini". Saving into
    // the home folder also has to move the stored folder back from "elsewhere".
    files.queueChoice(homeFile("saved"));
    editor->cex3->click(); // "Save"
    ASSERT_EQ(files.requests.size(), 2u);
    const forms::FileDialogRequest& request = files.requests[1];
    EXPECT_EQ(request.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(request.title, "Save wavestat ini");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.filterPattern, "*.ini");
    EXPECT_EQ(request.initialDir, homeFile("elsewhere"));
    EXPECT_EQ(request.flags, forms::OverwritePrompt); // asks before overwriting, never needs the file
    EXPECT_EQ(readHomeFile("saved.ini"), "[Joystick]\r\nchanged\r\n\r\nsecond\r\n");
    EXPECT_EQ(velmora::state().IniFileFolder, home.path());
}

// A left double click takes a line into the edit box; the right button neither takes nor selects it.
TEST_F(SettingsEditorTest, ALineIsTakenIntoTheEditBoxByTheLeftButtonOnly) {
    open("wavestat.ini");
    editor->show();
    editor->lj->setCurrentRow(0);
    editor->tx->setText("typed");
    // Row 16 may lie outside the visible part, so it is scrolled into view before its rectangle is
    // taken. That rectangle is in viewport coordinates, which is why the clicks go to the viewport
    // and not to the list. Row 0 and the text "typed" serve as markers that the right button must
    // leave alone.
    editor->lj->scrollToItem(editor->lj->item(16));
    const QPoint line = editor->lj->visualItemRect(editor->lj->item(16)).center();
    QTest::mouseClick(editor->lj->viewport(), Qt::RightButton, {}, line);
    QTest::mouseDClick(editor->lj->viewport(), Qt::RightButton, {}, line);
    QTest::mouseRelease(editor->lj->viewport(), Qt::RightButton, {}, line); // QTest's double click leaves it held
    EXPECT_EQ(editor->tx->text(), "typed");
    EXPECT_EQ(editor->lj->currentRow(), 0);
    QTest::mouseClick(editor->lj->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(editor->lj->viewport(), Qt::LeftButton, {}, line);
    EXPECT_EQ(editor->tx->text(), "/home/user/Velmora");
    EXPECT_EQ(editor->lj->currentRow(), 16);
}

TEST_F(SettingsEditorTest, DeleteLineSelectsTheLineThatTakesItsPlace) {
    open("wavestat.ini");
    // The text has to be read before the deletion; afterwards the old row 41 is row 40, which is
    // the row expected to be selected.
    const QString following = editor->lj->item(41)->text();
    editor->lj->setCurrentRow(40);
    editor->cex5->click(); // "Delete Line"
    EXPECT_EQ(editor->lj->count(), 73);
    EXPECT_EQ(editor->lj->currentRow(), 40);
    EXPECT_EQ(editor->lj->currentItem()->text(), following);
}

TEST_F(SettingsEditorTest, ASaveThatFailsSaysSoAndKeepsTheFolder) {
    open("wavestat.ini");
    // A folder with the chosen name makes writing fail. It lies in "blocked", not in the current
    // folder, so a folder stored too early would show in the last check.
    ASSERT_TRUE(QDir(home.path()).mkpath("blocked/taken.ini")); // a folder where the file should go
    const QString folderBefore = velmora::state().IniFileFolder;
    files.queueChoice(homeFile("blocked/taken.ini"));
    editor->cex3->click(); // "Save"
    EXPECT_EQ(messages.texts(), QStringList{homeFile("blocked/taken.ini") + "\nFile could not be written!"});
    EXPECT_EQ(velmora::state().IniFileFolder, folderBefore);
}

TEST_F(SettingsEditorTest, CancelAndAnEmptyListDoNothing) {
    files.queueCancel();
    editor->opn->click();
    EXPECT_EQ(editor->lj->count(), 0);
    // The one recorded request is the cancelled open, so a count that stays at 1 shows that Save
    // asked nothing.
    editor->cex3->click();
    EXPECT_EQ(files.requests.size(), 1u); // no save dialog for an empty list
    editor->cex6->click();                // "Insert Line" with nothing selected appends
    EXPECT_EQ(editor->lj->count(), 1);
    EXPECT_EQ(editor->lj->currentRow(), 0);
}

TEST_F(SettingsEditorTest, WhileSettingsLoadALineClickSaysNothing) {
    open("wavestat.ini");
    // The flag is shared state, not part of the editor. While it is 1 the row still changes but
    // the title does not. After it is cleared a different row is chosen, because selecting row 5
    // again would not change the current row and so would not signal a change.
    velmora::state().SettingsLoading = 1;
    editor->lj->setCurrentRow(5);
    EXPECT_EQ(editor->windowTitle(), "Velmora Ini file Edit");
    velmora::state().SettingsLoading = 0;
    editor->lj->setCurrentRow(6);
    EXPECT_EQ(editor->windowTitle(), "Midi OUT setting - selection no.(+1)");
}

} // namespace
