// What each gene of the program breeding does to the kids, on small parents whose expected kids
// are worked out by hand from the rules: draws come from a scripted source, so every value below is
// the rule applied to known numbers.
#include "halvane/data/ProgramGenetics.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <vector>

using namespace halvane;

namespace {

constexpr int kX3geneticsProgramGenesRecordLength = 164;

// A program whose bred bytes all sit at their minimum (bytes 134..163 a tail of its own), with
// `values` (byte, value; negative values stored + 256) on top.
QByteArray program(std::initializer_list<std::pair<int, int>> values) {
    QByteArray record(kX3geneticsProgramGenesRecordLength, '\0');
    for (int k = 0; k < 134; ++k) {
        const int low = ProgramGeneLimits()[std::size_t(k)].min;
        record[k] = static_cast<char>(low < 0 ? low + 256 : low);
    }
    for (int k = 134; k < kX3geneticsProgramGenesRecordLength; ++k)
        record[k] = static_cast<char>(k);
    for (const auto& [k, v] : values)
        record[k] = static_cast<char>(v < 0 ? v + 256 : v);
    return record;
}

int stored(const QByteArray& record, int k) {
    return static_cast<unsigned char>(record[k]);
}

// Draws that repeat `pattern` in order, one value per draw.
GeneticsGenerator scripted(std::vector<float> pattern) {
    GeneticsGenerator generator;
    generator.setDrawSource([pattern, next = std::size_t(0)]() mutable {
        const float r = pattern[next];
        next = (next + 1) % pattern.size();
        return r;
    });
    return generator;
}

QList<QByteArray> x3geneticsProgramGenesBreed(const QByteArray& mother, const QByteArray& father, ProgramBreedMode mode,
                        const ProgramGeneOptions& options, GeneticsGenerator generator) {
    return BreedProgramKids(mother, father, {}, mode, options, generator);
}

// Byte k of every kid, as stored.
void expectEveryKid(const QList<QByteArray>& kids, const std::map<int, int>& expected) {
    ASSERT_EQ(kids.size(), 100);
    for (int j = 0; j < kids.size(); ++j)
        for (const auto& [k, v] : expected)
            ASSERT_EQ(stored(kids[j], k), v) << "kid " << j << ", byte " << k;
}

// Bytes of simple levels and ranges: 0 a name character (32..127), 14 the octave (-2..1),
// 19 detune (-50..50), 20 delay (0..99), 21 a level (-99..99).
const QByteArray kMother = program({{0, 'M'}, {14, -1}, {19, -20}, {20, 10}, {21, -30}});
const QByteArray kFather = program({{0, 'F'}, {14, 1}, {19, 40}, {20, 70}, {21, 45}});

} // namespace

TEST(X3ProgramGenes, MixTakesTheFatherAboveOneHalfAndTheMotherUpToIt) {
    const std::map<int, int> mothers = {{0, 'M'}, {14, 255}, {19, 236}, {20, 10}, {21, 226}};
    const std::map<int, int> fathers = {{0, 'F'}, {14, 1}, {19, 40}, {20, 70}, {21, 45}};
    const struct {
        float r;
        const std::map<int, int>& kid;
    } cases[] = {{0.25f, mothers}, {0.5f, mothers}, {0.5001f, fathers}, {0.75f, fathers}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        expectEveryKid(x3geneticsProgramGenesBreed(kMother, kFather, ProgramBreedMode::Mix, {}, scripted({c.r})), c.kid);
    }
}

