#include "halvane/files/FileSaving.h"
#include "halvane/files/FileWriter.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/x3files_fixture.h"

#include <QSignalSpy>

using namespace halvane;

namespace {

class X3FileDialogsTest : public x3files::X3FilesTest {
protected:
    // Every dialog of the loaders and savers, by the title it shows.
    struct Operation {
        // Compared with the whole title of the request, so it must match to the letter. The size
        // in the RAW save title follows from the data passed: F0 F7 is 2 bytes. The cancel test
        // also picks out the loaders by the word "Load" at the start.
        const char* title;
        std::function<void()> run;
    };
    // The loaders stand before the savers, and the first test relies on that: all of them are
    // given the same file name, so the loaders meet the file before a saver can write to it.
    static std::vector<Operation> everyDialog() {
        return {
            {"Load Program Sysex Bank", [] { LoadProgramBankFile(); }},
            {"Load Combination Sysex Bank", [] { LoadCombinationBankFile(); }},
            {"Load X3 ALL Data", [] { LoadAllDataFile(); }},
            {"Load X3 Program", [] { LoadProgramFile(); }},
            {"Load X3 Combination", [] { LoadCombinationFile(); }},
            {"Load Drum Kits", [] { LoadDrumKitsFile(0); }},
            {"Load RAW Sysex Data", [] { LoadRawSysexFile(); }},
            {"Save X3 ALL Data", [] { SaveAllDataFile(); }},
            {"Save Program Bank", [] { SaveProgramBankFile(0); }},
            {"Save Combination Bank", [] { SaveCombinationBankFile(0); }},
            {"Save Single Program",
             [] { SaveProgramFile(X3PackProgramDump(x3files::programRecord(0, 0), 0), "p"); }},
            {"Save Single Combination",
             [] { SaveCombinationFile(X3PackCombinationDump(x3files::combinationRecord(0, 0), 0), "c"); }},
            {"Save Drum Kits", [] { SaveDrumKitsFile(0); }},
            {"Save RAW Sysex Data - [Size 2 Bytes]", [] { SaveRawSysexFile("\xF0\xF7", 1); }},
        };
    }
};

} // namespace

TEST_F(X3FileDialogsTest, MidiInputEventsAreOffWhileADialogIsOpenAndOnAfterOkOrCancel) {
    halvane::X3MidiPorts& midi = halvane::x3Ports();
    // Taken while the dialog is showing, because the event switches are back on by the time the
    // operation returns and could not be checked then.
    struct Seen {
        QString title;
        bool sysexOn;
        bool keyboardOn;
    };
    std::vector<Seen> seen;
    bool answerWithFile = false;
    // The request is noted before the answer is chosen, so the last element of seen is this
    // showing and the one before it is the previous showing of the same operation. Equal titles
    // there mean that the file was refused and the dialog came back; cancelling then ends what
    // would otherwise be an endless loop.
    const auto previous = forms::setFileDialogPresenter([&](const forms::FileDialogRequest& request) {
        seen.push_back({request.title, midi.MidiInX.eventsEnabled(), midi.MIDIkbd.eventsEnabled()});
        // An existing file of no accepted length is refused without a message: the second showing
        // of a loader's dialog is cancelled.
        if (!answerWithFile || (seen.size() > 1 && seen[seen.size() - 2].title == request.title))
            return std::optional<QString>();
        return std::optional<QString>(path("chosen.syx"));
    });
    // Only two bytes, F0 F7, but the file must exist for the answered round to get past the
    // dialog.
    writeFile("chosen.syx", "\xF0\xF7");

    for (const bool ok : {false, true}) {
        answerWithFile = ok;
        for (const Operation& operation : everyDialog()) {
            SCOPED_TRACE(std::string(operation.title) + (ok ? " answered" : " cancelled"));
            // Cleared for each operation, so that front() belongs to it and no title from the one
            // before is taken for a repeat.
            seen.clear();
            operation.run();
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.front().title, operation.title);
            // Goes through all showings, so events switched on too early, between a refusal and
            // the second dialog, are noticed as well.
            for (const Seen& s : seen) {
                EXPECT_FALSE(s.sysexOn);
                EXPECT_FALSE(s.keyboardOn);
            }
            EXPECT_TRUE(midi.MidiInX.eventsEnabled());
            EXPECT_TRUE(midi.MIDIkbd.eventsEnabled());
        }
    }
    // The presenter refers to local variables of this test, so it must not stay installed after
    // they are gone.
    forms::setFileDialogPresenter(previous);

    // The inputs work again: a message that arrives is announced.
    QSignalSpy arrived(&midi.MidiInX, &MidiioLib::MIDIInput::messagesArrived);
    midi.MidiInX.receive(MidiioLib::MidiMessage{0xF0, 0, 0, QByteArray("\xF0\x42\x30\x35\x23\xF7", 6)});
    // Runs the event loop while waiting, so the signal may also come after receive() has returned.
    EXPECT_TRUE(testsupport::processEventsUntil([&] { return arrived.count() > 0; }));
}

TEST_F(X3FileDialogsTest, ADialogNeverSetsUpThePorts) {
    LoadProgramBankFile();
    SaveAllDataFile();
    // Two requests prove that both dialogs were really shown; without this the check on the ports
    // would pass even if neither call did anything.
    EXPECT_EQ(dialogs.requests.size(), 2u);
    EXPECT_FALSE(halvane::X3PortsSetUp());
}

// Every record is made different first, so that a changed or moved one would alter the image. The
// image taken before is compared with one built in the same way after all loaders have been
// cancelled.
TEST_F(X3FileDialogsTest, CancelInEveryOpenDialogLeavesAllDataUnchanged) {
    fillEveryBank();
    const QByteArray image = X3BuildAllDataImage(state().programBanks, state().combinationBanks,
                                                 state().drumEntries, state().X3CurrentGlobal);
    // Compared on its own as well, so the result does not depend on whether the image covers this
    // bank.
    const QByteArray gm = state().programBanks.bankBytes(X3ProgramBanks::GM);
    for (const Operation& operation : everyDialog())
        if (QString(operation.title).startsWith("Load")) operation.run();
    EXPECT_EQ(X3BuildAllDataImage(state().programBanks, state().combinationBanks, state().drumEntries,
                                  state().X3CurrentGlobal),
              image);
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::GM), gm);
    EXPECT_EQ(state().X3ReceivedMessage, QByteArray());
}

TEST_F(X3FileDialogsTest, ATopmostWindowKeepsItsPlaceAndSize) {
    forms::Form window;
    window.setGeometry(120, 80, 300, 200);
    const QRect before = window.geometry();

    ShowFormTopmost(&window);

    // QWidget::setWindowFlags hides a widget, so a window given the flag that way has to be shown
    // again afterwards; flag and visibility are therefore checked together.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), before);
    ShowFormTopmost(nullptr); // nothing to show: nothing happens
}
