#include "velmora/midi/wsreceive_fixture.h"

#include "support/velmora/WsDumpBuilder.h"
#include "velmora/midi/SysexSender.h"

using namespace velmora;
using wstest::bytes;

namespace {

class SimulatedWavestationTest : public wsreceive::ReceiveFixture {};

int dataNibbleSum(const QByteArray& message) {
    int sum = 0;
    for (qsizetype i = 6; i < message.size() - 2; ++i)
        sum += quint8(message[i]);
    return sum % 128;
}

} // namespace

TEST_F(SimulatedWavestationTest, BankDumpsHaveTheSynthesizersLayout) {
    const struct {
        const char* what;
        QByteArray dump;
        int length, function, firstNameAt, itemLength;
        char secondNameStart; // the default names: "Patch 01", "Perf 01", "Seq 01"
    } cases[] = {
        {"patch bank", wstest::patchBankDump(4, {"AB"}, 9), 29828, 0x4C, 6, 852, 'P'},
        {"performance bank", wstest::performanceBankDump(4, {"AB"}, 9), 18108, 0x4D, 6, 362, 'P'},
        {"wave-sequence bank", wstest::waveSequenceBankDump(4, {"AB"}, 9), 17576, 0x54, 6 + 2 * 8528, 16,
         'S'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.dump.size(), c.length);
        EXPECT_EQ(c.dump.left(6), bytes({0xF0, 0x42, 0x39, 0x28, c.function, 0x04}));
        EXPECT_EQ(quint8(c.dump[c.length - 1]), 0xF7);
        EXPECT_EQ(quint8(c.dump[c.length - 2]), dataNibbleSum(c.dump));
        // "A" = 41h, low nibble first; then "B"; then blanks.
        EXPECT_EQ(c.dump.mid(c.firstNameAt, 6), bytes({0x01, 0x04, 0x02, 0x04, 0x00, 0x02}));
        EXPECT_EQ(c.dump.mid(c.firstNameAt + c.itemLength, 2),
                  bytes({c.secondNameStart & 0x0F, c.secondNameStart >> 4}));
    }
}

TEST_F(SimulatedWavestationTest, AnswersRequestsOnItsOwnChannelOnly) {
    connectSynth(0);
    synth->globalChannel = 1;
    SendSysexMessage(bytes({0x1D}), bytes({0x00})); // on channel 0: not for this synthesizer
    testsupport::drainEvents();
    EXPECT_TRUE(state().PerformanceBankData.isEmpty());

    openEditor().ChangeGlb(1);
    SendSysexMessage(bytes({0x1D}), bytes({0x00}));
    testsupport::drainEvents();
    EXPECT_EQ(state().PerformanceBankData, wstest::performanceBankDump(0, {}, 1));
    EXPECT_EQ(synth->received(),
              (QList<QByteArray>{bytes({0xF0, 0x42, 0x30, 0x28, 0x1D, 0x00, 0x00, 0xF7}),
                                 bytes({0xF0, 0x42, 0x31, 0x28, 0x1D, 0x00, 0x00, 0xF7})}));
}

// The random user's check compares a slot once the Wavestation stored there a name the program sent
// and confirmed the write; a write of an edit buffer no message named, of an item selected by its
// place whose name the Wavestation never sent the program, or one answered with a write error,
// leaves the slot out.
TEST_F(SimulatedWavestationTest, AConfirmedWriteMakesItsSlotOneTheCheckCompares) {
    connectSynth(0);
    synth->keepMemory();
    const auto send = [](const QByteArray& operands) {
        SendSysexMessage(operands, {});
        testsupport::drainEvents();
    };
    const auto compared = [this](int number) { return synth->nameKnownToTheProgram(wstest::WsItemKind::Performance, 1, number); };

    send(bytes({0x1A, 0x01, 0x01}));
    EXPECT_FALSE(compared(1)) << "an edit buffer no message named";

    send(QByteArray::fromHex("4102002B35"));          // performance 05 ..
    send(QByteArray::fromHex("4100002B30"));          // .. of RAM 1
    send(bytes({0x1A, 0x01, 0x04}));
    EXPECT_FALSE(compared(4)) << "an item selected whose name the program never got (an organiser copy)";
    send(QByteArray::fromHex("410300") + "Written        "); // its name
    send(bytes({0x1A, 0x01, 0x02}));
    EXPECT_TRUE(compared(2)) << "named and confirmed";
    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Performance, 1, 2), "Written");

    synth->writeReply = 0x22;
    send(bytes({0x1A, 0x01, 0x03}));
    EXPECT_FALSE(compared(3)) << "a write error";
}

