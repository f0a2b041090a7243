/*
 * Tests how combination records of 136 bytes are bred, redrawn, renamed and packed into a bank.
 * Most tests put chosen random draws in a queue, run one kid through the generator and compare
 * single bytes of the result with values worked out by hand. The fixture swaps the draw source of
 * the shared generator for that queue and takes it out again afterwards. Two tests go back to the
 * generator's own draws and check ranges, sizes and untouched bytes instead of exact values.
 */
#include "halvane/data/CombinationGenetics.h"
#include "halvane/data/GeneticsGenerator.h"
#include "halvane/data/NameTables.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

namespace {

using namespace halvane;

// Offsets of timbre t's fields in a combination record.
constexpr int timbreByte(int timbre, int field) {
    // The eight timbres of 12 bytes follow a 40-byte head: timbre 2, field 10 is byte 40 + 24 + 10
    // = 74, and timbre 7, field 11 is byte 135, the last one. Timbres count from 0 here.
    return 40 + 12 * timbre + field;
}

// A parent whose every byte differs from its neighbours; timbre 2 is switched off and external on
// channel 5 with the damper filter, so the rules' changes to those bits show.
QByteArray parentRecord() {
    QByteArray record(136, '\0');
    // A step of 37 modulo 256 repeats no value within 136 bytes, so a byte copied to or from the
    // wrong place shows up.
    for (int k = 0; k < 136; ++k)
        record[k] = char((k * 37 + 11) & 0xFF);
    record.replace(0, 10, "PARENT    ");
    // The top two bits hold the bank group, here 1, and the low four the filters, here 2.
    record[timbreByte(2, 10)] = char(0x42); // ROM, damper
    // 0x20 marks external, 0x10 marks off, and the low four bits are the channel.
    record[timbreByte(2, 11)] = char(0x35); // external, off, channel 5
    return record;
}

// A draw that gives `value` in a limit row of `minimum`..`maximum`.
float drawFor(int value, int minimum, int maximum) {
    // Aims at the middle of the value's equal share of 0..1, so float rounding cannot tip it into
    // a neighbour: -1 in -2..2 is the second of five shares and gives 1.5 / 5 = 0.3.
    return float((value - minimum + 0.5) / double(maximum - minimum + 1));
}

// The generator answers with the queued draws, then with 0; the test fails if more were taken.
class X3CombinationGenetics : public testing::Test {
protected:
    void SetUp() override {
        geneticsGenerator().setDrawSource([this] {
            // Draws answered with 0 after the queue ran dry are counted too, so comparing
            // drawsTaken reveals surplus draws.
            ++drawsTaken;
            if (queued.empty()) return 0.0f;
            const float r = queued.front();
            queued.pop_front();
            return r;
        });
    }
    // The installed lambda holds this fixture's address, so it has to go before the fixture does.
    void TearDown() override { geneticsGenerator().setDrawSource({}); }

    // Both lists hold indexes from 0, so timbre 2 is the one shown to users as the third; whatever
    // is not listed stays unticked.
    static CombinationGeneChoice choose(std::initializer_list<int> timbres, std::initializer_list<int> genes,
                                        int channel = 0) {
        CombinationGeneChoice choice;
        for (int t : timbres)
            choice.timbres[std::size_t(t)] = true;
        for (int g : genes)
            choice.parameters[std::size_t(g)] = true;
        choice.channel = channel;
        return choice;
    }
    // One kid of `parent` randomized with the queued draws.
    QByteArray oneKid(const QByteArray& parent, const CombinationGeneChoice& choice) {
        // Goes through the same work values a breeding run uses but makes a single kid, so the
        // queue needs draws for that one only.
        CombinationWorkValues values = combinationWorkValues(parent);
        RandomizeCombinationKid(values, choice, designedCombinationGeneLimits());
        return combinationRecordOf(values);
    }

