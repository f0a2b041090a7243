/*
 * Checks what loading X3 data files does to the shared state. A test writes a file into the
 * fixture's folder, then passes its path to LoadFileByContent or queues it as the answer of the
 * file dialog and calls a loader. Afterwards it compares state(), the status text and the change
 * notifications with the bytes it wrote. Loads that must fail are framed by a snapshot and a
 * comparison. The single-item loaders just return bytes, and X3DispatchItemFile stores them.
 * Answers have to be queued before the loader runs, because an empty queue acts as Cancel.
 */
#include "halvane/files/FileLoading.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/x3files_fixture.h"
#include "halvane/Forms.h"
#include "halvane/main/MainWindow.h"
#include "platform/forms/PathLabel.h"

#include <QDir>
#include <QLabel>

using namespace halvane;

namespace {

class X3LoadingTest : public x3files::X3FilesTest {
protected:
    void SetUp() override {
        X3FilesTest::SetUp();
        // Filling comes before listening, so `told` cannot pick up anything the filling itself may
        // tell. Tests can then require an empty list, or a list of exactly one entry, after a
        // load.
        fillEveryBank();
        // The windows that list the banks follow what a load tells.
        stateChanges().listen(&bankWindows, X3StateChange::All,
                              [this](forms::StateChanges::Kinds kinds) { told.append(kinds); });
    }

    // Everything a load may change, to compare before and after.
    struct Snapshot {
        // The bank types are given an empty array here just so that a Snapshot can be declared;
        // snapshot() overwrites both with copies of the live banks.
        X3ProgramBanks programs{QByteArray()};
        X3CombinationBanks combinations{QByteArray()};
        X3DrumEntries drums;
        QByteArray global;
        QByteArray program;
        QByteArray combination;
    };
    static Snapshot snapshot() {
        const HalvaneState& s = state();
        // The values follow the order of the Snapshot fields. The last three are all byte arrays,
        // so two of them swapped would still compile and would compare the wrong items.
        return {s.programBanks,     s.combinationBanks,    s.drumEntries, s.X3CurrentGlobal.bytes(),
                s.X3CurrentProgram, s.X3CurrentCombination};
    }
    // Uses EXPECT throughout, so one run reports each bank or item that differs instead of
    // stopping at the first. The edit mode, the current bank numbers and X3AllDataImage are not
    // compared here; a test that cares about them has to check them itself.
    static void expectUnchanged(const Snapshot& before) {
        const HalvaneState& s = state();
        for (int bank = 0; bank < s.programBanks.bankCount(); ++bank)
            EXPECT_EQ(s.programBanks.bankBytes(bank), before.programs.bankBytes(bank))
                << "program bank " << bank;
        for (int bank = 0; bank < s.combinationBanks.bankCount(); ++bank)
            EXPECT_EQ(s.combinationBanks.bankBytes(bank), before.combinations.bankBytes(bank))
                << "combination bank " << bank;
        EXPECT_EQ(s.drumEntries, before.drums);
        EXPECT_EQ(s.X3CurrentGlobal.bytes(), before.global);
        EXPECT_EQ(s.X3CurrentProgram, before.program);
        EXPECT_EQ(s.X3CurrentCombination, before.combination);
    }

    QObject bankWindows;
    // One entry per notification, holding the kinds told together as flags. Comparing the whole
    // list therefore checks both how often a load told and what it told.
    QList<forms::StateChanges::Kinds> told;
};

// Two banks of records new to the fixture, as one string.
QByteArray newProgramPair() {
    // 200 records of 164 bytes make 32800 bytes, two banks of 16400. Name and seed both change
    // with r, so a record that lands in the wrong place shows up in a byte comparison.
    QByteArray records;
    for (int r = 0; r < 200; ++r)
        records.append(
            x3files::namedRecord(QStringLiteral("NEW %1").arg(r), X3ProgramRecord::Length, 500 + r));
    return records;
}

// The combination counterpart: 200 records of 136 bytes, 27200 in all. The seeds run from 900 to
// 1099 and those of the programs from 500 to 699, so the two sets share none.
QByteArray newCombinationPair() {
    QByteArray records;
    for (int r = 0; r < 200; ++r)
        records.append(
            x3files::namedRecord(QStringLiteral("NEWC %1").arg(r), X3CombinationRecord::Length, 900 + r));
    return records;
}

// An image of 61708 pattern bytes with no header or function code. The length is all that a loader
// can recognise it by.
QByteArray newAllDataImage() {
    return x3test::patternBytes(kX3AllDataImageLength, 77);
}

} // namespace

