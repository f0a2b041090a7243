/*
 * Checks the files that the save functions write, byte by byte. A test queues a path for the save
 * dialog, calls a save function and compares the file with bytes put together separately from the
 * fixture's records and x3test::buildDump, so that a fault in the packing code cannot hide on both
 * sides. Further tests load saved files back, and others look at refused input, Cancel and failed
 * writes, where the old file must survive and the user must get a message. With no path queued, a
 * save dialog acts as cancelled.
 */
#include "halvane/files/FileSaving.h"
#include "halvane/files/FileWriter.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/x3files_fixture.h"
#include "support/common/FullDisk.h"

#include <QDir>
#include <QFileDevice>

using namespace halvane;

namespace {

class X3SavingTest : public x3files::X3FilesTest {
protected:
    void SetUp() override {
        X3FilesTest::SetUp();
        fillEveryBank();
    }

    // `count` records from the first of `bank` on, as the fixture named them; past the last bank the
    // INIT records of the kind.
    static QByteArray recordsFrom(const X3RecordBanks& banks, QByteArray (*named)(int, int),
                                  const QByteArray& init, int bank, int count) {
        // The bank object supplies just the number and sizes of the banks. The bytes come from
        // `named`, so the result matches the state only while the banks still hold what
        // fillEveryBank() put there.
        QByteArray records;
        // `count` runs down across both loops. From bank 2 with 200 it takes 100 records of bank 2
        // and 100 of bank 3, and then both loops stop.
        for (int b = bank; b < banks.bankCount() && count > 0; ++b)
            for (int p = 0; p < banks.bankSize(b) && count > 0; ++p, --count)
                records.append(named(b, p));
        // Whatever the banks could not supply is made up here. If the banks from `bank` on have
        // just 100 records and 200 are asked for, 100 copies of `init` follow.
        for (; count > 0; --count)
            records.append(init);
        return records;
    }
    static QByteArray programRecordsFrom(int bank, int count) {
        return recordsFrom(state().programBanks, x3files::programRecord,
                           MakeInitProgram(X3MakeDefaultEffectBlock()), bank, count);
    }
    static QByteArray combinationRecordsFrom(int bank, int count) {
        return recordsFrom(state().combinationBanks, x3files::combinationRecord,
                           MakeInitCombination(X3MakeDefaultEffectBlock()), bank, count);
    }

    // Lists plain files only; hidden files and subfolders do not appear. A test that looks for
    // hidden leftovers has to list the folder itself.
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files); }
};

} // namespace

