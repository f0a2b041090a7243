/*
 * Checks the functions that edit and load a combination, run inside a main window connected to a
 * simulated X3. A test calls a setter or applies a record, then compares the messages the X3
 * received, the fields of the shared state() and the texts on screen. Setters, loading and drawing
 * all work on that one state, so the fixture first enters combination mode, applies INIT COMBI and
 * empties the list of received messages. Timbres are counted from 0 in the calls. A setter takes
 * the value in its record form and transmits only when passed Send, while applying a record
 * transmits nothing.
 */
#include "halvane/data/CombinationRecord.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/editors/x3combination_fixture.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/models/CombinationModel.h"
#include "support/common/QtGtestPrinters.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QLineEdit>
#include <functional>
#include <map>

namespace {

using halvane::state;
using halvane::X3Sending;
using x3combination::at;
using x3combination::change;
using x3main::hex;

// Changes the stored value without a message to the X3, which lets a test put a starting value in
// place before the edit it measures.
constexpr halvane::X3Sending kStoreOnly = halvane::X3Sending::StoreOnly;

// Halvane in combination mode with INIT COMBI applied; the setters' sends are read off the
// simulated X3.
class X3CombinationModel : public x3main::X3MainTest {
protected:
    // The base class has to run first, since window and x3 are used right after it. The switch to
    // combination mode comes before the record is applied because in program mode the name on
    // screen would stay the program's.
    void SetUp() override {
        x3main::X3MainTest::SetUp();
        window->tbarCombis->trigger();
        apply(halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock()));
    }
    // Records the texts a window draws with the model's display routine on every change told.
    void recordTexts(std::function<void(int, halvane::X3TimbreText, const QString&)> text) {
        // The callback runs again on every later change, so whatever it captures by reference must
        // outlive those changes. Call this once per test: a second call replaces the callback and
        // registers a further listener.
        shown.text = std::move(text);
        halvane::stateChanges().listen(&listener, halvane::X3StateChange::All,
                                       [this](unsigned) { halvane::X3ShowCombination(shown); });
    }
    QObject listener;
    halvane::X3CombinationDisplay shown;
    // Makes the record current and loads it into the state and the window. The received list is
    // emptied last, so messages from the setup or a mode switch can't be counted as the result of
    // a test's own edit.
    void apply(const QByteArray& record) {
        state().X3CurrentCombination = record;
        halvane::ApplyCombinationRecord(record);
        x3->clearReceived();
    }
    // Timbre 1 with the given filters byte (bank group) and channel byte, stored as a loaded
    // record would leave them.
    void prepareTimbre1(int filters, int channelMode) {
        // The bank group and the external bit must be stored before SetTimbreProgram is called,
        // because both decide how the program number is coded.
        halvane::SetTimbreFilters(0, filters, kStoreOnly);
        halvane::SetTimbreChannelMode(0, channelMode, kStoreOnly);
        x3->clearReceived();
    }
};