TEST_F(X3LoadingTest, ProgramBankFileReplacesBanksAAndBOnly) {
    const QByteArray records = newProgramPair();
    writeFile("bank.x_b", x3test::buildDump(0x4C, true, records, 5));
    const Snapshot before = snapshot();

    const auto loaded = LoadFileByContent(path("bank.x_b"));

    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, X3LoadedFile::ProgramBanks);
    // Bank A is the first 100 records, 100 x 164 = 16400 bytes, and bank B is the rest. The
    // comparison is with the unpacked records, so it covers the unpacking of the dump as well as
    // the split.
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::A), records.left(16400));
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::B), records.mid(16400));
    for (int bank : {2, 3, 4})
        EXPECT_EQ(state().programBanks.bankBytes(bank), before.programs.bankBytes(bank));
    EXPECT_EQ(mainStatus(), " Loaded - " + path("bank.x_b") + " - Program Bank");
    // The lists show the new banks where they are; no mode or bank is chosen for them.
    EXPECT_EQ(told, QList<forms::StateChanges::Kinds>{X3StateChange::ProgramBanks});
}

TEST_F(X3LoadingTest, CombinationBankFileReplacesCombinationBanksAAndBOnly) {
    const QByteArray records = newCombinationPair();
    writeFile("bank.x_a", x3test::buildDump(0x4D, true, records));
    const Snapshot before = snapshot();

    const auto loaded = LoadFileByContent(path("bank.x_a"));

    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, X3LoadedFile::CombinationBanks);
    // Here the border lies at 100 x 136 = 13600 bytes.
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::A), records.left(13600));
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::B), records.mid(13600));
    for (int bank : {2, 3})
        EXPECT_EQ(state().combinationBanks.bankBytes(bank), before.combinations.bankBytes(bank));
    // A combination dump must not reach the programs; program bank A stands for them here.
    EXPECT_EQ(state().programBanks.bankBytes(0), before.programs.bankBytes(0));
    EXPECT_EQ(mainStatus(), " Loaded - " + path("bank.x_a") + " - Combi Bank");
    EXPECT_EQ(told, QList<forms::StateChanges::Kinds>{X3StateChange::CombinationBanks});
}

TEST_F(X3LoadingTest, AllDataFileOfAnyContentReplacesEverySection) {
    const QByteArray image = newAllDataImage();
    writeFile("all._x3", image);

    const auto loaded = LoadFileByContent(path("all._x3"));

    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(*loaded, X3LoadedFile::AllData);
    const HalvaneState& s = state();
    // The sections lie end to end without separators: programs A at 0 and B at 16400, combinations
    // A at 32800 and B at 46400, drum entries at 60000, and the global data in the last 28 bytes
    // from 61680. A change in one section's size moves all the offsets after it.
    EXPECT_EQ(s.programBanks.bankBytes(0), image.mid(0, 16400));
    EXPECT_EQ(s.programBanks.bankBytes(1), image.mid(16400, 16400));
    EXPECT_EQ(s.combinationBanks.bankBytes(0), image.mid(32800, 13600));
    EXPECT_EQ(s.combinationBanks.bankBytes(1), image.mid(46400, 13600));
    EXPECT_EQ(s.drumEntries.bytes(), image.mid(60000, 1680));
    EXPECT_EQ(s.X3CurrentGlobal.bytes(), image.mid(61680));
    EXPECT_EQ(mainStatus(), " Loaded - " + path("all._x3") + " - All Data");
    // The main window lists program bank A, in program mode.
    EXPECT_EQ(s.X3EditMode, 0); // program mode
    EXPECT_EQ(s.CurrentProgramBank, X3ProgramBanks::A);
    // Looks for one notification that is exactly Mode. Other entries may stand beside it, but Mode
    // merged with further kinds into a single entry would not match.
    EXPECT_TRUE(told.contains(X3StateChange::Mode));
}

