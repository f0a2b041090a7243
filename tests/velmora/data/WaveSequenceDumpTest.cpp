/*
 * Checks how a whole bank message is decoded into a sequence's header and its linked steps, how
 * steps are counted, and how single fields are written back. A builder lays out raw header and
 * step slots, and the decoder starts at a header's first link and goes from slot to slot until a
 * link ends the list. The same bank bytes feed the step count and the free-step text. Setting a
 * field edits the bytes in place, so the tests decode the bank again to see the effect.
 */
#include "velmora/data/WaveSequenceDump.h"

#include "support/velmora/WaveSequenceBankBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using wstest::SequenceHeader;
using wstest::StepSlot;
using wstest::WaveSequenceBankBuilder;

TEST(WaveSequenceDump, HeaderFieldsOfTheRequestedSequence) {
    // The first value is the link to the first step; 0 means the sequence has no steps. Bit 7 of
    // the repeat byte holds the direction, so 0x80 | 127 reads as repeat 127 with back and forward
    // on, and 0x05 as repeat 5 with it off.
    const QByteArray bank = WaveSequenceBankBuilder(1)
                                .header(9, {0, 2, 7, 0x80 | 127, 3, 0xF5, -127})
                                .header(10, {0, 5, 6, 0x05, 1, 2, 99})
                                .message();
    const auto nine = decodeWaveSequenceOfBank(bank, 9);
    ASSERT_TRUE(nine);
    // Source bits 4-7 are not the source; amount is a signed byte.
    EXPECT_EQ(nine->header, (WaveSequenceHeader{0, 2, 7, 127, true, 3, 5, -127}));
    EXPECT_TRUE(nine->steps.isEmpty());
    const auto ten = decodeWaveSequenceOfBank(bank, 10);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->header, (WaveSequenceHeader{0, 5, 6, 5, false, 1, 2, 99}));
}

// The chain runs 500, 7, 3, and the link 0 in slot 3 ends it. A decoder that walked the slots in
// ascending order would return the same three steps reversed.
TEST(WaveSequenceDump, StepsFollowTheLinksInTheirOrderNotTheSlotOrder) {
    const QByteArray bank = WaveSequenceBankBuilder()
                                .header(31, {.firstLink = 500})
                                .step(500, {7, 0x120, 0xF4, -99, 1000, 500, 99})
                                .step(7, {3, 40, 60, 12, 24, 0x7FFF, 0})
                                .step(3, {0, 0xFFF, 99, 0, -1, 1, 255})
                                .message();
    const auto decoded = decodeWaveSequenceOfBank(bank, 31);
    ASSERT_TRUE(decoded);
    const QList<WaveSequenceStep> expected{
        {0x120, -12, -99, 1000, 500, 99}, // coarse F4: semitones -12, the wave field unchanged
        {405, -12, 12, 24, 0x7FFF, 0},    // coarse 60: wave field 40 + 365
        {0xFFF + 365, 27, 0, -1, 1, 255}, // 16-bit fields are signed
    };
    EXPECT_EQ(decoded->steps, expected);
}

// Coarse bytes 48 to 99 mean the upper waves: 365 is added to the wave field and 72 taken from the
// coarse byte, so 40 with 48 gives wave 405 at -24 and with 99 gives 405 at 27. The neighbours 47
// and 100 leave the wave alone, and from 0x80 on the byte is read as signed.
TEST(WaveSequenceDump, CoarseBytesOfTheUpperWaveRange) {
    struct Case {
        int field, coarse;
        StepWave wave;
    } const cases[]{
        {40, 60, {405, -12}}, {40, 47, {40, 47}},  {40, 48, {405, -24}}, {40, 99, {405, 27}},
        {40, 100, {40, 100}}, {40, 0xF4, {40, -12}}, {40, 0x80, {40, -128}}, {0, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepWaveOf(c.field, c.coarse), c.wave) << c.field << " " << c.coarse;
}

// Slots count from 1 to 500, so 0, negative links and 501 upwards point at no step. Links 1 and 2
// do name valid slots, but ones already in the list, and following them would loop forever.
TEST(WaveSequenceDump, LinksThatEndTheList) {
    // 1 -> 2 -> link; each of these links ends the list after two steps.
    for (const int link : {0, -1, 0x8000 - 0x10000, 0xFFFF - 0x10000, 501, 0x1234, 0x7FFF, 1, 2}) {
        const QByteArray bank = WaveSequenceBankBuilder()
                                    .header(0, {.firstLink = 1})
                                    .step(1, {.next = 2, .level = 1})
                                    .step(2, {.next = link, .level = 2})
                                    .message();
        const auto decoded = decodeWaveSequenceOfBank(bank, 0);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->steps.size(), 2) << link;
        EXPECT_EQ(decoded->steps[1].level, 2);
    }
}