TEST_F(X3SavingTest, AllDataFileIsTheImageOfBanksAAndBDrumKitsAndGlobal) {
    dialogs.queueChoice(path("all")); // typed without extension
    ASSERT_TRUE(SaveAllDataFile());

    ASSERT_EQ(dialogs.requests.size(), 1u);
    const auto& request = dialogs.requests[0];
    EXPECT_EQ(request.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(request.title, "Save X3 ALL Data");
    EXPECT_EQ(request.filter, "X3 All Data File  (*._x3)|*._x3|");
    EXPECT_EQ(request.flags, 4098);
    // The order is that of the file: 32800 bytes of programs, 27200 of combinations, 1680 of drum
    // entries and 28 of global data, 61708 together. Nothing is packed and there is no header.
    const QByteArray expected = programRecordsFrom(0, 200) + combinationRecordsFrom(0, 200) +
                                state().drumEntries.bytes() + state().X3CurrentGlobal.bytes();
    ASSERT_EQ(expected.size(), 61708);
    // The name was typed as "all"; the save adds the extension itself.
    EXPECT_EQ(readFile("all._x3"), expected);
    EXPECT_EQ(state().X3AllDataImage, expected);
}

// A name the system accepts, up to a folder entry's 255 bytes ("ü" is two of them), is saved over
// as any other: no message, the new content whole, nothing left beside it.
TEST_F(X3SavingTest, AllDataFileSavesOverAFileWhoseNameFillsAFolderEntry) {
    for (const int bytes : {240, 250, 255}) {
        SCOPED_TRACE(bytes);
        // Four bytes go to "._x3" and the rest is filled with two-byte letters. For 250 that gives
        // 123 letters, 246 + 4. For 255 it gives 125 letters, 250 bytes, and the odd byte is made
        // up with an "a".
        const int letters = (bytes - 4) / 2;
        const QString name = QString(letters, QChar(0x00FC)) + ((bytes - 4) % 2 ? "a" : "") + "._x3";
        ASSERT_EQ(name.toUtf8().size(), bytes);
        writeFile(name, "yesterday's file");
        // The first program changes with each length, so the file must hold this turn's data.
        state().programBanks.setRecord(0, 0, x3files::programRecord(0, bytes));
        dialogs.queueChoice(path(name));

        EXPECT_TRUE(SaveAllDataFile());

        EXPECT_EQ(messages.texts(), QStringList());
        ASSERT_EQ(state().X3AllDataImage.size(), 61708);
        EXPECT_EQ(state().X3AllDataImage.left(164), x3files::programRecord(0, bytes));
        EXPECT_EQ(readFile(name), state().X3AllDataImage);
        // Hidden files are included, so that a temporary file left behind under a dotted name
        // would be found too.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // The next turn expects its own name to be the only one in the folder.
        ASSERT_TRUE(QFile::remove(path(name)));
    }
}

TEST_F(X3SavingTest, BankFilesHoldThePairStartingAtTheBankAndPadWithInitRecords) {
    // The channel goes into the header of the dump, which is why the expected dumps below are
    // built with 15 as their last argument.
    state().X3GlobalChannel = 15;
    struct Case {
        bool programs;
        int bank;
        int pairStart;
    };
    // Banks 0 and 1 are both saved as the pair that starts at 0. From bank 2 on, the pair starts
    // at the chosen bank itself, so bank 3 does not fall back to 2 and may need INIT records to
    // reach 200.
    const Case cases[] = {
        {true, 0, 0},  {true, 1, 0},  {true, 2, 2},  {true, 3, 3},  {true, 4, 4},
        {false, 0, 0}, {false, 1, 0}, {false, 2, 2}, {false, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.programs ? "program bank " : "combination bank ") + std::to_string(c.bank));
        dialogs.requests.clear();
        state().CurrentProgramBank = state().CurrentCombinationBank = c.bank;
        dialogs.queueChoice(path("bank.syx"));
        ASSERT_TRUE(c.programs ? SaveProgramBankFile(state().CurrentProgramBank)
                               : SaveCombinationBankFile(state().CurrentCombinationBank));
        const QByteArray expected =
            c.programs ? x3test::buildDump(0x4C, true, programRecordsFrom(c.pairStart, 200), 15)
                       : x3test::buildDump(0x4D, true, combinationRecordsFrom(c.pairStart, 200), 15);
        EXPECT_EQ(readFile("bank.syx"), expected);
        // Seven bytes travel as eight. 32800 bytes need 4686 extra, and with 7 bytes of frame that
        // makes 37493; 27200 need 3886 extra, which makes 31093. Padding keeps the length fixed,
        // and the loader recognises a bank file by that length.
        EXPECT_EQ(readFile("bank.syx").size(), c.programs ? 37493 : 31093);
        // Saving bank 1 writes from bank 0, but the current bank must stay at 1.
        EXPECT_EQ(state().CurrentProgramBank, c.bank);
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].title, c.programs ? "Save Program Bank" : "Save Combination Bank");
        EXPECT_EQ(dialogs.requests[0].defaultExt, c.programs ? "x_b" : "x_a");
        EXPECT_EQ(dialogs.requests[0].flags, 4098);
    }
}

