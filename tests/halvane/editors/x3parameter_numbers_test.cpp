#include "halvane/data/DefaultRecords.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/editors/ProgramPopups.h"
#include "halvane/editors/x3editors_fixture.h"
#include "halvane/models/ProgramModel.h"
#include "support/common/HeadlessWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <vector>

// The X3's parameter numbers, checked on the wire against the program's own copy of the X3's
// tables, typed here row by row (not taken from the program's tables): a number moved to another
// row would put a wrong value into the X3 without any other test noticing.
namespace {

using halvane::forms;
using halvane::state;

// The parameter numbers of the parameter changes the X3 received, in order.
QList<int> numbersSent(const QList<QByteArray>& messages) {
    QList<int> numbers;
    for (const QByteArray& message : messages)
        if (message.size() == 10 && quint8(message[4]) == 0x41)
            numbers.append(quint8(message[5]) + 128 * quint8(message[6]));
    return numbers;
}

// ---- Program parameters ----

// A row of the X3's program parameter table: the record byte (counted from 1) of oscillator 1 and
// of oscillator 2 (0 for a common byte), the bit of the field in it, and the numbers of the two
// oscillators. A byte of two fields, one a nibble, also names the low nibble's numbers: its
// change goes out as the high nibble's field, then the low nibble's.
struct ProgramRow {
    int byte1, byte2;
    int bit;
    int number1, number2;
    int lowNumber1 = -1, lowNumber2 = -1;
};

const ProgramRow kProgramRows[] = {
    // common
    {11, 0, 0, 0, 0},  // oscillator mode
    {12, 0, 0, 1, 0},  // assign
    {12, 0, 1, 2, 0},  // hold
    {19, 0, 0, 88, 0}, // interval
    {20, 0, 0, 89, 0}, // detune
    {21, 0, 0, 90, 0}, // delay start
    {22, 0, 0, 3, 0},  // pitch EG start level
    {23, 0, 0, 4, 0},  // attack time
    {24, 0, 0, 5, 0},  // attack level
    {25, 0, 0, 6, 0},  // decay time
    {26, 0, 0, 7, 0},  // release time
    {27, 0, 0, 8, 0},  // release level
    {28, 0, 0, 10, 0}, // time velocity sense
    {29, 0, 0, 9, 0},  // level velocity sense
    {30, 0, 0, 11, 0}, // VDF MG waveform
    {30, 0, 5, 15, 0}, // VDF MG oscillator select
    {30, 0, 7, 16, 0}, // VDF MG key sync
    {31, 0, 0, 12, 0}, // VDF MG frequency
    {32, 0, 0, 14, 0}, // VDF MG delay
    {33, 0, 0, 13, 0}, // VDF MG intensity
    {34, 0, 0, 17, 0}, // aftertouch pitch bend range
    {35, 0, 0, 18, 0}, // aftertouch VDF cutoff
    {36, 0, 0, 19, 0}, // aftertouch VDF MG intensity
    {37, 0, 0, 20, 0}, // aftertouch VDA amplitude
    {38, 0, 0, 22, 0}, // joystick pitch bend range
    {39, 0, 0, 23, 0}, // joystick VDF sweep intensity
    {40, 0, 0, 21, 0}, // joystick VDF MG intensity
    // oscillators
    {14, 17, 0, 24, 91},   // multisound bank (the whole number)
    {15, 18, 0, 26, 93},   // octave
    {41, 88, 0, 27, 94},   // pitch EG intensity
    {42, 89, 0, 78, 145},  // pitch MG waveform
    {42, 89, 7, 83, 150},  // pitch MG key sync
    {43, 90, 0, 79, 146},  // pitch MG frequency
    {44, 91, 0, 81, 148},  // pitch MG delay
    {45, 92, 0, 82, 149},  // pitch MG fade in
    {46, 93, 0, 80, 147},  // pitch MG intensity
    {47, 94, 0, 84, 151},  // frequency by keyboard
    {48, 95, 0, 86, 153},  // intensity by aftertouch
    {49, 96, 0, 87, 154},  // intensity by joystick
    {50, 97, 0, 85, 152},  // frequency by aftertouch and joystick
    {51, 98, 0, 31, 98},   // VDF cutoff
    {52, 99, 0, 49, 116},  // VDF keyboard track key
    {53, 100, 0, 51, 118}, // VDF cutoff keyboard track
    {54, 101, 0, 32, 99},  // VDF EG intensity
    {55, 102, 0, 52, 119}, // VDF EG time keyboard track
    {56, 103, 0, 44, 111}, // VDF EG time velocity sense
    {57, 104, 0, 43, 110}, // VDF EG intensity velocity sense
    {58, 105, 0, 35, 102}, // VDF attack time
    {59, 106, 0, 36, 103}, // VDF attack level
    {60, 107, 0, 37, 104}, // VDF decay time
    {61, 108, 0, 38, 105}, // VDF break point
    {62, 109, 0, 39, 106}, // VDF slope time
    {63, 110, 0, 40, 107}, // VDF sustain level
    {64, 111, 0, 41, 108}, // VDF release time
    {65, 112, 0, 42, 109}, // VDF release level
    {66, 113, 0, 25, 92},  // VDA oscillator level
    {67, 114, 0, 70, 137}, // VDA keyboard track key
    {68, 115, 0, 72, 139}, // VDA amplitude keyboard track
    {69, 116, 0, 64, 131}, // VDA amplitude velocity sense
    {70, 117, 0, 73, 140}, // VDA EG time keyboard track
    {71, 118, 0, 65, 132}, // VDA EG time velocity sense
    {72, 119, 0, 57, 124}, // VDA attack time
    {73, 120, 0, 58, 125}, // VDA attack level
    {74, 121, 0, 59, 126}, // VDA decay time
    {75, 122, 0, 60, 127}, // VDA break point
    {76, 123, 0, 61, 128}, // VDA slope time
    {77, 124, 0, 62, 129}, // VDA sustain level
    {78, 125, 0, 63, 130}, // VDA release time
    {79, 126, 0, 53, 120}, // VDF EG time keyboard track switch: attack
    {79, 126, 1, 54, 121}, // decay
    {79, 126, 2, 55, 122}, // slope
    {79, 126, 3, 56, 123}, // release
    {80, 127, 0, 45, 112}, // VDF EG time velocity switch: attack
    {80, 127, 1, 46, 113},
    {80, 127, 2, 47, 114},
    {80, 127, 3, 48, 115},
    {81, 128, 0, 74, 141}, // VDA EG time keyboard track switch: attack
    {81, 128, 1, 75, 142},
    {81, 128, 2, 76, 143},
    {81, 128, 3, 77, 144},
    {82, 129, 0, 66, 133}, // VDA EG time velocity switch: attack
    {82, 129, 1, 67, 134},
    {82, 129, 2, 68, 135},
    {82, 129, 3, 69, 136},
    // send C (high nibble), then send D (low nibble)
    {83, 130, 0, 29, 96, 30, 97},
    {84, 131, 0, 33, 100}, // emphasis intensity
    {85, 132, 0, 34, 101}, // emphasis velocity sense
    {86, 133, 0, 50, 117}, // VDF keyboard track mode
    {86, 133, 4, 71, 138}, // VDA keyboard track mode
    {87, 134, 0, 28, 95},  // pan
};

using x3editors::X3ProgramEditorTest;

// The setter row that keeps record offset `offset` of `oscillator`.
const halvane::X3ProgramByte* rowAt(qsizetype offset, int oscillator) {
    for (const halvane::X3ProgramByte& row : halvane::X3ProgramByteTable())
        if (row.kind != halvane::X3SetterKind::MultisoundLow && (row.oscillator || oscillator == 0) &&
            halvane::x3RecordOffset(row, oscillator) == offset)
            return &row;
    return nullptr;
}

TEST_F(X3ProgramEditorTest, EveryProgramFieldGoesOutWithItsOwnNumber) {
    const QByteArray init = x3editors::programInMode(1);
    for (const ProgramRow& r : kProgramRows)
        for (int oscillator = 0; oscillator < (r.byte2 ? 2 : 1); ++oscillator) {
            const int byte = oscillator == 0 ? r.byte1 : r.byte2;
            SCOPED_TRACE(testing::Message() << "record byte " << byte << " bit " << r.bit);
            load(init);
            const halvane::X3ProgramByte* row = rowAt(byte - 1, oscillator);
            ASSERT_NE(row, nullptr);
            const int number = oscillator == 0 ? r.number1 : r.number2;
            const int lowNumber = oscillator == 0 ? r.lowNumber1 : r.lowNumber2;
            // Two nibbles of different values tell which field went out with which number.
            const quint8 value = lowNumber < 0 ? quint8(init[byte - 1]) ^ (1 << r.bit) : 0x31;
            halvane::SetProgramByte(*row, oscillator, value, halvane::X3Sending::Send);
            const QList<QByteArray> sent = sysexSent();
            if (lowNumber < 0) {
                EXPECT_EQ(numbersSent(sent), QList<int>{number});
                continue;
            }
            EXPECT_EQ(numbersSent(sent), (QList<int>{number, lowNumber}));
            ASSERT_EQ(sent.size(), 2);
            EXPECT_EQ(quint8(sent[0][7]), 3);
            EXPECT_EQ(quint8(sent[1][7]), 1);
        }
}

// The pitch MG window's rows as the X3 numbers them for oscillator 1 (oscillator 2: plus 67).
TEST_F(X3ProgramEditorTest, ThePitchMgWindowsRowsSendTheirOwnNumbers) {
    const struct {
        const char* caption;
        int number;
    } rows[] = {{" Frequency", 79},   {" Intensity", 80},   {" Delay", 81},       {" Fade In", 82},
                {" Kbd Trk Frq", 84}, {" AT + JS Frq", 85}, {" After Touch", 86}, {" Joystick", 87}};
    load(x3editors::programInMode(1));
    editor->showForm();
    for (int oscillator = 0; oscillator < 2; ++oscillator) {
        QLabel* heading = oscillator == 0 ? editor->PGM1Heading() : editor->PGM2[0];
        QTest::mouseClick(heading, Qt::LeftButton);
        halvane::PGM* window = forms().PGM.get();
        ASSERT_TRUE(window->isVisible());
        ASSERT_EQ(window->Tag, oscillator);
        auto* grid = qobject_cast<QGridLayout*>(window->centralWidget()->layout());
        ASSERT_NE(grid, nullptr);
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << "oscillator " << oscillator + 1 << r.caption);
            QLabel* caption = nullptr;
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->text() == QLatin1String(r.caption)) caption = label;
            ASSERT_NE(caption, nullptr);
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(caption), &row, &column, &rowSpan, &columnSpan);
            auto* bar = qobject_cast<QScrollBar*>(grid->itemAtPosition(row, 1)->widget());
            ASSERT_NE(bar, nullptr);
            x3->clearReceived();
            // One step, as a click on the bar's arrow gives it: up, or down from the top.
            bar->triggerAction(bar->value() < bar->maximum() ? QAbstractSlider::SliderSingleStepAdd
                                                             : QAbstractSlider::SliderSingleStepSub);
            EXPECT_EQ(numbersSent(sysexSent()), QList<int>{r.number + 67 * oscillator});
        }
        window->hideForm();
    }
}