// A file deep in its folders: the main window's status field keeps the whole text, and shows it
// with the path shortened in its middle, the file name whole.
TEST_F(X3LoadingTest, TheStatusFieldShortensALongPathInItsMiddleAndKeepsTheFileName) {
    // The long folder names make the status text wider than its field, which the check further
    // down relies on.
    const QString deep = QStringLiteral("sounds/x3/a-long-folder-name/another-long-folder-name/files");
    ASSERT_TRUE(QDir(folder.path()).mkpath(deep));
    writeFile(deep + QStringLiteral("/rand_all.dat"), newAllDataImage());

    ASSERT_TRUE(LoadFileByContent(path(deep + QStringLiteral("/rand_all.dat"))).ok());

    const QString whole = " Loaded - " + path(deep + "/rand_all.dat") + " - All Data";
    EXPECT_EQ(mainStatus(), whole);
    // The cast gives null if the field is not a PathLabel, and the ASSERT below then ends the test
    // before shownText() is called.
    const auto* field = dynamic_cast<const forms::PathLabel*>(halvane::forms().AMAIN->Stat[0]);
    ASSERT_TRUE(field);
    const QString shown = field->shownText();
    // Without this check the test would prove nothing on a field wide enough for the whole text,
    // as no shortening would take place.
    EXPECT_NE(shown, whole) << "the field is narrower than the whole text";
    EXPECT_TRUE(shown.startsWith(" Loaded - /")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("…") && shown.endsWith("/rand_all.dat - All Data"))
        << shown.toStdString();
    // Measured in the field's own font against its inner width, so the test holds for whatever
    // font the machine supplies.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->contentsRect().width());
}

TEST_F(X3LoadingTest, FilesOfNoKnownKindChangeNothingAndShowNothing) {
    QByteArray corrupt = x3test::buildDump(0x4C, true, newProgramPair());
    // Inside a MIDI system exclusive message data bytes stay below 0x80. The length, the function
    // code and the end byte are left as they were, so the range check alone can refuse this file.
    corrupt[100] = char(0x80); // a packed data byte with bit 7 set
    QByteArray corruptHeader = x3test::buildDump(0x4C, true, newProgramPair());
    corruptHeader[2] = char(0xB0); // whole, the X3 would not take it
    QByteArray noEnd = x3test::buildDump(0x4C, true, newProgramPair());
    // Overwriting the last byte keeps the length right, and 0x00 is a valid data byte. The error
    // must therefore be MissingEnd, not WrongLength or DataByteOutOfRange.
    noEnd[noEnd.size() - 1] = 0x00;
    struct Case {
        const char* name;
        QByteArray bytes;
        X3DataError error;
    };
    // The length selects the kind, and the content is judged after that. 37493 bytes can only be a
    // program bank and 31093 only a combination bank, so the other function code in byte 4 gives
    // WrongFunction. A single program dump is well formed, but its 194 bytes match none of the
    // kinds accepted here, which makes it WrongLength.
    const Case cases[] = {
        {"program bank length holding a 4D",
         x3test::buildDump(0x4C, true, newProgramPair()).replace(4, 1, "\x4D"), X3DataError::WrongFunction},
        {"combination bank length holding a 4C",
         x3test::buildDump(0x4D, true, newCombinationPair()).replace(4, 1, "\x4C"),
         X3DataError::WrongFunction},
        {"corrupt program bank", corrupt, X3DataError::DataByteOutOfRange},
        {"program bank with a status byte in its header", corruptHeader, X3DataError::DataByteOutOfRange},
        {"program bank without its F7", noEnd, X3DataError::MissingEnd},
        {"one byte short of all data", newAllDataImage().left(61707), X3DataError::WrongLength},
        {"one byte over all data", newAllDataImage() + '\0', X3DataError::WrongLength},
        {"a program dump", x3test::buildDump(0x40, false, x3files::programRecord(0, 1)),
         X3DataError::WrongLength},
        {"empty", QByteArray(), X3DataError::WrongLength},
    };
    // The cases share one file name and one state. Status and `told` are not reset between them,
    // since both must still be empty after the last case; a successful load added to this test
    // would break the cases after it.
    for (const Case& c : cases) {
        writeFile("file.syx", c.bytes);
        const Snapshot before = snapshot();
        const auto loaded = LoadFileByContent(path("file.syx"));
        // An ASSERT, because error() is read next and has a meaning only for a failed load.
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error(), c.error) << c.name;
        expectUnchanged(before);
        EXPECT_EQ(mainStatus(), "") << c.name;
        EXPECT_EQ(told.size(), 0) << c.name;
    }
    // A missing file is reported as a wrong length here, whereas ReadWholeFile reports
    // FileUnreadable for one.
    EXPECT_EQ(LoadFileByContent(path("missing.x_b")).error(), X3DataError::WrongLength);
}

