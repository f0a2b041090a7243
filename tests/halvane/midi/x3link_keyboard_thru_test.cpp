#include "halvane/midi/KeyboardThru.h"
#include "support/common/MidiTestSupport.h"

#include <gtest/gtest.h>

using namespace halvane;
using MidiioLib::MidiMessage;

namespace {

using testsupport::midiMessage;

void expectSent(const std::optional<MidiMessage>& sent, uint8_t status, uint8_t data1, uint8_t data2) {
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->status, status);
    EXPECT_EQ(sent->data1, data1);
    EXPECT_EQ(sent->data2, data2);
}

TEST(X3KeyboardThru, ChannelMessagesGoToThePlayChannelUnlessThru) {
    const struct {
        uint8_t status;
        int keyboardChannelThru;
        int playChannel;
        uint8_t expected;
    } cases[] = {
        {0x93, 0, 5, 0x95}, {0x93, 0, 15, 0x9F}, {0x93, 1, 5, 0x93},  {0x93, 2, 5, 0x93},
        {0x80, 0, 9, 0x89}, {0xB3, 0, 0, 0xB0},  {0xE0, 0, 12, 0xEC}, {0xC7, 0, 16, 0xC0},
        {0xF8, 0, 5, 0xF8}, {0xFA, 0, 3, 0xFA},  {0xF2, 0, 5, 0xF2},  {0xFF, 0, 0, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X3KeyboardThruStatus(c.status, c.keyboardChannelThru, c.playChannel), c.expected)
            << std::hex << int(c.status) << " thru " << c.keyboardChannelThru << " play " << c.playChannel;
}

TEST(X3KeyboardThru, PassesANoteOnOnThePlayChannel) {
    X3KeyboardThru thru;
    expectSent(thru.route(midiMessage(0x93, 0x3C, 0x64), 0, 9), 0x99, 0x3C, 0x64);
    expectSent(thru.route(midiMessage(0x93, 0x3D, 0x64), 1, 9), 0x93, 0x3D, 0x64);
}

TEST(X3KeyboardThru, ANoteOffFollowsItsNoteOnWhenThePlayChannelChangedMeanwhile) {
    X3KeyboardThru thru;
    expectSent(thru.route(midiMessage(0x93, 0x3C, 0x64), 0, 5), 0x95, 0x3C, 0x64);
    expectSent(thru.route(midiMessage(0x93, 0x40, 0x50), 1, 7), 0x93, 0x40, 0x50);
    // Play channel moved to 7 and Thru switched while both keys were held.
    expectSent(thru.route(midiMessage(0x83, 0x3C, 0x40), 1, 7), 0x85, 0x3C, 0x40);
    expectSent(thru.route(midiMessage(0x93, 0x40, 0x00), 0, 7), 0x93, 0x40, 0x00);
    // Released notes are forgotten: the next press goes by the rule again.
    expectSent(thru.route(midiMessage(0x93, 0x3C, 0x64), 0, 7), 0x97, 0x3C, 0x64);
    expectSent(thru.route(midiMessage(0x83, 0x3C, 0x40), 0, 7), 0x87, 0x3C, 0x40);
    expectSent(thru.route(midiMessage(0x83, 0x3C, 0x40), 0, 2), 0x82, 0x3C, 0x40);
}

TEST(X3KeyboardThru, ASustainPedalIsReleasedWhereItWentDown) {
    X3KeyboardThru thru;
    expectSent(thru.route(midiMessage(0xB3, 0x40, 0x7F), 0, 5), 0xB5, 0x40, 0x7F);
    // Play channel moved to 7 and Thru switched while the pedal was down: all of the pedal goes
    // where it went down until it is let go there.
    expectSent(thru.route(midiMessage(0xB3, 0x40, 0x50), 0, 7), 0xB5, 0x40, 0x50);
    expectSent(thru.route(midiMessage(0xB3, 0x40, 0x00), 1, 7), 0xB5, 0x40, 0x00);
    // Released, the next press goes by the rule again; other controllers always do.
    expectSent(thru.route(midiMessage(0xB3, 0x40, 0x7F), 1, 7), 0xB3, 0x40, 0x7F);
    expectSent(thru.route(midiMessage(0xB3, 0x41, 0x7F), 0, 7), 0xB7, 0x41, 0x7F);
    expectSent(thru.route(midiMessage(0xB3, 0x40, 0x3F), 0, 7), 0xB3, 0x40, 0x3F);
    expectSent(thru.route(midiMessage(0xB3, 0x40, 0x00), 0, 7), 0xB7, 0x40, 0x00);
}

TEST(X3KeyboardThru, SysexIsNotPassedAndDataStaysSevenBit) {
    X3KeyboardThru thru;
    MidiMessage sysex;
    sysex.status = 0xF0;
    sysex.sysex = QByteArray::fromHex("F07E7F0601F7");
    EXPECT_FALSE(thru.route(sysex, 0, 3).has_value());

    expectSent(thru.route(midiMessage(0xB1, 0x87, 0xFF), 0, 3), 0xB3, 0x07, 0x7F);
}

} // namespace
