/*
 * Tests turning a synthesizer patch dump into parameter tables, panel texts and name cache
 * records. A WsDumpBuilder writes single nibbles, bytes and words at known positions, message()
 * yields the dump, and decodePatchDump reads it for a given model. oscillatorPanelTexts then takes
 * the decoded tables together with a list of wave names. Location and name are read straight from
 * the dump, and their results feed the cache functions. Most tests change a few fields of an
 * otherwise plain dump, so a wrong result points at one field.
 */
#include "velmora/data/PatchDumpDecoder.h"

#include "support/velmora/WsDumpBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using wstest::WsDumpBuilder;

namespace {

constexpr int OscillatorCountModePosition = 180;
// This nibble and the next one are shared by the four oscillators: bit k of 184 adds 4 to the
// stored bank of oscillator k, and bit k of 185 adds 8.
constexpr int WaveBankBit4Position = 184;
constexpr int WaveBankBit8Position = 185;

// The names carry their own index, so a wrong caption tells which entry was taken.
QStringList waveDirectory(int entries) {
    QStringList names;
    for (int i = 0; i < entries; ++i)
        names << QStringLiteral("WAVE %1").arg(i);
    return names;
}

// A patch of four oscillators whose oscillator `k` holds the given wave coding.
WsDumpBuilder withWave(int k, int field, int offset, int lowBank, int bank4, int bank8) {
    WsDumpBuilder b = WsDumpBuilder::patch();
    // Count mode 2 plays all four oscillators. With fewer playing, an oscillator left out would
    // get wave index -1 whatever its coding says.
    b.nibble(OscillatorCountModePosition, 2)
        .word(WsDumpBuilder::oscillator(k, 6), field)
        .byte(WsDumpBuilder::oscillator(k, 166), offset)
        .nibble(WsDumpBuilder::oscillator(k, 4), lowBank)
        .nibble(WaveBankBit4Position, bank4 << k)
        .nibble(WaveBankBit8Position, bank8 << k);
    return b;
}

} // namespace

// Wave fields from 32 up count single waves, with the offset added: 40 gives 8, and 40 with offset
// 10 gives 18. Smaller fields pick one of 32 sequences in the stored bank. Sequences start at
// index 484 with stored bank 0; stored bank 6 is the third group, so its sequence 3 is 484 + 2 *
// 32 + 3 = 551.
TEST(PatchDumpDecoder, WaveIndexPerModel) {
    const struct {
        const char* what;
        int k, field, offset, lowBank, bank4, bank8;
        // Expected index per model. Up to 615 the three agree; from 616 on, the A/D list is 224
        // lower and the EX list 256 lower, so 616 becomes 392 and 360.
        int sr, ad, ex;
    } cases[] = {
        {"ROM wave 40", 0, 40, 0, 0, 0, 0, 8, 8, 8},
        {"ROM wave 40 offset 10", 1, 40, 10, 0, 0, 0, 18, 18, 18},
        {"sequence 3 of stored bank 6 (RAM 3)", 2, 3, 0, 2, 1, 0, 551, 551, 551},
        {"sequence 3 of stored bank 2 (ROM)", 3, 3, 0, 2, 0, 0, 807, 583, 551},
        {"sequence 0 of the card", 0, 0, 0, 3, 0, 0, 836, 612, 580},
        {"sequence 31 of RAM 1", 1, 31, 0, 0, 0, 0, 515, 515, 515},
        {"615 keeps its place everywhere", 2, 3, 0, 1, 1, 0, 615, 615, 615},
        {"616 moves on the A/D and EX", 3, 4, 0, 1, 1, 0, 616, 392, 360},
        {"sequence 5 of stored bank 8", 2, 5, 0, 0, 0, 1, 681, 457, 425},
        {"sequence 1 of stored bank 11", 3, 1, 0, 3, 0, 1, 773, 549, 517},
        {"wave field 1000", 0, 1000, 0, 0, 0, 0, -1, -1, -1},
        {"wave field 8000 hex and up", 1, -1, 0, 0, 0, 0, -1, -1, -1},
        {"stored bank 12 has no sequences", 2, 3, 0, 0, 1, 1, -1, -1, -1},
        {"low bank nibble above 3", 3, 3, 0, 5, 0, 0, -1, -1, -1},
    };
    // 900 names reach past the highest expected index, 836, so an empty caption in this test comes
    // from index -1 and not from a short list.
    const QStringList names = waveDirectory(900);
    for (const auto& c : cases) {
        const QByteArray dump = withWave(c.k, c.field, c.offset, c.lowBank, c.bank4, c.bank8).message();
        const std::pair<WsModel, int> expected[] = {
            {WsModel::SR, c.sr}, {WsModel::AD, c.ad}, {WsModel::EX, c.ex}};
        // The same dump is decoded for all three models, because the dump itself does not change
        // with the model; only the index derived from it does.
        for (const auto& [model, index] : expected) {
            const auto tables = decodePatchDump(dump, model);
            ASSERT_TRUE(tables) << c.what;
            EXPECT_EQ(tables->Osc[c.k].OscWaveIndex, index) << c.what << " model " << int(model);
            const QString caption = oscillatorPanelTexts(*tables, names).waveosc[c.k];
            // The condition also keeps names[index] from being evaluated with -1.
            EXPECT_EQ(caption, index < 0 ? QString() : names[index]) << c.what;
        }
    }
}

