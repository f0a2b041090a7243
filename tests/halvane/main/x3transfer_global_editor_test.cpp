/*
 * Drives the global editor window through its controls and checks the record in state(), the
 * values shown and what the simulated X3 received. SetUp stores a known record and shows it with
 * Glob_Change, so the tests share one starting point. An edit changes one byte of the record and
 * sends nothing; Send and Restore put the whole record on the wire as one dump, while Get requests
 * the X3's own and shows the reply. Save and Open carry the same dump through files, with the
 * dialogs' answers queued beforehand. Replies arrive asynchronously, so the tests wait before they
 * look.
 */
#include "halvane/main/GlobalEditorWindow.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/midi/x3transfer_fixture.h"
#include "support/common/HexBytes.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using halvane::state;
using halvane::X3GlobalRecord;
using x3transfer::hex;

// A global record of values the controls can show: tune +12, transpose -3, damper UP, pedal 7,
// main scale 4 in D, user scale offsets -6 .. +5, curves 5 and 8, sub scale 9 in F#; the bytes no
// control edits (5 and 24..28) hold values the record must carry through untouched.
QByteArray showableGlobal() {
    // The comment above counts bytes from 1, the tests count offsets from 0: its bytes 5 and
    // 24..28 are offsets 4 and 23..27. The curves are stored one below what is shown, so 5 and 8
    // stand here as 4 and 7, at offsets 19 and 20.
    return testsupport::bytes({12, -3, 1, 7, 0x5A, 4, 2, -6, -5, -4,   -3,   -2, -1,   0,
                    1,  2,  3, 4, 5,    4, 7, 9,  6,  0x81, 0x7F, 0,  0xFF, 0x33});
}

// `bytes` with the byte at `offset` replaced.
QByteArray withByte(QByteArray bytes, int offset, int value) {
    // The mask gives negative values their two's complement byte, so -20 is stored as 236. `bytes`
    // is the function's own copy, which leaves the caller's array as it was.
    bytes[offset] = char(value & 0xFF);
    return bytes;
}

class X3GlobalEditor : public x3transfer::X3TransferTest {
protected:
    void SetUp() override {
        X3TransferTest::SetUp();
        // Glob_Change fills the controls from this record, so it has to be in place before that
        // call.
        state().X3CurrentGlobal = X3GlobalRecord(showableGlobal());
        editor = halvane::forms().glbKorg.get();
        editor->Glob_Change();
    }

    // Reads the state afresh on each call, so an edit shows at once, while a result kept in a
    // variable still holds the bytes from before it.
    QByteArray record() const { return state().X3CurrentGlobal.bytes(); }
    // The global dump of `record` as the X3 sends it, built apart from the program's packer.
    static QByteArray globalDump(const QByteArray& record) { return x3test::buildDump(0x51, true, record); }

    // Obtained from forms() and not owned here; once Exit has unloaded the window, a test must no
    // longer use it.
    halvane::glbKorg* editor = nullptr;
};

TEST_F(X3GlobalEditor, TheMasterTuneShowsInHzAndTheTransposeAsSemitones) {
    // The table is indexed by tune + 50, so tune 12 reads entry 62. The steps are cents around 440
    // Hz: 440 * 2^(12/1200) gives 443.06.
    const QStringList table = halvane::X3MasterTuneHzTable();
    ASSERT_EQ(table.size(), 101);
    EXPECT_EQ(table.front(), "427.47");
    EXPECT_EQ(table[50], "440.00");
    EXPECT_EQ(table.back(), "452.89");

    struct Case {
        int tune;
        const char* hz;
        quint8 storedTune;
        int transpose;
        quint8 storedTranspose;
    };
    // The stored bytes are two's complement: -50 becomes 256 - 50 = 206, -24 becomes 232 and -3
    // becomes 253.
    for (const Case& c : {Case{-50, "427.47 Hz", 206, -24, 232}, Case{0, "440.00 Hz", 0, 0, 0},
                          Case{50, "452.89 Hz", 50, 24, 24}, Case{12, "443.06 Hz", 12, -3, 253}}) {
        SCOPED_TRACE(c.tune);
        editor->mtc[0]->setValue(c.tune);
        editor->mtc[1]->setValue(c.transpose);
        // char may be signed, in which case 206 would read back as -50; the cast makes the
        // comparison the same on either kind of platform.
        EXPECT_EQ(quint8(record()[0]), c.storedTune);
        EXPECT_EQ(quint8(record()[1]), c.storedTranspose);
        EXPECT_EQ(editor->SSMst->text(), c.hz);
        EXPECT_EQ(editor->mtp->text(), QString::number(c.tune));
        EXPECT_EQ(editor->tpp->text(), QString::number(c.transpose));

        // Shown again from the record, as every activation does.
        editor->mtc[0]->setValue(1);
        editor->mtc[1]->setValue(1);
        // Setting both bars to 1 has changed the record too, so the bytes under test are put back
        // before it is shown. As no case uses 1, a fill that left the bars alone would fail the
        // checks below.
        state().X3CurrentGlobal =
            X3GlobalRecord(withByte(withByte(record(), 0, c.storedTune), 1, c.storedTranspose));
        editor->Glob_Change();
        EXPECT_EQ(editor->mtc[0]->value(), c.tune);
        EXPECT_EQ(editor->mtc[1]->value(), c.transpose);
    }

    // A click on a value panel returns its bar to 0 and stores it.
    editor->mtc[0]->setValue(-7);
    editor->mtp->click();
    EXPECT_EQ(editor->mtc[0]->value(), 0);
    EXPECT_EQ(record()[0], 0);
    EXPECT_EQ(editor->SSMst->text(), "440.00 Hz");
}