// ---- Effect parameters ----

// The slots of each type with their numbers for FX1 in program numbering ("-": the type has no
// such slot), slots 0..7.
const char* const kEffectSlotNumbers[halvane::kX3EffectTypeCount] = {
    "- - - - - - - -",                 // 0 No Effect
    "168 169 170 171 - 172 173 175",   // 1 Hall
    "168 169 170 171 - 172 173 175",   // 2 Ensemble Hall
    "168 169 170 171 - 172 173 175",   // 3 Concert Hall
    "168 169 170 171 - 172 173 175",   // 4 Room
    "168 169 170 171 - 172 173 175",   // 5 Large Room
    "168 169 170 171 - 172 173 175",   // 6 Live Stage
    "168 169 170 171 - 172 173 175",   // 7 Wet Plate
    "168 169 170 171 - 172 173 175",   // 8 Dry Plate
    "168 169 170 171 - 172 173 175",   // 9 Spring Rev
    "168 - 169 - - 170 171 175",       // 10 Early Reflect 1
    "168 - 169 - - 170 171 175",       // 11 Early Reflect 2
    "168 - 169 - - 170 171 175",       // 12 Early Reflect 3
    "168 169 170 171 - 172 173 175",   // 13 Stereo Delay
    "168 169 170 171 - 172 173 175",   // 14 Cross Delay
    "168 169 170 175 171 172 173 175", // 15 Dual Delay
    "168 - 169 170 - 171 172 175",     // 16 Multi-Tap 1
    "168 - 169 170 - 171 172 175",     // 17 Multi-Tap 2
    "168 - 169 170 - 171 172 175",     // 18 Multi-Tap 3
    "168 169 170 171 - 172 173 175",   // 19 Chorus 1
    "168 169 170 171 - 172 173 175",   // 20 Chorus 2
    "168 169 170 171 172 173 174 175", // 21 Quad Chorus
    "168 169 170 171 172 173 174 175", // 22 Xover Chorus
    "168 169 - 170 171 172 - 175",     // 23 Harmonic Chorus
    "168 - - - - 169 170 175",         // 24 Symphonic Ens
    "168 169 170 - 171 172 173 175",   // 25 Flanger 1
    "168 169 170 - 171 172 173 175",   // 26 Flanger 2
    "168 169 170 - 171 172 173 175",   // 27 Xover Flanger
    "168 - 169 - - 170 171 175",       // 28 Exciter
    "168 169 170 171 - 172 173 175",   // 29 Enhancer
    "168 169 170 171 172 173 - 175",   // 30 Distortion
    "168 169 170 171 172 173 - 175",   // 31 Over Drive
    "168 169 170 171 172 - - 175",     // 32 Phaser 1
    "168 169 170 171 172 - - 175",     // 33 Phaser 2
    "168 - 169 - 170 - 171 175",       // 34 Rotary Spkr
    "168 169 170 171 - 172 173 175",   // 35 Auto Pan
    "168 169 170 171 - 172 173 175",   // 36 Tremolo
    "168 169 170 171 172 173 174 175", // 37 Parametric EQ
    "168 169 170 171 172 173 - 175",   // 38 Chorus/Delay
    "168 169 170 171 172 173 - 175",   // 39 Flanger/Delay
    "168 169 170 175 171 172 173 175", // 40 Delay/Hall
    "168 169 170 175 171 172 173 175", // 41 Delay/Room
    "168 169 170 175 171 172 173 176", // 42 Delay/Chorus
    "168 169 170 175 171 172 173 176", // 43 Delay/Flanger
    "168 169 - 175 170 171 172 173",   // 44 Delay/Distor
    "168 169 - 175 170 171 172 173",   // 45 Delay/OverDr
    "168 169 170 175 171 172 173 176", // 46 Delay/Phaser
    "168 169 - 175 170 171 172 176",   // 47 Delay/RotSpkr
};