TEST_F(X3SavingTest, EveryFormatLoadsBackAsItWasSaved) {
    // Program and combination banks C and D saved as a pair load back into banks A and B.
    dialogs.queueChoice(path("cd.x_b"));
    ASSERT_TRUE(SaveProgramBankFile(X3ProgramBanks::C));
    dialogs.queueChoice(path("cd.x_a"));
    ASSERT_TRUE(SaveCombinationBankFile(X3CombinationBanks::C));
    dialogs.queueChoice(path("all._x3"));
    ASSERT_TRUE(SaveAllDataFile());
    // The image and banks C and D are copied before any load, because the loads below overwrite A
    // and B in the state.
    const QByteArray image = state().X3AllDataImage;
    const QByteArray programC = state().programBanks.bankBytes(2),
                     programD = state().programBanks.bankBytes(3);
    const QByteArray combiC = state().combinationBanks.bankBytes(2),
                     combiD = state().combinationBanks.bankBytes(3);

    dialogs.queueChoice(path("cd.x_b"));
    LoadProgramBankFile();
    dialogs.queueChoice(path("cd.x_a"));
    LoadCombinationBankFile();
    // A bank file does not record which banks it came from; a load always puts its pair into A and
    // B.
    EXPECT_EQ(state().programBanks.bankBytes(0), programC);
    EXPECT_EQ(state().programBanks.bankBytes(1), programD);
    EXPECT_EQ(state().combinationBanks.bankBytes(0), combiC);
    EXPECT_EQ(state().combinationBanks.bankBytes(1), combiD);

    dialogs.queueChoice(path("all._x3"));
    LoadAllDataFile();
    // A and B held C and D until this load, so an image equal to the first one proves that the
    // file brought the original banks back.
    EXPECT_EQ(X3BuildAllDataImage(state().programBanks, state().combinationBanks, state().drumEntries,
                                  state().X3CurrentGlobal),
              image);

    // An A/B pair saved and loaded again gives identical banks and an identical file.
    dialogs.queueChoice(path("ab.x_b"));
    // Saving from B writes the pair A and B, the same pair that is later saved from A. The two
    // files can therefore be compared whole.
    ASSERT_TRUE(SaveProgramBankFile(X3ProgramBanks::B));
    const QByteArray saved = readFile("ab.x_b");
    fillEveryBank();
    // Bank A is spoiled on purpose. Without this, a load that did nothing would still lead to an
    // identical second file.
    state().programBanks.fillBank(0, MakeInitProgram(X3MakeDefaultEffectBlock()));
    dialogs.queueChoice(path("ab.x_b"));
    LoadProgramBankFile();
    dialogs.queueChoice(path("ab2.x_b"));
    ASSERT_TRUE(SaveProgramBankFile(X3ProgramBanks::A));
    EXPECT_EQ(readFile("ab2.x_b"), saved);

    // A kit saved from one kit loads into another; the drum kits dump replaces all four.
    const QByteArray drums = state().drumEntries.bytes();
    dialogs.queueChoice(path("kit.drk"));
    ASSERT_TRUE(SaveDrumKitsFile(60));
    dialogs.queueChoice(path("kit.drk"));
    EXPECT_EQ(LoadDrumKitsFile(180), -1);
    // Saved from entry 60, byte 420, and loaded at entry 180, byte 1260: a kit file does not
    // remember its place.
    EXPECT_EQ(state().drumEntries.bytes().mid(1260), drums.mid(420, 420));
    state().drumEntries.setBytes(drums);
    dialogs.queueChoice(path("kits.x_d"));
    ASSERT_TRUE(SaveDrumKitsFile(0));
    // Clears all four kits, so that the comparison can succeed only through the load.
    state().drumEntries = X3DrumEntries();
    dialogs.queueChoice(path("kits.x_d"));
    LoadDrumKitsFile(0);
    EXPECT_EQ(state().drumEntries.bytes(), drums);

    // Single items come back through the dispatcher as the current item.
    const QByteArray program = X3PackProgramDump(x3files::programRecord(1, 2), 0);
    dialogs.queueChoice(path("one.x_p"));
    ASSERT_TRUE(SaveProgramFile(program, "PRG 1-2"));
    dialogs.queueChoice(path("one.x_p"));
    // The loader hands over the dump and the dispatcher unpacks it, so the current program must
    // equal the record from before packing.
    X3DispatchItemFile(LoadProgramFile());
    EXPECT_EQ(state().X3CurrentProgram, x3files::programRecord(1, 2));
    const QByteArray combination = X3PackCombinationDump(x3files::combinationRecord(1, 2), 0);
    dialogs.queueChoice(path("one.x_c"));
    ASSERT_TRUE(SaveCombinationFile(combination, "CMB 1-2"));
    dialogs.queueChoice(path("one.x_c"));
    X3DispatchItemFile(LoadCombinationFile());
    EXPECT_EQ(state().X3CurrentCombination, x3files::combinationRecord(1, 2));
}

