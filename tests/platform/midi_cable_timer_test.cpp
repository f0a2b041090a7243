#include "platform/midi/CableTimer.h"
#include "midi_paced_cable.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "platform/midi/VirtualMidi.h"
#include "platform/midi/WirePacer.h"
#include "support/common/HexBytes.h"
#include "support/common/MidiTestSupport.h"

#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>


using namespace MidiioLib;
using testsupport::drainEvents;
using testsupport::hex;
using testsupport::sysexOfLength;
using testsupport::waitUntil;

namespace {

constexpr int kCableTimerGiveUpMs = 10000;
constexpr int kSpacingMs = 50;

// A spacing of 50 ms on a paced cable to a synthesizer, and what became of it.
class MidiCableTimer : public PacedSynthesizerCable {
protected:
    void SetUp() override {
        PacedSynthesizerCable::SetUp();
        timer.timer()->setSingleShot(true);
        timer.timer()->setInterval(kSpacingMs);
    }

    QStringList heard;
    int64_t dueAt = -1;
    CableTimer timer{[this] {
                         heard.append("due");
                         dueAt = steadyMicros();
                     },
                     nullptr};
};

} // namespace

// Behind a dump still on the cable, the spacing counts from when the dump's last byte has left,
// not from when it was handed over: it comes due no sooner than its interval after that departure,
// once. All the while it is still due, though its QTimer has not started yet, so a port control
// waits for the paced send it spaces.
TEST_F(MidiCableTimer, ASpacingCountsFromWhenItsMessageHasLeftAndIsStillDueMeanwhile) {
    const int64_t handedAt = steadyMicros();
    const MIDIOutput::MessageNumber dump = output.sendSysex(sysexOfLength(625)); // 200 ms on the cable
    timer.startWhenLeft(output);
    EXPECT_FALSE(timer.timer()->isActive());
    EXPECT_TRUE(timer.stillDue());
    ASSERT_TRUE(waitUntil([&] { return dueAt >= 0; }, kCableTimerGiveUpMs));
    EXPECT_GE(output.departureMicros(dump), handedAt + 625 * kWireMicrosPerByte);
    EXPECT_GE(dueAt, output.departureMicros(dump) + kSpacingMs * 1000);
    EXPECT_FALSE(timer.stillDue());
    drainEvents();
    EXPECT_EQ(heard, QStringList{"due"});
}

// A start waiting for its message is superseded by a stop, or by a start from now: what the earlier
// start would have counted never comes due, and a stopped timer is due no more.
TEST_F(MidiCableTimer, AStopOrALaterStartSupersedesAStartStillWaitingForTheCable) {
    const MIDIOutput::MessageNumber dump = output.sendSysex(sysexOfLength(313)); // 100 ms on the cable
    timer.startWhenLeft(output);
    timer.stop();
    EXPECT_FALSE(timer.stillDue());
    ASSERT_TRUE(waitUntil([&] { return output.hasLeft(dump); }, kCableTimerGiveUpMs));
    ASSERT_TRUE(waitUntil([&] { return steadyMicros() >= output.departureMicros(dump) + 3 * kSpacingMs * 1000; },
                          kCableTimerGiveUpMs));
    EXPECT_TRUE(heard.isEmpty());

    output.sendSysex(sysexOfLength(313));
    timer.startWhenLeft(output);
    const int64_t startedAt = steadyMicros();
    timer.startFromNow();
    ASSERT_TRUE(waitUntil([&] { return dueAt >= 0; }, kCableTimerGiveUpMs));
    EXPECT_GE(dueAt, startedAt + kSpacingMs * 1000);
    ASSERT_TRUE(waitUntil([&] { return !output.holdsMessages(); }, kCableTimerGiveUpMs));
    drainEvents();
    EXPECT_EQ(heard, QStringList{"due"}) << "the superseded start counted nothing";
}

// The output dropped the message (its port closed): the owner's `dropped` runs instead of the
// spacing; without one, the span counts from when the drop was heard.
TEST_F(MidiCableTimer, AMessageDroppedRunsItsDroppedOrCountsFromTheDrop) {
    output.sendSysex(sysexOfLength(625));
    timer.startWhenLeft(output, [this] { heard.append("dropped"); });
    output.close();
    drainEvents();
    EXPECT_EQ(heard, QStringList{"dropped"});
    EXPECT_FALSE(timer.stillDue());

    ASSERT_TRUE(output.open(0));
    output.sendSysex(sysexOfLength(625));
    timer.startWhenLeft(output);
    const int64_t droppedAt = steadyMicros();
    output.close();
    ASSERT_TRUE(waitUntil([&] { return dueAt >= 0; }, kCableTimerGiveUpMs));
    EXPECT_GE(dueAt, droppedAt + kSpacingMs * 1000);
    EXPECT_EQ(heard, (QStringList{"dropped", "due"}));
}

