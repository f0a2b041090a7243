/*
 * Follows messages from the send procedures through the MIDI output to a virtual synthesizer, and
 * into the window that shows the last one sent. The fixture opens the output; the tests then
 * compare what the device received with what the output kept in lastSysex. The two can differ,
 * because a closed output still keeps the string and a joined string arrives as separate messages.
 * The global channel in the shared state supplies the channel byte of the headers.
 */
#include "support/common/HeadlessWindow.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "support/common/HexBytes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using testsupport::hex;

// The MIDI ports open on one synthesizer (output list entry 1 is its device 0).
class SysexSenderTest : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        VelmoraFixture::SetUp();
        // The device has to exist and be selected before the md form is fetched, because the
        // assertion after it already expects the output to be open. The empty request list shows
        // that the setup raised no message to the user.
        synth = addSynth();
        velmora::state().MidiOutSelection = 1;
        velmora::forms().md.get();
        ASSERT_EQ(synth->openOutputCount(), 1);
        ASSERT_TRUE(messages.requests.empty()) << shownMessages(messages).join("\n").toStdString();
    }

    void send(const QByteArray& function, const QByteArray& data) {
        velmora::SendSysexMessage(function, data);
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
};

TEST_F(SysexSenderTest, HeaderTakesTheChannelOfTheGlobalChannelLabelAtSendTime) {
    velmora::forms().f1->ChangeGlb(15);
    // The label holds the whole header byte in decimal, not the channel: 48 + 15 = 63, which is
    // 3Fh.
    EXPECT_EQ(velmora::forms().f1->glb->text(), "63");
    EXPECT_EQ(velmora::state().GlobalChannel, 15);
    send(hex("08"), {});
    // Changing the channel between two otherwise equal sends shows that the header is built anew
    // for each: 3Fh in the first, 34h in the second.
    velmora::forms().f1->ChangeGlb(4);
    send(hex("08"), {});
    EXPECT_EQ(synth->received(), (QList<QByteArray>{hex("F0423F280800F7"), hex("F04234280800F7")}));
}

TEST_F(SysexSenderTest, GlobalChannelMenuTicksOneItemAndSetsTheLabel) {
    velmora::f1* main = velmora::forms().f1.get();
    // Ticking another item first lets the loop prove that ChangeGlb(9) also clears the earlier
    // tick.
    main->GlobalChannelItems[2]->trigger();
    main->ChangeGlb(9);
    for (int item = 0; item < 16; ++item)
        EXPECT_EQ(main->GlobalChannelItems[item]->isChecked(), item == 9) << item;
    EXPECT_EQ(main->glb->text(), "57");
    // Only channels 0 .. 15 exist: anything else changes nothing.
    main->ChangeGlb(16);
    main->ChangeGlb(-1);
    EXPECT_EQ(main->glb->text(), "57");
    EXPECT_EQ(velmora::state().GlobalChannel, 9);
}

TEST_F(SysexSenderTest, ParameterValuesGoOutAsDecimalText) {
    velmora::SendParameterChange(velmora::ParameterChangeMessage::Function, 5, velmora::plainValueText(-14));
    velmora::SendParameterChange(velmora::ParameterChangeMessage::Function, 5, velmora::signedValueText(-14));
    velmora::SendParameterChange(velmora::ParameterChangeMessage::Function, 3, velmora::nameValueText("Glasses"));
    const QList<QByteArray> wire = synth->received();
    ASSERT_EQ(wire.size(), 3);
    EXPECT_EQ(wire[0], hex("F0423028410500") + "-14" + hex("00F7"));
    // The same value spelled as bytes: the minus sign is the ASCII character 2Dh and the digits
    // are 31h and 34h, not a binary number.
    EXPECT_TRUE(wire[0].endsWith(hex("2D313400F7")));
    EXPECT_EQ(wire[1], wire[0]);
    EXPECT_EQ(wire[2], hex("F0423028410300") + "Glasses" + QByteArray(8, ' ') + hex("00F7"));
}