TEST(PatchDumpDecoder, WaveCaptionPastTheDirectoryIsEmpty) {
    const auto tables = decodePatchDump(withWave(0, 3, 0, 2, 0, 0).message(), WsModel::SR);
    ASSERT_TRUE(tables);
    // The decoder knows nothing of the directory and still reports 807. Only the caption step
    // compares the index with the 516 names it was given.
    EXPECT_EQ(tables->Osc[0].OscWaveIndex, 807);
    EXPECT_EQ(oscillatorPanelTexts(*tables, waveDirectory(516)).waveosc[0], QString());
}

// Mode 0 plays oscillator A alone, mode 1 plays A and C, and mode 2 plays all four. The value 15,
// beyond the modes in use here, also leaves all four playing, while the table keeps the 15 as
// stored.
TEST(PatchDumpDecoder, OscillatorStructureBlanksTheOscillatorsLeftOut) {
    const struct {
        int mode;
        std::array<bool, 4> playing;
    } cases[] = {{0, {true, false, false, false}},
                 {1, {true, false, true, false}},
                 {2, {true, true, true, true}},
                 {15, {true, true, true, true}}};
    const QStringList names = waveDirectory(484);
    for (const auto& c : cases) {
        WsDumpBuilder b = WsDumpBuilder::patch();
        // Wave fields 40 to 43 give the indexes 8 to 11, so the oscillators cannot be mistaken for
        // one another.
        for (int k = 0; k < 4; ++k)
            b.word(WsDumpBuilder::oscillator(k, 6), 40 + k);
        b.nibble(OscillatorCountModePosition, c.mode);
        const auto tables = decodePatchDump(b.message(), WsModel::SR);
        ASSERT_TRUE(tables);
        EXPECT_EQ(tables->OscillatorCountMode, c.mode);
        const OscillatorPanelTexts texts = oscillatorPanelTexts(*tables, names);
        for (int k = 0; k < 4; ++k) {
            // An oscillator left out loses its wave index although its wave field in the dump is
            // valid.
            EXPECT_EQ(tables->Osc[k].OscWaveIndex, c.playing[k] ? 8 + k : -1) << c.mode << " osc " << k;
            EXPECT_EQ(texts.waveosc[k], c.playing[k] ? names[8 + k] : QString()) << c.mode << " osc " << k;
        }
    }
}