TEST_F(X3SavingTest, SingleItemFilesAreTheDumpAsGivenUnderTheProposedName) {
    // The dumps are built with 2 as their last argument and must reach the file unchanged. The
    // save functions do not pack them again or rewrite the header.
    const QByteArray program = x3test::buildDump(0x40, false, x3files::programRecord(0, 3), 2);
    const QByteArray combination = x3test::buildDump(0x49, false, x3files::combinationRecord(0, 3), 2);
    struct Case {
        bool (*save)(const QByteArray&, const QString&);
        QByteArray dump;
        QString title;
        QString extension;
        QString filter;
    };
    const Case cases[] = {
        {SaveProgramFile, program, "Save Single Program", "x_p",
         "X3 Program (*.x_p)|*.x_p|Sysex (*.syx)|*.syx|All files (*.*)|*.*|"},
        {SaveCombinationFile, combination, "Save Single Combination", "x_c",
         "X3 Combination (*.x_c)|*.x_c|Sysex (*.syx)|*.syx|All files (*.*)|*.*|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        dialogs.requests.clear();
        dialogs.queueChoice(path("item"));
        ASSERT_TRUE(c.save(c.dump, "Grand Pno"));
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].title, c.title);
        // The second argument of the save function is only the name proposed in the dialog. The
        // file gets the name chosen there, "item", with the extension of its kind.
        EXPECT_EQ(dialogs.requests[0].fileName, "Grand Pno");
        EXPECT_EQ(dialogs.requests[0].defaultExt, c.extension);
        EXPECT_EQ(dialogs.requests[0].filter, c.filter);
        EXPECT_EQ(dialogs.requests[0].flags, 4098);
        EXPECT_EQ(readFile("item." + c.extension), c.dump);
    }
}

TEST_F(X3SavingTest, SingleItemDumpsOfTheWrongKindAreRefusedBeforeAnyDialog) {
    // Both dumps have the length their save function expects but the function code of the other
    // kind in byte 4. This is the one fault that brings a message.
    QByteArray programLengthCombination = x3test::buildDump(0x40, false, x3files::programRecord(0, 3));
    programLengthCombination[4] = char(0x49);
    QByteArray combinationLengthProgram = x3test::buildDump(0x49, false, x3files::combinationRecord(0, 3));
    combinationLengthProgram[4] = char(0x40);
    struct Case {
        bool (*save)(const QByteArray&, const QString&);
        QByteArray dump;
        QStringList messages;
    };
    // The shortened program dump has a wrong length as well as a wrong function code and still
    // gives no message, so the length is checked first. The lengths wanted are 194 for a program
    // and 162 for a combination.
    const Case cases[] = {
        {SaveProgramFile, programLengthCombination, {"Program not loaded!"}},
        {SaveCombinationFile, combinationLengthProgram, {"Combination not loaded!"}},
        {SaveProgramFile, programLengthCombination.left(193), {}}, // wrong length: silently
        {SaveCombinationFile, combinationLengthProgram + '\xF7', {}},
        {SaveProgramFile, QByteArray(), {}},
    };
    for (const Case& c : cases) {
        messages.requests.clear();
        // A path is queued although no dialog may open. If one did, a file would be written and
        // the checks below would find it.
        dialogs.queueChoice(path("item.syx"));
        EXPECT_FALSE(c.save(c.dump, "name"));
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_TRUE(dialogs.requests.empty());
        EXPECT_TRUE(filesInFolder().isEmpty());
        // The path was not used and would otherwise answer a dialog of the next case.
        dialogs.choices.clear();
    }
}

