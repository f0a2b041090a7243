#include "halvane/midi/Selection.h"

#include "support/common/HexBytes.h"
#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

namespace {

using halvane::X3CombinationSelectionMessages;
using halvane::X3ProgramSelectionMessages;

// The messages as three bytes each, the way they cross the wire.
QList<QByteArray> wire(const QList<MidiioLib::MidiMessage>& messages) {
    QList<QByteArray> bytes;
    for (const MidiioLib::MidiMessage& message : messages)
        bytes.append(QByteArray()
                         .append(char(message.status))
                         .append(char(message.data1))
                         .append(char(message.data2)));
    return bytes;
}

using testsupport::bytes;

TEST(X3ProgramSelectionMessages, BankSelectAndProgramChangeForEveryKindOfBank) {
    const struct {
        int channel;
        int bank;
        int position;
        QList<QByteArray> expected;
    } cases[] = {
        // Bank B entry 42: CC 0 = 0, CC 32 = 1, program change 42.
        {0, 1, 42, {bytes({0xB0, 0, 0}), bytes({0xB0, 32, 1}), bytes({0xC0, 42, 0})}},
        {15, 3, 99, {bytes({0xBF, 0, 0}), bytes({0xBF, 32, 3}), bytes({0xCF, 99, 0})}},
        // GM programs: CC 0 = 56 and the position, no CC 32.
        {0, 4, 5, {bytes({0xB0, 0, 56}), bytes({0xC0, 5, 0})}},
        {2, 4, 127, {bytes({0xB2, 0, 56}), bytes({0xC2, 127, 0})}},
        // GM drum kits: CC 0 = 62 and the kit's own program number.
        {0, 4, 128, {bytes({0xB0, 0, 62}), bytes({0xC0, 1, 0})}},
        {0, 4, 130, {bytes({0xB0, 0, 62}), bytes({0xC0, 25, 0})}},
        {0, 4, 134, {bytes({0xB0, 0, 62}), bytes({0xC0, 27, 0})}},
        {0, 4, 135, {bytes({0xB0, 0, 62}), bytes({0xC0, 49, 0})}},
        // Places that do not exist send nothing.
        {0, 0, 100, {}},
        {0, 0, -1, {}},
        {0, 4, 136, {}},
        {0, 5, 0, {}},
        {0, -1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " position " << c.position);
        EXPECT_EQ(wire(X3ProgramSelectionMessages(c.channel, c.bank, c.position)), c.expected);
    }
}

TEST(X3CombinationSelectionMessages, AlwaysBankSelectPairAndNumber) {
    EXPECT_EQ(wire(X3CombinationSelectionMessages(0, 2, 17)),
              (QList<QByteArray>{bytes({0xB0, 0, 0}), bytes({0xB0, 32, 2}), bytes({0xC0, 17, 0})}));
    EXPECT_EQ(wire(X3CombinationSelectionMessages(9, 0, 0)),
              (QList<QByteArray>{bytes({0xB9, 0, 0}), bytes({0xB9, 32, 0}), bytes({0xC9, 0, 0})}));
    EXPECT_TRUE(X3CombinationSelectionMessages(0, 4, 0).isEmpty()); // no GM combinations
    EXPECT_TRUE(X3CombinationSelectionMessages(0, 0, 100).isEmpty());
}

TEST(X3BankLabels, LetterAndTheEntrysNumber) {
    const struct {
        int bank;
        const char* entry;
        const char* label;
    } cases[] = {
        {0, "05  INIT PROG ", "A: 05"},
        {1, "42  PB 42     ", "B: 42"},
        {3, "99  Last      ", "D: 99"},
        {4, "06  Piano     ", "G: 06"},
        {4, "99  GM 98     ", "G: 99"},
        // From 100 on a GM entry shows its own number, not its first two digits.
        {4, "100 GM 99     ", "G: 100"},
        {4, "131 Kit       ", "G: 131"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(halvane::X3ProgramBankLabel(c.bank, QString::fromLatin1(c.entry)),
                  QString::fromLatin1(c.label));
    EXPECT_EQ(halvane::X3CombinationBankLabel("Bank C", "42  Strings   "), "C: 42");
}

TEST(X3SelectionEditModeByte, ProgramEditOrCombinationEditOnly) {
    EXPECT_EQ(halvane::X3SelectionEditModeByte(0), 3);
    EXPECT_EQ(halvane::X3SelectionEditModeByte(1), 1);
    // Drum kit mode or no mode: 3 - 2 x mode would not be a mode of the X3.
    EXPECT_EQ(halvane::X3SelectionEditModeByte(3), std::nullopt);
    EXPECT_EQ(halvane::X3SelectionEditModeByte(-1), std::nullopt);
}

TEST(X3BankListColumns, OneColumnPer1660TwipsPlusOne) {
    EXPECT_EQ(halvane::X3BankListColumns(8940, 705), 5); // the widest window, side bar shown
    EXPECT_EQ(halvane::X3BankListColumns(8820, 705), 5); // the design width
    EXPECT_EQ(halvane::X3BankListColumns(8820, 0), 6);
    EXPECT_EQ(halvane::X3BankListColumns(2364, 705), 1);
    EXPECT_EQ(halvane::X3BankListColumns(2365, 705), 2);
    EXPECT_EQ(halvane::X3BankListColumns(300, 705), 1); // narrower than the panel's offset
}

} // namespace
