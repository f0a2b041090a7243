/*
 * Checks byte for byte what the X3 senders put on the output, along with the state, status labels
 * and bank images they leave behind. The fixture starts the ports with the virtual X3 attached but
 * output entry 0 selected, so the sends are read back from the default output. Tests set the
 * program state first, call one sender, then compare the complete list of messages received, so an
 * extra message fails as surely as a missing one. State, output and labels carry over between
 * calls inside a test, which is why loops and later steps clear them before sending again.
 */
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/EditedCurrent.h"
#include "halvane/midi/x3ports_fixture.h"
#include "platform/midi/WirePacer.h"
#include "support/common/HeadlessWindow.h"
#include "platform/forms/FillingControls.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

using namespace halvane;
using namespace x3ports;

namespace {

// An X3 on global channel 15 with the ports open: every header reads F0 42 3F 35.
class X3PortsSendersTest : public X3PortsTest {
protected:
    // The settings must be written before the window loads, because the load is what brings
    // channel 15 into the state and opens the ports. The quiet load also drops what the start
    // sent, so tests begin with an empty output. The labels get the text "before" so that a sender
    // that leaves them alone can be told from one that writes to them. If the channel check fails,
    // the test body does not run.
    void SetUp() override {
        X3PortsTest::SetUp();
        addX3();
        writeSettings(settingsWith({{10, " 15 "}}));
        loadMidiWindowQuietly();
        ASSERT_EQ(state().X3GlobalChannel, 15);
        stat0()->setText("before");
        stat1()->setText("before");
        x3SenderHooks() = X3SenderHooks{};
    }
    // The hooks outlive a test, and one test installs a lambda that refers to its own local
    // variables. They are reset before the base class unloads the windows, so that nothing run
    // from there can call into variables that no longer exist.
    void TearDown() override {
        x3SenderHooks() = X3SenderHooks{};
        X3PortsTest::TearDown();
    }

    static QLabel* stat0() { return halvane::forms().AMAIN->Stat[0]; }
    static QLabel* stat1() { return halvane::forms().AMAIN->Stat[1]; }
    QList<QByteArray> sent() const { return sentToDefaultOutput(); }

    // The third byte carries the global channel in its low four bits: 0x30 + 15 gives 0x3F.
    static QByteArray header() { return bytes({0xF0, 0x42, 0x3F, 0x35}); }
};

TEST_F(X3PortsSendersTest, ParameterChangeCopiesTheFieldsUnderTheChannelsHeader) {
    const X3TwoByteField parameter{0x2C, 0x02};
    const X3TwoByteField value{0x05, 0x00};

    X3SendParameterChange(parameter, value);
    state().X3EditMode = X3EditModes::Combination;
    X3SendCombiParameterChange(parameter, value);
    // In the other modes the numbers name another item's parameters: nothing of a combination goes.
    for (const int mode : {X3EditModes::None, X3EditModes::Program, X3EditModes::DrumKit}) {
        state().X3EditMode = mode;
        X3SendCombiParameterChange(parameter, value);
    }

    const QByteArray expected = bytes({0xF0, 0x42, 0x3F, 0x35, 0x41, 0x2C, 0x02, 0x05, 0x00, 0xF7});
    // Five calls were made and two messages are expected: the plain change, and the combination
    // change sent while the edit mode was Combination. The three calls in other modes would show
    // up here as extra entries.
    EXPECT_EQ(sent(), (QList<QByteArray>{expected, expected}));
    EXPECT_EQ(stat1()->text(), "before"); // "Display Sysex Commands" is off
}

TEST_F(X3PortsSendersTest, WithDisplaySysexCommandsOnAParameterChangeIsEchoedInHex) {
    // The channel is changed in the state alone, with the ports already open, and the header
    // follows at the next send: the echo below has 30 where the other tests see 3F.
    state().X3GlobalChannel = 0;
    halvane::forms().AMAIN->mnuSysexCommands->trigger();
    ASSERT_EQ(state().ShowSysexCommands, 1);

    X3SendParameterChange(X3TwoByteField{4, 0}, X3TwoByteField{5, 0});
    // The echo writes each byte in upper-case hex without a leading zero, so 0x04 reads "4", and
    // puts a comma after the last byte too.
    EXPECT_EQ(stat1()->text(), " Syx: F0,42,30,35,41,4,0,5,0,F7,");
    EXPECT_EQ(stat0()->text(), "before");

    state().X3EditMode = X3EditModes::Combination;
    X3SendCombiParameterChange(X3TwoByteField{0x2C, 2}, X3TwoByteField{0x7F, 0x7F});
    EXPECT_EQ(stat1()->text(), " Syx: F0,42,30,35,41,2C,2,7F,7F,F7,");

    halvane::forms().AMAIN->mnuSysexCommands->trigger();
    EXPECT_EQ(state().ShowSysexCommands, 0);
    X3SendParameterChange(X3TwoByteField{1, 0}, X3TwoByteField{1, 0});
    // Switching the echo off does not clear the label. The old text still standing, instead of one
    // with 1,0,1,0, shows that the last change was not echoed.
    EXPECT_EQ(stat1()->text(), " Syx: F0,42,30,35,41,2C,2,7F,7F,F7,");
}

TEST_F(X3PortsSendersTest, ModeChangeIsEightBytesAndSaysSo) {
    X3SendModeChange(3);

    EXPECT_EQ(sent(), QList<QByteArray>{bytes({0xF0, 0x42, 0x3F, 0x35, 0x4E, 0x03, 0x00, 0xF7})});
    EXPECT_EQ(stat0()->text(), " Change Mode Request");
}

TEST_F(X3PortsSendersTest, DeviceInquiryGoesToEveryDevice) {
    X3SendDeviceInquiry();
    // The third byte is 7F, the universal SysEx address for all devices, so the global channel 15
    // set by the fixture plays no part here.
    EXPECT_EQ(sent(), QList<QByteArray>{bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})});
}