TEST(WaveSequenceDump, LongestListHoldsEveryStepOnce) {
    WaveSequenceBankBuilder builder;
    builder.header(0, {.firstLink = 1});
    // Slot 500 links back to slot 1, so the list is a full circle. It must end because slot 1 was
    // already taken, not because a link is out of range.
    for (int slot = 1; slot <= 500; ++slot)
        builder.step(slot, {.next = slot == 500 ? 1 : slot + 1, .level = slot % 100});
    const QByteArray bank = builder.message();
    const auto decoded = decodeWaveSequenceOfBank(bank, 0);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->steps.size(), 500);
    EXPECT_EQ(countWaveSequenceSteps(bank), 500);
}

TEST(WaveSequenceDump, StepCountOfTheBankIsBoundedBy500) {
    // 32 sequences all heading one list of 300 steps: counted once per sequence, but 500 in all.
    WaveSequenceBankBuilder builder;
    // Uncapped, the count would be 32 * 300 = 9600, more than the bank has slots.
    for (int sequence = 0; sequence < 32; ++sequence)
        builder.header(sequence, {.firstLink = 1});
    for (int slot = 1; slot <= 300; ++slot)
        builder.step(slot, {.next = slot + 1 > 300 ? 0 : slot + 1});
    EXPECT_EQ(countWaveSequenceSteps(builder.message()), 500);

    const QByteArray two = WaveSequenceBankBuilder()
                               .chain(0, 1, {{}, {}, {}})
                               .chain(5, 10, {{}})
                               .chain(31, 400, {{}, {}})
                               .message();
    // 3 + 1 + 2 steps from three sequences. A bank without steps counts 0, which is a valid result
    // and not the empty one that a cut-off bank gives.
    EXPECT_EQ(countWaveSequenceSteps(two), 6);
    EXPECT_EQ(countWaveSequenceSteps(WaveSequenceBankBuilder().message()), 0);
}

// The message length must match exactly: one byte too few or too many is refused, and so is a
// sequence outside 0 to 31. The last check shows that the same bank does decode, so the refusals
// come from the length or the number.
TEST(WaveSequenceDump, OnlyAWholeBankAndASequenceOfItDecode) {
    const QByteArray bank = WaveSequenceBankBuilder().chain(0, 1, {{}}).message();
    EXPECT_FALSE(decodeWaveSequenceOfBank(bank.left(bank.size() - 1), 0));
    EXPECT_FALSE(decodeWaveSequenceOfBank(bank + char(0xF7), 0));
    EXPECT_FALSE(decodeWaveSequenceOfBank(bank, 32));
    EXPECT_FALSE(decodeWaveSequenceOfBank(bank, -1));
    EXPECT_FALSE(countWaveSequenceSteps(bank.left(100)));
    EXPECT_TRUE(decodeWaveSequenceOfBank(bank, 0));
}

// Row is the wave minus 32, held within 0 to 483: wave 405 gives 373, while 31 and 516 land on the
// first and last row.
TEST(WaveSequenceDump, WavesOutsideTheListShowAsTheNearest) {
    struct Case {
        int wave;
        bool inRange;
        int row;
    } const cases[]{{32, true, 0}, {31, false, 0}, {0, false, 0}, {515, true, 483}, {516, false, 483}, {405, true, 373}};
    for (const Case& c : cases) {
        EXPECT_EQ(isSequenceWave(c.wave), c.inRange) << c.wave;
        EXPECT_EQ(sequenceWaveRow(c.wave), c.row) << c.wave;
    }
}

