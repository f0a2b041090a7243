#include "velmora/effects/EffectsEditorFixture.h"

#include "platform/forms/StateChanges.h"
#include "support/common/CaptionCheck.h"
#include "support/common/FullDisk.h"
#include "support/common/PictureChecks.h"
#include "support/common/SeamResponders.h"
#include "support/common/WindowShows.h"
#include "velmora/data/EffectLibraryFile.h"
#include "velmora/effects/EffectLibraryWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>

#include <vector>

namespace {

using effectstest::EffectsEditorFixture;
using velmora::EffectLibraryEntry;

// The data of an entry: 49 values, each left-aligned in 3 characters.
QByteArray dataOf(const std::vector<int>& values) {
    QByteArray data;
    for (int v : values)
        data += QByteArray::number(v).leftJustified(3, ' ');
    return data.leftJustified(EffectLibraryEntry::DataLength, ' ');
}

// Entry n of a test file: "Entry n" and fields that all read n.
QByteArray entryBytes(int n) {
    return ("Entry " + QByteArray::number(n)).leftJustified(80, ' ') + dataOf(std::vector<int>(49, n));
}

QByteArray entriesBytes(int count) {
    QByteArray file;
    for (int n = 1; n <= count; ++n)
        file += entryBytes(n);
    return file;
}

class EffectLibrary : public EffectsEditorFixture {
protected:
    // The library opened from the editor's menu, as the user opens it.
    velmora::libr* openLibrary() {
        open();
        window->mnuel->trigger();
        library = velmora::forms().libr.get();
        // The windows' activations run now, not amid what the test does next.
        testsupport::processPendingEvents();
        return library;
    }
    void reopenLibrary() {
        velmora::forms().libr.unload();
        testsupport::processPendingEvents();
        openLibrary();
    }

    QStringList descriptions() const {
        QStringList texts;
        for (int i = 0; i < library->lbr->count(); ++i)
            texts.append(library->lbr->item(i)->text().trimmed());
        return texts;
    }

