/*
 * Exercises the wave directory and the window that picks from it: loading and saving wswaves.dtn,
 * taking in wave sequence banks and patches, choosing an entry, restoring, and opening the
 * sequence editor. A test first calls openEditor, which sets the model and loads the main window,
 * whose load fills state().WaveNames; most then open the list by clicking an oscillator's wave
 * cell. Expected results are read from the shared state, the widgets, the file in the home folder
 * and sent(). Since sent() takes the messages collected so far, calling it with the result ignored
 * discards earlier traffic before the step under test.
 */
#include "velmora/patch/wspatch_fixture.h"

#include "platform/forms/FillingControls.h"
#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/PictureChecks.h"
#include "support/velmora/SimulatedWavestation.h"
#include "support/velmora/VelmoraFixture.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/patch/WaveSelectWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using wspatch::hex;

namespace {

// Pads with spaces to the 18 bytes of a file record. leftJustified does not cut longer text, so a
// text over 18 bytes would come back whole and shift the records behind it when it replaces one.
QByteArray wspatchWaveSelectRecord(const char* text) {
    return QByteArray(text).leftJustified(18, ' ');
}

// The main window is opened by each test, for the model it chooses.
class WaveSelectTest : public wspatch::PatchFixture {
protected:
    // The model is set before the main window is fetched, because loading that window fills the
    // directory for the current model. If the window is already loaded, the directory is not
    // rebuilt here, and a test that changes model has to call LoadWaveNameList itself. Clearing
    // the synthesizer's received messages leaves the test to start with none from the load.
    f1& openEditor(WsModel model = WsModel::SR) {
        state().SynthModel = int(model);
        f1& main = *velmora::forms().f1.get();
        synth->clearReceived();
        return main;
    }

    // A mouse click on entry `position` of the wave list, as the user makes it.
    void clickEntry(int position) {
        // The entry is scrolled into view first: visualItemRect gives viewport coordinates, and
        // for an entry outside the visible part the click would land beside the list. The click
        // goes to the viewport because that is the widget in which an item view takes its mouse
        // events.
        QListWidget* list = velmora::forms().waveselect->wavenames;
        list->scrollToItem(list->item(position));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(position)).center());
    }

    // Returns -1 when nothing is selected, the same value OscWaveIndex and KeptEntry hold for an
    // oscillator without a wave.
    int selectedRow() const {
        const QList<QListWidgetItem*> selected = velmora::forms().waveselect->wavenames->selectedItems();
        return selected.isEmpty() ? -1 : velmora::forms().waveselect->wavenames->row(selected.first());
    }

    // Hands the bytes straight to the dispatcher, whereas the tests derived from
    // WaveSelectUnderAPatchTest let the simulated synthesizer send them through synthSends.
    void receive(const QByteArray& message) {
        DispatchSysex(message);
    }

    // Reads the file anew on each call, so a test compares what is on disk at that moment, not
    // what the directory holds in memory.
    QByteArray waveFile() const { return readHomeFile("wswaves.dtn"); }
};