TEST_F(X3PortsSendersTest, RequestCurrentAsksForTheItemOfTheEditMode) {
    struct Case {
        int mode;
        QByteArray tail; // after the header; empty: nothing sent
        QString status;
    };
    const Case cases[] = {
        {0, bytes({0x10, 0xF7}), " Requesting Program"},
        {1, bytes({0x19, 0xF7}), " Requesting Combi"},
        {3, bytes({0x0D, 0x00, 0xF7}), " Requesting Drum Kits"},
        {-1, {}, "before"},
        {2, {}, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Cases share one output and one label. Without this reset, a mode that sends nothing
        // would still show the previous case's request and status.
        midi->defaultOutput()->clearReceived();
        stat0()->setText("before");
        state().X3EditMode = c.mode;

        X3RequestCurrent();

        EXPECT_EQ(sent(), c.tail.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{header() + c.tail});
        EXPECT_EQ(stat0()->text(), c.status);
    }
}

TEST_F(X3PortsSendersTest, OffLineTheCurrentItemComesFromTheBankImage) {
    QByteArray stored = MakeInitProgram(X3MakeDefaultEffectBlock());
    // The name takes the first ten bytes of a record. The new text is exactly ten characters, so
    // the record keeps its length and the bytes after the name stay in place.
    stored.replace(0, 10, "Stored PRG");
    state().programBanks.setRecord(1, 42, stored);
    state().CurrentProgramBank = 1;
    state().CurrentProgramNumber = 42;
    state().X3EditMode = 0;
    halvane::forms().AMAIN->mnuOL->setChecked(true);

    X3RequestCurrent();

    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(stat0()->text(), " OFF - LINE");
    EXPECT_EQ(state().X3CurrentProgram, stored);
    EXPECT_EQ(state().X3CurrentProgramName, "Stored PRG");
}

TEST_F(X3PortsSendersTest, RequestBankSendsTheKindsRequestAndPreparesTheReceiveWindow) {
    struct Case {
        int kind;
        int code; // -1: nothing sent
        std::optional<int> barMaximum;
        std::optional<QString> status;
    };
    const Case cases[] = {
        {1, 0x1C, 720, " Requesting Program Banks..."},
        {2, 0x1C, 380, " Requesting Program Banks..."},
        {3, 0x1D, 320, " Requesting Combi Banks..."},
        {4, 0x0F, 2200, " Requesting All Data...wait!"},
        {5, 0x18, 2000, " Requesting Sequencer..."},
        {8, 0x0E, std::nullopt, std::nullopt},
        {0, -1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        midi->defaultOutput()->clearReceived();
        bool prepared = false;
        std::optional<int> barMaximum;
        std::optional<QString> status;
        // The hook records whether it was called apart from what it was given, since both
        // arguments are optional and could arrive empty. Kind 8 relies on this: its request goes
        // out, yet the window must not be prepared.
        x3SenderHooks().prepareReceiveWindow = [&](std::optional<int> maximum,
                                                   const std::optional<QString>& text) {
            prepared = true;
            barMaximum = maximum;
            status = text;
        };

        X3RequestBank(c.kind);

        // The kind is stored even for 0, which sends no request.
        EXPECT_EQ(state().BankRequestKind, c.kind);
        EXPECT_EQ(sent(), c.code < 0 ? QList<QByteArray>{}
                                     : QList<QByteArray>{header() + bytes({c.code, 0x00, 0xF7})});
        EXPECT_EQ(prepared, c.barMaximum.has_value());
        EXPECT_EQ(barMaximum, c.barMaximum);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(X3PortsSendersTest, CurrentDumpGoesOutOnlyInTheModeItBelongsTo) {
    // The dump is packed for another channel and then given a wrong function byte. The sender has
    // to set both itself: byte 2 becomes 0x3F for channel 15 and byte 4 becomes 0x49, while the
    // rest passes unchanged.
    QByteArray combinationDump = X3PackCombinationDump(MakeInitCombination(X3MakeDefaultEffectBlock()), 0);
    ASSERT_EQ(combinationDump.size(), 162);
    combinationDump[2] = char(0x30);
    combinationDump[4] = char(0x40); // whatever the given function byte says

    state().X3EditMode = 0;
    X3SendCurrentDump(combinationDump);
    EXPECT_TRUE(sent().isEmpty());

    state().X3EditMode = 3;
    X3SendCurrentDump(combinationDump);
    EXPECT_TRUE(sent().isEmpty());

    state().X3EditMode = 1;
    X3SendCurrentDump(combinationDump);
    QByteArray expected = combinationDump;
    expected[2] = char(0x3F);
    expected[4] = char(0x49);
    EXPECT_EQ(sent(), QList<QByteArray>{expected});
}

TEST_F(X3PortsSendersTest, EditedCurrentSendsTheRecordUnderItsCurrentName) {
    state().X3CurrentProgram = MakeInitProgram(X3MakeDefaultEffectBlock());
    state().X3CurrentProgramName = "Bright";
    state().X3EditMode = 0;

    X3SendEditedCurrent();

    // Read after the send on purpose: sending writes the current name into the record, padded with
    // blanks to ten characters, so "Bright" gains four. The state's own copy of the name is padded
    // as well.
    QByteArray record = state().X3CurrentProgram;
    EXPECT_EQ(record.left(10), "Bright    ");
    QByteArray expected = X3PackProgramDump(record, 15);
    ASSERT_EQ(expected.size(), 194);
    EXPECT_EQ(sent(), QList<QByteArray>{expected});
    EXPECT_EQ(state().X3CurrentProgramName, "Bright    ");

    midi->defaultOutput()->clearReceived();
    state().X3EditMode = 3;
    X3SendEditedCurrent();
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(X3PortsSendersTest, WriteRequestStoresTheItemInTheBankImageAndShowsIt) {
    QByteArray current = MakeInitProgram(X3MakeDefaultEffectBlock());
    current.replace(0, 10, "Last One  ");
    state().X3CurrentProgram = current;
    state().X3EditMode = 0;

    // Bank 1 and number 99 go out as 0x01 and 0x63. 99 is the highest number a bank takes, so the
    // list's last row is covered too.
    X3SendWriteRequest(1, 99);

    EXPECT_EQ(sent(), QList<QByteArray>{header() + bytes({0x11, 0x01, 0x63, 0xF7})});
    EXPECT_EQ(state().programBanks.record(1, 99), current);
    EXPECT_EQ(state().programBanks.bankSize(1), 100);
    EXPECT_EQ(state().CurrentProgramBank, 1);
    EXPECT_EQ(state().CurrentProgramNumber, 99);
    QListWidget* list = halvane::forms().AMAIN->ProgList;
    // Asks whether the list would show once the main window does; plain visibility would also
    // depend on the window itself being on screen.
    EXPECT_TRUE(list->isVisibleTo(halvane::forms().AMAIN.get()));
    ASSERT_EQ(list->count(), 100);
    EXPECT_EQ(list->currentRow(), 99);
    EXPECT_EQ(list->item(99)->text(), "99  Last One  ");
    EXPECT_FALSE(forms::isBeingFilled(halvane::forms().AMAIN.get()));
    // The main window marks the bank stored in.
    EXPECT_EQ(halvane::forms().AMAIN->BankCom[1]->palette().color(QPalette::ButtonText), QColor(Qt::blue));
}

TEST_F(X3PortsSendersTest, WriteRequestForACombinationOrNoItem) {
    QByteArray current = MakeInitCombination(X3MakeDefaultEffectBlock());
    current.replace(0, 10, "Combi 7   ");
    state().X3CurrentCombination = current;

    state().X3EditMode = 1;
    X3SendWriteRequest(0, 7);
    EXPECT_EQ(sent(), QList<QByteArray>{header() + bytes({0x1A, 0x00, 0x07, 0xF7})});
    EXPECT_EQ(state().combinationBanks.record(0, 7), current);
    EXPECT_EQ(halvane::forms().AMAIN->CombList->currentItem()->text(), "07  Combi 7   ");

    // No item to store: nothing stored, nothing sent.
    midi->defaultOutput()->clearReceived();
    // A copy of the whole bank, so that a refused write landing under another number would also be
    // noticed.
    const QByteArray before = state().combinationBanks.bankBytes(0);
    state().X3EditMode = 3;
    X3SendWriteRequest(0, 8);
    state().X3EditMode = 1;
    X3SendWriteRequest(2, 8);   // bank C is not writable
    X3SendWriteRequest(0, 100); // no such number
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(state().combinationBanks.bankBytes(0), before);
}

TEST_F(X3PortsSendersTest, ChannelMessagesGoOutAsBuiltAndOutOfRangeDataSendsNothing) {
    const struct {
        int status, data1, data2;
        QByteArray port; // as the port hands it on; empty: nothing sent
        QByteArray wire; // the bytes on a MIDI cable
    } cases[] = {
        {0xB3, 7, 100, bytes({0xB3, 0x07, 0x64}), bytes({0xB3, 0x07, 0x64})}, // volume on channel 4
        {0xC3, 5, 0, bytes({0xC3, 0x05, 0x00}), bytes({0xC3, 0x05})},         // program change: two bytes
        {0xBF, 0, 127, bytes({0xBF, 0x00, 0x7F}), bytes({0xBF, 0x00, 0x7F})}, // bank select, top value
        {0xB0, 7, 128, {}, {}},                                               // masked, it would become 0
        {0xB0, 7, -1, {}, {}},                                                // masked, it would become 127
        {0xC0, 200, 0, {}, {}},                                               // no program 200
        {0x30, 7, 100, {}, {}},                                               // no status byte
        {0xF0, 7, 100, {}, {}},                                               // no channel message
        {0x1B0, 7, 100, {}, {}},                                              // beyond a byte
    };
    // Out-of-range values must be refused, not cut down to size: 128 & 0x7F is 0, -1 & 0x7F is
    // 127, and 0x1B0 cut to a byte is 0xB0, each of which would pass for a valid message.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::asprintf("status %X data %d %d", c.status, c.data1, c.data2).toStdString());
        midi->defaultOutput()->clearReceived();
        X3SendChannelMessage(c.status, c.data1, c.data2);
        if (c.port.isEmpty()) {
            EXPECT_TRUE(sent().isEmpty());
            continue;
        }
        EXPECT_EQ(sent(), QList<QByteArray>{c.port});
        // The port takes three bytes for a program change, but the cable carries two, so the wire
        // form is worked out separately from the same inputs. Refused cases have left the loop by
        // now, so the casts to a byte lose nothing.
        EXPECT_EQ(MidiioLib::shortMessageBytes(uint8_t(c.status), uint8_t(c.data1), uint8_t(c.data2)),
                  c.wire);
    }
}

} // namespace
