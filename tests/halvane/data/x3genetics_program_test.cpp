/*
 * Breeds 100 kid programs from a mother and a father record and checks their bytes against the
 * parents, the limits and the number of draws used. The helper breed() hands two made-up parents,
 * a list of 100 effect donors, a mode and the options to BreedProgramKids. The generator is passed
 * by reference and carries its state from one breeding to the next, so a test that needs known
 * results starts a new one, reseeds it or replaces its draws. The last test covers the functions
 * that rename, copy and edit finished kids.
 */
#include "halvane/data/ProgramGenetics.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

using namespace halvane;

namespace {

// Bred bytes 0 to 133, the reserved byte 134 and the 29 bytes of the effect block from 135 on: 134
// + 1 + 29.
constexpr int kRecordLength = 164;

// The bytes the breeding puts together again after breeding each byte on its own.
const std::set<int> kFixedUpBytes = {10, 11, 12, 13, 15, 16, 29, 41, 82, 85, 88, 129, 132};

// A program whose bred byte k holds value(k) (negative values stored + 256) and whose bytes
// 134..163 are `tail`, byte after byte.
QByteArray x3geneticsProgramProgram(const std::function<int(int)>& value, char tail) {
    // The fill only gives the record its length; the two loops overwrite all 164 bytes.
    QByteArray record(kRecordLength, tail);
    for (int k = 0; k < 134; ++k) {
        const int v = value(k);
        // A value of -1 is stored as 255. The cast keeps the low 8 bits, so the father's 321 for
        // byte 12, whose range ends at 429, is stored as 65.
        record[k] = static_cast<char>(v < 0 ? v + 256 : v);
    }
    // Adding k makes neighbouring bytes differ, so a block copied from a shifted place does not
    // compare equal. The sum may wrap: 99 + 163 = 262 is stored as 6.
    for (int k = 134; k < kRecordLength; ++k)
        record[k] = static_cast<char>(tail + k);
    return record;
}

// The parents take their range ends from the table under test and follow any change to it; the
// limits test pins some of its numbers by hand.
int lowOf(int k) {
    return ProgramGeneLimits()[std::size_t(k)].min;
}
int highOf(int k) {
    return ProgramGeneLimits()[std::size_t(k)].max;
}

// Two SINGLE parents: the mother a quarter of the way up every byte's range, the father three
// quarters, with oscillator 1 playing multisound 300 (44 in bank 1) in the mother.
QByteArray mother() {
    // The division cuts off: byte 0 with its range 32 to 127 becomes 32 + 95 / 4 = 55 here and 32
    // + 95 * 3 / 4 = 103 in the father. A range of width 1 gives both parents the same value.
    QByteArray record = x3geneticsProgramProgram([](int k) { return lowOf(k) + (highOf(k) - lowOf(k)) / 4; }, 0x10);
    record[10] = 0;
    record[12] = 44;
    record[13] = 1;
    return record;
}
QByteArray father() {
    // Multiplying first matters in integers, as 3 / 4 on its own would be 0 and put the father at
    // the low end.
    QByteArray record = x3geneticsProgramProgram([](int k) { return lowOf(k) + (highOf(k) - lowOf(k)) * 3 / 4; }, 0x40);
    record[10] = 1;
    return record;
}

// A mother list of 100 programs, each with an effect block of its own.
QList<QByteArray> motherList() {
    // The row number is the tail, so an effect block tells which row it came from. Row 16 shares
    // the tail 0x10 with the mother and therefore has her block. The name letter repeats after 26
    // rows and cannot identify a row.
    QList<QByteArray> list;
    for (int row = 0; row < 100; ++row)
        list.append(x3geneticsProgramProgram([row](int k) { return k == 0 ? 'A' + row % 26 : lowOf(k); }, char(row)));
    return list;
}

ProgramGeneOptions plainOptions() {
    ProgramGeneOptions options;
    options.excluded[11] = true; // always excluded, as the window keeps it
    return options;
}

// In a mode that draws, two calls with the same generator give different kids, because the second
// call goes on where the first stopped.
QList<QByteArray> breed(ProgramBreedMode mode, const ProgramGeneOptions& options,
                        GeneticsGenerator& generator, const QByteArray& mom = mother(),
                        const QByteArray& dad = father()) {
    return BreedProgramKids(mom, dad, motherList(), mode, options, generator);
}

// Going through unsigned char keeps a stored 255 at 255, where a signed plain char would give -1.
int storedByte(const QByteArray& record, int k) {
    return static_cast<unsigned char>(record[k]);
}

// The oscillator mode and both multisounds of a kid: bytes 10, 12, 13, 15 and 16.
std::vector<int> soundBytes(const QByteArray& kid) {
    return {storedByte(kid, 10), storedByte(kid, 12), storedByte(kid, 13), storedByte(kid, 15),
            storedByte(kid, 16)};
}

// A generator whose every draw is `r`.
GeneticsGenerator constantDraws(float r) {
    GeneticsGenerator generator;
    // The lambda holds its own copy of r, so the generator can be returned and used after this
    // function has ended.
    generator.setDrawSource([r] { return r; });
    return generator;
}

} // namespace