// The file has the same 868 records for the three models, while the directory holds just the
// entries the model has. Sequences start at entry 484 in banks of 32, and the card is the last
// bank: 484 + 11 x 32 = 836 on the SR, 484 + 4 x 32 = 612 on the A/D, 484 + 3 x 32 = 580 on the
// EX.
TEST_F(WaveSelectTest, TheFirstLoadWithoutAFileWritesEveryPlaceholder) {
    const struct {
        WsModel model;
        int entries;
        int card;
    } cases[] = {{WsModel::SR, 868, 836}, {WsModel::AD, 644, 612}, {WsModel::EX, 612, 580}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        // Each pass has to start without a file, or the second model would read the placeholders
        // written for the first.
        QFile::remove(homeFile("wswaves.dtn"));
        state().SynthModel = int(c.model);
        // The main window's load fills the directory; later models load it as a new run's would.
        if (!velmora::forms().f1.isLoaded())
            openEditor(c.model);
        else
            LoadWaveNameList();

        const QByteArray file = waveFile();
        // 868 records of 18 bytes make 15624, also for the models with fewer entries.
        ASSERT_EQ(file.size(), 15624);
        EXPECT_EQ(file.left(18), "R 032             ");
        // In the file the card stays at record 836 whichever model is chosen; only its place in
        // the directory moves.
        EXPECT_EQ(file.mid(836 * 18, 18), "S:RC:00           ");
        const WaveDirectory& directory = state().WaveNames;
        ASSERT_EQ(directory.count(), c.entries);
        EXPECT_EQ(directory.entry(0), "R 032             ");
        EXPECT_EQ(directory.entry(484), "S:01:00           ");
        EXPECT_EQ(directory.entry(c.card), "S:RC:00           ");
        EXPECT_EQ(directory.entry(c.card + 31), "S:RC:31           ");
        // One position past the end gives an empty text.
        EXPECT_EQ(directory.entry(c.entries), "");
        EXPECT_TRUE(messages.requests.empty());
        if (c.model == WsModel::SR) {
            const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-output";
            ASSERT_TRUE(QDir().mkpath(folder));
            // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
            QFile::remove(folder + "/wswaves.dtn");
            EXPECT_TRUE(QFile::copy(homeFile("wswaves.dtn"), folder + "/wswaves.dtn"));
        }
    }
    // The window shows the directory as it is, in position order, nothing selected.
    QListWidget* list = velmora::forms().waveselect->wavenames;
    // The EX was the last model loaded, hence 612 entries with the card at 580.
    ASSERT_EQ(list->count(), 612);
    EXPECT_EQ(list->item(0)->text(), "R 032             ");
    EXPECT_EQ(list->item(580)->text(), "S:RC:00           ");
    EXPECT_EQ(selectedRow(), -1);
}

// Builds a full file, damages it in three ways and checks that each bad record falls back to its
// own slot's placeholder while the good ones around it keep their text.
TEST_F(WaveSelectTest, ADamagedFileIsReadSlotBySlotAndLeftAsItWas) {
    QByteArray file;
    for (int r = 1; r <= 868; ++r)
        file += QByteArray("#") + QByteArray::number(r).rightJustified(17, '.');
    const QByteArray romPlaceholders = placeholderWaveDirectoryFile();
    // A record's first seven characters name its slot, such as S:01:00. Copying them from the
    // placeholders makes each record valid for its place, and the dots and number behind them
    // serve as its name.
    for (int r = 1; r <= 868; ++r) // every record its own slot's, with a name
        file.replace((r - 1) * 18, 7, romPlaceholders.mid((r - 1) * 18, 7));
    file.replace(9 * 18, 18, QByteArray(18, ' '));   // record 10 blank
    file.replace(499 * 18, 18, wspatchWaveSelectRecord("S:02:03 x")); // record 500 holds another slot's text
    // 15624 - 600 = 15024 bytes, which is 834 whole records and 12 bytes of the next. Entry 833 is
    // therefore the last one read, and entries from 834 on become placeholders.
    file.truncate(file.size() - 600);                // the last block cut short
    writeHomeFile("wswaves.dtn", file);

    openEditor();

    const WaveDirectory& directory = state().WaveNames;
    ASSERT_EQ(directory.count(), 868);
    EXPECT_EQ(directory.entry(8), QString::fromLatin1(file.mid(8 * 18, 18)));
    EXPECT_EQ(directory.entry(9), "R 041             ");
    // Entry 499 is 484 + 15, sequence 15 of bank 1. The text found there named S:02:03, so it is
    // dropped and not moved to that slot.
    EXPECT_EQ(directory.entry(499), "S:01:15           ");
    EXPECT_EQ(directory.entry(500), QString::fromLatin1(file.mid(500 * 18, 18)));
    EXPECT_EQ(directory.entry(833), QString::fromLatin1(file.mid(833 * 18, 18))); // the last whole record
    // 834 - 484 = 350 = 10 x 32 + 30, so this is sequence 30 of bank 11.
    EXPECT_EQ(directory.entry(834), "S:11:30           ");
    EXPECT_EQ(directory.entry(836), "S:RC:00           ");
    // Loading does not write the repaired directory back; the damaged bytes stay as they were.
    EXPECT_EQ(waveFile(), file);
}