TEST_F(X3SavingTest, DrumKitFileContentFollowsTheExtensionInAnyCase) {
    const QByteArray kitA2 = state().drumEntries.bytes().mid(420, 420);
    const QByteArray allKits = x3test::buildDump(0x52, true, state().drumEntries.bytes(), 0);
    struct Case {
        QString typed;
        QString written;
        QByteArray content;
    };
    // The extensions x_d and syx, in capitals or not, give the dump of all four kits. Anything
    // else gives the raw 420 bytes of the one kit, even an unrelated extension such as txt, which
    // is kept. A name without extension becomes a drk file.
    const Case cases[] = {
        {"kit.drk", "kit.drk", kitA2},     {"KIT.DRK", "KIT.DRK", kitA2},
        {"kit", "kit.drk", kitA2},         {"kit.txt", "kit.txt", kitA2},
        {"kits.x_d", "kits.x_d", allKits}, {"KITS.X_D", "KITS.X_D", allKits},
        {"kits.syx", "kits.syx", allKits}, {"kits.SYX", "kits.SYX", allKits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.requests.clear();
        dialogs.queueChoice(path(c.typed));
        ASSERT_TRUE(SaveDrumKitsFile(60));
        EXPECT_EQ(readFile(c.written), c.content);
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].title, "Save Drum Kits");
        EXPECT_EQ(dialogs.requests[0].flags, 4098);
    }
    // Kits start at multiples of 60, so 61 is refused before the dialog opens and the count stays
    // at the one request of the last case.
    EXPECT_FALSE(SaveDrumKitsFile(61)); // no kit starts there: no dialog
    EXPECT_EQ(dialogs.requests.size(), 1u);
}

TEST_F(X3SavingTest, RawDataAreWrittenAsReceivedWithTheirSizeInTheTitle) {
    const QByteArray allData = x3test::patternBytes(1234, 40);
    struct Case {
        // Selects the middle entry of the filter, nal for 0 and nsq for 1. The default extension
        // is syx for both.
        int kind;
        QString filter;
    };
    const Case cases[] = {
        {0, "Sysex (*.syx)|*.syx|All Data (*.nal)|*.nal|All files (*.*)|*.*|"},
        {1, "Sysex (*.syx)|*.syx|Sequencer Data (*.nsq)|*.nsq|All files (*.*)|*.*|"},
    };
    for (const Case& c : cases) {
        dialogs.requests.clear();
        // As in the loaders, a name left in the shared dialog must not be proposed for this save.
        FileX().FileDial.FileName = "left by another dialog";
        dialogs.queueChoice(path(QStringLiteral("raw%1").arg(c.kind)));
        ASSERT_TRUE(SaveRawSysexFile(allData, c.kind));
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].title, "Save RAW Sysex Data - [Size 1234 Bytes]");
        EXPECT_EQ(dialogs.requests[0].filter, c.filter);
        EXPECT_EQ(dialogs.requests[0].defaultExt, "syx");
        EXPECT_EQ(dialogs.requests[0].fileName, "");
        EXPECT_EQ(readFile(QStringLiteral("raw%1.syx").arg(c.kind)), allData);
    }
}