// Semitone and fine tune turn negative just above their highest setting, not at 128: semitone 24
// stays 24 but 25 becomes 25 - 256 = -231, and fine 100 stays 100 but 101 becomes -155. The slope
// wraps after 100 as well and is shown divided by 50: 50 gives 1, 101 gives -155 / 50 = -3.1, and
// 255 gives -0.02.
TEST(PatchDumpDecoder, PanelShowsLevelSemitoneFineAndSlope) {
    // Oscillator k gets semitone, fine tune, slope and level bytes; what the panel shows for each.
    const struct {
        int semitone, fine, slope, level;
        const char *semiText, *fineText, *slopeText, *levelText;
    } cases[] = {
        {0xFE, 0x65, 0x32, 99, "-2", "-155", "1", "99"}, {24, 100, 100, 0, "24", "100", "2", "0"},
        {25, 0xFF, 25, 50, "-231", "-1", "0.5", "50"},   {1, 1, 0xFF, 1, "1", "1", "-0.02", "1"},
        {0, 0, 101, 0, "0", "0", "-3.1", "0"},           {0, 0, 7, 0, "0", "0", "0.14", "0"},
    };
    for (const auto& c : cases) {
        WsDumpBuilder b = WsDumpBuilder::patch();
        const int k = 2;
        b.byte(WsDumpBuilder::oscillator(k, 0), c.semitone)
            .byte(WsDumpBuilder::oscillator(k, 2), c.fine)
            .byte(WsDumpBuilder::oscillator(k, 10), c.slope)
            .byte(WsDumpBuilder::oscillator(k, 146), c.level);
        const auto tables = decodePatchDump(b.message(), WsModel::EX);
        ASSERT_TRUE(tables);
        // An empty name list is enough here, since the texts under test do not depend on wave
        // names.
        const OscillatorPanelTexts texts = oscillatorPanelTexts(*tables, {});
        EXPECT_EQ(texts.oscsemi[k], c.semiText);
        EXPECT_EQ(texts.oscfine[k], c.fineText);
        EXPECT_EQ(texts.oscslope[k], c.slopeText);
        EXPECT_EQ(texts.osclevel[k], c.levelText);
        // The neighbouring oscillator was not written, so anything but 0 here would mean the slope
        // came from the wrong oscillator.
        EXPECT_EQ(texts.oscslope[k - 1], "0");
    }
}