// A file that exists but cannot be read may still hold the user's names: it is never written over,
// and the user hears of it once. The directory works on placeholders meanwhile.
TEST_F(WaveSelectTest, AnUnreadableFileIsNeverOverwritten) {
    // A folder under the file's name exists but cannot be opened as a file, which gives the
    // unreadable case without relying on permissions.
    ASSERT_TRUE(QDir(home.path()).mkdir("wswaves.dtn")); // unreadable even for root
    openEditor();
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|" + homeFile("wswaves.dtn") + "\nFile could not be read!"});
    EXPECT_EQ(state().WaveNames.entry(484), "S:01:00           ");

    // The bank updates the directory in memory although its names cannot be saved. The checks
    // below show that the folder is untouched, that no second message appears, and that the bank's
    // own .syx file is still written.
    receive(wstest::waveSequenceBankDump(0, {"Sweeper"}));
    EXPECT_EQ(state().WaveNames.entry(484), "S:01:00 Sweeper ");
    EXPECT_TRUE(QFileInfo(homeFile("wswaves.dtn")).isDir());
    EXPECT_TRUE(QDir(homeFile("wswaves.dtn")).isEmpty());
    EXPECT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(readHomeFile("WaveSequence Bank 1.syx").size(), 17576);
}

// The home folder is placed beneath an ordinary file, so it cannot be created and each write
// fails. The variable must be set before openEditor, because the main window's load already tries
// to write the placeholders.
TEST_F(WaveSelectTest, AFailedWriteIsReportedAndTheDirectoryKeepsItsEntries) {
    writeHomeFile("blocker", "a file where a folder would be");
    const QString folder = homeFile("blocker/folder");
    qputenv(velmora::HomeVariable, folder.toLocal8Bit());
    openEditor(WsModel::AD);
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|" + folder + "/wswaves.dtn\nFile could not be written!"});
    EXPECT_EQ(state().WaveNames.count(), 644);

    // On the A/D, bank 3 is the card and starts at entry 612. This failed write is reported again,
    // unlike the unreadable file, which is reported once.
    receive(wstest::waveSequenceBankDump(3, {"Card"}));
    EXPECT_EQ(state().WaveNames.entry(612), "S:RC:00 Card    ");
    ASSERT_EQ(messages.requests.size(), 2u);
    EXPECT_TRUE(messages.requests[1].text.endsWith("\nFile could not be written!"));
}

// Bank byte 5 is the SR's fourth bank, entries 484 + 3 x 32 = 580 to 611. The entries at 579 and
// 612 are checked to show that the neighbouring banks stay as they were.
TEST_F(WaveSelectTest, ARomBankOfTheSrFillsItsOwnEntriesAndRecordsWithoutABankFile) {
    openEditor();
    // Creates the window before the bank arrives, so the later check of its list shows that an
    // existing list is updated.
    velmora::forms().waveselect.get();
    receive(wstest::waveSequenceBankDump(5, {"Rom four"}));

    const WaveDirectory& directory = state().WaveNames;
    EXPECT_EQ(directory.entry(579), "S:03:31           ");
    EXPECT_EQ(directory.entry(580), "S:04:00 Rom four");
    EXPECT_EQ(directory.entry(611), "S:04:31 Seq 31  ");
    EXPECT_EQ(directory.entry(612), "S:05:00           ");
    EXPECT_EQ(velmora::forms().waveselect->wavenames->item(580)->text(), "S:04:00 Rom four");
    const QByteArray file = waveFile();
    ASSERT_EQ(file.size(), 15624);
    EXPECT_EQ(file.mid(579 * 18, 18), "S:03:31           ");
    // A received entry has 16 characters in the directory and is padded to the 18 of a record in
    // the file.
    EXPECT_EQ(file.mid(580 * 18, 18), "S:04:00 Rom four  ");
    EXPECT_EQ(file.mid(611 * 18, 18), "S:04:31 Seq 31    ");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"wswaves.dtn"});
}