// Whatever the mode and the banks shown, the split tells once every kind it replaced: the windows
// that show one of them follow.
TEST_F(X3LoadingTest, SplittingTheAllDataImageTellsEveryKindItReplacedOnce) {
    for (const int mode : {-1, 0, 1, 3}) {
        told.clear();
        state().X3EditMode = mode;
        state().X3AllDataImage = newAllDataImage();
        ASSERT_TRUE(X3SplitAllDataImage());
        // A list of one entry with four flags: the split tells once for all kinds, not once per
        // kind. Mode is not among them, so the Mode notification of an all-data load does not come
        // from the split.
        EXPECT_EQ(told, QList<forms::StateChanges::Kinds>{X3StateChange::ProgramBanks |
                                                          X3StateChange::CombinationBanks |
                                                          X3StateChange::DrumKits | X3StateChange::Global})
            << mode;
    }
    told.clear();
    // 100 bytes instead of 61708. The split has to refuse the image as a whole, not fill the banks
    // as far as the bytes reach.
    state().X3AllDataImage = newAllDataImage().left(100);
    const Snapshot before = snapshot();
    EXPECT_FALSE(X3SplitAllDataImage());
    expectUnchanged(before);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(X3LoadingTest, BankDialogsAskAgainUntilAFileOfTheirLengthIsChosen) {
    const QByteArray programBanks = x3test::buildDump(0x4C, true, newProgramPair());
    const QByteArray combinationBanks = x3test::buildDump(0x4D, true, newCombinationPair());
    const QByteArray image = newAllDataImage();
    writeFile("p.x_b", programBanks);
    writeFile("c.x_a", combinationBanks);
    writeFile("all._x3", image);
    // One byte less than the 37493 of a whole program bank file, and far from the 61708 that the
    // all-data dialog accepts.
    writeFile("short.syx", programBanks.left(37492));
    struct Case {
        void (*load)();
        QString title;
        QString filter;
        QString extension;
        QString wrongFile;
        QString rightFile;
        X3LoadedFile kind;
    };
    const Case cases[] = {
        {LoadProgramBankFile, "Load Program Sysex Bank",
         "Program Bank  (*.x_b)|*.x_b|Sysex Prg Bank (*.syx)|*.syx|All files (*.*)|*.*|", "x_b", "c.x_a",
         "p.x_b", X3LoadedFile::ProgramBanks},
        {LoadCombinationBankFile, "Load Combination Sysex Bank",
         "Combi Bank  (*.x_a)|*.x_a|Sysex Prg Bank (*.syx)|*.syx|All files (*.*)|*.*|", "x_a", "p.x_b",
         "c.x_a", X3LoadedFile::CombinationBanks},
        {LoadAllDataFile, "Load X3 ALL Data", "X3 All Data File  (*._x3)|*._x3|", "_x3", "short.syx",
         "all._x3", X3LoadedFile::AllData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The case before has replaced banks, so they are filled again to give each case the same
        // start.
        fillEveryBank();
        const Snapshot before = snapshot();
        dialogs.requests.clear();
        // A wrong length, a missing file, then the right one: the dialog comes back, without a message.
        dialogs.queueChoice(path(c.wrongFile));
        dialogs.queueChoice(path("missing"));
        dialogs.queueChoice(path(c.rightFile));
        c.load();
        // Two refused answers and one accepted make three dialogs. It is an ASSERT because a
        // different count means that the queue was not used up as planned, and the later checks
        // would mislead.
        ASSERT_EQ(dialogs.requests.size(), 3u);
        for (const auto& request : dialogs.requests) {
            EXPECT_EQ(request.kind, forms::FileDialogRequest::Open);
            EXPECT_EQ(request.title, c.title);
            EXPECT_EQ(request.filter, c.filter);
            EXPECT_EQ(request.defaultExt, c.extension);
            EXPECT_EQ(request.flags, 4096);
        }
        EXPECT_TRUE(messages.requests.empty());
        EXPECT_EQ(mainStatus(), " Loaded - " + path(c.rightFile) + " - " +
                                    (c.kind == X3LoadedFile::ProgramBanks       ? "Program Bank"
                                     : c.kind == X3LoadedFile::CombinationBanks ? "Combi Bank"
                                                                                : "All Data"));

        // The next time the dialog proposes the file chosen last; Cancel then loads nothing.
        dialogs.requests.clear();
        // Puts the fixture's content back over what was just loaded. If Cancel loaded the proposed
        // file after all, the banks would now differ from the snapshot.
        fillEveryBank();
        const Snapshot filled = snapshot();
        c.load();
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].fileName, path(c.rightFile));
        expectUnchanged(filled);
        (void)before;
    }
}