TEST_F(SysexSenderTest, TheVolumeZonesDoubleMessageArrivesAsTwoMessages) {
    // The second header inside the string has the fixed channel byte 30h, so both messages agree
    // only while the global channel is 0, as it is here.
    send(hex("413800") + "+3" + hex("00F7F0423028414200"), "100");
    EXPECT_EQ(synth->received(), (QList<QByteArray>{hex("F0423028413800") + "+3" + hex("00F7"),
                                                    hex("F0423028414200") + "100" + hex("00F7")}));
    // The output keeps the string as it was handed.
    EXPECT_EQ(velmora::ports().moutc.lastSysex(),
              hex("F0423028413800") + "+3" + hex("00F7F0423028414200") + "100" + hex("00F7"));
}

TEST_F(SysexSenderTest, AWholeDumpSentBackArrivesAsOneMessageEndingF7) {
    velmora::forms().f1->ChangeGlb(2);
    // Stored with channel byte 37h; the global channel 2 set above turns it into 32h, and the 360
    // data bytes have to come through unchanged.
    const QByteArray stored = hex("F04237284900") + QByteArray(360, '\x05') + hex("11F7");
    velmora::SendWholeDump(stored);
    ASSERT_EQ(synth->received().size(), 1);
    EXPECT_EQ(synth->received()[0], hex("F04232284900") + QByteArray(360, '\x05') + hex("11F7"));
    // The 7F after the F7 stays in the string the output keeps, but is not part of the message the
    // device receives.
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), synth->received()[0] + hex("7F"));
}

TEST_F(SysexSenderTest, AClosedOutputSendsNothingAndReportsNothing) {
    velmora::CloseMidiOut();
    send(hex("08"), {});
    EXPECT_TRUE(synth->received().isEmpty());
    EXPECT_TRUE(messages.requests.empty());
    // The string is kept even though nothing went out, so lastSysex is no proof of delivery.
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), hex("F04230280800F7"));
}

TEST_F(SysexSenderTest, LastCommandWindowShowsTheLastMessageSentAsHexText) {
    velmora::LastCom* window = velmora::forms().LastCom.get();
    window->showForm();
    EXPECT_EQ(window->Text1->text(), "");
    // Hidden while the change is sent, the window has to pick up the text when it is shown again.
    window->hideForm();
    velmora::SendParameterChange(velmora::ParameterChangeMessage::Function, 5, "+1");
    window->showForm();
    EXPECT_EQ(window->Text1->text(), "F0,42,30,28,41,5,0,2B,31,0,F7,");
    EXPECT_EQ(window->windowTitle(), "Edit Sysex Command");
}

// Open beside the windows that send, it shows each message as it goes out, whichever sender
// handed it over, not only when it is activated again.
TEST_F(SysexSenderTest, LastCommandWindowOpenFollowsEveryMessageSent) {
    velmora::LastCom* window = velmora::forms().LastCom.get();
    window->showForm();
    ASSERT_EQ(window->Text1->text(), "");
    velmora::SendParameterChange(velmora::ParameterChangeMessage::Function, 5, "+1");
    EXPECT_EQ(window->Text1->text(), "F0,42,30,28,41,5,0,2B,31,0,F7,");
    velmora::SendWholeDump(hex("F04230284900") + hex("0511F7"));
    // The text comes from the string handed to the output, so the trailing 7F appears here
    // although the device would not report it.
    EXPECT_EQ(window->Text1->text(), "F0,42,30,28,49,0,5,11,F7,7F,");
}

// Unloading the MIDI port setup sets the ports up anew, output and all; the message sent last is
// still the one the window shows (the setup's own device inquiry), not a blank.
TEST_F(SysexSenderTest, LastCommandWindowKeepsTheLastMessageWhenThePortsAreSetUpAnew) {
    velmora::LastCom* window = velmora::forms().LastCom.get();
    window->showForm();
    velmora::md* setup = velmora::forms().md.get();
    setup->showForm();
    const QString inquiry = "F0,7E,7F,6,1,F7,";
    // Showing the setup form sent the inquiry while this window was open, which gives a known text
    // to compare after the unload.
    ASSERT_EQ(window->Text1->text(), inquiry);
    velmora::forms().md.unload();
    ASSERT_FALSE(velmora::forms().md.isLoaded());
    // Hiding and showing makes the window fill its text again, so a message lost along with the
    // old output would show up as a blank.
    window->hideForm();
    window->showForm();
    EXPECT_EQ(window->Text1->text(), inquiry);
}

} // namespace