// A limit waiting for an answer runs out while the synthesizer sends a message begun after the
// request that can be the answer (its function byte not yet in): it is held, and still due, until
// that message's last byte, and then counts its whole span again from that byte. Another message
// that turns out (by its function byte) to be no answer lets a limit that ran out meanwhile run
// out at once.
TEST_F(MidiCableTimer, ALimitHeldByAMessageThatCanBeTheAnswerCountsAgainFromItsLastByte) {
    const MayBeTheAnswer answer21 = [](const QByteArray& head) {
        constexpr qsizetype kFunctionOffset = 4;
        return head.size() <= kFunctionOffset || quint8(head[kFunctionOffset]) == 0x21;
    };
    const struct {
        const char* what;
        const char* head;
        bool held;
    } cases[] = {
        {"the answer", "42 30 28 21", true},
        {"no answer", "42 30 28 4D", false},
    };
    // Longer than the first piece of the message takes to arrive.
    constexpr int kLimitMs = 500;
    timer.timer()->setInterval(kLimitMs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        dueAt = -1;
        timer.startWhenLeft(output);
        QByteArray message = sysexOfLength(1000); // 320 ms on the cable
        message.replace(1, 4, hex(c.head));
        synth->sendToProgram(message);
        ASSERT_TRUE(waitUntil([&] { return input.messageArriving(); }, kCableTimerGiveUpMs));
        // The span ran out while the message arrives.
        timer.timer()->stop();
        if (c.held) {
            EXPECT_TRUE(timer.ranOutHeld(input, answer21));
            EXPECT_TRUE(timer.stillDue());
            ASSERT_TRUE(waitUntil(
                [&] {
                    timer.seeTheCable(input, answer21);
                    return !input.messageArriving() && input.queuedCount() > 0;
                },
                kCableTimerGiveUpMs));
            timer.seeTheCable(input, answer21);
            EXPECT_TRUE(timer.timer()->isActive()) << "counts again after the last byte";
            const int64_t lastByte = input.lastSysexByteMicros();
            ASSERT_TRUE(waitUntil([&] { return dueAt >= 0; }, kCableTimerGiveUpMs));
            EXPECT_GE(dueAt, lastByte + kLimitMs * 1000);
        } else {
            EXPECT_FALSE(timer.ranOutHeld(input, answer21)) << "its function byte is in already";
        }
        ASSERT_TRUE(waitUntil([&] { return !input.messageArriving() && input.queuedCount() > 0; },
                              kCableTimerGiveUpMs));
        while (input.queuedCount() > 0)
            input.dropCurrent();
        timer.stop();
    }
    EXPECT_EQ(heard, QStringList{}) << "the limit that was not held was stopped before it came due";
}

// A procedure that keeps its own timer (a window's, which its tests and the port controls look at)
// spaces its sends on it: behind a dump still on the cable the owner's timer stays active, its
// interval the span, and its timeouts before the span has passed since the departure run nothing.
// The owner stopping its timer meanwhile ends the wait. A procedure going on on another timer
// (its window closed) counts the same span; an output that goes with the message in it lets the
// span count from then.
TEST_F(MidiCableTimer, AnOwnersTimerShowsTheSpanWhileItsMessageIsOnTheCable) {
    QTimer owners;
    owners.setSingleShot(true);
    owners.setInterval(kSpacingMs);
    CableTimer paced(owners, [this] {
        heard.append("due");
        dueAt = steadyMicros();
    });
    const MIDIOutput::MessageNumber dump = output.sendSysex(sysexOfLength(625)); // 200 ms on the cable
    paced.startWhenLeft(output);
    EXPECT_TRUE(owners.isActive());
    EXPECT_EQ(owners.interval(), kSpacingMs);
    ASSERT_TRUE(waitUntil([&] { return dueAt >= 0; }, kCableTimerGiveUpMs));
    EXPECT_GE(dueAt, output.departureMicros(dump) + kSpacingMs * 1000);
    EXPECT_EQ(owners.interval(), kSpacingMs) << "the owner sees the span it set when it is due";

    output.sendSysex(sysexOfLength(625));
    paced.startWhenLeft(output);
    owners.stop();
    ASSERT_TRUE(waitUntil([&] { return !output.holdsMessages(); }, kCableTimerGiveUpMs));
    drainEvents();
    QTest::qWait(2 * kSpacingMs);
    EXPECT_FALSE(owners.isActive()) << "the owner's stop ended the wait";
    EXPECT_EQ(heard, QStringList{"due"});

    const MIDIOutput::MessageNumber second = output.sendSysex(sysexOfLength(625));
    paced.startWhenLeft(output);
    QTimer other;
    other.setSingleShot(true);
    CableTimer goingOn(other, [this] { heard.append("went on"); });
    goingOn.continueFrom(paced);
    owners.stop();
    EXPECT_TRUE(other.isActive());
    EXPECT_EQ(other.interval(), kSpacingMs);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }, kCableTimerGiveUpMs));
    EXPECT_EQ(heard.last(), "went on");
    EXPECT_GE(steadyMicros(), output.departureMicros(second) + kSpacingMs * 1000);

    auto going = std::make_unique<MIDIOutput>();
    ASSERT_TRUE(going->open(0));
    going->sendSysex(sysexOfLength(625));
    dueAt = -1;
    paced.startWhenLeft(*going);
    const int64_t goneAt = steadyMicros();
    going.reset();
    ASSERT_TRUE(waitUntil([&] { return dueAt >= 0; }, kCableTimerGiveUpMs));
    EXPECT_GE(dueAt, goneAt + kSpacingMs * 1000);
    EXPECT_EQ(heard, (QStringList{"due", "went on", "due"}));
}