    std::deque<float> queued;
    int drawsTaken = 0;
};

TEST_F(X3CombinationGenetics, ProgramsOfTimbreThreeChangeOnlyItsProgramBankGroupAndMode) {
    // Real draws are wanted here, as 100 kids must spread over the bank groups; the fixed seed
    // makes each run draw the same.
    geneticsGenerator().setDrawSource({});
    geneticsGenerator().reseed(7);
    const QByteArray parent = parentRecord();
    const QList<QByteArray> kids =
        BreedCombinationKids(parent, choose({2}, {CombinationGene::Programs}), designedCombinationGeneLimits());
    ASSERT_EQ(kids.size(), 100);
    std::set<int> groups;
    for (int n = 0; n < kids.size(); ++n) {
        SCOPED_TRACE(n);
        const QByteArray& kid = kids[n];
        ASSERT_EQ(kid.size(), 136);
        for (int k = 0; k < 136; ++k) {
            // Choosing a program may touch three bytes: the program number, the bank group and the
            // mode with its channel.
            if (k != timbreByte(2, 0) && k != timbreByte(2, 10) && k != timbreByte(2, 11)) {
                ASSERT_EQ(kid[k], parent[k]) << "byte " << k;
            }
        }
        const int program = quint8(kid[timbreByte(2, 0)]);
        const int group = quint8(kid[timbreByte(2, 10)]);
        EXPECT_EQ(group % 16, 0x02) << "the filters stay";
        EXPECT_TRUE(group / 64 <= 2 && group % 64 < 16);
        // The groups hold 200, 200 and 136 programs, so the highest number is 199 in the first two
        // and 135 in the last.
        EXPECT_LE(program, group / 64 == 2 ? 135 : 199);
        // The parent's 0x35 loses 0x20 and 0x10 and keeps channel 5.
        EXPECT_EQ(quint8(kid[timbreByte(2, 11)]), 0x05) << "on, internal, same channel";
        groups.insert(group / 64);
    }
    EXPECT_EQ(groups, (std::set<int>{0, 1, 2})) << "draws reach every bank group";
    EXPECT_NE(kids[0], kids[1]) << "each kid draws anew";
}

// One draw from 0..535 covers all three groups: dividing by 200 gives the group and the remainder
// the program, so 250 is program 50 of group 1 and 535 is program 135 of group 2. The cases sit on
// both sides of each border.
TEST_F(X3CombinationGenetics, AProgramDrawPicksTheBankGroupByItsHundreds) {
    const struct {
        int drawn, program, group;
    } cases[] = {{0, 0, 0}, {199, 199, 0}, {200, 0, 1}, {250, 50, 1}, {399, 199, 1}, {400, 0, 2}, {535, 135, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        queued = {drawFor(c.drawn, 0, 535)};
        const QByteArray kid = oneKid(parentRecord(), choose({2}, {CombinationGene::Programs}));
        EXPECT_EQ(quint8(kid[timbreByte(2, 0)]), c.program);
        // The group goes into the top two bits while the parent's filter bits stay: group 2 is
        // stored as 128 + 2 = 130.
        EXPECT_EQ(quint8(kid[timbreByte(2, 10)]), c.group * 64 + 0x02);
    }
}

// A transpose draw counts octaves and is stored in semitones, so -2 becomes -24 and, as one byte,
// 256 - 24 = 232. Detune is stored without a factor: -50 becomes 206. Level and pan have no
// negative values and are stored as drawn.
TEST_F(X3CombinationGenetics, SignedDrawsAreStoredPlus256) {
    const struct {
        int gene, field, drawn, minimum, maximum, stored;
    } cases[] = {
        {CombinationGene::Transpose, 2, -2, -2, 2, 232}, {CombinationGene::Transpose, 2, -1, -2, 2, 244},
        {CombinationGene::Transpose, 2, 0, -2, 2, 0},    {CombinationGene::Transpose, 2, 1, -2, 2, 12},
        {CombinationGene::Transpose, 2, 2, -2, 2, 24},   {CombinationGene::Detune, 3, -50, -50, 50, 206},
        {CombinationGene::Detune, 3, 50, -50, 50, 50},   {CombinationGene::Level, 1, 127, 0, 127, 127},
        {CombinationGene::Pan, 4, 30, 0, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gene " << c.gene << " drawn " << c.drawn);
        queued = {drawFor(c.drawn, c.minimum, c.maximum)};
        const QByteArray kid = oneKid(parentRecord(), choose({7}, {c.gene}));
        EXPECT_EQ(quint8(kid[timbreByte(7, c.field)]), c.stored);
        EXPECT_EQ(drawsTaken, 1);
        // Reset for the next case, since the count runs on through the whole test.
        drawsTaken = 0;
    }
    // The lowest and highest draws stay within the row.
    for (const float r : {0.0f, 0.99999994f}) {
        // 0.99999994 is the largest float below 1; scaling it by the row's width must still give
        // the top value 2, stored as 24, and not one step beyond.
        queued = {r};
        const QByteArray kid = oneKid(parentRecord(), choose({0}, {CombinationGene::Transpose}));
        EXPECT_EQ(quint8(kid[timbreByte(0, 2)]), r == 0.0f ? 232 : 24);
    }
}

// A window takes two draws, and their order must not matter: 10 then 90 and 90 then 10 both store
// 90 in the top field and 10 in the field after it. Equal draws leave a window one value wide.
TEST_F(X3CombinationGenetics, WindowsPutTheLargerDrawOnTop) {
    const struct {
        int gene, top, a, b, minimum;
    } cases[] = {
        {CombinationGene::KeyWindow, 6, 10, 90, 0},
        {CombinationGene::KeyWindow, 6, 90, 10, 0},
        {CombinationGene::KeyWindow, 6, 64, 64, 0},
        {CombinationGene::VelWindow, 8, 1, 127, 1},
        {CombinationGene::VelWindow, 8, 100, 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        // Velocity rows start at 1, not 0, so the minimum has to go into the draw or it would land
        // on another value.
        queued = {drawFor(c.a, c.minimum, 127), drawFor(c.b, c.minimum, 127)};
        const QByteArray kid = oneKid(parentRecord(), choose({4}, {c.gene}));
        EXPECT_EQ(quint8(kid[timbreByte(4, c.top)]), std::max(c.a, c.b));
        EXPECT_EQ(quint8(kid[timbreByte(4, c.top + 1)]), std::min(c.a, c.b));
    }
}

// The byte mixes three things, so each rule is checked against bits it must leave alone. Turning
// off clears 0x20 and sets 0x10: 0x2A becomes 0x1A. Turning on clears both: 0x3A becomes 0x0A.
// Setting the channel replaces the low four bits.
TEST_F(X3CombinationGenetics, ChannelRulesKeepTheBitsTheyDoNotSet) {
    const struct {
        std::vector<int> genes;
        int channel, parentByte, stored;
    } cases[] = {
        {{CombinationGene::TurnOff}, 0, 0x03, 0x13},
        {{CombinationGene::TurnOff}, 0, 0x2A, 0x1A},      // external cleared, off set, channel kept
        {{CombinationGene::TurnOn}, 0, 0x3A, 0x0A},
        {{CombinationGene::SetToChannel}, 6, 0x13, 0x16}, // "7" chosen: channel 6, off kept
        {{CombinationGene::SetToChannel, CombinationGene::TurnOff}, 6, 0x03, 0x16},
        {{CombinationGene::Programs, CombinationGene::TurnOff}, 0, 0x39, 0x19},
    };
    // In the last case Programs alone would turn 0x39 into 0x09, on and internal; the expected
    // 0x19 shows that turning off wins when both are ticked.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.parentByte << " -> " << c.stored);
        QByteArray parent = parentRecord();
        parent[timbreByte(5, 11)] = char(c.parentByte);
        CombinationGeneChoice choice = choose({5}, {}, c.channel);
        for (int g : c.genes)
            choice.parameters[std::size_t(g)] = true;
        // Serves the case that includes Programs; the program it picks is not checked here.
        queued = {0.5f};
        const QByteArray kid = oneKid(parent, choice);
        EXPECT_EQ(quint8(kid[timbreByte(5, 11)]), c.stored);
        // Timbre 5 starts at byte 100, so the head and timbres 0 to 4 must come through unchanged.
        EXPECT_EQ(kid.left(timbreByte(5, 0)), parent.left(timbreByte(5, 0)));
    }
}

TEST_F(X3CombinationGenetics, RegeneratingStartsEachKidFromItselfAndUntickedTimbresStay) {
    QList<QByteArray> kids;
    for (int n = 0; n < 100; ++n) {
        QByteArray kid = parentRecord();
        // The kid's number goes into the level of both timbres, so afterwards one shows the redraw
        // and the other shows that kid n is still in place n.
        kid[timbreByte(1, 1)] = char(n);
        kid[timbreByte(0, 1)] = char(n);
        kids.append(kid);
    }
    // Kid n is to get level 127 - n, which never equals its old level n, so a kid left as it was
    // cannot pass. It also ties the order of the draws to the order of the kids.
    for (int n = 0; n < 100; ++n)
        queued.push_back(drawFor(127 - n, 0, 127));
    const QList<QByteArray> again =
        RegenerateCombinationKids(kids, choose({1}, {CombinationGene::Level}), designedCombinationGeneLimits());
    ASSERT_EQ(again.size(), 100);
    // One draw for each kid: the unticked timbre must not use any up, or later kids would get the
    // wrong values.
    EXPECT_EQ(drawsTaken, 100);
    for (int n = 0; n < 100; ++n) {
        EXPECT_EQ(quint8(again[n][timbreByte(1, 1)]), 127 - n);
        EXPECT_EQ(quint8(again[n][timbreByte(0, 1)]), n) << "timbre 1 not ticked";
    }
    // Nothing ticked: no draw, the kids as they were.
    drawsTaken = 0;
    EXPECT_EQ(RegenerateCombinationKids(kids, CombinationGeneChoice{}, designedCombinationGeneLimits()), kids);
    EXPECT_EQ(drawsTaken, 0);
}

TEST_F(X3CombinationGenetics, LimitsDragTheirOtherEndAndStayInTheirDesignedRange) {
    CombinationGeneLimitTable limits = designedCombinationGeneLimits();
    EXPECT_EQ(limits.minimum, (std::array<int, 8>{0, 0, 0, -2, -50, 0, 0, 1}));
    EXPECT_EQ(limits.maximum, (std::array<int, 8>{535, 127, 30, 2, 50, 10, 127, 127}));

    // Each row keeps its minimum at or below its maximum, and the end set last wins: 60..127 with
    // a new maximum of 40 becomes 40..40.
    setCombinationGeneMinimum(limits, 1, 60);
    setCombinationGeneMaximum(limits, 1, 40); // below the minimum: the minimum comes down
    EXPECT_EQ(limits.minimum[1], 40);
    EXPECT_EQ(limits.maximum[1], 40);
    setCombinationGeneMaximum(limits, 4, -10);
    setCombinationGeneMinimum(limits, 4, 20); // above the maximum: the maximum goes up
    EXPECT_EQ(limits.minimum[4], 20);
    EXPECT_EQ(limits.maximum[4], 20);
    // Values outside the designed range are pulled to its ends, so 500 becomes 127 and -3 becomes
    // 1.
    setCombinationGeneMaximum(limits, 7, 500);
    setCombinationGeneMinimum(limits, 7, -3);
    EXPECT_EQ(limits.maximum[7], 127);
    EXPECT_EQ(limits.minimum[7], 1);
    const CombinationGeneLimitTable before = limits;
    // Rows run from 0 to 7; a row number outside them must change nothing.
    setCombinationGeneMinimum(limits, 8, 3);
    setCombinationGeneMaximum(limits, -1, 3);
    EXPECT_EQ(limits, before);

    // Narrowed limits bound the draws.
    queued = {0.0f, 0.99999994f};
    CombinationWorkValues values = combinationWorkValues(parentRecord());
    RandomizeCombinationKid(values, choose({3}, {CombinationGene::VelWindow}), limits);
    // Work values are indexed by the same offsets as the record's bytes.
    EXPECT_EQ(values[std::size_t(timbreByte(3, 8))], 127);
    EXPECT_EQ(values[std::size_t(timbreByte(3, 9))], 1);
}

// Some rows show a name and others a number. Transpose is shown in semitones, so -2 reads "-24";
// key 60 is five octaves above C-2 and reads "C3". A pan value beyond the names, such as 99, falls
// back to the plain number.
TEST_F(X3CombinationGenetics, LimitPanelsShowNamesWhereTheRowHasThem) {
    const X3NameTables names = BuildX3NameTables(QString(), QString());
    const struct {
        int row, value;
        const char* shown;
    } cases[] = {{0, 535, "535"}, {1, 64, "64"},   {2, 0, "A15"},   {2, 15, "CNT"}, {2, 30, "B15"},
                 {3, -2, "-24"},  {3, 1, "12"},    {4, -50, "-50"}, {5, 10, "PRG"}, {5, 9, "9"},
                 {6, 0, "C-2"},   {6, 60, "C3"},   {6, 127, "G8"},  {7, 1, "1"},    {2, 99, "99"}};
    for (const auto& c : cases)
        EXPECT_EQ(combinationGeneLimitText(c.row, c.value, names.PanNames, names.NoteNamesFromCm2),
                  QString::fromLatin1(c.shown))
            << c.row << " " << c.value;
}

TEST_F(X3CombinationGenetics, EffectBlocksComeFromTheParentListOrTheClipboard) {
    QList<QByteArray> parents;
    for (int n = 0; n < 100; ++n) {
        QByteArray record = parentRecord();
        // The effect block is bytes 11 to 39, right before the timbres; filling it with the
        // parent's index tells whose block a kid received.
        record.replace(11, 29, QByteArray(29, char(n)));
        parents.append(record);
    }
    const QByteArray mother = parents[42];
    // Kid n takes the block of parent n and everything else from the mother, so no draws are
    // involved.
    const QList<QByteArray> wizard = CombinationKidsWithParentEffects(mother, parents);
    ASSERT_EQ(wizard.size(), 100);
    for (int n = 0; n < 100; ++n) {
        QByteArray expected = mother;
        expected.replace(11, 29, QByteArray(29, char(n)));
        ASSERT_EQ(wizard[n], expected) << n;
    }

    // Each kid draws one of the 100 parents: 0.0 picks the first, 0.075 the eighth (index 7) and
    // the highest draw the last.
    queued = {0.0f, drawFor(7, 0, 99), 0.99999994f};
    const QList<QByteArray> three{mother, mother, mother};
    const QList<QByteArray> drawn = CombinationKidsWithDrawnEffects(three, parents);
    EXPECT_EQ(drawn[0].mid(11, 29), QByteArray(29, char(0)));
    EXPECT_EQ(drawn[1].mid(11, 29), QByteArray(29, char(7)));
    EXPECT_EQ(drawn[2].mid(11, 29), QByteArray(29, char(99)));
    EXPECT_EQ(drawn[1].left(11) + drawn[1].mid(40), mother.left(11) + mother.mid(40));

    // The block is expected after 80 other bytes, so 109 bytes are the least that will do; the 'd'
    // filler would show in a kid if the block were read from the wrong place.
    const QByteArray clipboard = QByteArray(80, 'd') + QByteArray(29, '\x05');
    for (const QByteArray& kid : CombinationKidsWithClipboardEffect(three, clipboard))
        EXPECT_EQ(kid, mother.left(11) + QByteArray(29, '\x05') + mother.mid(40));
    // With 108 bytes the block lacks its last byte, and the kids come back as they were rather
    // than partly changed.
    EXPECT_EQ(CombinationKidsWithClipboardEffect(three, clipboard.left(108)), three) << "too short: nothing";
}

TEST_F(X3CombinationGenetics, RowTextsNamesAndTheSingleBank) {
    QList<QByteArray> kids;
    // A name padded to 10 bytes and 126 filler bytes make a whole record; there is one kid more
    // than the 100 that a list or bank takes.
    for (int n = 0; n < 101; ++n)
        kids.append(QByteArray("Kid") + QByteArray::number(n).leftJustified(7, ' ') + QByteArray(126, char(n)));
    const QStringList rows = combinationRowTexts(kids, 100);
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows[0], QStringLiteral("00  Kid0      "));
    EXPECT_EQ(rows[99], QStringLiteral("99  Kid99     "));
    // Numbers are padded to two digits but not cut, so row 100 becomes one character wider.
    EXPECT_EQ(combinationRowText(100, kids[100]), QStringLiteral("100  Kid100    "));

    const QList<QByteArray> named = combinationKidsRenamed(kids.mid(0, 100), QStringLiteral("Brass Section"));
    // Eight characters of the name are kept and the kid's two-digit number fills the last two
    // bytes, so the name stays 10 bytes long.
    EXPECT_EQ(named[0].left(10), QByteArray("Brass Se00"));
    EXPECT_EQ(named[57].left(10), QByteArray("Brass Se57"));
    EXPECT_EQ(named[57].mid(10), kids[57].mid(10));
    EXPECT_EQ(combinationKidsRenamed(kids.mid(0, 3), QString())[2].left(10), QByteArray("        02"));
    EXPECT_EQ(combinationNameBytes(QStringLiteral("Pad"), 10), QByteArray("Pad       "));

    EXPECT_EQ(combinationSingleBankBytes({}), QByteArray());
    const QByteArray bank = combinationSingleBankBytes(kids);
    // 100 records of 136 bytes; the 101st kid is left out.
    ASSERT_EQ(bank.size(), 13600) << "the first 100 kids";
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ(bank.mid(136 * n, 136), kids[n]);
}

TEST_F(X3CombinationGenetics, ShortOrOddParentsStillGiveWholeRecords) {
    // The draws are not fixed here, so only what holds for any draw is checked: the number of
    // kids, their size and the head.
    geneticsGenerator().setDrawSource({});
    CombinationGeneChoice all;
    all.timbres.fill(true);
    all.parameters.fill(true);
    // Limits far beyond the designed ranges must not alter the size of a record either.
    CombinationGeneLimitTable wide{{-1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000},
                                   {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}};
    // One parent is empty, one ends inside timbre 0 and one is four bytes too long.
    for (const QByteArray& parent : {QByteArray(), QByteArray(50, '\xFF'), parentRecord() + "tail"}) {
        const QList<QByteArray> kids = BreedCombinationKids(parent, all, wide);
        ASSERT_EQ(kids.size(), 100);
        for (const QByteArray& kid : kids)
            ASSERT_EQ(kid.size(), 136);
        // No gene touches the first 40 bytes, so as many of them as the parent has must survive;
        // the smaller size avoids judging what fills the rest.
        EXPECT_EQ(kids[0].left(std::min<qsizetype>(parent.size(), 40)), parent.left(40));
    }
}

} // namespace