TEST(X3ProgramGenes, ChaosDrawsTheMothersSideWithinEachBytesLimits) {
    // Per byte the Chaos draw, then Mix's. Chaos 0.375: Int((max - min + 1) × 0.375 + min):
    // byte 0 Int(96 × 0.375 + 32) = 68, byte 14 Int(-0.5) = -1, byte 19 Int(101 × 0.375 - 50) = -13,
    // byte 20 Int(37.5) = 37, byte 21 Int(74.625 - 99) = -25; the sends 82, 129 take 37 and the
    // track modes 85, 132 Int(16 × 0.375) = 6, whichever parent Mix takes.
    ProgramGeneOptions chaos;
    chaos.set(ProgramGene::Chaos, true);
    const std::map<int, int> sends = {{82, 37}, {129, 37}, {85, 6}, {132, 6}};
    std::map<int, int> chaosMother = {{0, 68}, {14, 255}, {19, 243}, {20, 37}, {21, 231}};
    chaosMother.insert(sends.begin(), sends.end());
    std::map<int, int> father = {{0, 'F'}, {14, 1}, {19, 40}, {20, 70}, {21, 45}};
    father.insert(sends.begin(), sends.end());
    expectEveryKid(x3geneticsProgramGenesBreed(kMother, kFather, ProgramBreedMode::Mix, chaos, scripted({0.375f, 0.25f})),
                   chaosMother);
    expectEveryKid(x3geneticsProgramGenesBreed(kMother, kFather, ProgramBreedMode::Mix, chaos, scripted({0.375f, 0.75f})), father);
}