// A message carries the parameter number and the value as two 7-bit halves, low half first. Here
// the timbre has index 0, so the parameter number is the bare base, such as 08 for volume or 68
// for pan.
TEST_F(X3CombinationModel, EachSetterSendsItsParameterWithTheValueCodedForTheWire) {
    // Bits 6..7 of filters choose the bank group. Group 0 sends the number unchanged, group 1
    // sends 300 + n for bank C and 400 + n once n reaches 100 for bank D, and group 2 sends 200 +
    // n. So 150 in group 1 becomes 550 = 4 * 128 + 38, sent as 26 04. An external timbre skips
    // this: 5 stays 5 even with filters 0x40.
    const struct {
        const char* what;
        int filters;
        int channelMode;
        std::function<void()> edit;
        // The exact messages in order; an empty list means that nothing may be sent. Negative
        // values go out as 14-bit two's complement: transpose 232 is 232 - 256 = -24, then 16384 -
        // 24 = 16360 = 127 * 128 + 104, sent as 68 7F.
        QList<QByteArray> expected;
    } cases[] = {
        {"RAM A 05", 0x00, 0x00, [] { halvane::SetTimbreProgram(0, 5, X3Sending::Send); }, {change("00000500")}},
        {"RAM B 20", 0x00, 0x00, [] { halvane::SetTimbreProgram(0, 120, X3Sending::Send); }, {change("00007800")}},
        {"ROM C 07 is 307", 0x40, 0x00, [] { halvane::SetTimbreProgram(0, 7, X3Sending::Send); }, {change("00003302")}},
        {"ROM D 50 is 550", 0x40, 0x00, [] { halvane::SetTimbreProgram(0, 150, X3Sending::Send); }, {change("00002604")}},
        {"ROM D 05 is 505", 0x40, 0x00, [] { halvane::SetTimbreProgram(0, 105, X3Sending::Send); }, {change("00007903")}},
        {"GM 0 is 200", 0x80, 0x00, [] { halvane::SetTimbreProgram(0, 0, X3Sending::Send); }, {change("00004801")}},
        {"external 5", 0x40, 0x20, [] { halvane::SetTimbreProgram(0, 5, X3Sending::Send); }, {change("00000500")}},
        {"external above 127 clamps", 0x00, 0x20, [] { halvane::SetTimbreProgram(0, 200, X3Sending::Send); }, {change("00007F00")}},
        {"bank group 3 sends nothing", 0xC0, 0x00, [] { halvane::SetTimbreProgram(0, 5, X3Sending::Send); }, {}},
        {"volume", 0x00, 0x00, [] { halvane::SetTimbreVolume(0, 100, X3Sending::Send); }, {change("08006400")}},
        {"volume above 127 clamps", 0x00, 0x00, [] { halvane::SetTimbreVolume(0, 200, X3Sending::Send); }, {change("08007F00")}},
        {"transpose 232 is -24", 0x00, 0x00, [] { halvane::SetTimbreTranspose(0, 232, X3Sending::Send); }, {change("3800687F")}},
        {"transpose 24", 0x00, 0x00, [] { halvane::SetTimbreTranspose(0, 24, X3Sending::Send); }, {change("38001800")}},
        {"transpose 100 clamps to -24", 0x00, 0x00, [] { halvane::SetTimbreTranspose(0, 100, X3Sending::Send); }, {change("3800687F")}},
        {"transpose 40 clamps to 24", 0x00, 0x00, [] { halvane::SetTimbreTranspose(0, 40, X3Sending::Send); }, {change("38001800")}},
        {"detune 206 is -50", 0x00, 0x00, [] { halvane::SetTimbreDetune(0, 206, X3Sending::Send); }, {change("40004E7F")}},
        {"pan 255 is -1", 0x00, 0x00, [] { halvane::SetTimbrePan(0, 255, X3Sending::Send); }, {change("68007F7F")}},
        {"pan 40 is PRG", 0x00, 0x00, [] { halvane::SetTimbrePan(0, 40, X3Sending::Send); }, {change("68001F00")}},
        {"pan 70 is OFF", 0x00, 0x00, [] { halvane::SetTimbrePan(0, 70, X3Sending::Send); }, {change("68007F7F")}},
        {"key top", 0x00, 0x00, [] { halvane::SetTimbreKeyTop(0, 100, X3Sending::Send); }, {change("18006400")}},
        {"key bottom", 0x00, 0x00, [] { halvane::SetTimbreKeyBottom(0, 36, X3Sending::Send); }, {change("20002400")}},
        {"velocity top", 0x00, 0x00, [] { halvane::SetTimbreVelocityTop(0, 90, X3Sending::Send); }, {change("28005A00")}},
        {"velocity bottom 0 clamps to 1", 0x00, 0x00, [] { halvane::SetTimbreVelocityBottom(0, 0, X3Sending::Send); }, {change("30000100")}},
        {"mode off", 0x00, 0x00, [] { halvane::SetTimbreChannelMode(0, 0x13, X3Sending::Send); }, {change("00010000")}},
        {"mode external", 0x00, 0x00, [] { halvane::SetTimbreChannelMode(0, 0x30, X3Sending::Send); }, {change("00010200")}},
        {"sends C 10, D 3", 0x00, 0x00, [] { halvane::SetTimbreSends(0, 0xA3, X3Sending::Send); },
         {change("70000A00"), change("78000300")}},
        {"sends D only", 0x00, 0x00,
         [] {
             // The byte holds send C in its high half and send D in its low half. Going from 0x22
             // to 0x25 leaves C at 2, so only D's message is expected.
             halvane::SetTimbreSends(0, 0x22, kStoreOnly);
             halvane::SetTimbreSends(0, 0x25, X3Sending::Send);
         },
         {change("78000500")}},
        {"lamps in the order program change, control change, damper", 0x41, 0x00,
         [] { halvane::SetTimbreFilters(0, 0x4A, X3Sending::Send); },
         {change("48000000"), change("60000100"), change("50000100")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // INIT COMBI is applied again for each row because some setters stay silent when the value
        // is unchanged. A value left by an earlier row could otherwise suppress an expected
        // message.
        apply(halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock()));
        prepareTimbre1(c.filters, c.channelMode);
        c.edit();
        EXPECT_EQ(x3->received(), c.expected);
    }
}

// Key zone, velocity zone and send setters compare with the stored value first. Volume doesn't:
// 100 is already INIT COMBI's volume and is still sent.
TEST_F(X3CombinationModel, ARepeatedZoneOrSendValueSendsNothingWhileOtherSettersAlwaysSend) {
    halvane::SetTimbreKeyTop(2, 127, X3Sending::Send); // INIT COMBI: key zone 0..127, velocity zone 1..127
    halvane::SetTimbreKeyBottom(2, 0, X3Sending::Send);
    halvane::SetTimbreVelocityTop(2, 127, X3Sending::Send);
    halvane::SetTimbreVelocityBottom(2, 1, X3Sending::Send);
    // 0x02 is what INIT COMBI holds, C at 0 and D at 2, so neither half has changed.
    halvane::SetTimbreSends(2, 0x02, X3Sending::Send);
    EXPECT_TRUE(x3->received().isEmpty());
    halvane::SetTimbreSends(2, 0xA3, X3Sending::Send);
    halvane::SetTimbreSends(2, 0xA3, X3Sending::Send);
    halvane::SetTimbreVolume(2, 100, X3Sending::Send);
    // The timbre index is added to the base parameter: index 2 turns 70, 78 and 08 into 72, 7A and
    // 0A. The second 0xA3 adds nothing.
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("72000A00"), change("7A000300"), change("0A006400")}));
}