TEST_F(X3LoadingTest, SingleItemDialogsGiveTheBytesOfAFileOfTheirExactLength) {
    const QByteArray program = x3test::buildDump(0x40, false, x3files::programRecord(9, 9));
    const QByteArray combination = x3test::buildDump(0x49, false, x3files::combinationRecord(9, 9));
    writeFile("p.x_p", program);
    writeFile("c.x_c", combination);
    struct Case {
        // These loaders return the file's bytes, still packed as a dump, and leave storing them to
        // the caller. An empty array means Cancel.
        QByteArray (*load)();
        QString title;
        QString filter;
        QString extension;
        QString wrongFile;
        QString rightFile;
        QByteArray bytes;
    };
    const Case cases[] = {
        {LoadProgramFile, "Load X3 Program",
         "X3 Program (*.x_p)|*.x_p|Sysex (*.syx)|*.syx|All files (*.*)|*.*|", "x_p", "c.x_c", "p.x_p",
         program},
        {LoadCombinationFile, "Load X3 Combination",
         "X3 Combination (*.x_c)|*.x_c|Sysex (*.syx)|*.syx|All files (*.*)|*.*|", "x_c", "p.x_p", "c.x_c",
         combination},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The dialog object is shared by the loaders, so a name left in it would be proposed for a
        // different kind of file. The request must show an empty name instead.
        FileX().FileDial.FileName = "left by another dialog";
        dialogs.requests.clear();
        // The other kind's file serves as the wrong one: a program dump has 194 bytes and a
        // combination dump 162, so the length alone turns it down and the dialog opens again.
        dialogs.queueChoice(path(c.wrongFile));
        dialogs.queueChoice(path(c.rightFile));
        EXPECT_EQ(c.load(), c.bytes);
        ASSERT_EQ(dialogs.requests.size(), 2u);
        EXPECT_EQ(dialogs.requests[0].title, c.title);
        EXPECT_EQ(dialogs.requests[0].filter, c.filter);
        EXPECT_EQ(dialogs.requests[0].defaultExt, c.extension);
        EXPECT_EQ(dialogs.requests[0].fileName, "");
        EXPECT_EQ(dialogs.requests[0].flags, 4096);

        dialogs.requests.clear();
        EXPECT_EQ(c.load(), QByteArray()); // Cancel
        EXPECT_EQ(dialogs.requests.size(), 1u);
    }
}

