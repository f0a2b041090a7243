#include "platform/forms/OutputWaitWindow.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/ProceduresUnderWay.h"
#include "platform/midi/VirtualMidi.h"
#include "support/common/MidiTestSupport.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// What a port control's wait did: how often it acted and gave up, and whether the last message the
// output was handed had left when it acted.
struct OutputWaitOutcome {
    int acted = 0;
    int gaveUp = 0;
    bool lastMessageHadLeft = false;
};

bool outputWaitProcedureRuns = false;

} // namespace

// A port control's wait returns at once and acts by its call-back: after what the output held has
// left, after a message it was handed meanwhile has left too, and after a procedure under way has
// handed over its last message and that has left too. The
// other port controls are disabled meanwhile. The program's end, or the window's button, gives it up:
// the port stays open and nothing acts.
TEST(FormsOutputWait, APortControlActsByACallBackOnceTheOutputAndAProcedureUnderWayHaveSent) {
    MidiioLib::VirtualMidiBackend& backend = MidiioLib::installVirtualMidiBackend();
    backend.addDevice(QStringLiteral("Synth"))->setWirePaced(true);
    static const bool added = (MidiioLib::addProcedureUnderWay([] { return outputWaitProcedureRuns; }), true);
    (void)added;
    enum class End { Sent, HandedMeanwhileSent, ProcedureSent, ProgramEnds, KeepPort };
    for (const End end : {End::Sent, End::HandedMeanwhileSent, End::ProcedureSent, End::ProgramEnds, End::KeepPort}) {
        SCOPED_TRACE(int(end));
        MidiioLib::MIDIOutput output;
        ASSERT_TRUE(output.open(0));
        QPushButton other(QStringLiteral("Start"));
        OutputWaitOutcome outcome;
        if (end == End::ProcedureSent)
            outputWaitProcedureRuns = true; // nothing held yet: the procedure hands its message later
        else // a fifth of a second on the cable, too short to show the window; a second for the button
            output.sendSysex(testsupport::sysexOfLength(end == End::KeepPort ? 3125 : 600));
        forms::whenOutputHasSent(
            output, QStringLiteral("the synth"),
            [&] {
                ++outcome.acted;
                outcome.lastMessageHadLeft = output.hasLeft(output.lastMessageNumber());
            },
            [&] { ++outcome.gaveUp; }, {&other});
        EXPECT_TRUE(forms::aPortControlWaits());
        EXPECT_FALSE(other.isEnabled());
        EXPECT_EQ(outcome.acted, 0);
        // A message of the program's own, handed while the control waits, outside any procedure.
        if (end == End::HandedMeanwhileSent) output.sendSysex(testsupport::sysexOfLength(600));
        if (end == End::ProcedureSent) {
            testsupport::drainEvents();
            EXPECT_EQ(outcome.acted, 0) << "acted while the procedure was under way";
            output.sendSysex(testsupport::sysexOfLength(600));
            outputWaitProcedureRuns = false;
        }
        if (end == End::ProgramEnds) forms::giveUpThePortControlWait();
        if (end == End::KeepPort) {
            ASSERT_TRUE(testsupport::waitUntil([] { return forms::OutputWaitWindow::shown() != nullptr; }));
            forms::OutputWaitWindow::shown()->KeepPort->click();
        }
        ASSERT_TRUE(testsupport::portControlWaitOver(5000));
        EXPECT_TRUE(other.isEnabled());
        const bool acts = end == End::Sent || end == End::HandedMeanwhileSent || end == End::ProcedureSent;
        EXPECT_EQ(outcome.acted, acts ? 1 : 0);
        EXPECT_EQ(outcome.gaveUp, acts ? 0 : 1);
        if (acts) EXPECT_TRUE(outcome.lastMessageHadLeft);
        EXPECT_EQ(output.state(), 2);
    }
}