// The user clicks an oscillator's wave cell in the main window, then an entry.
TEST_F(WaveSelectTest, ChoosingAnEntrySendsTheWaveOfTheSelectedOscillator) {
    // A ROM wave takes one message with its number, entry 0 being wave 32. A sequence takes two,
    // its number and then its bank: entry 745 is 484 + 8 x 32 + 5, so the texts are "+05" and
    // "+10" for the ninth bank. The two bytes after 41 hold the parameter, low seven bits first,
    // and differ for each oscillator.
    const struct {
        const char* what;
        WsModel model;
        int oscillator;
        int position;
        QList<QByteArray> messages;
    } cases[] = {
        {"ROM wave 32 on C", WsModel::SR, 2, 0, {hex("F0423028412201 2B3332 00F7")}},
        {"sequence 05 of bank 09 on A",
         WsModel::SR,
         0,
         745,
         {hex("F0423028411401 2B3035 00F7"), hex("F0423028411301 2B3130 00F7")}},
        {"sequence 31 of the card on D",
         WsModel::SR,
         3,
         867,
         {hex("F0423028412901 2B3331 00F7"), hex("F0423028412801 2B33 00F7")}},
        {"bank 11 of the A/D on B",
         WsModel::AD,
         1,
         590,
         {hex("F0423028411B01 2B3130 00F7"), hex("F0423028411A01 2B32 00F7")}},
        {"the card of the EX on C",
         WsModel::EX,
         2,
         581,
         {hex("F0423028412201 2B3031 00F7"), hex("F0423028412101 2B33 00F7")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f1& main = openEditor(c.model);
        // From the second case on the main window is already loaded, so the directory must be
        // loaded again for the new model.
        LoadWaveNameList();
        // The oscillator's own window is open beside: its caption names the wave.
        forms::Form* oscillatorWindow = nullptr;
        switch (c.oscillator) {
        case 0: oscillatorWindow = velmora::forms().oscil1.get(); break;
        case 1: oscillatorWindow = velmora::forms().oscil2.get(); break;
        case 2: oscillatorWindow = velmora::forms().oscil3.get(); break;
        default: oscillatorWindow = velmora::forms().oscil4.get(); break;
        }
        oscillatorWindow->showForm();
        sent();
        QTest::mouseClick(main.waveosc[c.oscillator], Qt::LeftButton);
        ASSERT_TRUE(velmora::forms().waveselect->isVisible());
        EXPECT_EQ(state().SelectedOscillator, c.oscillator);
        EXPECT_TRUE(sent().isEmpty());

        clickEntry(c.position);
        EXPECT_EQ(sent(), c.messages);
        EXPECT_EQ(main.waveosc[c.oscillator]->text(), state().WaveNames.entry(c.position));
        EXPECT_EQ(oscillatorWindow->windowTitle(),
                  QStringLiteral("Osc %1 - ").arg(c.oscillator + 1) + state().WaveNames.entry(c.position));
        EXPECT_EQ(state().Osc[c.oscillator].OscWaveIndex, c.position);
        // Entries from 484 on are sequences, and only those can be edited.
        EXPECT_EQ(velmora::forms().waveselect->SSCommand3->isEnabled(), c.position >= 484);
        // Done hides the window but keeps it loaded, so the next case works with the same window
        // and whatever it still holds.
        QTest::mouseClick(velmora::forms().waveselect->SSCommand2, Qt::LeftButton);
        EXPECT_FALSE(velmora::forms().waveselect->isVisible());
        EXPECT_TRUE(velmora::forms().waveselect.isLoaded());
    }
}

// The list must send on each click, not only when its selection changes: a patch moves the
// highlight without a click, and the user may click the entry that is already highlighted.
TEST_F(WaveSelectTest, AReceivedPatchShowsItsWaveAndAClickOnAnyEntrySendsIt) {
    f1& main = openEditor();
    state().Osc[0].OscWaveIndex = 3;
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    const QByteArray rom52 = hex("F0423028411401 2B3532 00F7");
    const QByteArray rom40 = hex("F0423028411401 2B3430 00F7");
    clickEntry(20);
    ASSERT_EQ(sent(), QList<QByteArray>{rom52});

    // The patch plays ROM wave 40 on oscillator A: the list shows entry 8 and sends nothing.
    QByteArray patch = wstest::WsDumpBuilder::patch().word(wstest::WsDumpBuilder::oscillator(0, 6), 40).message();
    receive(patch);
    // ROM waves start at 32, so wave 40 is entry 40 - 32 = 8.
    EXPECT_EQ(state().Osc[0].OscWaveIndex, 8);
    EXPECT_EQ(selectedRow(), 8);
    EXPECT_TRUE(sent().isEmpty());

    clickEntry(20); // the entry the list highlighted before the patch came
    EXPECT_EQ(sent(), QList<QByteArray>{rom52});
    receive(patch);
    clickEntry(8); // the entry the list highlights
    EXPECT_EQ(sent(), QList<QByteArray>{rom40});
    clickEntry(8); // and again
    EXPECT_EQ(sent(), QList<QByteArray>{rom40});
    EXPECT_EQ(main.waveosc[0]->text(), state().WaveNames.entry(8));
}

namespace {

class WaveSelectUnderAPatchTest : public WaveSelectTest {
protected:
    // Set in the constructor because gtest runs SetUp after it, so the flag already holds when the
    // fixture is set up.
    WaveSelectUnderAPatchTest() { listensToSynth = true; }
};

} // namespace

// The list shows oscillator A's ROM wave 35; the synthesizer sends a patch that plays wave 40 there.
// "Restore" with no choice made returns to the wave the patch plays now.
TEST_F(WaveSelectUnderAPatchTest, RestoreAfterAPatchArrivedReturnsToItsWave) {
    f1& main = openEditor();
    state().Osc[0].OscWaveIndex = 3;
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    waveselect& window = *velmora::forms().waveselect.get();
    EXPECT_EQ(selectedRow(), 3);
    synthSends(wstest::WsDumpBuilder::patch().word(wstest::WsDumpBuilder::oscillator(0, 6), 40).message());
    EXPECT_EQ(selectedRow(), 8);
    EXPECT_TRUE(sent().isEmpty());
    // The wave to restore follows the patch: "+40" goes out, not the "+35" of the entry shown when
    // the window opened.
    QTest::mouseClick(window.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028411401 2B3430 00F7")});
    EXPECT_EQ(state().Osc[0].OscWaveIndex, 8);
}

TEST_F(WaveSelectTest, AClickWhileControlsAreFilledChangesNothing) {
    f1& main = openEditor();
    QTest::mouseClick(main.waveosc[1], Qt::LeftButton);
    velmora::state().waveosc[1] = "Before";
    // Announces the text written straight into the state, so that the main window's cell shows
    // "Before" and a change made by the click would be seen.
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    // While a fill holds the window's list, a click on it reaches no handler.
    const forms::WindowFill filling(velmora::forms().waveselect.get());
    clickEntry(600);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(main.waveosc[1]->text(), "Before");
    EXPECT_EQ(state().Osc[1].OscWaveIndex, -1);
}

// KeptEntry is taken when the wave cell opens the list, and later choices leave it alone. Restore
// therefore goes back to entry 500, sequence 16 of bank 1, however often it is pressed.
TEST_F(WaveSelectTest, TheWaveCellSelectsItsWaveWithoutSendingAndRestoreSendsItAgain) {
    f1& main = openEditor();
    state().Osc[1].OscWaveIndex = 500;
    QTest::mouseClick(main.waveosc[1], Qt::LeftButton);
    waveselect& window = *velmora::forms().waveselect.get();
    EXPECT_EQ(selectedRow(), 500);
    EXPECT_EQ(window.KeptEntry, 500);
    EXPECT_TRUE(window.SSCommand3->isEnabled());
    EXPECT_TRUE(sent().isEmpty());

    clickEntry(3);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F0423028411B01 2B3335 00F7")});
    EXPECT_FALSE(window.SSCommand3->isEnabled());
    const QList<QByteArray> kept{hex("F0423028411B01 2B3136 00F7"), hex("F0423028411A01 2B30 00F7")};
    for (int press = 0; press < 2; ++press) { // the second press finds the kept entry selected
        SCOPED_TRACE(press);
        QTest::mouseClick(window.SSCommand1, Qt::LeftButton);
        EXPECT_EQ(sent(), kept);
        EXPECT_EQ(selectedRow(), 500);
        EXPECT_EQ(main.waveosc[1]->text(), "S:01:16           ");
        EXPECT_EQ(state().Osc[1].OscWaveIndex, 500);
    }

    // An oscillator without a wave: nothing selected, nothing to restore. The click in the main
    // window makes it the active one; showing the wave selection activates that again.
    main.showForm();
    ASSERT_TRUE(testsupport::activateAndWait(&main));
    QTest::mouseClick(main.waveosc[2], Qt::LeftButton);
    testsupport::processPendingEvents();
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(window.KeptEntry, -1);
    EXPECT_FALSE(window.SSCommand3->isEnabled());
    clickEntry(7);
    sent();
    // With KeptEntry at -1, Restore clears the selection, the cell and the index but sends
    // nothing, although entry 7 was sent before.
    QTest::mouseClick(window.SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(main.waveosc[2]->text(), "");
    EXPECT_EQ(state().Osc[2].OscWaveIndex, -1);
}

// Oscillator A's wave is directory entry 580: the SR's ROM bank 4 (bank byte 05), the A/D's ROM
// bank (02), the EX's card (03). "Edit Wave Sequence" opens the wave-sequence editor and asks for the
// bank that holds the sequence on the model chosen; the menu's refresh does it again.
TEST_F(WaveSelectTest, EditWaveSequenceOpensTheEditorOfTheModelChosen) {
    f1& main = openEditor();
    state().Osc[0].OscWaveIndex = 580;
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    waveselect& window = *velmora::forms().waveselect.get();
    const struct {
        WsModel model;
        const char* request;
    } cases[] = {{WsModel::SR, "F04230280C0500F7"},
                 {WsModel::AD, "F04230280C0200F7"},
                 {WsModel::EX, "F04230280C0300F7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        // The model changes while the window is open and the entry stays 580, so the bank to
        // request has to be worked out at the click.
        state().SynthModel = int(c.model);
        sent();
        QTest::mouseClick(window.SSCommand3, Qt::LeftButton);
        EXPECT_TRUE(velmora::forms().waveseq->isVisible());
        const QList<QByteArray> messages = sent();
        // Opening the editor may send other messages too; only the last one is compared, and
        // last() needs a list that is not empty.
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last(), hex(c.request));
    }
    window.RefreshWaveSequence();
    const QList<QByteArray> refreshed = sent();
    // value() gives an empty array when nothing was sent, so the comparison fails instead of
    // reading outside the list.
    EXPECT_EQ(refreshed.value(refreshed.size() - 1), hex("F04230280C0300F7"));
    // The hourglass stays until the opened sequence is decoded.
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Takes the hourglass away, so that the final check can tell whether the refresh on a ROM wave
    // puts one up.
    showDefaultPointer();
    // A ROM wave has no sequence to edit: the refresh does nothing.
    clickEntry(0);
    sent();
    window.RefreshWaveSequence();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(WaveSelectTest, KeysPlayTheComputerKeyboardAndTypeNothing) {
    f1& main = openEditor();
    state().PlayVelocity = 100;
    state().PlayBaseNote = 48;
    state().Osc[0].OscWaveIndex = 10;
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    QListWidget* list = velmora::forms().waveselect->wavenames;
    QTest::keyPress(list, Qt::Key_V);
    // A note-on for note 0x34 = 52, four above the base note 48, with velocity 0x64 = 100.
    EXPECT_EQ(sent(), QList<QByteArray>{hex("903464")});
    QTest::keyRelease(list, Qt::Key_V);
    EXPECT_EQ(sent().size(), 1);
    // A list widget normally jumps to an entry that begins with the typed letter, here the first
    // sequence at 484. The selection staying on 10 shows that the key did not reach that search.
    QTest::keyClicks(list, "s");
    EXPECT_EQ(selectedRow(), 10);
}

TEST_F(WaveSelectTest, TheWindowAsDrawn) {
    f1& main = openEditor();
    receive(wstest::waveSequenceBankDump(0, {"Sweeper", "Glass", "Voices"}));
    // Entry 485 is the second sequence of bank 1, the one the bank just received names "Glass".
    state().Osc[0].OscWaveIndex = 485;
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    waveselect& window = *velmora::forms().waveselect.get();
    testsupport::processPendingEvents();
    EXPECT_EQ(window.windowTitle(), "Wave Select");
    EXPECT_EQ(window.size(), QSize(431, 283));
    EXPECT_TRUE(window.windowFlags() & Qt::Tool);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.SSCommand1->text(), "Restore");
    EXPECT_EQ(window.SSCommand3->text(), "Edit Wave Sequence");
    EXPECT_EQ(window.SSCommand2->text(), "Done");
    // The button ends at 264 + 19 = 283, exactly the window's height, so a lower window would cut
    // it off.
    EXPECT_EQ(window.SSCommand3->geometry(), QRect(96, 264, 167, 19));
    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(&window, folder + "/waveselect.png",
                               {"Restore", "Edit Wave Sequence", "Done"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
}

} // namespace
