/*
 * Tests the table that links patch parameter numbers to the message function, the value format and
 * the place in PatchTables. The first test compares it row by row with a second table built here
 * and checks the value bytes for each rule. The second calls the store functions and reads the
 * result back from the tables, including indexes outside the arrays. The last covers the texts
 * that select an oscillator before a parameter is sent.
 */
#include "velmora/data/PatchParameterMap.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

using namespace velmora;
using Group = PatchParameterGroup;
using Rule = PatchValueRule;

namespace {

// What one parameter number must look like. The two defaults fit most rows, so a row names the
// function or the oscillator only where it differs.
struct Expected {
    Group group;
    Rule rule;
    quint8 function = 0x41;
    // -1 marks a parameter whose number does not itself name an oscillator.
    int oscillator = -1;
};

// The map as the editors' numbers are documented, written out independently of the code.
std::map<int, Expected> expectedMap() {
    std::map<int, Expected> rows;
    rows[77] = {Group::Patch, Rule::OscillatorCount};
    rows[78] = {Group::Patch, Rule::HardSync};
    rows[79] = {Group::Patch, Rule::Given};
    for (int number = 85; number <= 146; ++number)
        rows[number] = {Group::Selected, Rule::Decimal};
    // These three lines replace only the rule of rows the loop has just filled, so they must come
    // after it; the group stays Selected.
    rows[85].rule = Rule::BendRange;
    rows[128].rule = Rule::Lfo1Sync;
    rows[138].rule = Rule::Lfo2Sync;
    // Each oscillator has a run of seven numbers from 147 on, so oscillator 3 starts at 168. The
    // third number of a run, 149 for the first, has no row. The bus flags have their own run of
    // four per oscillator: bus 2 of oscillator 1 is 362 + 4 + 2 = 368.
    for (int k = 0; k < 4; ++k) {
        rows[147 + 7 * k] = {Group::Numbered, Rule::WaveBank, 0x41, k};
        rows[148 + 7 * k] = {Group::Numbered, Rule::Given, 0x41, k};
        rows[150 + 7 * k] = {Group::Numbered, Rule::Decimal, 0x41, k};
        rows[151 + 7 * k] = {Group::Numbered, Rule::Decimal, 0x41, k};
        rows[152 + 7 * k] = {Group::Numbered, Rule::Decimal, 0x41, k};
        rows[153 + 7 * k] = {Group::Numbered, Rule::Slope, 0x41, k};
        for (int bus = 0; bus < 4; ++bus)
            rows[362 + 4 * k + bus] = {Group::Numbered, Rule::BusFlag, 0x41, k};
    }
    rows[193] = {Group::Vector, Rule::Given};
    rows[194] = {Group::Vector, Rule::Decimal};
    rows[195] = {Group::Vector, Rule::AcMix};
    rows[196] = {Group::Vector, Rule::BdMix};
    rows[201] = {Group::Vector, Rule::LoopMode};
    for (int number = 202; number <= 210; ++number)
        rows[number] = {Group::Vector, Rule::Decimal};
    rows[347] = {Group::Selected, Rule::Decimal};
    rows[348] = {Group::Selected, Rule::Decimal};
    // The two Command rows are the ones sent with function 43 hex instead of 41.
    rows[468] = {Group::Patch, Rule::Command, 0x43};
    rows[469] = {Group::Vector, Rule::Command, 0x43};
    return rows;
}

// Value texts per rule: table value -> bytes after the parameter number (before the sender's 00 F7).
const std::map<Rule, std::vector<std::pair<int, QByteArray>>>& valueCases() {
    // Decimal, bend range and slope values are written without a plus sign, the others with a
    // sign. Several rules change the number: slope is doubled, 75 giving 150; A-C mix is value +
    // 127 and B-D mix is 127 - value, which undoes the decoder's conversion. Hard sync is
    // inverted, and bus off is +2 rather than +0. The loop mode moves up by one except for 6,
    // which becomes +0; modes 0 and 4 also carry a closing 00 byte, and the explicit length 3 is
    // what keeps that byte in the QByteArray.
    static const std::map<Rule, std::vector<std::pair<int, QByteArray>>> cases{
        {Rule::Decimal, {{0, "0"}, {5, "5"}, {-5, "-5"}, {127, "127"}}},
        {Rule::OscillatorCount, {{0, "+0"}, {1, "+1"}, {2, "+3"}, {3, "+3"}}},
        {Rule::HardSync, {{1, "+0"}, {0, "+1"}}},
        {Rule::BendRange, {{13, "-1"}, {12, "12"}, {0, "0"}}},
        {Rule::Lfo1Sync, {{1, "+1"}, {0, "+0"}}},
        {Rule::Lfo2Sync, {{1, "+1"}, {0, "-1"}}},
        {Rule::WaveBank, {{0, "+0"}, {11, "+11"}}},
        {Rule::Slope, {{75, "150"}, {-100, "-200"}, {0, "0"}}},
        {Rule::AcMix, {{0, "+127"}, {-127, "+0"}, {127, "+254"}}},
        {Rule::BdMix, {{127, "+0"}, {-127, "+254"}, {0, "+127"}}},
        {Rule::LoopMode,
         {{0, QByteArray("+1\0", 3)}, {4, QByteArray("+5\0", 3)}, {5, "+6"}, {6, "+0"}}},
        {Rule::BusFlag, {{1, "+1"}, {0, "+2"}}},
        {Rule::Command, {{1, "+1"}}},
    };
    return cases;
}

} // namespace

