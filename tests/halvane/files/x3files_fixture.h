/*
 * Gives the file tests a known starting point and the means to fill it with recognisable data.
 * SetUp resets the state that the program shares between its parts, so nothing carries over from
 * the test before, and points the home variable at the temporary folder. Records get a name and a
 * byte pattern derived from bank and position, so one that lands in the wrong place shows.
 * TearDown closes the forms while the folder and the responders still exist.
 */
#pragma once

#include "halvane/Forms.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileLoading.h"
#include "halvane/midi/ReceivePath.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/SeamResponders.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh program state and dialog store for each test, a folder for the files it writes, and a
// user who answers the file dialogs and message windows from queues.
namespace x3files {

// A record of `length` bytes named `name` (padded to 10 characters), the rest a pattern that uses
// every bit, bytes above 7F among them.
inline QByteArray namedRecord(const QString& name, qsizetype length, int seed) {
    // The last argument cuts longer names, so exactly 10 bytes come out: "PRG 0-5" gets three
    // blanks. The length must be at least 10, since the pattern fills the rest.
    QByteArray record = name.leftJustified(10, QLatin1Char(' '), true).toLatin1();
    record.append(x3test::patternBytes(length - 10, seed));
    return record;
}

// The seed is unique as long as a bank has at most 1000 positions: bank 1, position 5 gives 1005
// and the name "PRG 1-5".
inline QByteArray programRecord(int bank, int position) {
    return namedRecord(QStringLiteral("PRG %1-%2").arg(bank).arg(position), halvane::X3ProgramRecord::Length,
                       bank * 1000 + position);
}

// Adding 7000 keeps the seeds apart from those of program banks 0 to 6: bank 0, position 5 gives
// 7005 here and 5 there.
inline QByteArray combinationRecord(int bank, int position) {
    return namedRecord(QStringLiteral("CMB %1-%2").arg(bank).arg(position),
                       halvane::X3CombinationRecord::Length, 7000 + bank * 1000 + position);
}

class X3FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        qputenv(halvane::X3HomeVariable, folder.path().toLocal8Bit());
        using namespace halvane;
        // Assigns into the existing object, so references to the state stay valid. It has to come
        // before the lines below, which would otherwise be overwritten by the blank state.
        static_cast<HalvaneState&>(state()) = HalvaneState();
        state().X3CurrentEffectBlock = X3MakeDefaultEffectBlock();
        state().programBanks = X3ProgramBanks(MakeInitProgram(X3MakeDefaultEffectBlock()));
        state().combinationBanks = X3CombinationBanks(MakeInitCombination(X3MakeDefaultEffectBlock()));
        FileX() = X3FileDialogs();
        // Drops hooks that an earlier test may have installed, so they are not called with objects
        // that no longer exist.
        x3ReceiveHooks() = X3ReceiveHooks();
    }

    void TearDown() override {
        // TearDown runs before the members are destroyed, so the forms close with the responders
        // still in place. Events left over by the closing are then handled here and not in the
        // next test.
        halvane::unloadAllForms();
        testsupport::processPendingEvents();
    }

    // Every program, combination and drum entry different, every record named after its place.
    static void fillEveryBank() {
        using namespace halvane;
        X3DataState& data = state();
        // The size is asked for each bank, so banks of different sizes are filled to their end.
        for (int bank = 0; bank < data.programBanks.bankCount(); ++bank)
            for (int position = 0; position < data.programBanks.bankSize(bank); ++position)
                data.programBanks.setRecord(bank, position, programRecord(bank, position));
        for (int bank = 0; bank < data.combinationBanks.bankCount(); ++bank)
            for (int position = 0; position < data.combinationBanks.bankSize(bank); ++position)
                data.combinationBanks.setRecord(bank, position, combinationRecord(bank, position));
        // Written as one block covering all entries. Its seed differs from that of the global
        // record below, so the two do not start from the same pattern.
        data.drumEntries.setBytes(x3test::patternBytes(X3DrumEntries::kEntryCount * X3DrumEntry::Length, 91));
        data.X3CurrentGlobal = X3GlobalRecord(x3test::patternBytes(kX3GlobalRecordLength, 92));
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Gives an empty result for a missing file as well as for an empty one; fileExists() tells
    // them apart.
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    bool fileExists(const QString& name) const { return QFile::exists(path(name)); }

    static QString mainStatus() { return halvane::forms().AMAIN->Stat[0]->text(); }

    // Declared first and therefore destroyed last, after both responders.
    QTemporaryDir folder;
    // Records each request. With no answer queued a dialog counts as cancelled, which the cancel
    // tests rely on.
    testsupport::ScopedFileDialogResponder dialogs;
    testsupport::ScopedMessageResponder messages;
};

} // namespace x3files