    // The user clicks entry `row` of the list.
    void clickEntry(int row) {
        QListWidgetItem* item = library->lbr->item(row);
        library->lbr->scrollToItem(item);
        QTest::mouseClick(library->lbr->viewport(), Qt::LeftButton, {},
                          library->lbr->visualItemRect(item).center());
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The mouse moves over `widget` to `at`, no button held.
    static void moveMouse(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    // What a menu offers when the user opens it.
    static std::vector<bool> enabledOnOpening(QMenu* menu, std::initializer_list<QAction*> actions) {
        menu->popup(QPoint(0, 0));
        testsupport::processPendingEvents();
        std::vector<bool> enabled;
        for (QAction* action : actions)
            enabled.push_back(action->isEnabled());
        menu->hide();
        return enabled;
    }

    // One parameter change on channel 0: its three address bytes (hexadecimal) and value text.
    static QByteArray change(const char* addressHex, const char* text) {
        return QByteArray::fromHex("f0423028") + QByteArray::fromHex(addressHex) + text +
               QByteArray::fromHex("00f7");
    }

    testsupport::ScopedMessageResponder messages;
    testsupport::ScopedFileDialogResponder dialogs;
    velmora::libr* library = nullptr;
};

TEST_F(EffectLibrary, LoadsTheDefaultFileEachTimeItLoadsAndSavesTheSameBytes) {
    const struct {
        const char* name;
        std::optional<QByteArray> file;
        int entries;
    } cases[] = {
        {"missing", std::nullopt, 0},
        {"0 bytes", QByteArray(), 0},
        {"454 bytes", entriesBytes(2), 2},
        {"500 bytes", entriesBytes(2) + QByteArray(46, 'x'), 2},
    };
    for (const auto& c : cases) {
        QFile::remove(homeFile("default.fx_"));
        if (c.file) writeHomeFile("default.fx_", *c.file);
        reopenLibrary();
        EXPECT_EQ(library->lbr->count(), c.entries) << c.name;
        EXPECT_EQ(library->lrl->count(), c.entries) << c.name;
        EXPECT_EQ(library->selectedEntry(), -1) << c.name;
    }
    EXPECT_EQ(descriptions(), (QStringList{"Entry 1", "Entry 2"}));
    library->mnuSave->trigger();
    EXPECT_EQ(readHomeFile("default.fx_"), entriesBytes(2));
    EXPECT_EQ(library->selectedEntry(), 1); // the last entry stays selected
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(library->windowTitle(), "WAVESTATION EFFECT LIBRARY");
    EXPECT_EQ(library->size(), QSize(444, 382));
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(EffectLibrary, LoadAndSaveAsGoThroughTheDialogInTheProgramFolder) {
    writeHomeFile("default.fx_", entriesBytes(1));
    writeHomeFile("three.fx_", entriesBytes(3));
    openLibrary();
    dialogs.queueChoice(homeFile("three.fx_"));
    library->mnuLoad->trigger();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].kind, forms::FileDialogRequest::Open);
    EXPECT_EQ(dialogs.requests[0].title, "01W EFFECT LIBRARY");
    EXPECT_EQ(dialogs.requests[0].filter, "01W EFFECT (*.fx_)|*.fx_|");
    EXPECT_EQ(dialogs.requests[0].defaultExt, "fx_");
    EXPECT_EQ(QDir(dialogs.requests[0].initialDir), QDir(home.path()));
    EXPECT_EQ(library->lbr->count(), 3);

    // Save As with a typed name: the extension is added, and a new file is fine.
    dialogs.queueChoice(homeFile("copy"));
    library->mnuSaveAs->trigger();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(readHomeFile("copy.fx_"), entriesBytes(3));
    // Save writes the file chosen last; Save as Default the default.
    clickEntry(0);
    click(library->Command3D5);
    library->mnuSave->trigger();
    EXPECT_EQ(readHomeFile("copy.fx_"), entryBytes(2) + entryBytes(3));
    library->mnuSaveDefault->trigger();
    EXPECT_EQ(readHomeFile("default.fx_"), entryBytes(2) + entryBytes(3));

    // A file that cannot be read leaves the list as it was and is not the one Save writes.
    QDir(home.path()).mkdir("folder.fx_");
    dialogs.queueChoice(homeFile("folder.fx_"));
    library->mnuLoad->trigger();
    EXPECT_EQ(messages.texts(), QStringList{homeFile("folder.fx_") + "\nFile could not be read!"});
    EXPECT_EQ(descriptions(), (QStringList{"Entry 2", "Entry 3"}));
    EXPECT_EQ(library->cmd.FileName, "default.fx_");

    // An empty list saves nothing.
    library->mnuNew->trigger();
    library->mnuSave->trigger();
    EXPECT_EQ(library->Label1->text(), " No Data !!!");
    library->Label1->clear();
    library->mnuSaveAs->trigger();
    EXPECT_EQ(library->Label1->text(), " No Data !!!");
    EXPECT_EQ(dialogs.requests.size(), 3u);
    EXPECT_EQ(readHomeFile("default.fx_"), entryBytes(2) + entryBytes(3));
}

// A name the system accepts, up to a folder entry's 255 bytes ("ü" is two of them), is saved over
// as any other: no message, the new content whole.
TEST_F(EffectLibrary, SaveAsWritesOverAFileWhoseNameFillsAFolderEntry) {
    writeHomeFile("default.fx_", entriesBytes(3));
    openLibrary();
    for (const int bytes : {240, 250, 255}) {
        SCOPED_TRACE(bytes);
        const QString name = QString((bytes - 4) / 2, QChar(0x00FC)) + ((bytes - 4) % 2 ? "a" : "") + ".fx_";
        ASSERT_EQ(name.toUtf8().size(), bytes);
        writeHomeFile(name, "old");
        dialogs.queueChoice(homeFile(name));

        library->mnuSaveAs->trigger();

        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_EQ(readHomeFile(name), entriesBytes(3));
    }
}

TEST_F(EffectLibrary, AFailedSaveKeepsTheOldFileAndSaysSo) {
    // A full disk, for whoever runs the test.
    const QString name = "kept.fx_";
    writeHomeFile(name, "old");
    writeHomeFile("default.fx_", entriesBytes(2));
    openLibrary();
    dialogs.queueChoice(homeFile(name));
    {
        const testsupport::FullDisk full(0);
        library->mnuSaveAs->trigger();
    }
    EXPECT_EQ(readHomeFile(name), "old");
    EXPECT_EQ(messages.texts(), QStringList{homeFile(name) + "\nFile could not be written!"});
    EXPECT_EQ(library->cmd.FileName, "default.fx_");
}

// The program's end asks for a changed library first; a save that fails (a folder where the library
// file belongs, for root too) stops the end: every window stays, the library unsaved. Once the file
// can be written the same close saves it and ends the program.
TEST_F(EffectLibrary, AFailedSaveAtTheProgramsEndStopsTheEnd) {
    const struct {
        const char* what;
        bool fromControllerWindow;
    } cases[] = {{"the main window closed", false}, {"the controller window closed, No to switching", true}};
    const QString path = homeFile("lib.fx_");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velmora::forms().f1->showForm();
        window = velmora::forms().exf1.get(); // the end before unloaded the one the fixture made
        writeHomeFile("lib.fx_", entriesBytes(2));
        openLibrary();
        dialogs.queueChoice(path);
        library->mnuLoad->trigger();
        clickEntry(0);
        click(library->Command3D5); // Delete
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir(home.path()).mkdir("lib.fx_"));
        forms::Form* closed = velmora::forms().f1.get();
        if (c.fromControllerWindow) {
            velmora::forms().joys->showForm();
            testsupport::processPendingEvents();
            closed = velmora::forms().joys.get();
        }
        messages.requests.clear();
        const auto closeAnswering = [&](forms::Answer save) {
            if (c.fromControllerWindow) messages.queueAnswer(forms::Answer::No); // not to the editor
            messages.queueAnswer(save);
            closed->close();
            testsupport::processPendingEvents();
        };
        const QString switchQuestion = "Do you want to switch to \r\nVelmora?";
        const QStringList asked = c.fromControllerWindow ? QStringList{switchQuestion} : QStringList{};

        closeAnswering(forms::Answer::Yes);
        EXPECT_EQ(messages.texts(), asked + QStringList({"Save changes to the effect library?",
                                                         path + "\nFile could not be written!"}));
        EXPECT_TRUE(velmora::forms().f1.isLoaded());
        EXPECT_EQ(velmora::forms().joys.isLoaded(), c.fromControllerWindow);
        ASSERT_TRUE(velmora::forms().libr.isLoaded());
        EXPECT_TRUE(library->hasChanges());
        EXPECT_EQ(descriptions(), QStringList{"Entry 2"});
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_NE(velmora::state().ExitMode, 1);

        ASSERT_TRUE(QDir(home.path()).rmdir("lib.fx_"));
        messages.requests.clear();
        closeAnswering(forms::Answer::Yes);
        EXPECT_EQ(messages.texts(), asked + QStringList{"Save changes to the effect library?"});
        EXPECT_EQ(readHomeFile("lib.fx_"), entryBytes(2));
        EXPECT_FALSE(velmora::forms().libr.isLoaded());
        EXPECT_FALSE(velmora::forms().f1.isLoaded());
        EXPECT_FALSE(velmora::forms().joys.isLoaded());
        testsupport::processPendingEvents();
        velmora::state().ExitMode = 0;
    }
}