TEST(PatchParameterMap, EveryNumberHasItsAddressGroupAndValueRule) {
    const std::map<int, Expected> expected = expectedMap();
    std::vector<int> numbers;
    for (const PatchParameter& parameter : PatchParameterMap()) {
        SCOPED_TRACE(parameter.number);
        numbers.push_back(parameter.number);
        const auto row = expected.find(parameter.number);
        // Has to stop the test here, because the following lines read through the iterator.
        ASSERT_NE(row, expected.end());
        EXPECT_EQ(parameter.group, row->second.group);
        EXPECT_EQ(parameter.rule, row->second.rule);
        EXPECT_EQ(parameter.function, row->second.function);
        EXPECT_EQ(parameter.oscillator, row->second.oscillator);
        // Only the values the tables keep are written back.
        const bool stored = !(parameter.rule == Rule::Given || parameter.rule == Rule::HardSync ||
                              parameter.rule == Rule::Command || parameter.rule == Rule::WaveBank ||
                              (parameter.number >= 204 && parameter.number <= 210 && parameter.number % 2 == 0));
        // Besides the rules listed, the even numbers 204, 206, 208 and 210 have no store function,
        // although they are Decimal and still produce value bytes.
        EXPECT_EQ(parameter.store != nullptr, stored);
        // Given has no row in valueCases(), and at() would throw for it, so these parameters leave
        // the loop early. They produce no bytes from a value.
        if (parameter.rule == Rule::Given) {
            EXPECT_EQ(patchValueBytes(parameter, 1), std::nullopt);
            continue;
        }
        for (const auto& [value, bytes] : valueCases().at(parameter.rule))
            EXPECT_EQ(patchValueBytes(parameter, value), bytes) << "value " << value;
    }
    // The loop can only find numbers that should not be there; a smaller count reveals one that is
    // missing.
    EXPECT_EQ(numbers.size(), expected.size());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // Samples from the gaps: inside an oscillator's run, between the vector numbers and just after
    // them.
    EXPECT_EQ(patchParameter(149), std::nullopt);
    EXPECT_EQ(patchParameter(197), std::nullopt);
    EXPECT_EQ(patchParameter(211), std::nullopt);
}

// A store function gets the tables, an index, the parameter's slot and the value. The index
// chooses the oscillator or the envelope point. Number 209 is stored with index 0 yet changes
// source 3, so there the element follows from the parameter itself.
TEST(PatchParameterMap, ValuesAreWrittenBackToTheirOwnElement) {
    const struct {
        int number;
        int index;
        int value;
        std::function<int(const PatchTables&)> element;
    } cases[] = {
        {85, 2, 13, [](const PatchTables& t) { return t.Osc[2].PitchParams[5]; }},
        {128, 1, 1, [](const PatchTables& t) { return t.Osc[1].Lfo1Params[7]; }},
        {134, 3, -40, [](const PatchTables& t) { return t.Osc[3].Lfo1Params[5]; }},
        {137, 0, 4, [](const PatchTables& t) { return t.Osc[0].Lfo2Params[6]; }},
        {109, 1, 12, [](const PatchTables& t) { return t.Osc[1].Env1ModParams[1]; }},
        {347, 1, -12, [](const PatchTables& t) { return t.Osc[1].Env1ModParams[0]; }},
        {123, 2, 99, [](const PatchTables& t) { return t.Osc[2].AmpModParams[0]; }},
        {172, 3, -3, [](const PatchTables& t) { return t.Osc[3].OscSemitone; }},
        {160, 1, 75, [](const PatchTables& t) { return int(t.Osc[1].OscSlope); }},
        {368, 1, 1, [](const PatchTables& t) { return t.Osc[1].OscBusFlags[2]; }},
        {195, 4, -20, [](const PatchTables& t) { return t.Vector.VectorAcMix[4]; }},
        {194, 3, 55, [](const PatchTables& t) { return t.Vector.VectorTimes[3]; }},
        {209, 0, 9, [](const PatchTables& t) { return t.Vector.VectorModSources[3]; }},
        {201, 0, 6, [](const PatchTables& t) { return t.Vector.VectorLoopMode; }},
        {77, 0, 2, [](const PatchTables& t) { return t.OscillatorCountMode; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto parameter = patchParameter(c.number);
        ASSERT_TRUE(parameter && parameter->store);
        PatchTables tables;
        // A numbered parameter brings its own oscillator, which takes the place of the index in
        // the row.
        const int index = parameter->group == Group::Numbered ? parameter->oscillator : c.index;
        parameter->store(tables, index, parameter->slot, c.value);
        EXPECT_EQ(c.element(tables), c.value);
        // Storing the default value leaves the whole tables at their defaults: nothing else is written.
        PatchTables untouched;
        parameter->store(untouched, index, parameter->slot, 0);
        EXPECT_EQ(untouched, PatchTables{});
    }
    // An element outside its array is never written.
    PatchTables tables;
    // Index 4 is one past the last of the four vector times, and in the next call one past the
    // last of the four oscillators.
    patchParameter(194)->store(tables, 4, 0, 55);
    patchParameter(86)->store(tables, 4, 0, 55);
    EXPECT_EQ(tables, PatchTables{});
}

TEST(PatchParameterMap, TheOscillatorSelectHasThreeForms) {
    // The forms differ in the plus sign and the closing 00 byte: the window form has no sign, the
    // envelope form has both, and the sequence form takes no oscillator and ends without 00.
    EXPECT_EQ(oscillatorSelectWindowForm(2), QByteArray("2\0", 2));
    EXPECT_EQ(oscillatorSelectEnvelopeForm(1), QByteArray("+1\0", 3));
    EXPECT_EQ(oscillatorSelectSequenceForm(), "+0");
}