TEST_F(X3CombinationModel, TheFlagsFollowByte12AndTheModeGoesToTheTimbresOwnParameter) {
    QMap<int, QString> modes;
    recordTexts([&](int timbre, halvane::X3TimbreText control, const QString& text) {
        if (control == halvane::X3TimbreText::mods) modes[timbre] = text;
    });
    halvane::SetTimbreChannelMode(3, 0x30, X3Sending::Send); // external wins over off; both bits are kept
    EXPECT_EQ(modes[3], "EXT");
    // The two flags exclude each other even though the stored byte keeps both bits.
    EXPECT_EQ(state().TimbreExternalFlags[3], 1);
    EXPECT_EQ(state().TimbreOffFlags[3], 0);
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreChannelMode][3], 0x30);
    halvane::SetTimbreChannelMode(3, 0x54, X3Sending::Send); // bits 6..7 are not kept
    EXPECT_EQ(modes[3], "OFF");
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreChannelMode][3], 0x14);
    // The mode parameter is 128 + index, so index 3 gives 131, sent as low half 03 and high half
    // 01. The value is 2 for external and 0 for off.
    EXPECT_EQ(x3->received(), (QList<QByteArray>{change("03010200"), change("03010000")}));
}

TEST_F(X3CombinationModel, TheProgramCaptionFollowsTheBankGroupAndFlagsOnBothPanels) {
    QMap<int, QString> captions;
    recordTexts([&](int timbre, halvane::X3TimbreText control, const QString& text) {
        if (control == halvane::X3TimbreText::InsNam) captions[timbre] = text;
    });
    QByteArray record = halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock());
    record[at(0, 0)] = char(5);
    record[at(0, 11)] = char(0x20); // external, channel 1
    record[at(1, 0)] = char(150);
    record[at(1, 10)] = char(0x40);
    record[at(1, 11)] = char(0x00);
    record[at(2, 0)] = char(99);
    record[at(2, 10)] = char(0x80);
    record[at(2, 11)] = char(0x01);
    apply(record);
    // The external timbre shows its number and E X T in place of a program name.
    EXPECT_EQ(window->InsNam[0]->text(), " P:05   E X T");
    EXPECT_EQ(window->InsNam[1]->text(), " D:50   PD 50     ");
    // GM programs are stored from 0 but labelled from 1, so 99 appears as G:100 while the name is
    // still looked up as GM 99.
    EXPECT_EQ(window->InsNam[2]->text(), " G:100  GM 99     ");
    EXPECT_EQ(window->InsNam[3]->text(), " OFF");
    EXPECT_EQ(captions[1], window->InsNam[1]->text());
    EXPECT_EQ(state().TimbreBankKinds[0], halvane::X3TimbreBank::External);
    EXPECT_EQ(state().TimbreBankKinds[1], halvane::X3TimbreBank::D);
    EXPECT_EQ(state().TimbreBankKinds[2], halvane::X3TimbreBank::GM);
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3CombinationModel, ApplyingAndAssemblingGivesTheRecordBackWithByte11As04) {
    for (const QByteArray& fixture : {x3->combinations[0][3], x3->combinations[1][42], x3->combinations[3][99]}) {
        // Byte 11 becomes 04, pans beyond 31 come back as 31 or 255, byte 12 without bits 6..7.
        const QByteArray expected = x3test::asEdited(fixture);
        // Makes sure the fixture holds at least one byte that changes on the way through; with
        // identical records the comparison below would not show the conversion.
        ASSERT_NE(expected, fixture);
        x3->clearReceived();
        halvane::ApplyCombinationRecord(fixture);
        EXPECT_TRUE(x3->received().isEmpty());
        // Only the name is passed in; the rest of the record is rebuilt from the state that
        // applying has filled.
        EXPECT_EQ(halvane::X3AssembleCombinationRecord(state().X3CurrentCombinationName), expected);
        EXPECT_EQ(state().X3TimbreBlocks[7], expected.mid(at(7, 0), 12));
    }
    // The name is cut or filled to 10 characters.
    EXPECT_EQ(halvane::X3AssembleCombinationRecord("Long name is cut").left(11), "Long name \x04");
    EXPECT_EQ(halvane::X3AssembleCombinationRecord("Pad").left(11), "Pad       \x04");
}