TEST_F(EffectLibrary, ChangedListsAskBeforeTheyAreDropped) {
    writeHomeFile("default.fx_", entriesBytes(2));
    openLibrary();
    library->mnuNew->trigger(); // unchanged: nothing asked
    EXPECT_EQ(messages.requests.size(), 0u);
    library->mnuLoadDefault->trigger();

    // No: the change is dropped.
    click(library->Command3D4);
    messages.queueAnswer(forms::Answer::No);
    library->mnuNew->trigger();
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, "Save changes to the effect library?");
    EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::YesNo);
    EXPECT_EQ(library->lbr->count(), 0);
    EXPECT_EQ(readHomeFile("default.fx_"), entriesBytes(2));

    // Yes: saved first, then the command runs.
    library->mnuLoadDefault->trigger();
    clickEntry(0);
    click(library->Command3D5);
    messages.queueAnswer(forms::Answer::Yes);
    click(library->Command3D2);
    EXPECT_EQ(readHomeFile("default.fx_"), entryBytes(2));
    EXPECT_EQ(descriptions(), QStringList{"Entry 2"});

    // Exit asks too.
    click(library->Command3D4);
    messages.queueAnswer(forms::Answer::No);
    click(library->Command1);
    testsupport::processPendingEvents();
    EXPECT_EQ(messages.requests.size(), 3u);
    EXPECT_FALSE(velmora::forms().libr.isLoaded());
}

TEST_F(EffectLibrary, ListEditingKeepsBothListsInStep) {
    writeHomeFile("default.fx_", entriesBytes(5));
    velmora::state().sper = "Perf 1";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    openLibrary();
    velmora::state().EffectEntryValues.effect1[20] = 33;

    // Add inserts at the selection, or appends when nothing is selected.
    clickEntry(2);
    click(library->Command3D4);
    EXPECT_EQ(descriptions(), (QStringList{"Entry 1", "Entry 2", "Perf 1", "Entry 3", "Entry 4", "Entry 5"}));
    ASSERT_EQ(library->lrl->count(), 6);
    // After a click the hand-over holds the clicked entry: Add stores it again.
    EXPECT_EQ(library->lrl->item(2)->text().toLatin1(), dataOf(std::vector<int>(49, 3)));
    EXPECT_EQ(library->lrl->item(3)->text().toLatin1(), dataOf(std::vector<int>(49, 3)));
    EXPECT_EQ(library->lrl->item(4)->text().toLatin1(), dataOf(std::vector<int>(49, 4)));
    library->mnuNew->trigger();
    click(library->Command3D4);
    EXPECT_EQ(library->lrl->item(0)->text().toLatin1(), dataOf(std::vector<int>(49, 3)));
}