TEST(X3ProgramGenes, MadCowDiseaseDrawsTheFathersSideAndTheClampBoundsIt) {
    // Per byte the Mad Cow draw, then Mix's (0.75: the father's side). Int(199 × r - 99):
    // 0.125 gives Int(-74.125) = -75, 0.625 gives Int(25.375) = 25; each clamped to its byte.
    ProgramGeneOptions madCow;
    madCow.set(ProgramGene::MadCowDisease, true);
    const struct {
        float r;
        std::map<int, int> kid;
    } cases[] = {
        {0.125f, {{0, 32}, {14, 254}, {19, 206}, {20, 0}, {21, 181}}},
        {0.625f, {{0, 32}, {14, 1}, {19, 25}, {20, 25}, {21, 25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        expectEveryKid(x3geneticsProgramGenesBreed(kMother, kFather, ProgramBreedMode::Mix, madCow, scripted({c.r, 0.75f})), c.kid);
    }
    // Mix taking the mother's side leaves the drawn father unseen.
    expectEveryKid(x3geneticsProgramGenesBreed(kMother, kFather, ProgramBreedMode::Mix, madCow, scripted({0.125f, 0.25f})),
                   {{0, 'M'}, {14, 255}, {19, 236}, {20, 10}, {21, 226}});
}

TEST(X3ProgramGenes, BrokenFamilyHomeStepsEachByteByItsOwnRange) {
    // Morph: kid j = m + Int((f - m) × s), s = j / 99, or j / (max - min) with the gene; clamped.
    // Byte 18 (interval -12..12) runs 0 to 5, byte 21 (-99..99) 0 to 50.
    const QByteArray mother = program({{18, 0}, {21, 0}});
    const QByteArray father = program({{18, 5}, {21, 50}});
    ProgramGeneOptions broken;
    broken.set(ProgramGene::BrokenFamilyHome, true);
    const QList<QByteArray> plainKids =
        x3geneticsProgramGenesBreed(mother, father, ProgramBreedMode::Morph, {}, GeneticsGenerator());
    const QList<QByteArray> brokenKids =
        x3geneticsProgramGenesBreed(mother, father, ProgramBreedMode::Morph, broken, GeneticsGenerator());
    ASSERT_EQ(plainKids.size(), 100);
    ASSERT_EQ(brokenKids.size(), 100);
    const struct {
        int j;
        int plain18, broken18, plain21, broken21;
    } cases[] = {
        {0, 0, 0, 0, 0},     {10, 0, 2, 5, 2}, // 5 × 10/24 = 2.08; 50 × 10/198 = 2.53
        {24, 1, 5, 12, 6},                     // 5 × 24/24 = 5; 50 × 24/198 = 6.06
        {48, 2, 10, 24, 12},                   // 5 × 48/24 = 10
        {99, 5, 12, 50, 25},                   // 5 × 99/24 = 20.6, clamped to 12; 50 × 99/198 = 25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.j);
        EXPECT_EQ(stored(plainKids[c.j], 18), c.plain18);
        EXPECT_EQ(stored(brokenKids[c.j], 18), c.broken18);
        EXPECT_EQ(stored(plainKids[c.j], 21), c.plain21);
        EXPECT_EQ(stored(brokenKids[c.j], 21), c.broken21);
    }
}

TEST(X3ProgramGenes, DepressionReadsExcludedBytesSignedUnlessDollyOrASwitchByte) {
    // Mother bytes 0 (name), 30 (0..99), 78 (switches, read as stored) and 79 (switches) hold 200,
    // all four excluded; Mix takes the father's side of the included bytes (draws 0.75).
    const QByteArray mother = program({{0, 200}, {30, 200}, {78, 200}, {79, 200}, {20, 10}});
    const QByteArray father = program({{20, 70}});
    const struct {
        const char* name;
        std::vector<ProgramGene> genes;
        std::map<int, int> kid;
    } cases[] = {
        // The mother's 200, clamped: the name's maximum 127, byte 30's 99.
        {"no gene", {}, {{0, 127}, {30, 99}, {78, 200}, {79, 200}, {20, 70}}},
        {"Dolly alone", {ProgramGene::Dolly}, {{0, 127}, {30, 99}, {78, 200}, {79, 200}, {20, 70}}},
        // 200 read as -56, clamped to each minimum; byte 78 is read as stored.
        {"Depression", {ProgramGene::Depression}, {{0, 32}, {30, 0}, {78, 200}, {79, 0}, {20, 70}}},
        {"Depression and Dolly",
         {ProgramGene::Depression, ProgramGene::Dolly},
         {{0, 127}, {30, 99}, {78, 200}, {79, 200}, {20, 70}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramGeneOptions options;
        for (int k : {0, 30, 78, 79})
            options.excluded[std::size_t(k)] = true;
        for (ProgramGene gene : c.genes)
            options.set(gene, true);
        expectEveryKid(x3geneticsProgramGenesBreed(mother, father, ProgramBreedMode::Mix, options, scripted({0.75f})), c.kid);
    }
}

TEST(X3ProgramGenes, AKeptDrumKitStaysTheMothersAndABredMultisoundBecomesAKit) {
    // A DRUMS mother playing kit 5; a SINGLE mother playing multisound 300 (44 in bank 1).
    const QByteArray drumMother = program({{10, 2}, {12, 5}});
    const QByteArray singleMother = program({{10, 0}, {12, 44}, {13, 1}});
    const QByteArray father = program({{10, 1}, {12, 100}, {15, 7}});
    const struct {
        const char* name;
        const QByteArray& mother;
        ProgramBreedMode mode;
        std::vector<int> excluded;
        std::vector<ProgramGene> genes;
        int kit; // byte 12 of every kid, which plays DRUMS with bytes 13, 15, 16 at 0
    } cases[] = {
        {"FX Wiz", drumMother, ProgramBreedMode::FxWiz, {}, {}, 5},
        {"Mix, mode and multisound excluded", drumMother, ProgramBreedMode::Mix, {10, 12, 13}, {}, 5},
        {"Generate, mode and multisound excluded",
         drumMother,
         ProgramBreedMode::Generate,
         {10, 12, 13},
         {},
         5},
        {"Depression, multisound excluded",
         drumMother,
         ProgramBreedMode::Mix,
         {10, 12, 13},
         {ProgramGene::Depression},
         5},
        // Draws 0.75: Chaos gives mode Int(3 × 0.75) = 2 and multisound Int(430 × 0.75) = 322, kit 322 \ 37.
        {"FX Wiz with Chaos", drumMother, ProgramBreedMode::FxWiz, {}, {ProgramGene::Chaos}, 322 / 37},
        {"Generate, a SINGLE mother's multisound kept",
         singleMother,
         ProgramBreedMode::Generate,
         {12, 13},
         {},
         300 / 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramGeneOptions options;
        for (int k : c.excluded)
            options.excluded[std::size_t(k)] = true;
        for (ProgramGene gene : c.genes)
            options.set(gene, true);
        expectEveryKid(x3geneticsProgramGenesBreed(c.mother, father, c.mode, options, scripted({0.75f})),
                       {{10, 2}, {12, c.kit}, {13, 0}, {15, 0}, {16, 0}});
    }
}