// SetUp has already shown the record, so the checks start at once. The last one matters most:
// setting a control from code emits Qt's change signals just as an edit does, and a fill that
// wrote back through them would alter the record.
TEST_F(X3GlobalEditor, TheDisplayShowsEveryFieldAndLeavesTheRecordAsItWas) {
    EXPECT_EQ(editor->mtc[0]->value(), 12);
    EXPECT_EQ(editor->mtc[1]->value(), -3);
    EXPECT_EQ(editor->DuP->text(), "UP");
    EXPECT_EQ(editor->DuPTag, "1");
    EXPECT_EQ(editor->acb1->currentIndex(), 7);
    EXPECT_EQ(editor->st->currentIndex(), 4);
    EXPECT_EQ(editor->stk->currentIndex(), 2);
    EXPECT_EQ(editor->SuSt->currentIndex(), 9);
    EXPECT_EQ(editor->SuStk->currentIndex(), 6);
    EXPECT_EQ(editor->vcp->text(), "5");
    EXPECT_EQ(editor->vap->text(), "8");
    QStringList offsets;
    for (QPushButton* key : editor->Us)
        offsets.append(key->text());
    EXPECT_EQ(offsets.join(' '), "-6 -5 -4 -3 -2 -1 0 1 2 3 4 5");
    EXPECT_EQ(record(), showableGlobal());

    // Values no control can show (a damaged file) stay in the record until the user edits them.
    QByteArray damaged = showableGlobal();
    damaged[0] = char(100);
    damaged[3] = char(40);
    damaged[19] = char(30);
    state().X3CurrentGlobal = X3GlobalRecord(damaged);
    editor->Glob_Change();
    // The bar ends at 50 and clamps the stored 100 to that, and the pedal list has no entry 40, so
    // nothing is selected in it. Neither substitute may find its way into the record.
    EXPECT_EQ(editor->mtc[0]->value(), 50);
    EXPECT_EQ(editor->acb1->currentIndex(), -1);
    EXPECT_EQ(record(), damaged);
    // An edit stores its own byte alone. Were the record rebuilt from the controls, this one would
    // also turn the tune of 100 into 50.
    editor->mtc[1]->setValue(5);
    EXPECT_EQ(record(), withByte(damaged, 1, 5));
}