// After each command the list shows the library as it now stands, letter for letter, the hidden
// data list beside it and the selection where the command leaves it; the window's display routine,
// run again, finds nothing to change.
TEST_F(EffectLibrary, EachCommandShowsTheLibraryAsItStandsAndItsDisplayKeepsIt) {
    writeHomeFile("default.fx_", entriesBytes(3));
    writeHomeFile("two.fx_", entryBytes(7) + entryBytes(8));
    velmora::state().sper = "Perf 9";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    openLibrary();
    ASSERT_NE(forms::dataDisplayOf(library), nullptr);
    const auto padded = [](const char* text) { return QString(text).leftJustified(80, ' '); };
    const auto rename = [&](const QString& typed) {
        testsupport::runLater([typed] {
            velmora::librnm* dialog = velmora::forms().librnm.get();
            dialog->Text1->clear();
            QTest::keyClicks(dialog->Text1, typed);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        click(library->Command3D6);
    };
    struct Row {
        QString shown;
        int fields; // the entry's data: 49 fields that all read this
    };
    const struct {
        const char* command;
        std::function<void()> act;
        QList<Row> rows;
        int selected;
    } steps[] = {
        {"opened", [] {}, {{padded("Entry 1"), 1}, {padded("Entry 2"), 2}, {padded("Entry 3"), 3}}, -1},
        {"click on the second",
         [&] { clickEntry(1); },
         {{padded("Entry 1"), 1}, {padded("Entry 2"), 2}, {padded("Entry 3"), 3}},
         1},
        // The clicked entry is the hand-over: Add stores it under the performance's name.
        {"Add",
         [&] { click(library->Command3D4); },
         {{padded("Entry 1"), 1}, {padded("Perf 9"), 2}, {padded("Entry 2"), 2}, {padded("Entry 3"), 3}},
         2},
        {"Copy, click on the first, Paste",
         [&] {
             library->mnuCopy->trigger();
             clickEntry(0);
             library->mnuPaste->trigger();
         },
         {{padded("Entry 2"), 2},
          {padded("Entry 1"), 1},
          {padded("Perf 9"), 2},
          {padded("Entry 2"), 2},
          {padded("Entry 3"), 3}},
         1},
        {"Delete",
         [&] { click(library->Command3D5); },
         {{padded("Entry 2"), 2}, {padded("Perf 9"), 2}, {padded("Entry 2"), 2}, {padded("Entry 3"), 3}},
         0},
        // A typed description is padded to 80 characters, as Add pads a name.
        {"Rename",
         [&] { rename("Warm hall"); },
         {{padded("Warm hall"), 2}, {padded("Perf 9"), 2}, {padded("Entry 2"), 2}, {padded("Entry 3"), 3}},
         0},
        {"Save",
         [&] { library->mnuSave->trigger(); },
         {{padded("Warm hall"), 2}, {padded("Perf 9"), 2}, {padded("Entry 2"), 2}, {padded("Entry 3"), 3}},
         3},
        {"Load Effect Library",
         [&] {
             dialogs.queueChoice(homeFile("two.fx_"));
             library->mnuLoad->trigger();
         },
         {{padded("Entry 7"), 7}, {padded("Entry 8"), 8}},
         -1},
        {"New", [&] { library->mnuNew->trigger(); }, {}, -1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        step.act();
        QStringList shown, data, expectedShown, expectedData;
        for (int row = 0; row < library->lbr->count(); ++row)
            shown.append(library->lbr->item(row)->text());
        for (int row = 0; row < library->lrl->count(); ++row)
            data.append(library->lrl->item(row)->text());
        for (const Row& row : step.rows) {
            expectedShown.append(row.shown);
            expectedData.append(QString::fromLatin1(dataOf(std::vector<int>(49, row.fields))));
        }
        EXPECT_EQ(shown, expectedShown);
        EXPECT_EQ(data, expectedData);
        EXPECT_EQ(library->selectedEntry(), step.selected);
        EXPECT_EQ(library->lbr->currentRow(), step.selected);
        EXPECT_EQ(library->lrl->currentRow(), step.selected);
        EXPECT_EQ(library->lbr->selectedItems().size(), step.selected < 0 ? 0 : 1);
        EXPECT_TRUE(testsupport::staleControls(library).empty());
    }
    EXPECT_EQ(readHomeFile("default.fx_"),
              QByteArray("Warm hall").leftJustified(80, ' ') + dataOf(std::vector<int>(49, 2)) +
                  QByteArray("Perf 9").leftJustified(80, ' ') + dataOf(std::vector<int>(49, 2)) +
                  entryBytes(2) + entryBytes(3));
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(EffectLibrary, AddAppendsDeleteSelectsTheEntryBeforeAndRenameCutsTo80) {
    writeHomeFile("default.fx_", entriesBytes(5));
    openLibrary();
    velmora::state().sper = "New";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    click(library->Command3D4);
    EXPECT_EQ(descriptions().last(), "New");
    EXPECT_EQ(library->lbr->count(), 6);

    clickEntry(4);
    click(library->Command3D5);
    EXPECT_EQ(descriptions(), (QStringList{"Entry 1", "Entry 2", "Entry 3", "Entry 4", "New"}));
    EXPECT_EQ(library->selectedEntry(), 3);
    EXPECT_EQ(library->lrl->currentRow(), 3);
    EXPECT_EQ(library->lrl->item(3)->text().toLatin1(), dataOf(std::vector<int>(49, 4)));
    clickEntry(0);
    click(library->Command3D5);
    EXPECT_EQ(library->selectedEntry(), -1);
    EXPECT_EQ(descriptions(), (QStringList{"Entry 2", "Entry 3", "Entry 4", "New"}));
    EXPECT_EQ(library->lrl->item(0)->text().toLatin1(), dataOf(std::vector<int>(49, 2)));
    click(library->Command3D5);
    EXPECT_EQ(library->Label2->text(), "No Effects Selected!");
    library->Label2->clear();
    click(library->Command3D6);
    EXPECT_EQ(library->Label2->text(), "No Effects Selected!");

    // Rename: the dialog shows the description; 90 characters typed are stored as 80.
    clickEntry(1);
    QString shown;
    testsupport::runLater([&] {
        velmora::librnm* dialog = velmora::forms().librnm.get();
        shown = dialog->Text1->text().trimmed();
        dialog->Text1->clear();
        QTest::keyClicks(dialog->Text1, QString(85, 'r') + "tail_");
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    click(library->Command3D6);
    EXPECT_EQ(shown, "Entry 3");
    EXPECT_EQ(library->lbr->item(1)->text(), QString(80, 'r'));
    EXPECT_EQ(library->selectedEntry(), 1);
    EXPECT_EQ(library->lrl->item(1)->text().toLatin1(), dataOf(std::vector<int>(49, 3)));
    testsupport::processPendingEvents();
    EXPECT_FALSE(velmora::forms().librnm.isLoaded());
    library->mnuSaveDefault->trigger();
    EXPECT_EQ(readHomeFile("default.fx_").mid(227, 227),
              QByteArray(80, 'r') + dataOf(std::vector<int>(49, 3)));
}

// With no performance loaded (the effects editor made from nothing) Add names its entry with
// blanks; a click on it and Rename name it, as the README tells.
TEST_F(EffectLibrary, AnEntryAddedWithNoPerformanceLoadedIsBlankUntilRenamed) {
    writeHomeFile("default.fx_", entryBytes(1));
    openLibrary();
    ASSERT_TRUE(velmora::state().sper.isEmpty());
    click(library->Command3D4);
    EXPECT_EQ(descriptions(), (QStringList{"Entry 1", ""}));

    clickEntry(1);
    testsupport::runLater([] {
        velmora::librnm* dialog = velmora::forms().librnm.get();
        QTest::keyClicks(dialog->Text1, "Strings FX");
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    click(library->Command3D6);
    EXPECT_EQ(descriptions(), (QStringList{"Entry 1", "Strings FX"}));
    library->mnuSaveDefault->trigger();
    EXPECT_EQ(readHomeFile("default.fx_").mid(227, 80), QByteArray("Strings FX").leftJustified(80, ' '));
}

// Enter in "Change Effect Description" presses OK, from the text as from the button.
TEST_F(EffectLibrary, EnterInTheDescriptionDialogPressesOk) {
    writeHomeFile("default.fx_", entriesBytes(2));
    openLibrary();
    const struct {
        const char* where;
        bool onTheButton;
        const char* typed;
    } cases[] = {{"in the text", false, "Typed then Enter"}, {"on OK", true, "Enter on OK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        clickEntry(1);
        bool upAfterEnter = true;
        testsupport::runLater([&] {
            velmora::librnm* dialog = velmora::forms().librnm.get();
            dialog->Text1->clear();
            QTest::keyClicks(dialog->Text1, c.typed);
            QWidget* target = c.onTheButton ? static_cast<QWidget*>(dialog->Command1) : dialog->Text1;
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            upAfterEnter = velmora::forms().librnm.isLoaded() && dialog->isShownModally();
            // A dialog Enter left up is closed as the button does, so the test goes on.
            if (upAfterEnter) QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        click(library->Command3D6);
        EXPECT_FALSE(upAfterEnter);
        EXPECT_EQ(library->lbr->item(1)->text().trimmed(), c.typed);
    }
}

TEST_F(EffectLibrary, CopyPasteAndTheMenusRules) {
    writeHomeFile("default.fx_", entriesBytes(3));
    openLibrary();
    EXPECT_EQ(library->mnuSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(library->mnuSaveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(library->mnuCopy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(library->mnuPaste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(library->mnuRename->shortcut(), QKeySequence(Qt::Key_F4));
    const auto fileMenu = [&] {
        return enabledOnOpening(library->mnuFile,
                                {library->mnuSaveAs, library->mnuSave, library->mnuSaveDefault});
    };
    const auto editMenu = [&] {
        return enabledOnOpening(library->mnuEdit, {library->mnuCopy, library->mnuRename, library->mnuPaste});
    };
    EXPECT_EQ(fileMenu(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(editMenu(), (std::vector<bool>{false, false, false}));
    library->mnuPaste->trigger(); // nothing copied yet: no entry made
    EXPECT_EQ(library->lbr->count(), 3);

    clickEntry(1);
    EXPECT_EQ(editMenu(), (std::vector<bool>{true, true, false}));
    library->mnuCopy->trigger();
    EXPECT_EQ(editMenu(), (std::vector<bool>{true, true, true}));
    clickEntry(0);
    library->mnuPaste->trigger();
    EXPECT_EQ(descriptions(), (QStringList{"Entry 2", "Entry 1", "Entry 2", "Entry 3"}));
    EXPECT_EQ(library->lrl->item(0)->text().toLatin1(), dataOf(std::vector<int>(49, 2)));

    messages.queueAnswer(forms::Answer::No);
    library->mnuNew->trigger();
    EXPECT_EQ(fileMenu(), (std::vector<bool>{false, false, false}));
    library->mnuPaste->trigger(); // nothing selected: at the end
    EXPECT_EQ(descriptions(), QStringList{"Entry 2"});
}

// Rename on a name Add padded to 80 blanks: the box shows the name without them, so what the user
// types at its end (End, or a click in the box after the name) is kept; OK pads it back to 80, and
// left unchanged the entry keeps every byte.
TEST_F(EffectLibrary, RenameShowsTheNameWithoutItsPaddingAndKeepsWhatIsTypedAfterIt) {
    velmora::state().sper = "Choir Pad";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    const QByteArray padded = QByteArray("Choir Pad").leftJustified(80, ' ');
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> edit;
        QByteArray description; // of the added entry afterwards
    } cases[] = {
        {"End and v2",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_End);
             QTest::keyClicks(box, " v2");
         },
         QByteArray("Choir Pad v2").leftJustified(80, ' ')},
        {"a click in the middle of the box and v2",
         [](QLineEdit* box) {
             QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
             QTest::keyClicks(box, " v2");
         },
         QByteArray("Choir Pad v2").leftJustified(80, ' ')},
        {"nothing typed", [](QLineEdit*) {}, padded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name).replace(u' ', u'-');
        writeHomeFile("default.fx_", entryBytes(1));
        reopenLibrary();
        click(library->Command3D4);
        clickEntry(1);
        dialogs.queueChoice(homeFile(name + "-before.fx_"));
        library->mnuSaveAs->trigger();
        const QByteArray before = readHomeFile(name + "-before.fx_");
        ASSERT_EQ(before.size(), 2 * 227);
        EXPECT_EQ(before.mid(227, 80), padded);
        QString shown;
        testsupport::runLater([&] {
            velmora::librnm* dialog = velmora::forms().librnm.get();
            shown = dialog->Text1->text();
            c.edit(dialog->Text1);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        click(library->Command3D6);
        EXPECT_EQ(shown, "Choir Pad");
        dialogs.queueChoice(homeFile(name + "-after.fx_"));
        library->mnuSaveAs->trigger();
        EXPECT_EQ(readHomeFile(name + "-after.fx_"), QByteArray(before).replace(227, 80, c.description));
    }
}

// A description read from a file with control bytes: the list shows blanks; Copy, Paste, a Rename
// left as it was and Save keep the bytes.
TEST_F(EffectLibrary, ControlBytesOfADescriptionShowAsBlanksAndAreSavedAsRead) {
    const QByteArray description = (QByteArray("Tab\t") + char(0) + "Nul\x1f" + "End").leftJustified(80, ' ');
    const QByteArray entry = description + dataOf(std::vector<int>(49, 1));
    writeHomeFile("default.fx_", entry + entryBytes(2));
    openLibrary();
    EXPECT_EQ(library->lbr->item(0)->text(), QString("Tab  Nul End").leftJustified(80, ' '));
    clickEntry(0);
    library->mnuCopy->trigger();
    clickEntry(1);
    library->mnuPaste->trigger();
    EXPECT_EQ(library->lbr->item(1)->text(), QString("Tab  Nul End").leftJustified(80, ' '));
    clickEntry(0);
    testsupport::runLater([] {
        QTest::mouseClick(velmora::forms().librnm->Command1, Qt::LeftButton);
    });
    click(library->Command3D6);
    library->mnuSave->trigger();
    EXPECT_EQ(readHomeFile("default.fx_"), entry + entry + entryBytes(2));
}

TEST_F(EffectLibrary, AClickShowsTheEntrysTypesAndRouting) {
    std::vector<int> fields(49, 0);
    fields[20] = 24;
    fields[41] = 50;
    fields[42] = 1;
    std::vector<int> foreign(49, 0);
    foreign[20] = 56;
    foreign[41] = -3;
    writeHomeFile("default.fx_",
                  QByteArray(80, 'a') + dataOf(fields) + QByteArray(80, 'b') + dataOf(foreign));
    openLibrary();
    clickEntry(0);
    EXPECT_EQ(library->Label1->text(), "24 Harmonic Chorus <*> 50 Small Vocoder 1");
    EXPECT_EQ(library->Label2->text(), "Parallel Routing");
    EXPECT_EQ(velmora::state().EffectEntryValues.effect2[20], 50);
    clickEntry(1);
    EXPECT_EQ(library->Label1->text(), " <*> ");
    EXPECT_EQ(library->Label2->text(), "Serial Routing");
    // The entry already selected, clicked again, shows its types again.
    library->Label1->clear();
    clickEntry(1);
    EXPECT_EQ(library->Label1->text(), " <*> ");
    // Such an entry starts no replay.
    click(library->Command3D3);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(EffectLibrary, HintsFollowTheMouseAndKeysPlay) {
    openLibrary();
    moveMouse(library->Command3D4, QPoint(10, 5));
    EXPECT_EQ(library->Label1->text(), "Add current Program/Combi Effects to the list");
    moveMouse(library->Command3D2, QPoint(10, 5));
    EXPECT_EQ(library->Label1->text(), "Loads default effects list");
    moveMouse(library->centralWidget(), QPoint(200, 300));
    EXPECT_EQ(library->Label1->text(), "");

    velmora::state().PlayVelocity = 100;
    velmora::state().PlayBaseNote = 48;
    writeHomeFile("default.fx_", entriesBytes(2));
    library->mnuLoadDefault->trigger();
    ASSERT_TRUE(testsupport::activateAndWait(library));
    library->lbr->setFocus();
    const auto type = [&](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(library->lbr, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(library->lbr, &release);
    };
    type(Qt::Key_V, "v");
    EXPECT_EQ(wire(), (QList<QByteArray>{QByteArray::fromHex("903464"), QByteArray::fromHex("803400")}));
    type(Qt::Key_E, "e");
    EXPECT_EQ(library->selectedEntry(), -1); // it would pick "Entry 1"
}

// The capture reads the editor's controls; the hidden slots give 999.
TEST_F(EffectLibrary, CaptureOfNoEffectsAndRightAfterATypePick) {
    velmora::VelmoraState& s = velmora::state();
    s.Effects.Mix3ModSource = 15; // no entry: the list keeps no selection
    s.Effects.Mix4ModSource = 15;
    openLibrary();
    velmora::EffectEntryValueLists none;
    none.effect1.fill(999);
    none.effect1[19] = 0;
    none.effect1[20] = 0;
    none.effect2 = none.effect1;
    none.mix = {0, 0, 0, 0, 0, -1, -1};
    EXPECT_EQ(s.EffectEntryValues, none);
    EXPECT_TRUE(library->isVisible());

    // The user comes back to the editor, whose activation lays its panels out again, then picks.
    ASSERT_TRUE(testsupport::activateAndWait(window));
    pick(window->fx1, 24);
    window->mnuel->trigger();
    const std::array<int, 21>& e1 = s.EffectEntryValues.effect1;
    EXPECT_EQ(e1[14], 2);
    EXPECT_EQ(e1[9], 7);
    EXPECT_EQ(e1[15], 2);
    EXPECT_EQ(e1[10], -7);
    EXPECT_EQ(e1[20], 24);
    EXPECT_EQ(e1[11], 999);
    EXPECT_EQ(e1[16], 999);

    // A shown slot list without a selection gives 0.
    s.Effect1Values.Slot9Source = -1;
    s.Effects.Effect1Type = 1;
    window->hideForm();
    open();
    ASSERT_EQ(window->ic[9]->currentIndex(), -1);
    window->mnuel->trigger();
    EXPECT_EQ(s.EffectEntryValues.effect1[14], 0);
    EXPECT_EQ(s.EffectEntryValues.effect1[9], 0);
}

TEST_F(EffectLibrary, AddAfterACaptureWritesTheNameAndThreeCharactersAValue) {
    open();
    pick(window->fx1, 17);
    drag(window->iv[3], -100);
    pick(window->fx2, 55);
    drag(window->jv[5], 1000);
    velmora::state().sper = "Perf0008";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    window->mnuel->trigger();
    library = velmora::forms().libr.get();
    click(library->Command3D4);
    library->mnuSaveDefault->trigger();
    const QByteArray expected =
        "Perf0008" + QByteArray(72, ' ') +
        dataOf({999, 5,   5,   -99, 45,  200, 400, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999,
                999, 999, 0,   17,  999, 50,  50,  0,   10,  999, 30,  70,  999, 8,   999, 999, 0,
                1,   6,   999, 999, 999, 999, 0,   55,  0,   0,   0,   0,   0,   0,   0});
    EXPECT_EQ(readHomeFile("default.fx_"), expected);
    EXPECT_EQ(expected.mid(80 + 9, 3), "-99");
    EXPECT_EQ(expected.mid(80 + 3 * 26, 3), "999");
}

// After a performance arrives the mix amounts are shown, not sent; a capture stores them all the
// same, and Apply gives them back to the synthesizer.
TEST_F(EffectLibrary, CaptureAfterAPerformanceStoresTheShownMixAmountsAndApplySendsThem) {
    // Effect 1's type byte 67 (type 1, parallel) makes the mix 3 nibble 12 read -4; mix 4 reads 3.
    wstest::WsDumpBuilder dump = wstest::WsDumpBuilder::performance();
    dump.byte(wstest::WsDumpBuilder::effectByte(0), 67)
        .byte(wstest::WsDumpBuilder::effectByte(1), 3)
        .byte(wstest::WsDumpBuilder::effectByte(4), 0x3C);
    velmora::state().PerformanceDumpData = dump.message();
    velmora::DecodePerformanceDump();
    velmora::state().sper = "Amounts";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    openLibrary();
    EXPECT_EQ(window->mxp3->text(), "-4");
    EXPECT_EQ(window->mxp4->text(), "3");
    EXPECT_EQ(wire(), QList<QByteArray>{});
    EXPECT_EQ(velmora::state().EffectEntryValues.mix[velmora::EffectEntryMix::Mix3Amount], -4);
    EXPECT_EQ(velmora::state().EffectEntryValues.mix[velmora::EffectEntryMix::Mix4Amount], 3);

    click(library->Command3D4);
    library->mnuSaveDefault->trigger();
    const QByteArray stored = readHomeFile("default.fx_");
    ASSERT_EQ(stored.size(), EffectLibraryEntry::Length);
    EXPECT_EQ(stored.mid(80 + 3 * 45, 6), "-4 3  ");

    clickEntry(0);
    click(library->Command3D3);
    window->Timer1->stop();
    for (int step = 1; step <= 44; ++step)
        window->EffectReplay();
    wire();
    window->EffectReplay();
    EXPECT_EQ(wire(), QList<QByteArray>{change("410802", "-4")});
    window->EffectReplay();
    EXPECT_EQ(wire(), QList<QByteArray>{change("410902", "3")});
}

// The addresses a type gave its slots stay when another type hides them; a replay of an entry whose
// types hide those slots sends nothing for them, whatever values the entry holds there.
TEST_F(EffectLibrary, ReplaySendsNothingForSlotsTheEntrysTypesHide) {
    open();
    pick(window->fx1, 21); // a chorus: LFO Depth 310 in slot 4, the footswitch 268
    pick(window->fx2, 33); // the rotary speaker: the footswitch 268, Speed Mod 275 in slot 13
    // Both types "0 No Effect", every slot field a value its last control would take.
    std::vector<int> fields(49, 1);
    fields[20] = 0;
    fields[41] = 0;
    fields[42] = 0;
    writeHomeFile("default.fx_", QByteArray(80, 'h') + dataOf(fields));
    window->mnuel->trigger();
    library = velmora::forms().libr.get();
    testsupport::processPendingEvents();
    wire();

    clickEntry(0);
    click(library->Command3D3);
    window->Timer1->stop();
    EXPECT_EQ(wire(), (QList<QByteArray>{change("410a02", "+1"), change("410202", "+0")}));
    QList<QByteArray> sent;
    for (int step = 1; step <= 41; ++step) {
        window->EffectReplay();
        for (const QByteArray& message : wire())
            sent.append(QByteArray::number(step) + ":" + message);
    }
    EXPECT_EQ(sent, (QList<QByteArray>{"21:" + change("410a02", "+2"), "21:" + change("410302", "+0")}));
}

// One entry applied and replayed tick by tick: every message, in order.
TEST_F(EffectLibrary, ReplaySendsEveryShownControlThroughItsOwnHandler) {
    std::vector<int> fields(49, 999);
    const std::vector<int> effect1{999, 22,  100, 50, 60, 13,  999, 999, 999, 7, -3,
                                   999, 999, 999, 2,  4,  999, 999, 999, 0,   24};
    const std::vector<int> effect2{999, 40, 60, 5, 999, 999, 999, 999, 999, -2, 999,
                                   999, 3,  2,  1, 999, 999, 999, 999, 1,   50};
    std::copy(effect1.begin(), effect1.end(), fields.begin());
    std::copy(effect2.begin(), effect2.end(), fields.begin() + 21);
    const std::vector<int> mix{1, 5, 7, 3, -4, 2, -1};
    std::copy(mix.begin(), mix.end(), fields.begin() + 42);
    writeHomeFile("default.fx_", QByteArray(80, 'e') + dataOf(fields));
    velmora::state().Effects.Mix3Level = 5;
    openLibrary();
    wire();

    clickEntry(0);
    click(library->Command3D3);
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Timer1->interval(), 30);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    window->Timer1->stop(); // the ticks are called here, one by one
    EXPECT_EQ(window->fx2->currentIndex(), -1);
    // Effect 2 shows no type until the replay reaches it, and effect 1 its type's defaults: the
    // window's display keeps both.
    EXPECT_EQ(whatShowDataChanges(), QStringList{});
    EXPECT_EQ(wire(), (QList<QByteArray>{change("410a02", "+1"), change("410202", "+24")}));

    const QByteArray effect1Is = change("410a02", "+1");
    const QByteArray effect2Is = change("410a02", "+2");
    const std::map<int, QList<QByteArray>> golden{
        {2, {effect1Is, change("413002", "22")}}, // equal to the default shown: sent all the same
        {3, {effect1Is, change("413102", "100")}},
        {4, {effect1Is, change("411a02", "50")}},
        {5, {effect1Is, change("413502", "60")}},
        {6, {effect1Is, change("412002", "13")}},
        {10, {effect1Is, change("414202", "7")}},
        {11, {effect1Is, change("414502", "-3")}},
        {15, {effect1Is, change("411302", "2")}},
        {16, {effect1Is, change("411602", "4")}},
        {20, {effect1Is, change("410c02", "+0")}}, // already "OFF": sent all the same
        {21, {effect2Is, change("410302", "+50")}},
        {23, {effect2Is, change("412f02", "40")}},
        {24, {effect2Is, change("413102", "60")}},
        {25, {effect2Is, change("413202", "5")}},
        {31, {effect2Is, change("414202", "-2")}},
        {34, {effect2Is, change("430d03", "3")}},
        {35, {effect2Is, change("430e03", "2")}},
        {36, {effect2Is, change("411302", "1")}},
        {42,
         {change("410402", "+0"), change("410402", "+1"), change("410502", "+11"), change("410102", "+0")}},
        {43, {change("410402", "+5")}},
        {44, {change("410502", "+7")}},
        {45, {change("410802", "3")}},
        {46, {change("410902", "-4")}},
        {47, {change("410602", "+2")}},
    };
    for (int step = 1; step <= 48; ++step) {
        window->EffectReplay();
        EXPECT_EQ(window->EffectReplayStep, step);
        const auto expected = golden.find(step);
        EXPECT_EQ(wire(), expected == golden.end() ? QList<QByteArray>{} : expected->second)
            << "step " << step;
    }
    EXPECT_EQ(window->fx2->currentIndex(), 50);
    EXPECT_TRUE(window->routingShowsParallel());
    EXPECT_EQ(window->mod4->currentIndex(), 0);
    window->Timer1->start();
    window->EffectReplay();
    EXPECT_EQ(window->EffectReplayStep, 0);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(wire(), QList<QByteArray>{});

    // Again, with the routing the entry's: no routing change, the mix steps all the same. A second
    // Apply during the replay starts over at step 1, holding one hourglass.
    click(library->Command3D3);
    window->Timer1->stop();
    for (int step = 1; step <= 30; ++step)
        window->EffectReplay();
    click(library->Command3D3);
    window->Timer1->stop();
    EXPECT_EQ(window->EffectReplayStep, 0);
    wire();
    for (int step = 1; step <= 41; ++step)
        window->EffectReplay();
    wire();
    window->EffectReplay();
    EXPECT_EQ(wire(), QList<QByteArray>{});
    window->EffectReplay();
    EXPECT_EQ(wire(), QList<QByteArray>{change("410402", "+5")});
    window->EffectReplay();
    window->EffectReplay();
    window->EffectReplay();
    window->EffectReplay();
    window->EffectReplay();
    window->EffectReplay();
    EXPECT_EQ(window->EffectReplayStep, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Values an entry from elsewhere may hold: only what fits its control is put in and sent.
TEST_F(EffectLibrary, ReplayStepsOutsideTheirControlOnlyUseTheirTick) {
    std::vector<int> fields(49, 999);
    fields[1] = 500; // slot 1: 0 .. 100
    fields[5] = 999; // slot 5, the delay time: 0 .. 1000, so a 1000 stored as 999 replays as 999
    fields[6] = -5;  // slot 6: 0 .. 100
    fields[12] = 7;  // bus bar 15: 0 .. 3
    fields[14] = 20; // list 9: 15 entries
    fields[19] = 1;
    fields[20] = 55;
    fields[41] = 0;
    fields[42] = 0;
    std::fill(fields.begin() + 43, fields.end(), 200);
    writeHomeFile("default.fx_", QByteArray(80, 'f') + dataOf(fields));
    openLibrary();
    clickEntry(0);
    click(library->Command3D3);
    window->Timer1->stop();
    wire();
    QList<QByteArray> sent;
    for (int step = 1; step <= 49; ++step) {
        window->EffectReplay();
        for (const QByteArray& message : wire())
            sent.append(QByteArray::number(step) + ":" + message);
    }
    EXPECT_EQ(sent, (QList<QByteArray>{"6:" + change("410a02", "+1"), "6:" + change("413602", "999"),
                                       "21:" + change("410a02", "+2"), "21:" + change("410302", "+0")}));
    EXPECT_EQ(window->iv[1]->value(), 50); // the type's default, kept
    EXPECT_EQ(window->EffectReplayStep, 0);
}

TEST_F(EffectLibrary, AppliedWithoutASelectionSaysSo) {
    writeHomeFile("default.fx_", entriesBytes(1));
    openLibrary();
    window->Timer1->setInterval(1000);
    click(library->Command3D3);
    EXPECT_EQ(library->Label2->text(), " No Effects selected!");
    EXPECT_EQ(window->Timer1->interval(), 30);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(EffectLibrary, ScreenshotWithEntries) {
    std::vector<int> fields(49, 0);
    fields[20] = 21;
    fields[41] = 1;
    fields[42] = 1;
    writeHomeFile("default.fx_",
                  entriesBytes(4) + "Warm chorus and hall" + QByteArray(60, ' ') + dataOf(fields));
    openLibrary();
    clickEntry(4);
    moveMouse(library->Command3D3, QPoint(10, 5));
    testsupport::expectPicture(library, screenshotFolder() + "/libr.png", {"Warm chorus and hall"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(library), QStringList{});
}

} // namespace