TEST(X3ProgramGeneLimits, EveryByteHasARangeAndOscillatorTwoMirrorsOscillatorOne) {
    const auto& limits = ProgramGeneLimits();
    // A width of at least 1 leaves each byte two values to breed between.
    for (int k = 0; k < kProgramBredBytes; ++k)
        EXPECT_GE(limits[std::size_t(k)].max - limits[std::size_t(k)].min, 1) << "byte " << k;
    // The second oscillator's bytes lie 47 after the first one's, so byte 87 is held against byte
    // 40 and byte 133 against byte 86.
    for (int k = 87; k < 134; ++k) {
        EXPECT_EQ(limits[std::size_t(k)].min, limits[std::size_t(k - 47)].min) << "byte " << k;
        EXPECT_EQ(limits[std::size_t(k)].max, limits[std::size_t(k - 47)].max) << "byte " << k;
    }

    const QStringList names = BuildGeneticsParameterNames();
    ASSERT_EQ(names.size(), kProgramBredBytes);
    struct Case {
        int k;
        const char* name;
        int min, max;
    };
    // These rows pin the table by hand, since the mirror check would also pass if both halves were
    // wrong alike. The pairs 41 and 88, 69 and 116, 82 and 129 are 47 apart and repeat their
    // ranges.
    const Case cases[] = {
        {0, " PROGRAM Name 0", 32, 127},
        {10, " OSCILLATOR MODE", 0, 2},
        {12, " OSC-1 MULTISOUND", 0, 429},
        {14, " OSC-1 OCTAVE", -2, 1},
        {29, " CUT MG WAVE Form", 0, 228},
        {41, " PMG1 WAVE Form", 0, 132},
        {69, " VDA1 EG TIME KBD TRACK ", 0, 99},
        {78, " VDF1 EG TIME K.T SW&POL", 0, 255},
        {82, " SEND C AND D", 0, 99},
        {85, " F-1:A-1 KBD TRACK MODE", 0, 15},
        {88, " PMG2 WAVE Form", 0, 132},
        {116, " VDA2 EG TIME KBD TRACK ", 0, 99},
        {129, " SEND C AND D", 0, 99},
        {133, " OSC-2 PANPOT", 0, 29},
        {134, " Reserved", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names[c.k], QString::fromLatin1(c.name)) << "byte " << c.k;
        EXPECT_EQ(limits[std::size_t(c.k)].min, c.min) << "byte " << c.k;
        EXPECT_EQ(limits[std::size_t(c.k)].max, c.max) << "byte " << c.k;
    }
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith(' ')) << name.toStdString();
}

TEST(X3ProgramBreeding, MorphWithoutGenesRunsFromTheMotherToTheFather) {
    // Morph takes no draws, so the state of this generator has no influence on the kids; the
    // position in the list alone decides the blend.
    GeneticsGenerator generator;
    const QList<QByteArray> kids = breed(ProgramBreedMode::Morph, plainOptions(), generator);
    ASSERT_EQ(kids.size(), 100);
    for (int k = 0; k < 134; ++k) {
        if (kFixedUpBytes.count(k)) continue;
        EXPECT_EQ(kids[0][k], mother()[k]) << "kid 0, byte " << k;
        EXPECT_EQ(kids[99][k], father()[k]) << "kid 99, byte " << k;
        // The bounds need gene values, not stored bytes: the mother's octave -2 is stored as 254
        // and the father's 0 as 0, which would turn the order round.
        const int low = std::min(ProgramGeneValue(mother(), k), ProgramGeneValue(father(), k));
        const int high = std::max(ProgramGeneValue(mother(), k), ProgramGeneValue(father(), k));
        EXPECT_GE(ProgramGeneValue(kids[50], k), low) << "kid 50, byte " << k;
        EXPECT_LE(ProgramGeneValue(kids[50], k), high) << "kid 50, byte " << k;
    }
    for (const QByteArray& kid : kids)
        ASSERT_EQ(kid.size(), kRecordLength);
}