TEST(PatchDumpDecoder, EveryOscillatorFieldComesFromItsOwnPlace) {
    // Each field gets a distinct value in oscillator D, so a field read from a wrong place shows.
    using Get = std::function<int(const OscillatorParams&)>;
    // Tells whether the stored value goes into one message byte or into two; writing the wrong
    // width would also change the following field.
    enum Kind { Nib, Byte };
    // r is the offset inside the oscillator's block. The order in the dump is not the order in the
    // arrays: the LFO 1 rate source lies at offset 22 but lands in element 9. Some values are
    // changed on the way. Most amounts are signed, so F0 hex becomes -16, while the filter cutoff
    // keeps 8D hex as 141. Shape 9 is read as 5, a sync nibble counts as on from 8 up, and bend
    // range 15 becomes 13.
    const struct {
        const char* what;
        int r;
        Kind kind;
        int stored;
        Get get;
        int expected;
    } cases[] = {
        {"LFO 1 rate", 12, Byte, 41, [](auto& o) { return o.Lfo1Params[0]; }, 41},
        {"LFO 1 amount", 14, Byte, 0xF0, [](auto& o) { return o.Lfo1Params[1]; }, -16},
        {"LFO 1 delay", 16, Byte, 43, [](auto& o) { return o.Lfo1Params[2]; }, 43},
        {"LFO 1 fade-in", 18, Byte, 44, [](auto& o) { return o.Lfo1Params[3]; }, 44},
        {"LFO 1 shape", 20, Nib, 9, [](auto& o) { return o.Lfo1Params[6]; }, 5},
        {"LFO 1 shape in range", 20, Nib, 4, [](auto& o) { return o.Lfo1Params[6]; }, 4},
        {"LFO 1 sync 8", 21, Nib, 8, [](auto& o) { return o.Lfo1Params[7]; }, 1},
        {"LFO 1 sync 7", 21, Nib, 7, [](auto& o) { return o.Lfo1Params[7]; }, 0},
        {"LFO 1 rate source", 22, Nib, 11, [](auto& o) { return o.Lfo1Params[9]; }, 11},
        {"LFO 1 rate amount", 24, Byte, 0xF1, [](auto& o) { return o.Lfo1Params[5]; }, -15},
        {"LFO 1 depth source", 26, Nib, 12, [](auto& o) { return o.Lfo1Params[8]; }, 12},
        {"LFO 1 depth amount", 28, Byte, 0xF2, [](auto& o) { return o.Lfo1Params[4]; }, -14},
        {"LFO 2 rate", 30, Byte, 51, [](auto& o) { return o.Lfo2Params[0]; }, 51},
        {"LFO 2 amount", 32, Byte, 0xE0, [](auto& o) { return o.Lfo2Params[1]; }, -32},
        {"LFO 2 delay", 34, Byte, 53, [](auto& o) { return o.Lfo2Params[2]; }, 53},
        {"LFO 2 fade-in", 36, Byte, 54, [](auto& o) { return o.Lfo2Params[3]; }, 54},
        {"LFO 2 shape", 38, Nib, 3, [](auto& o) { return o.Lfo2Params[6]; }, 3},
        {"LFO 2 sync", 39, Nib, 15, [](auto& o) { return o.Lfo2Params[7]; }, 1},
        {"LFO 2 rate source", 40, Nib, 13, [](auto& o) { return o.Lfo2Params[9]; }, 13},
        {"LFO 2 rate amount", 42, Byte, 0xE1, [](auto& o) { return o.Lfo2Params[5]; }, -31},
        {"LFO 2 depth source", 44, Nib, 14, [](auto& o) { return o.Lfo2Params[8]; }, 14},
        {"LFO 2 depth amount", 46, Byte, 0xE2, [](auto& o) { return o.Lfo2Params[4]; }, -30},
        {"envelope 1 time 1", 48, Byte, 61, [](auto& o) { return o.Env1Rates[0]; }, 61},
        {"envelope 1 time 4", 54, Byte, 64, [](auto& o) { return o.Env1Rates[3]; }, 64},
        {"envelope 1 level 0", 56, Byte, 65, [](auto& o) { return o.Env1Levels[0]; }, 65},
        {"envelope 1 level 4", 64, Byte, 69, [](auto& o) { return o.Env1Levels[4]; }, 69},
        {"envelope 1 velocity", 66, Byte, 0xD0, [](auto& o) { return o.Env1ModParams[1]; }, -48},
        {"amp envelope time 1", 68, Byte, 71, [](auto& o) { return o.AmpEnvRates[0]; }, 71},
        {"amp envelope time 4", 74, Byte, 74, [](auto& o) { return o.AmpEnvRates[3]; }, 74},
        {"amp envelope level 0", 76, Byte, 75, [](auto& o) { return o.AmpEnvLevels[0]; }, 75},
        {"amp envelope level 3", 82, Byte, 78, [](auto& o) { return o.AmpEnvLevels[3]; }, 78},
        {"bend range F", 94, Nib, 15, [](auto& o) { return o.PitchParams[5]; }, 13},
        {"bend range 12", 94, Nib, 12, [](auto& o) { return o.PitchParams[5]; }, 12},
        {"pitch source 1", 96, Nib, 5, [](auto& o) { return o.PitchParams[6]; }, 5},
        {"pitch amount 1", 98, Byte, 0x81, [](auto& o) { return o.PitchParams[3]; }, -127},
        {"pitch source 2", 100, Nib, 6, [](auto& o) { return o.PitchParams[7]; }, 6},
        {"pitch amount 2", 102, Byte, 0x82, [](auto& o) { return o.PitchParams[4]; }, -126},
        {"filter key tracking", 104, Byte, 0x83, [](auto& o) { return o.FilterParams[2]; }, -125},
        {"filter source 1", 106, Nib, 7, [](auto& o) { return o.FilterParams[5]; }, 7},
        {"filter amount 1", 108, Byte, 0x84, [](auto& o) { return o.FilterParams[3]; }, -124},
        {"filter source 2", 110, Nib, 8, [](auto& o) { return o.FilterParams[6]; }, 8},
        {"filter amount 2", 112, Byte, 0x85, [](auto& o) { return o.FilterParams[4]; }, -123},
        {"amp velocity envelope", 114, Byte, 0x86, [](auto& o) { return o.AmpModParams[1]; }, -122},
        {"amp attack velocity", 116, Byte, 0x87, [](auto& o) { return o.AmpModParams[0]; }, -121},
        {"amp keyboard", 118, Byte, 0x88, [](auto& o) { return o.AmpModParams[2]; }, -120},
        {"amp source 1", 120, Nib, 9, [](auto& o) { return o.AmpModParams[5]; }, 9},
        {"amp amount 1", 122, Byte, 0x89, [](auto& o) { return o.AmpModParams[3]; }, -119},
        {"amp source 2", 124, Nib, 10, [](auto& o) { return o.AmpModParams[6]; }, 10},
        {"amp amount 2", 126, Byte, 0x8A, [](auto& o) { return o.AmpModParams[4]; }, -118},
        {"A-B pan keyboard", 128, Byte, 0x8B, [](auto& o) { return o.AbPanParams[1]; }, -117},
        {"A-B pan velocity", 130, Byte, 0x8C, [](auto& o) { return o.AbPanParams[0]; }, -116},
        {"filter cutoff", 132, Byte, 0x8D, [](auto& o) { return o.FilterParams[0]; }, 0x8D},
        {"filter exciter", 134, Byte, 0x8E, [](auto& o) { return o.FilterParams[1]; }, -114},
        {"envelope 1 attack velocity", 136, Byte, 0x8F, [](auto& o) { return o.Env1ModParams[0]; }, -113},
        {"envelope 1 keyboard", 138, Byte, 0x90, [](auto& o) { return o.Env1ModParams[2]; }, -112},
        {"pitch ramp amount", 140, Byte, 0x91, [](auto& o) { return o.PitchParams[0]; }, -111},
        {"pitch ramp time", 142, Byte, 0x92, [](auto& o) { return o.PitchParams[1]; }, -110},
        {"pitch ramp velocity", 144, Byte, 0x93, [](auto& o) { return o.PitchParams[2]; }, -109},
        {"level", 146, Byte, 99, [](auto& o) { return o.OscLevel; }, 99},
        {"bus flags A and C", 164, Nib, 5,
         [](auto& o) {
             // Packs the four flags into one decimal number, bus A leftmost. Nibble 5 has bits 0
             // and 2 set, so A and C are on and the result is 1010.
             return o.OscBusFlags[0] * 1000 + o.OscBusFlags[1] * 100 + o.OscBusFlags[2] * 10 +
                    o.OscBusFlags[3];
         },
         1010},
        {"bus flags D", 164, Nib, 8, [](auto& o) { return o.OscBusFlags[3]; }, 1},
    };
    for (const auto& c : cases) {
        WsDumpBuilder b = WsDumpBuilder::patch();
        // Oscillator D lies behind the other three, so a wrong block size shows here most clearly.
        const int pos = WsDumpBuilder::oscillator(3, c.r);
        if (c.kind == Nib)
            b.nibble(pos, c.stored);
        else
            b.byte(pos, c.stored);
        const auto tables = decodePatchDump(b.message(), WsModel::SR);
        ASSERT_TRUE(tables) << c.what;
        EXPECT_EQ(c.get(tables->Osc[3]), c.expected) << c.what;
        // The other oscillators hold nothing but zeros.
        EXPECT_EQ(tables->Osc[2], OscillatorParams{}) << c.what;
    }
}