TEST_F(X3GlobalEditor, EveryControlWritesItsByteAndSendsNothing) {
    struct Case {
        const char* control;
        std::function<void(halvane::glbKorg*)> edit;
        int offset;
        quint8 stored;
    };
    // The cases run in order on one editor, each on the record the case before it left. Each
    // stored value differs from the starting byte at its offset, so a control that does nothing
    // fails its case.
    const std::vector<Case> cases = {
        {"DuP down", [](halvane::glbKorg* e) { e->DuP->click(); }, 2, 0},
        {"acb1", [](halvane::glbKorg* e) { e->acb1->setCurrentIndex(12); }, 3, 12},
        {"st", [](halvane::glbKorg* e) { e->st->setCurrentIndex(10); }, 5, 10},
        {"stk", [](halvane::glbKorg* e) { e->stk->setCurrentIndex(11); }, 6, 11},
        {"vcr", [](halvane::glbKorg* e) { e->vcr->setValue(1); }, 19, 0},
        {"vat", [](halvane::glbKorg* e) { e->vat->setValue(3); }, 20, 2},
        {"SuSt", [](halvane::glbKorg* e) { e->SuSt->setCurrentIndex(0); }, 21, 0},
        {"SuStk", [](halvane::glbKorg* e) { e->SuStk->setCurrentIndex(1); }, 22, 1},
        {"Us E -99",
         [](halvane::glbKorg* e) {
             // The key click chooses the note that the offset bar writes to, so it has to come
             // before the bar moves. The user scale starts at offset 7, which puts note 4 at 7 + 4
             // = 11; -99 is stored as 256 - 99 = 157.
             e->Us[4]->click();
             e->hus->setValue(-99);
         },
         11, 157},
        {"Us B +99",
         [](halvane::glbKorg* e) {
             e->Us[11]->click();
             e->hus->setValue(99);
         },
         18, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const QByteArray before = record();
        c.edit(editor);
        // Comparing the whole record also catches a control that changes a byte besides its own.
        EXPECT_EQ(record(), withByte(before, c.offset, c.stored));
    }
    // The user-scale keys show what was written, also when shown again.
    editor->Glob_Change();
    EXPECT_EQ(editor->Us[4]->text(), "-99");
    EXPECT_EQ(editor->Us[11]->text(), "99");
    // A key click takes its value into the offset bar without writing anything.
    const QByteArray before = record();
    // Note 11 is still selected and the bar stands at 99. A write made under the old selection as
    // the bar moves would put -99 at offset 18, which the record comparison below would show.
    editor->Us[4]->click();
    EXPECT_EQ(editor->hus->value(), -99);
    EXPECT_EQ(editor->SelectedScaleNote, 4);
    EXPECT_EQ(record(), before);

    // Two clicks on the damper give back the first state.
    editor->DuP->click();
    // The first case left the damper at DOWN, so the first click here leads to UP.
    EXPECT_EQ(editor->DuP->text(), "UP");
    EXPECT_EQ(record()[2], 1);
    editor->DuP->click();
    EXPECT_EQ(editor->DuP->text(), "DOWN");
    EXPECT_EQ(record()[2], 0);

    // Messages reach the simulated X3 with a delay; checked without waiting, the empty list would
    // prove nothing.
    settle();
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3GlobalEditor, SendEmitsTheRecordAsOneGlobalDumpOf39Bytes) {
    editor->gsen->click();
    settle();
    // This has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(x3->receivedSysex().size(), 1);
    const QByteArray sent = x3->receivedSysex().front();
    // The 28 record bytes pack into 32 seven-bit bytes, one extra for each group of seven; the
    // bytes framing them make up the other 7.
    EXPECT_EQ(sent.size(), 39);
    EXPECT_EQ(sent, globalDump(showableGlobal()));
    // What the X3 unpacked is compared too, so bytes above 7F such as 0xFF have to survive the
    // packing.
    EXPECT_EQ(x3->global, showableGlobal());
}

TEST_F(X3GlobalEditor, GetShowsTheReceivedValuesInTheOpenEditorAtOnce) {
    QByteArray fromX3 = showableGlobal();
    fromX3 = withByte(withByte(fromX3, 0, -20), 1, 7);
    fromX3 = withByte(withByte(fromX3, 2, 5), 7, 40); // any damper value above 0 is "UP"
    x3->global = fromX3;

    editor->Command1->click();
    // The click only sends the request; the record changes when the reply has come in.
    ASSERT_TRUE(testsupport::waitUntil([&] { return record() == fromX3; }));
    EXPECT_EQ(x3->receivedSysex().front(), hex("F04230350E00F7"));
    EXPECT_EQ(mainStatus(0), " Global Setup received!");
    EXPECT_EQ(editor->mtc[0]->value(), -20);
    EXPECT_EQ(editor->SSMst->text(), "434.95 Hz");
    EXPECT_EQ(editor->mtc[1]->value(), 7);
    EXPECT_EQ(editor->DuP->text(), "UP");
    EXPECT_EQ(editor->Us[0]->text(), "40");

    // An edit after the reply keeps every received value but its own.
    editor->vcr->setValue(2);
    // The damper byte must still be 5 here: the window shows it merely as "UP", and writing that
    // state back would make it 1.
    EXPECT_EQ(record(), withByte(fromX3, 19, 1));
}

TEST_F(X3GlobalEditor, DefaultShowsTheDefaultRecordAndRestoreSendsTheFirstShownOne) {
    // This edit makes the record differ from the one first shown, so Restore below can't pass by
    // bringing back the state just before Default.
    editor->mtc[0]->setValue(-40);
    editor->Command2->click();
    EXPECT_EQ(record(), halvane::MakeDefaultGlobal());
    EXPECT_EQ(editor->SuSt->currentText(), "USER SCALE");
    EXPECT_EQ(editor->vcp->text(), "3");
    EXPECT_EQ(editor->vap->text(), "3");
    EXPECT_EQ(editor->Us[4]->text(), "-52");
    EXPECT_EQ(editor->Us[11]->text(), "-52");
    EXPECT_EQ(editor->mtc[0]->value(), 0);
    settle();
    EXPECT_TRUE(x3->received().isEmpty());

    // click() does nothing on a disabled Qt button, so a disabled Restore would otherwise surface
    // only as a confusing record mismatch.
    ASSERT_TRUE(editor->res->isEnabled());
    editor->res->click();
    EXPECT_EQ(record(), showableGlobal());
    EXPECT_EQ(editor->mtc[0]->value(), 12);
    settle();
    ASSERT_EQ(x3->receivedSysex().size(), 1);
    const QByteArray sent = x3->receivedSysex().front();
    EXPECT_EQ(sent, globalDump(showableGlobal()));
    EXPECT_EQ(quint8(sent.back()), 0xF7);
    EXPECT_EQ(x3->global, showableGlobal());
}

TEST_F(X3GlobalEditor, SaveAsThenOpenGivesBackTheSameFileAndRecord) {
    // The first name has no extension and gets .01g added; the second already has it and must be
    // used as it is.
    const QString first = homeFile("first");
    const QString second = homeFile("second.01g");
    files.queueChoice(first);
    editor->gsav->click();
    ASSERT_EQ(files.requests.size(), 1u);
    const forms::FileDialogRequest save = files.requests.back();
    EXPECT_EQ(save.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(save.title, "Save Global Settings");
    EXPECT_EQ(save.filter, "Global (*.01g)|*.01g|Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
    EXPECT_EQ(save.defaultExt, "01g");
    EXPECT_EQ(save.flags, 4098);
    const QByteArray written = fileContent(first + ".01g");
    EXPECT_EQ(written, globalDump(showableGlobal()));

    // An empty record takes the place of the saved one, so the values checked after opening can
    // only come from the file.
    state().X3CurrentGlobal = X3GlobalRecord();
    files.queueChoice(first + ".01g");
    editor->glod->click();
    const forms::FileDialogRequest open = files.requests.back();
    EXPECT_EQ(open.kind, forms::FileDialogRequest::Open);
    EXPECT_EQ(open.title, "Load 01R Global Setting ");
    EXPECT_EQ(open.filter, "Global Setting (*.01g)|*.01g|Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
    EXPECT_EQ(open.flags, 4096);
    EXPECT_EQ(record(), showableGlobal());
    EXPECT_EQ(editor->mtc[1]->value(), -3);

    files.queueChoice(second);
    editor->gsav->click();
    // Saving what was just loaded must give the same file byte for byte, so nothing is lost on the
    // way through Open.
    EXPECT_EQ(fileContent(second), written);
    settle();
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3GlobalEditor, OpenRefusesEveryFileThatIsNoGlobalDumpAndAsksAgain) {
    const QByteArray good = globalDump(x3test::patternBytes(28, 5));
    QByteArray cardNames = good;
    cardNames[4] = char(0x47); // the right length, but the card's drum names would be rewritten
    QByteArray corrupt = good;
    // Packed data bytes stay below 80. This one breaks that rule while the length and function
    // code remain right, so only a check of the data can refuse the file.
    corrupt[20] = char(0x91);
    struct Refused {
        const char* name;
        QByteArray content;
    };
    const std::vector<Refused> refused = {{"short.01g", good.left(31)},
                                          {"long.01g", good + QByteArray(1, char(0xF7))},
                                          {"names.01g", cardNames},
                                          {"corrupt.01g", corrupt}};
    for (const Refused& file : refused) {
        writeHomeFile(file.name, file.content);
        files.queueChoice(homeFile(file.name));
    }
    // Each refusal opens the dialog again, and only a cancel ends the loop: four files and the
    // cancel make five requests.
    files.queueCancel();
    editor->glod->click();
    EXPECT_EQ(files.requests.size(), refused.size() + 1);
    EXPECT_EQ(record(), showableGlobal());
    // The file with card names must be refused before anything acts on it, so no names file may
    // have been written.
    EXPECT_EQ(readHomeFile("drumcrd.nam"), "(missing)");

    // After refused files a good one is taken.
    files.requests.clear();
    // short.01g is still there from the loop above; it is refused once more and the second request
    // takes the good file.
    files.queueChoice(homeFile("short.01g"));
    writeHomeFile("good.01g", good);
    files.queueChoice(homeFile("good.01g"));
    editor->glod->click();
    EXPECT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(record(), x3test::patternBytes(28, 5));
    EXPECT_EQ(mainStatus(0), " Global Setup received!");
}

TEST_F(X3GlobalEditor, ExitUnloadsTheWindowAndTheRecordStays) {
    editor->mtc[1]->setValue(9);
    editor->gcex->click();
    testsupport::processPendingEvents();
    EXPECT_FALSE(halvane::forms().glbKorg.isLoaded());
    EXPECT_EQ(record()[1], 9);
    // A global dump that arrives afterwards reaches no window.
    x3->global = x3test::patternBytes(28, 8);
    // The window and its Get button are gone, so the test sends the global request itself. The
    // reply must update the record without bringing the window back.
    halvane::x3Ports().MidiOutX.sendSysex(hex("F04230350E00F7"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return record() == x3->global; }));
    EXPECT_FALSE(halvane::forms().glbKorg.isLoaded());
}

} // namespace