TEST(X3ProgramBreeding, SignedBytesAndWholeMultisoundsSurviveMix) {
    // Octave -1 (stored 255) in the mother, 1 in the father; multisound 300 in both parents'
    // oscillators.
    QByteArray mom = mother(), dad = father();
    mom[14] = char(255);
    dad[14] = 1;
    for (QByteArray* parent : {&mom, &dad}) {
        (*parent)[10] = 1;
        (*parent)[12] = (*parent)[15] = 44;
        (*parent)[13] = (*parent)[16] = 1;
    }
    GeneticsGenerator generator;
    const QList<QByteArray> kids = breed(ProgramBreedMode::Mix, plainOptions(), generator, mom, dad);
    std::set<int> octaves;
    for (const QByteArray& kid : kids) {
        // The stored bytes are collected as they are, so an octave -1 that was clamped or averaged
        // would show up as a value other than 1 and 255.
        octaves.insert(storedByte(kid, 14));
        // 256 * 1 + 44 = 300. Both parents agree on both multisounds, so any other pair of bytes
        // means that a number was split or cut on its way through the breeding.
        ASSERT_EQ(soundBytes(kid), (std::vector<int>{1, 44, 1, 44, 1}));
    }
    EXPECT_EQ(octaves, (std::set<int>{1, 255})) << "each kid takes one parent's octave, -1 kept";
}

TEST(X3ProgramBreeding, MutateTakesAValueBetweenTheParents) {
    GeneticsGenerator generator;
    const QList<QByteArray> kids = breed(ProgramBreedMode::Mutate, plainOptions(), generator);
    std::set<int> namesSeen;
    for (const QByteArray& kid : kids) {
        for (int k = 0; k < 134; ++k) {
            if (kFixedUpBytes.count(k)) continue;
            const int m = ProgramGeneValue(mother(), k), f = ProgramGeneValue(father(), k);
            EXPECT_GE(ProgramGeneValue(kid, k), std::min(m, f)) << "byte " << k;
            EXPECT_LE(ProgramGeneValue(kid, k), std::max(m, f)) << "byte " << k;
        }
        namesSeen.insert(storedByte(kid, 0));
    }
    // Byte 0 is 55 in the mother and 103 in the father. Taking one parent or the other could show
    // two values at most, so a third must come from between them.
    EXPECT_GT(namesSeen.size(), 2u) << "values from inside the range, not only the ends";
}

TEST(X3ProgramBreeding, ExcludedBytesKeepTheMothersValueInEveryMode) {
    QByteArray mom = mother();
    mom[14] = char(255); // octave -1
    ProgramGeneOptions options = plainOptions();
    // Mode and multisound (10, 12 and 13) are excluded too, so the step that puts these bytes
    // together again has to respect the exclusion as well as the breeding of single bytes.
    for (int k : {0, 10, 12, 13, 14, 20, 50, 133})
        options.excluded[std::size_t(k)] = true;
    for (ProgramBreedMode mode : {ProgramBreedMode::Mix, ProgramBreedMode::Morph, ProgramBreedMode::Mutate,
                                  ProgramBreedMode::Generate}) {
        GeneticsGenerator generator;
        const QList<QByteArray> kids = breed(mode, options, generator, mom);
        // Byte 11 joins the list here because plainOptions() already excludes it.
        for (const QByteArray& kid : kids)
            for (int k : {0, 10, 11, 12, 13, 14, 20, 50, 133})
                ASSERT_EQ(kid[k], mom[k]) << "mode " << int(mode) << ", byte " << k;
    }
}

