/*
 * Checks the program model from three sides: the bytes it stores, the messages it sends to the X3
 * and what it displays. Most tests load a 164-byte record through the fixture, call setters, then
 * compare the simulated device's received messages, the recorded display and a freshly assembled
 * record. One byte can have three forms at once: stored raw, sent after limiting, and shown as
 * text. The fixture binds its recording display before the first load, so the loaded INIT program
 * is already drawn when a test starts. Two tests without the fixture check the table of program
 * bytes and the slider ranges.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/models/ProgramModel.h"
#include "support/halvane/X3DumpBuilder.h"
#include "support/halvane/X3ProgramRecordFields.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <map>
#include <set>

namespace {

using halvane::forms;
using halvane::state;
using halvane::X3Sending;
using halvane::X3Lamp;
using x3main::hex;
using x3main::modeChange;

// Record offsets (from 0) the tests touch: the shared ones and these.
using namespace x3test::programField;
// Two of these bytes are packed. Assign is bit 0 and hold bit 1 of byte 11; in byte 29 the VDF MG
// waveform has the lowest bits, the destination bits 5 and 6 (1 is OSC1, 2 is OSC2, 3 is BOTH) and
// key sync bit 7.
constexpr int kAssignHold = 11, kOctave1 = 14, kX3programModelPitchEgStart = 21, kVdfMg = 29;
// In the velocity switch byte the low four bits turn the switches on and the high four make them
// negative, so release is bits 3 and 7 (0x88). Byte 134 is assembled as zero.
constexpr int kVdfVelocitySwitches1 = 79, kUnused = 134;

// The effect block given here becomes the tail of the record, from kEffects on.
QByteArray initProgram() {
    return halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
}

// Takes the record by value, so the caller's copy keeps its bytes. Each offset has to lie inside
// the record.
QByteArray withBytes(QByteArray record, std::initializer_list<std::pair<int, int>> bytes) {
    for (const auto& [offset, value] : bytes)
        record[offset] = char(value);
    // Values over 127 keep their bit pattern in a char: 255 reads back as -1 where char is signed,
    // which is why the tests compare with char(...) or read through quint8.
    return record;
}

// A window's display controls of the program as recorded texts, lamps and enabled states, keyed by
// (oscillator, control); the common part is oscillator -1. Like a window, it draws the program on
// every change told.
struct RecordedDisplay {
    // A QObject can be neither copied nor moved, and that pins the whole struct in place. The
    // callbacks made in seam() and bind() capture this and would point at the wrong object if it
    // could move.
    QObject owner;
    halvane::X3ProgramLabels labels;
    using Key = std::pair<int, int>;
    // A key exists only once its control has been drawn, so clearing the map and finding it empty
    // later proves that nothing was drawn in between.
    std::map<Key, QString> texts;
    std::map<Key, std::pair<X3Lamp, int>> lamps;
    std::map<Key, bool> enabled;
    QString name;
    std::map<int, QString> effectTexts;
    std::map<int, int> effectLamps;

    // The callbacks outlive this call, so the key is captured by value and only the maps are
    // reached through this.
    halvane::X3ValueDisplay seam(int oscillator, int control) {
        halvane::X3ValueDisplay display;
        const Key key{oscillator, control};
        display.setText = [this, key](const QString& text) { texts[key] = text; };
        display.setLamp = [this, key](X3Lamp which, int index) { lamps[key] = {which, index}; };
        display.setEnabled = [this, key](bool on) { enabled[key] = on; };
        return display;
    }

    void bind() {
        // Registering before the labels are filled in works because the listener reads them when a
        // change is told, not here. It ignores which change was told and draws the whole program.
        halvane::stateChanges().listen(&owner, halvane::X3StateChange::All,
                                       [this](unsigned) { halvane::X3ShowProgram(labels); });
        labels.scnam.setText = [this](const QString& text) { name = text; };
        for (int control = 0; control < halvane::kX3CommonControlCount; ++control)
            labels.ProgramCommonLabels[std::size_t(control)] = seam(-1, control);
        for (int oscillator = 0; oscillator < 2; ++oscillator)
            for (int control = 0; control < halvane::kX3OscillatorControlCount; ++control)
                labels.OscillatorLabels[std::size_t(oscillator)][std::size_t(control)] =
                    seam(oscillator, control);
        for (int i = 0; i < 3; ++i)
            labels.EffectLabels.FXLab[std::size_t(i)].setText = [this, i](const QString& text) {
                effectTexts[i] = text;
            };
        // Only the index of an effect lamp is kept; its colour is dropped.
        for (int i = 0; i < 2; ++i)
            labels.EffectLabels.FXLabI[std::size_t(i)].setLamp = [this, i](X3Lamp, int index) {
                effectLamps[i] = index;
            };
    }
    QString text(int oscillator, int control) const {
        // Looks up with find, since operator[] would add an empty text and is not available on a
        // const map. "(none)" tells a control that was not drawn from one drawn as a blank, such
        // as a velocity switch that is off.
        const auto found = texts.find({oscillator, control});
        return found == texts.end() ? QStringLiteral("(none)") : found->second;
    }
};

// Halvane started against a simulated X3 on channel 1, with INIT PROG loaded into the program
// model and the program editor's display controls recorded.
class X3ProgramModelTest : public x3main::X3MainTest {
protected:
    // The base class must start Halvane first, because bind() registers with its change notifier.
    // Loading comes last, so that the display records the INIT program.
    void SetUp() override {
        x3main::X3MainTest::SetUp();
        shown.bind();
        load(initProgram());
    }

    // Loads a record as the program does (nothing is sent) and forgets what was sent before.
    void load(const QByteArray& record) {
        state().X3CurrentProgram = record;
        halvane::ApplyProgramRecord(record);
        x3->clearReceived();
    }
    QList<QByteArray> sent() const { return x3->receivedSysex(); }
    // Builds the record anew from the model instead of returning the loaded one, so it shows what
    // the setters really stored. The current name is passed in because assembling takes the name
    // as an argument.
    QByteArray assembled() const { return halvane::X3AssembleProgramRecord(state().X3CurrentProgramName); }

    RecordedDisplay shown;
};

// ---- The table behind the setters ----

TEST(X3ProgramTable, EveryParameterNumberBelongsToExactlyOneFieldAndTheSecondOscillatorIsShiftedBy67) {
    // Counts how many table fields claim each parameter number; a number claimed twice would let
    // two setters overwrite each other on the X3.
    std::map<int, int> owners;
    int commonRows = 0;
    for (const halvane::X3ProgramByte& row : halvane::X3ProgramByteTable()) {
        commonRows += row.oscillator ? 0 : 1;
        // Both multisound bytes make up one parameter, 24 for oscillator 1, so counting the low
        // byte's row as well would give that number two owners.
        if (row.kind == halvane::X3SetterKind::MultisoundLow) continue; // sent by the bank byte's setter
        for (int f = 0; f < row.fieldCount; ++f)
            for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
                // A row can have several fields because one byte can pack several parameters: the
                // send level byte of oscillator 2 goes out as parameters 96 and 97.
                const halvane::X3ProgramField& field = row.fields[std::size_t(f)];
                const int number = halvane::x3ParameterNumber(row, field, oscillator);
                ++owners[number];
                // The table holds the number for oscillator 1 only, and the shift is added on the
                // way out: octave is 26 for oscillator 1 and 93 for oscillator 2.
                if (oscillator == 1) {
                    EXPECT_EQ(number, field.parameter + 67);
                }
            }
    }
    // 74 rows less the 24 common ones leaves 50 that serve both oscillators.
    EXPECT_EQ(halvane::X3ProgramByteTable().size(), 74u);
    EXPECT_EQ(commonRows, 24);
    // Looking up a missing number adds it with count 0, which fails here. After the loop the map
    // holds at least 0 to 154, so a size of 155 rules out any number outside that range.
    for (int number = 0; number <= 154; ++number)
        EXPECT_EQ(owners[number], 1) << "parameter " << number;
    EXPECT_EQ(owners.size(), 155u);
}

TEST(X3ProgramTable, TheSliderRangesAreThoseOfTheValueControls) {
    halvane::X3CommonLimits common;
    halvane::X3OscillatorLimits oscillator;
    halvane::X3FillProgramLimits(common, oscillator);
    // Controls left out of these maps are expected to have the range 0..0, so a range given to one
    // of them by mistake fails too.
    std::map<int, std::pair<int, int>> expectedCommon;
    for (int c : {7, 24, 28})
        expectedCommon[c] = {-12, 12};
    expectedCommon[8] = {-50, 50};
    for (int c : {9, 11, 13, 14, 21, 22, 23, 26, 30})
        expectedCommon[c] = {0, 99};
    for (int c : {10, 12, 15, 16, 17, 25, 27, 29})
        expectedCommon[c] = {-99, 99};
    std::map<int, std::pair<int, int>> expectedOscillator;
    for (int c : {0, 7, 13, 17, 19, 21, 23, 25, 28, 29, 56})
        expectedOscillator[c] = {-99, 99};
    for (int c :
         {3, 4, 5, 6, 8, 9, 11, 14, 15, 16, 18, 20, 22, 24, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, 55})
        expectedOscillator[c] = {0, 99};
    expectedOscillator[10] = {0, 9};
    // Controls 12 and 27 hold keys; a byte of 60 is shown as C5. The range does not limit the
    // parameter entry: key 131 is sent as 131 in the wire test below.
    expectedOscillator[12] = expectedOscillator[27] = {0, 127};
    // Pan uses 32, the top of its range, for OFF, while the wire value for OFF is -1.
    expectedOscillator[59] = {0, 32};
    expectedOscillator[62] = expectedOscillator[63] = {0, 9};

    for (int c = 0; c < halvane::kX3CommonControlCount; ++c) {
        const auto expected = expectedCommon.count(c) ? expectedCommon[c] : std::pair<int, int>{0, 0};
        EXPECT_EQ(std::make_pair(common[std::size_t(c)].minimum, common[std::size_t(c)].maximum), expected)
            << "common " << c;
    }
    for (int c = 0; c < halvane::kX3OscillatorControlCount; ++c) {
        const auto expected = expectedOscillator.count(c) ? expectedOscillator[c] : std::pair<int, int>{0, 0};
        EXPECT_EQ(std::make_pair(oscillator[std::size_t(c)].minimum, oscillator[std::size_t(c)].maximum),
                  expected)
            << "oscillator " << c;
    }
}

// ---- The setters on the wire ----

TEST_F(X3ProgramModelTest, EachSetterSendsItsParameterInTheWireCoding) {
    using halvane::SetProgramParameter;
    // The five bytes after F0 are the same in every case; then come the parameter number and the
    // value, each as two 7-bit halves, low half first. Negative values are 14-bit two's
    // complement. In the first case 03 01 is 3 + 128 = 131, and 7B 7F is -5.
    const struct {
        const char* what;
        // The start matters for packed bytes whose setter sends only the fields that changed. VDF
        // MG going from 33 to 225 changes destination 1 to 3 and key sync 0 to 1, so parameters 15
        // and 16 go out while the unchanged waveform stays unsent.
        QByteArray start; // the program loaded first
        std::function<void()> edit;
        // The whole list is compared, so an extra message or another order fails, and an empty
        // list means that nothing may be sent.
        QList<QByteArray> expected;
    } cases[] = {
        {"oscillator 2 VDA velocity sense -5",
         initProgram(),
         [] { SetProgramParameter(1, 29, -5, X3Sending::Send); },
         {hex("F04230354103017B7FF7")}},
        {"oscillator 2 VDA slope time",
         initProgram(),
         [] { SetProgramParameter(1, 36, 10, X3Sending::Send); },
         {hex("F04230354100010A00F7")}},
        {"oscillator 2 VDA release time",
         initProgram(),
         [] { SetProgramParameter(1, 38, 99, X3Sending::Send); },
         {hex("F04230354102016300F7")}},
        {"oscillator 2 VDA attack time",
         initProgram(),
         [] { SetProgramParameter(1, 32, 0, X3Sending::Send); },
         {hex("F0423035417C000000F7")}},
        {"octave 32 foot, oscillator 1",
         initProgram(),
         [] { halvane::SetOscillatorOctave(0, 254, X3Sending::Send); },
         {hex("F0423035411A007E7FF7")}},
        {"octave 32 foot, oscillator 2",
         initProgram(),
         [] { halvane::SetOscillatorOctave(1, 254, X3Sending::Send); },
         {hex("F0423035415D007E7FF7")}},
        {"ROM multisound 300",
         initProgram(),
         [] {
             // The low byte's setter sends nothing by itself; the bank setter sends both bytes as
             // one number. Here that is 1 * 256 + 44 = 300, or 2 * 128 + 44, hence 2C 02. The low
             // byte therefore has to be set first.
             halvane::SetMultisoundLowByte(0, 44, X3Sending::Send);
             halvane::SetMultisoundBank(0, 1, X3Sending::Send);
         },
         {hex("F04230354118002C02F7")}},
        {"card multisound 5",
         initProgram(),
         [] {
             // Bank 16 means the card, whose sounds are numbered after the 340 in ROM: 340 + 5 =
             // 345, or 2 * 128 + 89, hence 59 02.
             halvane::SetMultisoundLowByte(0, 5, X3Sending::Send);
             halvane::SetMultisoundBank(0, 16, X3Sending::Send);
         },
         {hex("F04230354118005902F7")}},
        {"card multisound 200 is past 511: not sent",
         initProgram(),
         [] {
             // 340 + 200 = 540 lies above 511, so the setter sends no message at all rather than a
             // shortened number.
             halvane::SetMultisoundLowByte(1, 200, X3Sending::Send);
             halvane::SetMultisoundBank(1, 16, X3Sending::Send);
         },
         {}},
        {"drum kits renumbered",
         withBytes(initProgram(), {{kMode, 2}}),
         [] {
             // In DRUMS mode the stored kit index is not the number sent: 8 goes out as 4, 4 as
             // 12, and 3 stays 3. The bank setter sends each time although the bank byte remains
             // 0.
             for (int kit : {8, 4, 3}) {
                 halvane::SetMultisoundLowByte(0, kit, X3Sending::Send);
                 halvane::SetMultisoundBank(0, 0, X3Sending::Send);
             }
         },
         {hex("F04230354118000400F7"), hex("F04230354118000C00F7"), hex("F04230354118000300F7")}},
        {"release of the VDF EG time velocity switches to minus",
         initProgram(),
         [] { halvane::SetVdfEgTimeVelocitySwitches(0, 0x88, X3Sending::Send); },
         {hex("F04230354130007F7FF7")}},
        {"VDF MG from OSC 1 to BOTH with key sync",
         withBytes(initProgram(), {{kVdfMg, 1 + 32}}),
         [] { halvane::SetVdfMgByte(1 + 96 + 128, X3Sending::Send); },
         {hex("F0423035410F000300F7"), hex("F04230354110000100F7")}},
        {"the same oscillator mode again",
         initProgram(),
         [] { halvane::SetOscillatorMode(0, X3Sending::Send); },
         {hex("F04230354100000000F7")}},
        {"hold on keeps assign",
         withBytes(initProgram(), {{kAssignHold, 1}}),
         [] { halvane::SetAssignHold(3, X3Sending::Send); },
         {hex("F04230354102000100F7")}},
        {"pan OFF",
         initProgram(),
         [] { SetProgramParameter(0, 59, 255 - 256, X3Sending::Send); },
         {hex("F0423035411C007F7FF7")}},
        {"send levels, both every time",
         initProgram(),
         [] { halvane::SetSendLevels(1, 0x00, X3Sending::Send); },
         {hex("F04230354160000000F7"), hex("F04230354161000000F7")}},
        {"key 131", initProgram(), [] { SetProgramParameter(1, 27, 131, X3Sending::Send); }, {hex("F04230354109010301F7")}},
        {"pitch EG start level 120 is held to -99",
         initProgram(),
         [] { SetProgramParameter(-1, 10, 120, X3Sending::Send); },
         {hex("F04230354103001D7FF7")}},
        {"a waveform field above 4 goes out as 4",
         initProgram(),
         [] { halvane::SetPitchMgByte(1, 7, X3Sending::Send); },
         {hex("F04230354111010400F7")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading again gives each case its own start and clears the messages of the case before.
        load(c.start);
        c.edit();
        EXPECT_EQ(sent(), c.expected);
    }
}

TEST_F(X3ProgramModelTest, SettersShowTheirValuesByTheRowsCoding) {
    // SetProgramByte takes the raw byte. 120 is above 99 and so counts as negative: it is shown as
    // 120 - 256 = -136, sent limited to -99 (1D 7F) and stored unchanged as 120.
    halvane::SetProgramByte(*halvane::X3ProgramRowOfControl(false, 10), 0, 120, X3Sending::Send);
    EXPECT_EQ(shown.text(-1, 10), "-136");
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F04230354103001D7FF7")});
    EXPECT_EQ(assembled().at(kX3programModelPitchEgStart), char(120));

    // The entry is given the wire value -1 for OFF, but the value kept for the slider is 32.
    halvane::SetProgramParameter(0, 59, 255 - 256, X3Sending::Send);
    EXPECT_EQ(shown.text(0, 59), "OFF");
    EXPECT_EQ(state().OscillatorValues[0][59], 32);
    halvane::SetProgramParameter(1, 59, 15, X3Sending::Send);
    EXPECT_EQ(shown.text(1, 59), "CNT");

    // 254 is -2 as a signed byte and picks the first octave name; 255, or -1, picks the second.
    halvane::SetOscillatorOctave(0, 254, X3Sending::Send);
    EXPECT_EQ(shown.text(0, 101), state().nameTables.OctaveNames.at(0));
    halvane::SetMultisoundLowByte(0, 44, X3Sending::Send);
    halvane::SetMultisoundBank(0, 1, X3Sending::Send);
    EXPECT_EQ(shown.text(0, 100), state().nameTables.MultisoundNames.at(300));
    EXPECT_EQ(state().OscillatorValues[0][100], 300);

    // 3 selects SQUARE 1, 64 puts 2 into bits 5 and 6 for OSC2, and 128 lights the key sync lamp.
    halvane::SetVdfMgByte(3 + 64 + 128, X3Sending::Send);
    EXPECT_EQ(shown.text(-1, 18), "SQUARE 1");
    EXPECT_EQ(shown.text(-1, 19), "OSC2");
    EXPECT_EQ(shown.lamps.at({-1, 20}), std::make_pair(X3Lamp::Yellow, 1));
    halvane::SetAssignHold(3, X3Sending::Send);
    EXPECT_EQ(shown.text(-1, 1), "MONO");
    EXPECT_EQ(shown.lamps.at({-1, 2}), std::make_pair(X3Lamp::Red, 1));
    // Bit 0 without bit 4 shows "+", bit 1 is off and shows a blank, and bit 3 together with bit 7
    // shows "-".
    halvane::SetVdaEgTimeVelocitySwitches(1, 1 + 8 + 128, X3Sending::Send);
    EXPECT_EQ(shown.text(1, 51), "+");
    EXPECT_EQ(shown.text(1, 52), " ");
    EXPECT_EQ(shown.text(1, 54), "-");
    // The low four bits, 2, are control 57 and the high four bits, 3, are control 58.
    halvane::SetKeyboardTrackModes(0, 2 + 16 * 3, X3Sending::Send);
    EXPECT_EQ(shown.text(0, 57), "HIGH");
    EXPECT_EQ(shown.text(0, 58), "ALL");

    // DRUMS: oscillator 1's kit is limited to 15 and shown by its menu caption; oscillator 2's
    // multisound display is enabled only in DOUBLE mode.
    halvane::SetMultisoundLowByte(0, 40, X3Sending::Send);
    // The low byte 40 was stored in another mode, so the limit to 15 takes effect with this mode
    // change, which draws the multisound displays again.
    halvane::SetOscillatorMode(2, X3Sending::Send);
    EXPECT_EQ(shown.text(0, 100), "ROM D.Kit 8");
    EXPECT_EQ(shown.enabled.at({1, 100}), false);
    halvane::SetOscillatorMode(1, X3Sending::Send);
    EXPECT_EQ(shown.enabled.at({1, 100}), true);
    EXPECT_EQ(shown.text(-1, 0), "DOUBLE");
}

TEST_F(X3ProgramModelTest, SettersToldToStoreOnlySendNothing) {
    constexpr halvane::X3Sending storeOnly = halvane::X3Sending::StoreOnly;
    // Drops what loading the INIT program drew, so that any text found afterwards came from the
    // setters below.
    shown.texts.clear();
    halvane::SetSendLevels(0, 0x45, storeOnly);
    halvane::SetOscillatorMode(2, storeOnly);
    halvane::SetAssignHold(3, storeOnly);
    halvane::SetProgramByte(*halvane::X3ProgramRowOfControl(true, 26), 1, 77, storeOnly);
    halvane::SetProgramParameter(1, 26, 12, storeOnly); // the parameter entry does nothing at all
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(shown.texts.empty());
    EXPECT_EQ(state().OscillatorValues[0][62], 0); // shown values stay
    EXPECT_EQ(state().ProgramCommonValues[0], 2);  // but mode, assign and hold are kept
    EXPECT_EQ(state().ProgramCommonValues[1], 1);
    EXPECT_EQ(state().ProgramCommonValues[2], 1);
    // The bytes are stored although nothing was sent or shown. Byte 112 is control 26 of
    // oscillator 2, 47 bytes after oscillator 1's at 65; it stays 77 because the parameter entry
    // ignored the 12.
    const QByteArray record = assembled();
    EXPECT_EQ(record.at(kSends1), char(0x45));
    EXPECT_EQ(record.at(112), char(77));
    EXPECT_EQ(record.at(kMode), char(2));
}

// ---- The parameter entry ----

TEST_F(X3ProgramModelTest, TheParameterEntryStoresTheByteSendsAndRedrawsTheThumbnail) {
    halvane::Prg& editor = *forms().Prg.get();
    halvane::SetProgramParameter(-1, 10, -5, X3Sending::Send);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("F04230354103007B7FF7")});
    // -5 is stored as 256 - 5 = 251.
    EXPECT_EQ(assembled().at(kX3programModelPitchEgStart), char(251));
    ASSERT_FALSE(editor.Picture1->lines().isEmpty());
    // The thumbnail draws a level at y = 100 - level, so -5 lies at 105 and the attack level 40
    // further down at 60.
    EXPECT_EQ(editor.Picture1->lines().first().p1(), QPointF(0, 105)); // start level -5

    x3->clearReceived();
    // Both send levels share one byte, control 62 in the high four bits and 63 in the low four.
    // Setting 62 to 7 must keep the 3 set here, which gives 0x73, and both levels are sent again.
    halvane::SetProgramParameter(1, 63, 3, X3Sending::Send);
    x3->clearReceived();
    halvane::SetProgramParameter(1, 62, 7, X3Sending::Send);
    EXPECT_EQ(assembled().at(kSends2), char(0x73));
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F04230354160000700F7"), hex("F04230354161000300F7")}));

    x3->clearReceived();
    halvane::SetProgramParameter(0, 20, 30, X3Sending::Send); // VDF decay time of oscillator 1
    halvane::SetProgramParameter(1, 33, 40, X3Sending::Send); // VDA attack level of oscillator 2
    EXPECT_EQ(editor.Picture2[0]->lines().at(1).p2().x(), 30);
    EXPECT_EQ(editor.Picture3[1]->lines().at(0).p2(), QPointF(0, 60));
    EXPECT_EQ(sent().size(), 2);

    // Menus, switches and lists set these: the entry does nothing for them.
    x3->clearReceived();
    const QByteArray before = assembled();
    // The last pair names a third oscillator, which does not exist: it must be ignored, not used
    // as an index.
    for (const auto& [oscillator, control] : std::initializer_list<std::pair<int, int>>{{0, 1},
                                                                                        {0, 2},
                                                                                        {1, 39},
                                                                                        {0, 57},
                                                                                        {0, 100},
                                                                                        {1, 101},
                                                                                        {-1, 0},
                                                                                        {-1, 18},
                                                                                        {-1, 20},
                                                                                        {-1, 3},
                                                                                        {2, 3}})
        halvane::SetProgramParameter(oscillator, control, 1, X3Sending::Send);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(assembled(), before);
}

// ---- Loading and assembling ----

TEST_F(X3ProgramModelTest, ARecordAppliedAndAssembledComesBackAsTheEditorShowsIt) {
    // A shown editor would be refreshed at once by each applied record and send a mode change;
    // while it is hidden the refresh is only marked as pending.
    forms().Prg->hide();
    for (int seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        QByteArray record = x3test::fixtureRecord("Seed", seed, 164, 500 + seed);
        record[kMode] = char(seed % 4); // SINGLE, DOUBLE, DRUMS, and a mode the X3 does not have
        load(record);
        // Compared with asEdited() and not with the raw record, since loading corrects some bytes:
        // a card bank byte of 5, for example, is stored back as 16.
        EXPECT_EQ(assembled(), x3test::asEdited(record));
        EXPECT_EQ(state().X3CurrentEffectBlock, record.mid(kEffects));
    }
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3ProgramModelTest, DrivingEverySetterWithAnotherRecordsBytesAssemblesThatRecord) {
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        QByteArray a = x3test::fixtureRecord("A", seed, 164, 900 + seed);
        QByteArray b = x3test::fixtureRecord("B", seed, 164, 1900 + seed);
        a[kMode] = char(seed % 3);
        // Seeds 0 to 8 pair each of the three modes of A with each of the three modes of B, since
        // a multisound's meaning depends on the mode; seeds 9 to 11 repeat the first three pairs.
        b[kMode] = char((seed / 3) % 3);
        load(a);
        x3->mode = 2; // program play: its edit buffer holds A as well
        // Loading sends nothing, so the simulated X3 has to be given A by hand. Otherwise its edit
        // buffer would not start from the same bytes as Halvane's.
        x3->editProgram = x3test::asEdited(a);
        for (const halvane::X3ProgramByte& row : halvane::X3ProgramByteTable())
            for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator)
                halvane::SetProgramByte(row, oscillator,
                                        quint8(b.at(halvane::x3RecordOffset(row, oscillator))), X3Sending::Send);
        state().X3ProgramEffectBlock = b.mid(kEffects); // as the effects editor's write-back leaves it
        // The table loop sets neither name nor effects. The name is passed here and has to match
        // B's, because the comparison covers the first ten bytes too.
        const QByteArray edited = halvane::X3AssembleProgramRecord("B " + QString::number(seed));
        EXPECT_EQ(edited, x3test::asEdited(b));
        for (const QByteArray& message : sent())
            for (qsizetype i = 1; i + 1 < message.size(); ++i)
                EXPECT_LE(quint8(message[i]), 0x7F);
        // The X3's edit buffer took every change: each field sends there what it sends in Halvane's.
        EXPECT_TRUE(x3->unplacedParameterChanges.isEmpty());
        const QByteArray& x3Edit = x3->editProgram;
        for (const halvane::X3ProgramByte& row : halvane::X3ProgramByteTable())
            for (int oscillator = 0; oscillator < (row.oscillator ? 2 : 1); ++oscillator) {
                const qsizetype at = halvane::x3RecordOffset(row, oscillator);
                const halvane::X3ProgramField& field = row.fields[0];
                // Such a field has no message, so the X3 still holds A's value there.
                if (field.coding == halvane::X3Coding::StoreOnly) continue;
                if (field.coding == halvane::X3Coding::Multisound) {
                    const auto sound = [](const QByteArray& r, qsizetype bank) {
                        // The low byte lies directly before the bank byte, hence bank - 1. The
                        // chosen sounds are compared by the number sent, which also depends on the
                        // mode byte of each record.
                        return halvane::X3ChooseSound(quint8(r[kMode]), quint8(r[bank - 1]), quint8(r[bank])).sent;
                    };
                    // A multisound from 512 on is not sent: the X3 keeps the one it had.
                    if (sound(edited, at) < halvane::kX3UnsentMultisoundFrom)
                        EXPECT_EQ(sound(x3Edit, at), sound(edited, at)) << row.setter << oscillator;
                    continue;
                }
                // Compares the values as they would be sent, because the raw bytes may differ: a
                // stored 120 goes out as -99, so the X3 can hold -99 where Halvane holds 120.
                for (int f = 0; f < row.fieldCount; ++f)
                    EXPECT_EQ(halvane::x3SentValue(row.fields[std::size_t(f)], quint8(x3Edit[at])),
                              halvane::x3SentValue(row.fields[std::size_t(f)], quint8(edited[at])))
                        << row.setter << " field " << f << " oscillator " << oscillator;
            }
    }
}

TEST_F(X3ProgramModelTest, TheNameIsPaddedOrCutToTenCharacters) {
    EXPECT_EQ(halvane::X3AssembleProgramRecord("Abc").left(10), QByteArray("Abc       "));
    EXPECT_EQ(halvane::X3AssembleProgramRecord("Sixteen letters!").left(10), QByteArray("Sixteen le"));
    EXPECT_EQ(halvane::X3AssembleProgramRecord("Abc").size(), 164);
    EXPECT_EQ(halvane::X3AssembleProgramRecord("Abc").at(kUnused), '\0');
}

TEST_F(X3ProgramModelTest, ShortRecordsLoadOnlyWhatTheyHold) {
    const QByteArray before = assembled();
    const halvane::X3EffectSettings effects = state().X3EffectEditState;
    // Reset, so that the check below notices a refresh asked for by the short record.
    state().EditorRefreshPending = 0;
    // 99 bytes are too few for the program's values, so only the name is taken. The filler 7F
    // would show up in the assembled record if anything else were loaded.
    halvane::ApplyProgramRecord(QByteArray("Short one and more").leftJustified(99, '\x7F'));
    EXPECT_EQ(state().X3CurrentProgramName, "Short one ");
    EXPECT_EQ(assembled().mid(10), before.mid(10));
    EXPECT_EQ(state().EditorRefreshPending, 0);

    // 120 bytes: the bytes it holds are loaded, the rest and the effect block stay.
    const QByteArray longer = x3test::fixtureRecord("Cut", 1, 164, 77);
    // The cut falls within oscillator 2's bytes, which include 112, so part of an oscillator is
    // loaded and the rest keeps its former values.
    halvane::ApplyProgramRecord(withBytes(longer, {{kMode, 1}}).left(120));
    const QByteArray after = assembled();
    EXPECT_EQ(after.mid(10, 110), x3test::asEdited(withBytes(longer, {{kMode, 1}})).mid(10, 110));
    EXPECT_EQ(after.mid(120), before.mid(120));
    EXPECT_EQ(state().X3EffectEditState.FxType, effects.FxType);
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3ProgramModelTest, ApplyingRedisplaysTheEditorOnlyWhenItIsShown) {
    const QByteArray record = x3test::fixtureRecord("Shown", 1, 164, 4242);
    ASSERT_TRUE(forms().Prg.isLoaded()); // preloaded, hidden
    state().EditorRefreshPending = 0;
    load(record);
    halvane::ApplyProgramRecord(record);
    EXPECT_EQ(state().EditorRefreshPending, 1);
    EXPECT_TRUE(x3->received().isEmpty());

    // Once the editor is visible, applying a record refreshes it straight away: one mode change
    // goes out and nothing is left pending. Clearing afterwards drops whatever showing the form
    // sent.
    forms().Prg->showForm();
    x3->clearReceived();
    halvane::ApplyProgramRecord(record);
    EXPECT_EQ(sent(), QList<QByteArray>{modeChange(3)});
    EXPECT_EQ(state().EditorRefreshPending, 0);

    // With no editor loaded there is nothing to refresh later, so the mark stays 0.
    forms().Prg.unload();
    state().EditorRefreshPending = 0;
    halvane::ApplyProgramRecord(record);
    EXPECT_EQ(state().EditorRefreshPending, 0);
}

// ---- The displays ----

TEST_F(X3ProgramModelTest, TheEditorsRefreshShowsEveryValueAndStoresItsCorrections) {
    // Several of these bytes are outside their normal values, to show how they are read: bank 5
    // counts as card, and pan 100 shows as OFF. In 0x31 switch 0 is on and negative, while switch
    // 1 has only its minus bit set and shows a blank.
    QByteArray record = withBytes(initProgram(), {{kLow1, 2},
                                                  {kBank1, 5},
                                                  {kLow2, 1},
                                                  {kBank2, 1},
                                                  {kOctave1, 255},
                                                  {kPan1, 100},
                                                  {kSends1, 0x30},
                                                  {kVdfVelocitySwitches1, 0x31},
                                                  {51, 60},
                                                  {kEffects + 8, 0x35}});
    record.replace(0, 10, "Refreshed ");
    load(record);
    EXPECT_EQ(shown.name, "Refreshed ");
    // Card multisound 2 has no name (no card names were received): the label keeps its text.
    EXPECT_EQ(shown.text(0, 100), state().nameTables.MultisoundNames.at(0));
    // 340 ROM multisounds plus card number 2.
    EXPECT_EQ(state().OscillatorValues[0][100], 342);
    EXPECT_EQ(assembled().at(kBank1), char(16)); // a card bank byte is stored back as 16
    // Bank 1 with low byte 1 gives 256 + 1 = 257.
    EXPECT_EQ(shown.text(1, 100), state().nameTables.MultisoundNames.at(257));
    EXPECT_EQ(shown.text(0, 101), state().nameTables.OctaveNames.at(1));
    EXPECT_EQ(shown.text(0, 59), "OFF");
    EXPECT_EQ(shown.text(0, 62), "3");
    EXPECT_EQ(shown.text(0, 63), "0");
    EXPECT_EQ(shown.text(0, 43), "-");
    EXPECT_EQ(shown.text(0, 44), " ");
    EXPECT_EQ(shown.text(0, 12), "C5");
    EXPECT_EQ(shown.enabled.at({1, 100}), false);
    // Effect byte 8 holds the placement in its high four bits, 3 here, and the two on switches in
    // bits 0 and 2; both are set in 0x35.
    EXPECT_EQ(shown.effectTexts.at(2), "PARALLEL3");
    EXPECT_EQ(shown.effectLamps.at(0), 1);
    EXPECT_EQ(shown.effectLamps.at(1), 1);

    // DRUMS: bank bytes 0 and kit indices at most 15, stored back.
    load(withBytes(initProgram(), {{kMode, 2}, {kLow1, 20}, {kBank1, 1}, {kLow2, 3}, {kBank2, 16}}));
    EXPECT_EQ(shown.text(0, 100), "ROM D.Kit 8");
    EXPECT_EQ(shown.text(1, 100), "Drum Kit B2");
    // The six bytes are low, bank and octave of oscillator 1, then of oscillator 2: kit 20 became
    // 15, and the banks 1 and 16 both became 0.
    const QByteArray stored = assembled();
    EXPECT_EQ(stored.mid(kLow1, 6), hex("0F0000030000"));
}

TEST_F(X3ProgramModelTest, AProgramDumpFromTheX3FillsTheMainWindowsSummary) {
    window->tbarPrograms->trigger();
    QByteArray record = withBytes(x3->programs[0][5], {{kMode, 1},
                                                       {kLow1, 7},
                                                       {kBank1, 0},
                                                       {kPan1, 150},
                                                       {kPan2, 15},
                                                       {kSends1, 0x30},
                                                       {kSends2, 0x99},
                                                       {65, 88},
                                                       {kEffects, 3},
                                                       {kEffects + 8, 0x14}});
    x3->send(x3->programDump(record));
    // The dump is handled through the event loop, so the test waits for the name before it reads
    // the other labels.
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->scnam->text() == "PA 5      "; }));
    EXPECT_EQ(window->QXQ.at(0)->text(), "DOUBLE");
    EXPECT_EQ(window->YTY.at(100)->text(), state().nameTables.MultisoundNames.at(7));
    EXPECT_EQ(window->YTY.at(59)->text(), "OFF");
    EXPECT_EQ(window->YTV.at(59)->text(), "CNT");
    // The main window puts both send levels into one label, high four bits first: 0x30 gives "3 :
    // 0" and 0x99 gives "9 : 9".
    EXPECT_EQ(window->YTY.at(62)->text(), "3 : 0");
    EXPECT_EQ(window->YTV.at(62)->text(), "9 : 9");
    EXPECT_EQ(window->YTY.at(26)->text(), "88");
    EXPECT_TRUE(window->YTV.at(100)->isEnabled());
    EXPECT_EQ(window->FXLab[0]->text(), state().nameTables.X3EffectTypeNames.at(3));
    EXPECT_EQ(window->FXLab[2]->text(), "PARALLEL");
    // Lamps are compared by image: in 0x14 bit 2 is set and bit 0 is not, so the second effect is
    // on and the first off, with placement 1.
    EXPECT_EQ(window->FXLabI[1]->pixmap().toImage(), window->IledR[1]->pixmap().toImage());
    EXPECT_EQ(window->FXLabI[0]->pixmap().toImage(), window->IledR[0]->pixmap().toImage());
    EXPECT_EQ(state().X3EffectEditState.Placement, 1);
    EXPECT_EQ(state().X3EffectEditState.FxOn, (std::array<int, 2>{0, 1}));
}

} // namespace