// Times above 99 are read as 0, as 100 and 255 show. The two mixes are centred on 127 and run in
// opposite directions: A-C is stored - 127, so 200 gives 73, and B-D is 127 - stored, so 60 gives
// 67. The B-D value 255 falls to -128, one below the usual range.
TEST(PatchDumpDecoder, VectorEnvelopeFromTheCommonPart) {
    WsDumpBuilder b = WsDumpBuilder::patch();
    b.byte(40, 12).byte(42, 99).byte(44, 100).byte(46, 0xFF);
    // 0, 127 and 254 are the two ends and the middle of the mix; the other values show the
    // direction and the odd byte.
    const int ac[] = {0, 127, 254, 200, 1};
    const int bd[] = {0, 127, 254, 60, 255};
    for (int i = 0; i < 5; ++i)
        b.byte(140 + 2 * i, ac[i]).byte(150 + 2 * i, bd[i]);
    // The 9 at position 163 is a neighbour of the loop mode and must not turn up in the result;
    // the 9 at position 165 does the same beside the first modulation source.
    b.byte(160, 127).nibble(162, 6).nibble(163, 9);
    b.nibble(164, 1).nibble(168, 2).nibble(172, 3).nibble(176, 4).nibble(165, 9);
    b.byte(166, 77).byte(170, 0xFF).byte(174, 128).byte(178, 127);

    const auto tables = decodePatchDump(b.message(), WsModel::AD);
    ASSERT_TRUE(tables);
    // Comparing the whole structure also catches a value that lands in a field the test did not
    // mean to fill.
    VectorEnvelope expected;
    expected.VectorTimes = {12, 99, 0, 0};
    expected.VectorAcMix = {-127, 0, 127, 73, -126};
    expected.VectorBdMix = {127, 0, -127, 67, -128};
    expected.VectorLoopRepeat = 127;
    expected.VectorLoopMode = 6;
    expected.VectorModSources = {1, 2, 3, 4};
    expected.VectorModAmounts = {77, -1, -128, 127};
    EXPECT_EQ(tables->Vector, expected);
}