TEST_F(X3LoadingTest, AProgramFileBecomesTheCurrentProgramThroughTheDispatcher) {
    const QByteArray record = x3files::programRecord(8, 8);
    writeFile("p.x_p", x3test::buildDump(0x40, false, record));
    dialogs.queueChoice(path("p.x_p"));

    EXPECT_TRUE(X3DispatchItemFile(LoadProgramFile()));

    // The dispatcher stores the unpacked 164-byte record, not the dump, and marks the editor for a
    // refresh.
    EXPECT_EQ(state().X3CurrentProgram, record);
    EXPECT_EQ(state().EditorRefreshPending, 1);
}

TEST_F(X3LoadingTest, AProgramLengthFileHoldingACombinationFunctionChangesNothing) {
    QByteArray dump = x3test::buildDump(0x40, false, x3files::programRecord(8, 8));
    // Byte 4 is the function code. The file keeps the length of a program dump but now claims to
    // hold a combination, so neither kind fits it completely.
    dump[4] = char(0x49);
    writeFile("odd.x_p", dump);
    dialogs.queueChoice(path("odd.x_p"));
    // Both current items get known content, so that the snapshot comparison would show a store
    // into either of them.
    state().X3CurrentProgram = x3files::programRecord(1, 1);
    state().X3CurrentCombination = x3files::combinationRecord(1, 1);
    const Snapshot before = snapshot();

    const QByteArray bytes = LoadProgramFile();
    // The loader checks nothing but the length and returns the bytes as they are. Refusing the
    // function code is left to the dispatcher.
    ASSERT_EQ(bytes, dump);
    X3DispatchItemFile(bytes);

    expectUnchanged(before);
    EXPECT_FALSE(X3DispatchItemFile(QByteArray())); // Cancel hands nothing over
}

TEST_F(X3LoadingTest, AKitFileFillsTheKitBeingEditedOnly) {
    // A kit is 60 entries of 7 bytes, 420 in all, and the file holds them raw, without header or
    // packing. The 419-byte file is one short and makes the dialog open a second time.
    const QByteArray kit = x3test::patternBytes(420, 31);
    writeFile("kit.drk", kit);
    writeFile("kit419.drk", kit.left(419));
    const QByteArray drumsBefore = state().drumEntries.bytes();
    dialogs.queueChoice(path("kit419.drk"));
    dialogs.queueChoice(path("kit.drk"));

    // The argument is the kit's first entry, not its number or a byte offset: 180 x 7 = 1260, the
    // last of the four kits. The return value -1 tells that a single kit was loaded.
    EXPECT_EQ(LoadDrumKitsFile(180), -1);

    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[0].title, "Load Drum Kits");
    EXPECT_EQ(dialogs.requests[0].filter,
              "Single Drum Kit (*.drk)|*.drk|All Drum Kits (*.x_d)|*.x_d|Sysex (*.syx)|*.syx|");
    EXPECT_EQ(dialogs.requests[0].flags, 4096);
    EXPECT_EQ(state().drumEntries.bytes(), drumsBefore.left(1260) + kit);

    dialogs.queueChoice(path("kit.drk"));
    EXPECT_EQ(LoadDrumKitsFile(60), -1);
    // Entry 60 starts at byte 60 x 7 = 420, so the second kit is filled and the first stays as it
    // was.
    EXPECT_EQ(state().drumEntries.bytes().mid(420, 420), kit);
    EXPECT_EQ(state().drumEntries.bytes().left(420), drumsBefore.left(420));
}