std::vector<int> slotNumbers(int type) {
    std::vector<int> numbers;
    for (const QString& token : QString::fromLatin1(kEffectSlotNumbers[type]).split(QLatin1Char(' ')))
        numbers.push_back(token == QLatin1String("-") ? -1 : token.toInt());
    return numbers;
}

TEST_F(X3ProgramEditorTest, EveryEffectSlotOfEveryTypeGoesOutWithItsOwnNumberOnBothProcessors) {
    QByteArray block = halvane::X3MakeDefaultEffectBlock();
    block[0] = block[1] = 0; // both processors free: no type is refused beside the other
    state().X3CurrentEffectBlock = block;
    halvane::FX_K* fx = forms().FX_K.get();
    fx->showForm();
    testsupport::processPendingEvents();
    for (int processor = 0; processor < 2; ++processor) {
        for (int type = 1; type < halvane::kX3EffectTypeCount; ++type) {
            x3editors::choose(fx->fxf1[std::size_t(processor)], type);
            const std::vector<int> numbers = slotNumbers(type);
            ASSERT_EQ(numbers.size(), std::size_t(halvane::kX3EffectSlotCount)) << type;
            for (int slot = 0; slot < halvane::kX3EffectSlotCount; ++slot) {
                SCOPED_TRACE(testing::Message()
                             << "FX" << processor + 1 << " type " << type << " slot " << slot);
                QGroupBox* panel = (processor == 0 ? fx->SC : fx->SD)[std::size_t(slot)];
                ASSERT_EQ(panel->isVisibleTo(fx), numbers[std::size_t(slot)] >= 0);
                if (numbers[std::size_t(slot)] < 0) continue;
                QSlider* slider = (processor == 0 ? fx->VS : fx->YS)[std::size_t(slot)];
                x3->clearReceived();
                // End moves the slider to its maximum, Home to its minimum.
                QTest::keyClick(slider, slider->value() != slider->maximum() ? Qt::Key_End : Qt::Key_Home);
                const int number = numbers[std::size_t(slot)] + 11 * processor;
                EXPECT_EQ(numbersSent(sysexSent()), (QList<int>{number, number}));
            }
        }
        // The other processor is tried beside no effect: some types are refused beside others.
        x3editors::choose(fx->fxf1[std::size_t(processor)], 0);
    }
    fx->close();
}

} // namespace