// Follows one dump through all the steps of updating the name cache: location, name, record text
// and record target.
TEST(PatchDumpDecoder, LocationNameAndCacheRecord) {
    // Sixteen characters on purpose: a patch name has fifteen, so the exclamation mark must not
    // appear in the decoded name.
    const QByteArray name16 = "Glass Harmonica!";
    const QByteArray dump = WsDumpBuilder::patch(4, 7).name(name16).message();

    const auto location = patchLocation(dump, WsModel::SR);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->numberText, "07");
    // The bank code in the dump is not the bank shown: code 4 is displayed as bank 3 on this
    // model.
    EXPECT_EQ(location->displayBank, 3);
    const auto name = decodePatchName(dump);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "Glass Harmonica");
    EXPECT_EQ(nameCacheEntry(location->numberText, *name), QByteArray("07 Glass Harmonica"));
    // The last number counts from 1 through banks of 35 patches: two full banks, entry 7 and one
    // more make 2 * 35 + 7 + 1 = 78. For the ROM patch below, bank 11 gives 10 * 35 + 7 + 1 = 358.
    EXPECT_EQ(nameCacheTarget(ItemKind::Patch, location->bankCode, location->number, WsModel::SR),
              NameCacheTarget({3, 7, 78}));

    // The same patch from the ROM shows bank 11 and names its own entry of the ROM list.
    const auto rom = patchLocation(WsDumpBuilder::patch(2, 7).message(), WsModel::SR);
    ASSERT_TRUE(rom);
    EXPECT_EQ(rom->displayBank, 11);
    EXPECT_EQ(nameCacheTarget(ItemKind::Patch, rom->bankCode, rom->number, WsModel::SR),
              NameCacheTarget({11, 7, 358}));

    // On the A/D, a bank code without a bank of the model shows nothing new and names no record.
    const auto foreign = patchLocation(WsDumpBuilder::patch(7, 7).message(), WsModel::AD);
    // An unknown bank does not make the dump unreadable: the location is still returned, just
    // without a bank to show. Callers therefore have to check displayBank separately.
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->displayBank, std::nullopt);
    EXPECT_EQ(nameCacheTarget(ItemKind::Patch, foreign->bankCode, foreign->number, WsModel::AD),
              std::nullopt);
}

TEST(PatchDumpDecoder, NameBlanks7FAndFF) {
    // The literal is split because a hexadecimal escape takes in all hex digits that follow:
    // written in one piece, the B would become part of the 7F escape. Five characters are given,
    // so ten of the fifteen are padding.
    const QByteArray dump = WsDumpBuilder::patch()
                                .name("A\x7f"
                                      "B\xff"
                                      "C")
                                .message();
    // The builder pads the name with 00, as the synthesizer does: blanks too.
    EXPECT_EQ(decodePatchName(dump), QString("A B C") + QString(10, u' '));
}

// All three readers check the length of the whole dump, even when the part they need is still
// there: the name and location are refused although only the last byte is gone.
TEST(PatchDumpDecoder, OneByteShortIsRefused) {
    QByteArray dump = WsDumpBuilder::patch(0, 1).name("Whole").message();
    // Proves the full dump is accepted, so the refusals below can come only from the byte cut off.
    ASSERT_TRUE(decodePatchDump(dump, WsModel::SR));
    dump.chop(1);
    EXPECT_EQ(patchLocation(dump, WsModel::SR), std::nullopt);
    EXPECT_EQ(decodePatchName(dump), std::nullopt);
    EXPECT_EQ(decodePatchDump(dump, WsModel::SR), std::nullopt);
    EXPECT_EQ(decodePatchDump(QByteArray(), WsModel::SR), std::nullopt);
}