// A write's slot is left out of the check only when its confirmation reached no write the program
// waited for (the write had lapsed) or another run of the program: one the same run took for
// another of its writes leaves the slot compared (the program must know what each of its writes
// stored), and the other write's slot, named after what this one's confirmation told, is left out.
TEST_F(SimulatedWavestationTest, AConfirmationTakenForAnotherWriteOfTheSameRunLeavesItsSlotCompared) {
    connectSynth(0);
    synth->keepMemory();
    using Slot = wstest::SimulatedWavestation::Slot;
    const struct {
        const char* takenFor;
        std::optional<Slot> taken;
        int number;
        bool compared;
    } cases[] = {
        {"this write", Slot{wstest::WsItemKind::Performance, 1, 2}, 2, true},
        {"another write of the same run", Slot{wstest::WsItemKind::Performance, 1, 6}, 3, true},
        {"no write waiting", std::nullopt, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.takenFor);
        synth->writeTheProgramTookTheConfirmationFor = [&c](int64_t) { return c.taken; };
        for (const QByteArray& operands : {QByteArray::fromHex("4102002B35"), QByteArray::fromHex("4100002B30"),
                                           QByteArray::fromHex("410300") + "Written        ",
                                           bytes({0x1A, 0x01, char(c.number)})}) {
            SendSysexMessage(operands, {});
            testsupport::drainEvents();
        }
        EXPECT_EQ(synth->nameKnownToTheProgram(wstest::WsItemKind::Performance, 1, c.number), c.compared);
        EXPECT_FALSE(synth->nameKnownToTheProgram(wstest::WsItemKind::Performance, 1, 6));
    }
}

// A write the Wavestation did not hear leaves every later confirmation to the write before it: a
// write stored whose confirmation the program took for an older write still waiting keeps its slot
// out of the check, named as before, until the program takes a later confirmation for it, and then
// only if the slot still holds what that write stored.
TEST_F(SimulatedWavestationTest, AWriteWhoseConfirmationAnOlderWriteTookIsComparedOnceOneIsTakenForIt) {
    connectSynth(0);
    synth->keepMemory();
    using Slot = wstest::SimulatedWavestation::Slot;
    synth->programWaitsForAWriteTo = [](const Slot&) { return true; };
    const auto write = [](const char* name, int number) {
        for (const QByteArray& operands : {QByteArray::fromHex("4102002B35"), QByteArray::fromHex("4100002B30"),
                                           QByteArray::fromHex("410300") + QByteArray(name).leftJustified(15, ' '),
                                           bytes({0x1A, 0x01, char(number)})}) {
            SendSysexMessage(operands, {});
            testsupport::drainEvents();
        }
    };
    const struct {
        const char* nextWrite;
        int nextNumber;
        bool compared;
    } cases[] = {
        {"into another slot", 5, true},
        {"into the same slot, storing another name", 3, false},
    };
    using WriteLeftOut = wstest::SimulatedWavestation::WriteLeftOut;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextWrite);
        std::vector<Slot> takenFor{Slot{wstest::WsItemKind::Performance, 1, 6}, Slot{wstest::WsItemKind::Performance, 1, 3}};
        synth->writeTheProgramTookTheConfirmationFor = [&takenFor](int64_t) {
            const Slot taken = takenFor.front();
            takenFor.erase(takenFor.begin());
            return std::optional<Slot>(taken);
        };
        write("Written", 3);
        EXPECT_FALSE(synth->nameKnownToTheProgram(wstest::WsItemKind::Performance, 1, 3)) << "its confirmation went to the older write";
        const int leftOut = synth->writesLeftOut(WriteLeftOut::ConfirmationTakenForAnOlderWrite);
        write("Later", c.nextNumber);
        EXPECT_EQ(synth->nameKnownToTheProgram(wstest::WsItemKind::Performance, 1, 3), c.compared);
        EXPECT_EQ(synth->writesLeftOut(WriteLeftOut::ConfirmationTakenForAnOlderWrite), leftOut + (c.compared ? 0 : 1));
        EXPECT_FALSE(synth->nameKnownToTheProgram(wstest::WsItemKind::Performance, 1, c.nextNumber == 3 ? 5 : c.nextNumber));
    }
}