TEST_F(X3SavingTest, CancelInEverySaveDialogWritesNothing) {
    EXPECT_FALSE(SaveAllDataFile());
    EXPECT_FALSE(SaveProgramBankFile(0));
    EXPECT_FALSE(SaveCombinationBankFile(0));
    // The dumps here are valid, because a dump of the wrong kind would be refused before the
    // dialog and the count of seven would not be reached.
    EXPECT_FALSE(SaveProgramFile(X3PackProgramDump(x3files::programRecord(0, 0), 0), "a"));
    EXPECT_FALSE(SaveCombinationFile(X3PackCombinationDump(x3files::combinationRecord(0, 0), 0), "b"));
    EXPECT_FALSE(SaveDrumKitsFile(0));
    EXPECT_FALSE(SaveRawSysexFile("\xF0\xF7", 0));
    EXPECT_EQ(dialogs.requests.size(), 7u);
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(X3SavingTest, AFailedWriteKeepsTheOldFileAndTellsTheUser) {
    // A full disk, for whoever runs the test.
    const QString kept = QStringLiteral("kept.x_b");
    writeFile(kept, "previous content");
    dialogs.queueChoice(path(kept));

    // Starts as true, so that the false expected below can only come from the save.
    bool written = true;
    {
        // The simulated full disk lasts until the end of the block. The result is carried out in
        // `written`, and the checks run under normal conditions again.
        const testsupport::FullDisk full(0);
        written = SaveProgramBankFile(0);
    }
    EXPECT_FALSE(written);

    EXPECT_EQ(readFile(kept), "previous content");
    // Exactly one message, with the full path on its first line.
    EXPECT_EQ(messages.texts(), QStringList{path(kept) + "\r\nFile could not be written!"});
}

TEST_F(X3SavingTest, AFailedWriteIntoAReadOnlyFolderKeepsTheOldFile) {
    QDir(folder.path()).mkdir("locked");
    writeFile("locked/all._x3", "previous content");
    // Without write permission on the folder, no entry can be added or replaced in it. The file
    // inside keeps its own permissions, so the failure has to come from the folder.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        QFile probe(path("locked/probe"));
        // The permission does not bind a user such as root. The probe finds this out by trying,
        // and the test is then skipped instead of failing.
        if (probe.open(QIODevice::WriteOnly)) { // a user who may write anywhere
            probe.remove();
            // The skip leaves the test early, so the permissions are put back here first;
            // otherwise the fixture's folder could not be emptied.
            QFile::setPermissions(path("locked"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "the folder cannot be made read-only for this user";
        }
    }
    dialogs.queueChoice(path("locked/all._x3"));
    // The result is stored and the permissions restored before any check, so the folder is
    // writable again whatever the checks find.
    const bool written = SaveAllDataFile();
    QFile::setPermissions(path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile("locked/all._x3"), "previous content");
    EXPECT_EQ(messages.texts(), QStringList{path("locked/all._x3") + "\r\nFile could not be written!"});
}

TEST_F(X3SavingTest, WriteStringToFileReplacesTheWholeContent) {
    writeFile("f.syx", "a much longer previous content");
    // The new content is shorter than the old on purpose: a write that did not cut the file off
    // would leave the old tail behind "new".
    EXPECT_TRUE(WriteStringToFile(path("f.syx"), "new"));
    EXPECT_EQ(readFile("f.syx"), "new");
    EXPECT_TRUE(WriteStringToFile(path("empty.syx"), QByteArray()));
    // Shows that the file really exists, so the empty content read next cannot be that of a file
    // that was not created.
    EXPECT_TRUE(fileExists("empty.syx"));
    EXPECT_EQ(readFile("empty.syx"), QByteArray());
    // The folder is missing and is not created for the write. The list below has one message, so
    // the two successful writes before it showed none.
    EXPECT_FALSE(WriteStringToFile(path("no folder/f.syx"), "x"));
    EXPECT_EQ(messages.texts(), QStringList{path("no folder/f.syx") + "\r\nFile could not be written!"});
}