TEST_F(X3LoadingTest, ADrumKitsDumpFileReplacesAllFourKits) {
    const QByteArray entries = x3test::patternBytes(1680, 32);
    writeFile("kits.syx", x3test::buildDump(0x52, true, entries));
    state().CurrentProgramBank = X3ProgramBanks::B;
    dialogs.queueChoice(path("kits.syx"));

    // With a dump of all four kits the start entry comes back unchanged instead of -1. It has no
    // influence on where the bytes go.
    EXPECT_EQ(LoadDrumKitsFile(60), 60);

    EXPECT_EQ(state().drumEntries.bytes(), entries);
    // The offset follows the current program bank, not the 60 passed in. Kits start at entries 0,
    // 60, 120 and 180, and 120 is the third.
    EXPECT_EQ(state().DrumKitOffset, 120); // kit B1 with program bank B current
}

TEST_F(X3LoadingTest, CancelledOrUnusableDrumLoadsChangeNothing) {
    const QByteArray drumsBefore = state().drumEntries.bytes();
    EXPECT_EQ(LoadDrumKitsFile(0), 0); // Cancel
    writeFile("kit.drk", x3test::patternBytes(420, 33));
    dialogs.queueChoice(path("kit.drk"));
    // The queued file is a good one, so the refusal can only come from the start entry: 30 is not
    // a multiple of 60. The argument is returned unchanged, as after Cancel.
    EXPECT_EQ(LoadDrumKitsFile(30), 30); // no kit starts at entry 30
    EXPECT_EQ(state().drumEntries.bytes(), drumsBefore);
}

TEST_F(X3LoadingTest, RawSysexFilesOfAnyLengthAreReadAfterOneDialog) {
    // Five pattern bytes are not a valid dump of any kind. They must come back as they are, since
    // raw loading checks neither length nor content.
    const QByteArray raw = x3test::patternBytes(5, 34);
    writeFile("raw.syx", raw);
    FileX().FileDial.FileName = "left by another dialog";
    dialogs.queueChoice(path("raw.syx"));

    EXPECT_EQ(LoadRawSysexFile(), raw);

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Load RAW Sysex Data");
    EXPECT_EQ(dialogs.requests[0].filter, "Sysex Raw Data (*.syx)|*.syx|All files (*.*)|*.*|");
    EXPECT_EQ(dialogs.requests[0].defaultExt, "syx");
    EXPECT_EQ(dialogs.requests[0].fileName, "");
    EXPECT_EQ(dialogs.requests[0].flags, 4096);

    dialogs.queueChoice(path("missing.syx"));
    // A file that cannot be read gives the same empty array as Cancel, so a caller cannot tell the
    // two apart.
    EXPECT_EQ(LoadRawSysexFile(), QByteArray());
    EXPECT_EQ(dialogs.requests.size(), 2u);      // shown once, never again
    EXPECT_EQ(LoadRawSysexFile(), QByteArray()); // Cancel
}

TEST_F(X3LoadingTest, ReadWholeFileReportsWhatItCannotRead) {
    writeFile("empty.syx", QByteArray());
    // An empty file is read successfully and gives an empty array; a missing file or a folder is
    // an error.
    EXPECT_EQ(*ReadWholeFile(path("empty.syx")), QByteArray());
    EXPECT_EQ(ReadWholeFile(path("missing.syx")).error(), X3DataError::FileUnreadable);
    EXPECT_EQ(ReadWholeFile(folder.path()).error(), X3DataError::FileUnreadable);
    {
        QFile big(path("big.syx"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit is enough to be refused, and it counts as a wrong length, not as
        // unreadable. The surrounding block closes the file before it is read.
        ASSERT_TRUE(big.resize(kX3LargestReadableFile + 1)); // sparse: nothing is written
    }
    EXPECT_EQ(ReadWholeFile(path("big.syx")).error(), X3DataError::WrongLength);
}