TEST_F(X3CombinationModel, ARecordOf100BytesAppliesUpToItsEndAndLeavesUpdatingOff) {
    QByteArray record = x3->combinations[0][7];
    for (int timbre = 0; timbre < 8; ++timbre) {
        record[at(timbre, 1)] = char(10 + timbre); // volume
        record[at(timbre, 2)] = char(timbre + 1);  // transpose
        record[at(timbre, 10)] = char(0x00);       // RAM
        record[at(timbre, 11)] = char(0x00);       // on, channel 1
    }
    // The name, byte 11 and the effect block take 11 + 29 = 40 bytes and a timbre takes 12, so 100
    // bytes end exactly after the fifth timbre, index 4.
    halvane::ApplyCombinationRecord(record.left(100));
    EXPECT_EQ(state().X3CurrentCombinationName, QString::fromLatin1(record.left(10)));
    EXPECT_EQ(state().X3CurrentEffectBlock, record.mid(11, 29));
    EXPECT_EQ(window->InsVol[4]->text(), "14");
    EXPECT_EQ(window->InsVol[5]->text(), "100"); // INIT COMBI's, from the setup
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreVolume][5], 100);
    // Loading goes field by field across the timbres, not timbre by timbre. The missing volume of
    // index 5 ends the whole pass, so even index 0, whose transpose byte of 1 is present, keeps
    // its old 0.
    EXPECT_EQ(state().X3TimbreBytes[halvane::TimbreTranspose][0], 0); // step 7 never ran
    EXPECT_TRUE(x3->received().isEmpty());
    // Nor does a record too short for its effect block read past its end.
    halvane::ApplyCombinationRecord(QByteArray("Tiny"));
    EXPECT_EQ(window->scnam->text(), "Tiny");
    // The effect block is still the one from the previous record, since four bytes end before it
    // begins.
    EXPECT_EQ(state().X3CurrentEffectBlock, record.mid(11, 29));
}

TEST_F(X3CombinationModel, ACombinationAppliedInProgramModeLeavesTheProgramItsName) {
    window->tbarPrograms->trigger();
    const QString program = state().X3CurrentProgramName;
    const QString shown = window->scnam->text();
    // The combination's name still reaches the state, but the name field on screen belongs to the
    // program while program mode is active.
    halvane::ApplyCombinationRecord(x3->combinations[1][5]);
    EXPECT_EQ(state().X3CurrentCombinationName, "CB 5      ");
    EXPECT_EQ(state().X3CurrentProgramName, program);
    EXPECT_EQ(window->scnam->text(), shown);
}

TEST_F(X3CombinationModel, TheEffectSummaryShowsTheCombinationsEffects) {
    QByteArray record = halvane::MakeInitCombination(halvane::X3MakeDefaultEffectBlock());
    record[11] = char(3);         // FX1 type
    record[12] = char(20);        // FX2 type
    // The effect block starts at record byte 11, so this is its byte 8, which packs the placement
    // and both on switches.
    record[11 + 8] = char(0x15);  // placement 1, FX1 on, FX2 on
    apply(record);
    EXPECT_EQ(window->FXLab[0]->text(), state().nameTables.X3EffectTypeNames.at(3));
    EXPECT_EQ(window->FXLab[1]->text(), state().nameTables.X3EffectTypeNames.at(20));
    EXPECT_EQ(window->FXLab[2]->text(), "PARALLEL");
    // The lamps are compared as images because QPixmap has no comparison by content, while QImage
    // compares pixels.
    EXPECT_EQ(window->FXLabI[0]->pixmap().toImage(), window->IledR[1]->pixmap().toImage());
    EXPECT_EQ(state().X3EffectEditState.FxOn, (std::array<int, 2>{1, 1}));
}

} // namespace