TEST(WaveSequenceDump, FreeStepsOfTheHeldBankOrOfTheLastCount) {
    const QByteArray bank = WaveSequenceBankBuilder().chain(0, 1, {{}, {}, {}}).chain(4, 50, {{}}).message();
    struct Case {
        const char* what;
        QByteArray held;
        int base, shown;
        // Holds the steps left, the text shown, and the base for later calls. With a whole bank
        // the given base is ignored: 500 - 4 used = 496 free, and adding the 3 steps shown gives a
        // new base of 499. Without one, the steps shown are taken from the given base, which stays
        // as it was: 499 - 4 = 495.
        FreeWaveSteps expected;
    } const cases[]{
        {"a whole bank: its own count", bank, 0, 3, {496, "Free wave steps left in the Bank:   496", 499}},
        {"no bank: the base less the steps shown", QByteArray(), 499, 4, {495, "Free wave steps left in this bank:   495", 499}},
        {"at start", QByteArray(), 0, 0, {0, "Free wave steps left in this bank:   0", 0}},
        {"a part of a bank counts as none", bank.left(101), 480, 2, {478, "Free wave steps left in this bank:   478", 480}},
        {"a file's sequence with no bank: never below 0", QByteArray(), 0, 3, {0, "Free wave steps left in this bank:   0", 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(freeWaveSteps(c.held, c.base, c.shown), c.expected) << c.what;
}

// A value a parameter change sets reads back from the bank as set, every other field as it was, and
// the checksum follows; what names no field of the sequence leaves the bank as it was.
TEST(WaveSequenceDump, AFieldSetReadsBackAndTheChecksumFollows) {
    // Field 35 with coarse 60 stores step 1 as wave 400 at semitone -12. Wave and semitone share
    // the coarse byte in this range, so setting one must not disturb the other.
    const QByteArray bank = WaveSequenceBankBuilder(1)
                                .header(9, {20, 0, 2, 0x80 | 5, 1, 4, -20})
                                .step(20, {21, 100, 5, -5, 300, 40, 95})
                                .step(21, {22, 400 - 365, 60, 10, 24, 10, 0}) // wave 400, semitone -12
                                .step(22, {0, 200, 0, 0, 50, 500, 50})
                                .message();
    const DecodedWaveSequence before = *decodeWaveSequenceOfBank(bank, 9);
    using F = WaveSequenceField;
    const struct {
        F field;
        // Counts from 0 along the links, not by slot: step 2 here is slot 22. Header fields pass
        // 0.
        int step;
        int value;
        std::function<void(DecodedWaveSequence&)> expect;
    } cases[] = {
        {F::LoopStart, 0, 1, [](DecodedWaveSequence& s) { s.header.loopStart = 1; }},
        {F::LoopEnd, 0, 0, [](DecodedWaveSequence& s) { s.header.loopEnd = 0; }},
        {F::LoopRepeat, 0, 127, [](DecodedWaveSequence& s) { s.header.loopRepeat = 127; }},
        {F::BackForward, 0, 0, [](DecodedWaveSequence& s) { s.header.backForward = false; }},
        {F::StartStep, 0, 2, [](DecodedWaveSequence& s) { s.header.startStep = 2; }},
        {F::ModulationSource, 0, 15, [](DecodedWaveSequence& s) { s.header.modulationSource = 15; }},
        {F::ModulationAmount, 0, -128, [](DecodedWaveSequence& s) { s.header.modulationAmount = -128; }},
        {F::StepLevel, 2, 51, [](DecodedWaveSequence& s) { s.steps[2].level = 51; }},
        {F::StepDuration, 0, 500, [](DecodedWaveSequence& s) { s.steps[0].duration = 500; }},
        {F::StepCrossfade, 1, 999, [](DecodedWaveSequence& s) { s.steps[1].crossfade = 999; }},
        {F::StepFine, 0, -99, [](DecodedWaveSequence& s) { s.steps[0].fine = -99; }},
        {F::StepSemitone, 0, -24, [](DecodedWaveSequence& s) { s.steps[0].semitone = -24; }},
        {F::StepSemitone, 1, 3, [](DecodedWaveSequence& s) { s.steps[1].semitone = 3; }}, // wave 400 stays
        {F::StepWave, 0, 515, [](DecodedWaveSequence& s) { s.steps[0].waveNumber = 515; }}, // semitone 5 stays
        {F::StepWave, 1, 32, [](DecodedWaveSequence& s) { s.steps[1].waveNumber = 32; }},   // semitone -12 stays
        {F::StepLevel, 3, 10, [](DecodedWaveSequence&) {}},                                 // no fourth step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.field) << " step " << c.step << " = " << c.value);
        QByteArray edited = bank;
        setWaveSequenceField(edited, 9, c.step, c.field, c.value);
        // Each case starts from a fresh copy of the bank and changes one field of the decoded
        // original, so comparing the whole header and all steps also catches a write that spills
        // into a neighbouring field.
        DecodedWaveSequence expected = before;
        c.expect(expected);
        const auto after = decodeWaveSequenceOfBank(edited, 9);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->header, expected.header);
        EXPECT_EQ(after->steps, expected.steps);
        int sum = 0;
        // The sum leaves out the first six bytes and the last two, the checksum itself and the
        // byte after it. The cast matters because char may be signed, and bytes from 0x80 up would
        // then be subtracted.
        for (qsizetype i = 6; i < edited.size() - 2; ++i)
            sum += quint8(edited[i]);
        EXPECT_EQ(quint8(edited[edited.size() - 2]), sum % 128);
        EXPECT_EQ(edited.size(), bank.size());
    }
    // A bank that is cut short or empty must come back byte for byte, with no checksum written
    // into it.
    for (const QByteArray& untouched : {bank.left(bank.size() - 1), QByteArray()}) {
        QByteArray edited = untouched;
        setWaveSequenceField(edited, 9, 0, F::StepLevel, 1);
        EXPECT_EQ(edited, untouched);
    }
    QByteArray edited = bank;
    setWaveSequenceField(edited, 32, 0, F::LoopRepeat, 1);
    EXPECT_EQ(edited, bank);
}