TEST(X3ProgramBreeding, DrumKidsBecomeKitsUnlessConvertedToMultisounds) {
    // Generate with every draw 0.75: mode Int(3 × 0.75) = 2 (DRUMS), multisounds Int(430 × 0.75) = 322.
    struct Case {
        bool drumToMultisounds;
        std::vector<int> sound; // bytes 10, 12, 13, 15, 16
    };
    // A DRUMS kid has its kit 322 / 37 = 8 in byte 12 and zeros in the other three multisound
    // bytes. A converted kid gets mode 1 and the multisound 322 on both oscillators, 66 in bank 1.
    const Case cases[] = {
        {false, {2, 322 / 37, 0, 0, 0}},
        {true, {1, 322 - 256, 1, 322 - 256, 1}},
    };
    for (const Case& c : cases) {
        ProgramGeneOptions options = plainOptions();
        options.set(ProgramGene::DrumToMultisounds, c.drumToMultisounds);
        GeneticsGenerator generator = constantDraws(0.75f);
        const QList<QByteArray> kids = breed(ProgramBreedMode::Generate, options, generator);
        for (const QByteArray& kid : kids)
            ASSERT_EQ(soundBytes(kid), c.sound) << c.drumToMultisounds;
    }
}

// A DRUMS parent's byte 12 is its kit: a kid takes it as it is, and a kit bred between two kits stays
// a kit; only a multisound number becomes a kit by division (300 \ 37 = 8).
TEST(X3ProgramBreeding, DrumKidsPlayTheirParentsKitsAndDivideOnlyAMultisound) {
    // The kit needs byte 12 alone. The mother brings a 1 in byte 13 from her multisound 300, so it
    // is cleared to give the record the same form as a bred drum kid.
    const auto drums = [](QByteArray record, int kit) {
        record[10] = 2;
        record[12] = char(kit);
        record[13] = 0;
        return record;
    };
    using Sound = std::pair<int, int>; // bytes 10 and 12
    // Each set holds exactly the pairs that the 100 kids must show between them. Mode and byte 12
    // are bred apart, so a mother with kit 5 and a father with multisound 300 give four pairs: kit
    // 5 or 300 / 37 = 8 in mode 2, and number 5 or the low byte 44 in mode 0.
    const struct {
        const char* what;
        ProgramBreedMode mode;
        QByteArray father;
        std::set<Sound> sounds;
    } cases[] = {
        {"Mix of kits 5 and 7", ProgramBreedMode::Mix, drums(father(), 7), {{2, 5}, {2, 7}}},
        {"Morph of kits 5 and 7", ProgramBreedMode::Morph, drums(father(), 7), {{2, 5}, {2, 6}, {2, 7}}},
        {"Mutate of kits 5 and 7", ProgramBreedMode::Mutate, drums(father(), 7), {{2, 5}, {2, 6}, {2, 7}}},
        {"FX Wiz of kit 5", ProgramBreedMode::FxWiz, drums(father(), 7), {{2, 5}}},
        // The SINGLE father plays multisound 300 (44 in bank 1).
        {"Mix of kit 5 and multisound 300",
         ProgramBreedMode::Mix,
         [] {
             QByteArray record = father();
             record[10] = 0;
             record[12] = 44;
             record[13] = 1;
             return record;
         }(),
         {{2, 5}, {2, 300 / 37}, {0, 5}, {0, 44}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new generator repeats the same draws on every run. The exact sets rely on this, as
        // each listed pair has to turn up among 100 kids.
        GeneticsGenerator generator;
        const QList<QByteArray> kids = breed(c.mode, plainOptions(), generator, drums(mother(), 5), c.father);
        ASSERT_EQ(kids.size(), 100);
        std::set<Sound> sounds;
        for (const QByteArray& kid : kids) {
            sounds.insert({storedByte(kid, 10), storedByte(kid, 12)});
            if (storedByte(kid, 10) == 2)
                ASSERT_EQ(soundBytes(kid), (std::vector<int>{2, storedByte(kid, 12), 0, 0, 0}));
        }
        EXPECT_EQ(sounds, c.sounds);
        // Morph ties the kit to the kid's place in the list, so single kids can be checked here;
        // in the drawing modes only the set as a whole is known.
        if (c.mode == ProgramBreedMode::Morph) {
            EXPECT_EQ(storedByte(kids[0], 12), 5);
            EXPECT_EQ(storedByte(kids[50], 12), 6);
            EXPECT_EQ(storedByte(kids[99], 12), 7);
        }
    }
}

TEST(X3ProgramBreeding, SendAndTrackBytesAreTheMothersAndABadSecondSendBecomes66) {
    struct Case {
        int mothers129, kids129;
    };
    // 10 and 15 are replaced while their neighbours 9 and 16 are kept. Generate draws from the
    // limits instead of the parents, so a byte that equals the mother's in all 100 kids was copied
    // from her.
    for (const Case c : {Case{9, 9}, Case{10, 66}, Case{15, 66}, Case{16, 16}, Case{83, 83}}) {
        QByteArray mom = mother();
        mom[129] = char(c.mothers129);
        // 12 lies between the replaced values 10 and 15, so keeping it here shows that the
        // replacement is limited to byte 129.
        mom[82] = 12; // the first oscillator's send is never replaced
        mom[85] = 7;
        mom[132] = 13;
        GeneticsGenerator generator;
        for (const QByteArray& kid : breed(ProgramBreedMode::Generate, plainOptions(), generator, mom)) {
            ASSERT_EQ(storedByte(kid, 129), c.kids129) << c.mothers129;
            ASSERT_EQ(storedByte(kid, 82), 12);
            ASSERT_EQ(storedByte(kid, 85), 7);
            ASSERT_EQ(storedByte(kid, 132), 13);
        }
    }
}

TEST(X3ProgramBreeding, KidsKeepTheMothersTailUnlessAnEffectIsTakenFromTheMotherList) {
    const QList<QByteArray> rows = motherList();
    GeneticsGenerator generator;
    for (const QByteArray& kid : breed(ProgramBreedMode::Mix, plainOptions(), generator))
        ASSERT_EQ(kid.mid(134), mother().mid(134));

    // FX Wiz: kid n takes the effect block of row n; the reserved byte stays the mother's.
    const QList<QByteArray> wizKids = breed(ProgramBreedMode::FxWiz, plainOptions(), generator);
    for (int n = 0; n < 100; ++n) {
        EXPECT_EQ(wizKids[n].mid(135), rows[n].mid(135)) << "kid " << n;
        EXPECT_EQ(wizKids[n][134], mother()[134]);
        EXPECT_EQ(wizKids[n].left(134), wizKids[0].left(134)) << "FX Wiz keeps the mother's bytes";
    }

    // "Daddy is an alcoholic": a drawn row's block; a row past the end of the list keeps the mother's.
    ProgramGeneOptions alcoholic = plainOptions();
    alcoholic.set(ProgramGene::DaddyIsAnAlcoholic, true);
    std::set<QByteArray> blocks;
    for (const QByteArray& kid : breed(ProgramBreedMode::Mix, alcoholic, generator)) {
        // A kid that kept the mother's block would also be found in the list, as row 16. The count
        // of more than 10 different blocks below is what shows that rows are really drawn.
        bool fromList = false;
        for (const QByteArray& row : rows)
            fromList = fromList || kid.mid(135) == row.mid(135);
        EXPECT_TRUE(fromList);
        blocks.insert(kid.mid(135));
    }
    EXPECT_GT(blocks.size(), 10u);
    // The draw is scaled by 100 and not by the length of the list: 0.5 gives row 50, one past the
    // last row 49. Scaled by 50 it would give row 25 and change the block.
    GeneticsGenerator late = constantDraws(0.5f); // row 50
    const QList<QByteArray> shortList = rows.mid(0, 50);
    for (const QByteArray& kid :
         BreedProgramKids(mother(), father(), shortList, ProgramBreedMode::Mix, alcoholic, late))
        ASSERT_EQ(kid.mid(134), mother().mid(134));
}

TEST(X3ProgramBreeding, DrawsAreTakenOnlyWhereAStepSaysSo) {
    struct Case {
        ProgramBreedMode mode;
        std::vector<ProgramGene> genes;
        int excludedExtra; // excluded bytes besides 11
        int drawsPerKid;
    };
    // Mix, Mutate and Generate take one draw for each byte that is not excluded: 135 bytes less
    // byte 11 make 134, and four more exclusions leave 130. MadCowDisease and Chaos draw for all
    // 135 bytes, excluded or not, hence 270 for the two. DaddyIsAnAlcoholic adds one draw for the
    // row, while Depression and Dolly add none. The last case comes to 405 draws per kid.
    const Case cases[] = {
        {ProgramBreedMode::Mix, {}, 0, 134},
        {ProgramBreedMode::Mix, {}, 4, 130},
        {ProgramBreedMode::Morph, {}, 0, 0},
        {ProgramBreedMode::Mutate, {}, 4, 130},
        {ProgramBreedMode::Generate, {ProgramGene::Depression, ProgramGene::Dolly}, 0, 134},
        {ProgramBreedMode::FxWiz, {}, 0, 0},
        {ProgramBreedMode::FxWiz, {ProgramGene::DaddyIsAnAlcoholic}, 0, 1},
        {ProgramBreedMode::Morph, {ProgramGene::MadCowDisease, ProgramGene::Chaos}, 4, 270},
        {ProgramBreedMode::Mix,
         {ProgramGene::MadCowDisease, ProgramGene::Chaos, ProgramGene::DaddyIsAnAlcoholic},
         0,
         135 + 135 + 134 + 1},
    };
    for (const Case& c : cases) {
        ProgramGeneOptions options = plainOptions();
        for (ProgramGene gene : c.genes)
            options.set(gene, true);
        // Bytes 20 to 23 do not overlap byte 11, so each of them takes away one further draw.
        for (int k = 0; k < c.excludedExtra; ++k)
            options.excluded[std::size_t(20 + k)] = true;
        int draws = 0;
        GeneticsGenerator generator;
        // The values run from 0 to 96 / 97 and stay below 1, as a scaled draw of 1 would land past
        // the end of its range. The source refers to draws, which is declared before the generator
        // and so outlives it.
        generator.setDrawSource([&draws] { return float(++draws % 97) / 97.0f; });
        breed(c.mode, options, generator);
        EXPECT_EQ(draws, 100 * c.drawsPerKid) << "mode " << int(c.mode) << ", " << c.genes.size() << " genes";
    }
}

TEST(X3ProgramBreeding, TheSameSeedGivesTheSameKidsAndTheNextBreedingOthers) {
    ProgramGeneOptions options = plainOptions();
    options.set(ProgramGene::Chaos, true);
    GeneticsGenerator first, second;
    const QList<QByteArray> firstRun = breed(ProgramBreedMode::Mix, options, first);
    EXPECT_EQ(firstRun, breed(ProgramBreedMode::Mix, options, second)) << "every start draws the same";
    EXPECT_NE(firstRun, breed(ProgramBreedMode::Mix, options, first)) << "the generator goes on";

    // By now first has bred twice and second once, so their states differ. The next two breedings
    // match only if the seed replaces the whole state.
    first.reseed(7);
    second.reseed(7);
    EXPECT_EQ(breed(ProgramBreedMode::Generate, options, first),
              breed(ProgramBreedMode::Generate, options, second));
}

TEST(X3ProgramBreeding, GenerateAndChaosKeepEveryBredByteWithinItsLimits) {
    // The two low bits of genes switch one gene each, so 0 to 3 covers every combination of the
    // two.
    for (int genes = 0; genes < 4; ++genes) {
        ProgramGeneOptions options = plainOptions();
        options.set(ProgramGene::Chaos, genes & 1);
        options.set(ProgramGene::DrumToMultisounds, genes & 2);
        GeneticsGenerator generator;
        for (const QByteArray& kid : breed(ProgramBreedMode::Generate, options, generator)) {
            for (int k = 0; k < 134; ++k) {
                // These four bytes are taken from the mother, with 66 put in for some values of
                // byte 129, and so say nothing about the drawn values.
                if (k == 82 || k == 85 || k == 129 || k == 132) continue;
                ASSERT_GE(ProgramGeneValue(kid, k), lowOf(k)) << "byte " << k;
                ASSERT_LE(ProgramGeneValue(kid, k), highOf(k)) << "byte " << k;
            }
            EXPECT_LE(storedByte(kid, 11), 1);
        }
    }
}

TEST(X3ProgramBreeding, ParentsOfAnotherLengthGiveNoKids) {
    GeneticsGenerator generator;
    // The mother is one byte short here and the father one byte too long in the next call, each
    // beside a partner of the right length, so neither check can hide behind the other.
    EXPECT_TRUE(breed(ProgramBreedMode::Mix, plainOptions(), generator, mother().left(163)).isEmpty());
    EXPECT_TRUE(breed(ProgramBreedMode::Mix, plainOptions(), generator, mother(), father() + 'x').isEmpty());
}

TEST(X3ProgramKidRecords, RenameAllPasteEffectAndRandomizeMultisounds) {
    QList<QByteArray> kids = ProgramKidCopies(mother());
    ASSERT_EQ(kids.size(), 100);

    // The last two of the 10 name bytes take the kid's index and the text is cut or padded to the
    // 8 before them, so a name of 14 characters ends up as Long Nam and 07.
    RenameAllProgramKids(kids, QString());
    EXPECT_EQ(kids[0].left(10), QByteArray("        00"));
    EXPECT_EQ(kids[99].left(10), QByteArray("        99"));
    RenameAllProgramKids(kids, QStringLiteral("Long Name Here"));
    EXPECT_EQ(kids[7].left(10), QByteArray("Long Nam07"));
    EXPECT_EQ(kids[7].mid(10), mother().mid(10));
    EXPECT_EQ(ProgramKidName(QStringLiteral("Pad")), QByteArray("Pad       "));

    // The effect block sits after an entry's 80-character description.
    const QByteArray entry = QByteArray(80, 'd') + QByteArray(29, 'E');
    // A full entry has 80 + 29 = 109 characters. One fewer must leave the kids alone, not write a
    // block with its last byte missing.
    PasteEffectToProgramKids(kids, entry.left(108));
    EXPECT_EQ(kids[3].mid(135), mother().mid(135)) << "a clipboard of 108 characters changes nothing";
    PasteEffectToProgramKids(kids, entry);
    EXPECT_EQ(kids[3].mid(135), QByteArray(29, 'E'));
    EXPECT_EQ(kids[3].size(), 164);

    struct Case {
        ProgramKidOscillators which;
        std::vector<int> sound; // bytes 10, 12, 13, 15, 16
    };
    // Every draw 0.75: multisound Int(430 × 0.75) = 322, low byte 66 in bank 1.
    const Case cases[] = {
        {ProgramKidOscillators::Osc1, {0, 66, 1, 15, 0}},
        {ProgramKidOscillators::Osc2, {1, 44, 1, 66, 1}},
        {ProgramKidOscillators::Both, {1, 66, 1, 66, 1}},
    };
    // Osc1 comes out in mode 0, the other two in mode 1. Osc2 leaves the mother's 300 on the first
    // oscillator, still 44 in bank 1.
    for (const Case& c : cases) {
        QList<QByteArray> some = ProgramKidCopies(mother());
        // The 15 marks the second oscillator's low byte, so the Osc1 case can show that it is left
        // alone.
        for (QByteArray& kid : some)
            kid[15] = 15;
        GeneticsGenerator generator = constantDraws(0.75f);
        RandomizeProgramKidMultisounds(some, c.which, generator);
        for (const QByteArray& kid : some)
            ASSERT_EQ(soundBytes(kid), c.sound) << int(c.which);
    }

    // "Apply FX Wiz to Kids": each kid draws its row; a row the list does not hold keeps the kid's.
    GeneticsGenerator row5 = constantDraws(0.05f);
    // 0.05 of 100 rows is row 5 for every kid, so any kid can be checked. The row's block replaces
    // the one pasted above.
    ApplyFxWizToProgramKids(kids, motherList(), row5);
    EXPECT_EQ(kids[42].mid(135), motherList()[5].mid(135));
    GeneticsGenerator row60 = constantDraws(0.6f);
    QList<QByteArray> copies = ProgramKidCopies(mother());
    // Row 60 is the first one that a list of 60 rows lacks; scaled by 60 the draw would give row
    // 36. Fresh copies are used so that an unchanged kid equals the mother.
    ApplyFxWizToProgramKids(copies, motherList().mid(0, 60), row60);
    EXPECT_EQ(copies[0], mother());

    EXPECT_EQ(ProgramKidsFromList(motherList()).size(), 100);
    // A list of fewer than 100 programs is taken as it is and not filled up.
    EXPECT_EQ(ProgramKidsFromList(motherList().mid(0, 3)), motherList().mid(0, 3));
}
