#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "platform/midi/VirtualMidi.h"
#include "midi_paced_cable.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/HexBytes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace MidiioLib;
using testsupport::drainEvents;
using testsupport::sysexOfLength;
using testsupport::waitUntil;

namespace {

using testsupport::hex;

// How long a test waits for a message before it gives up: far beyond any schedule here, as a
// busy machine may run the event loop late. Timing is checked against the schedule, not this.
constexpr int kGiveUpMs = 10000;

// When the last byte of `message` is across the wire by the paced schedule, in microseconds after
// its first byte started: the pacer's bookings on a clock that wakes exactly when each piece is due.
// The clock of a busy machine only ever adds to it, so the schedule is the upper bound a test can
// hold the sender to, and the clock gives the lower one.
int64_t scheduledMicros(const QByteArray& message) {
    WirePacer pacer;
    pacer.pushSysex(message);
    int64_t now = 0;
    int pieces = 0;
    while (!pacer.idle()) {
        pieces += int(pacer.takeDue(now).size());
        now = pacer.nextDueMicros();
    }
    EXPECT_EQ(pieces, sysexChunks(message).size());
    return now;
}

class MidiWirePaced : public PacedSynthesizerCable {};

TEST_F(MidiWirePaced, A3125ByteSysexFromTheProgramTakesOneSecondToArrive) {
    const QByteArray dump = sysexOfLength(3125);
    QElapsedTimer clock;
    qint64 arrivedAfterMs = -1;
    synth->setOnReceive([&](const QByteArray&) { arrivedAfterMs = clock.elapsed(); });
    clock.start();
    output.sendSysex(dump);
    EXPECT_TRUE(synth->received().isEmpty()); // nothing crosses a cable at once
    ASSERT_TRUE(waitUntil([&] { return !synth->received().isEmpty(); }, kGiveUpMs));
    // The schedule takes exactly its bytes' time on the wire, and the message never beats it.
    EXPECT_EQ(scheduledMicros(dump), 3125 * kWireMicrosPerByte);
    EXPECT_GE(arrivedAfterMs, 1000);
    EXPECT_EQ(synth->received(), QList<QByteArray>{dump});
}

TEST_F(MidiWirePaced, A3125ByteSysexToTheProgramTakesOneSecondAndComesInPieces) {
    const QByteArray dump = sysexOfLength(3125);
    QList<qsizetype> pieces;
    QList<qint64> piecesAtMs;
    QElapsedTimer clock;
    QObject::connect(&input, &MIDIInput::sysexBytesArrived, [&](qsizetype bytes) {
        pieces.append(bytes);
        piecesAtMs.append(clock.elapsed());
    });
    clock.start();
    synth->sendToProgram(dump);
    ASSERT_TRUE(waitUntil([&] { return input.queuedCount() > 0; }, kGiveUpMs));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(scheduledMicros(dump), 3125 * kWireMicrosPerByte);
    EXPECT_GE(elapsed, 1000);
    EXPECT_EQ(input.currentSysex(), dump);
    // Twelve pieces of 256 bytes are reported, in order, as long as the message is not yet taken;
    // the 13th ended it and is not reported. A report runs after the piece it tells of was fed: on
    // a busy machine the last pieces may cross in one burst, and the message may be queued before
    // the last report has run. So the input is left until it is idle -- nothing left on the cable,
    // every delivery and report waiting in the event loop handled -- and only then are the reports
    // counted, so a report too many is seen as surely as one too few.
    ASSERT_TRUE(waitUntil([&] { return synth->cableToProgramIdle(); }, kGiveUpMs));
    drainEvents();
    EXPECT_EQ(pieces, QList<qsizetype>(12, 256));
    // The first piece came once its own bytes had crossed, not at once.
    ASSERT_FALSE(piecesAtMs.isEmpty());
    EXPECT_GE(piecesAtMs[0], 256 * kWireMicrosPerByte / 1000);
}

// A dump at the cable's pace is arriving for as long as its pieces cross: from its first piece,
// with the time of that piece and its header, until the piece that brings its F7.
TEST_F(MidiWirePaced, ADumpIsArrivingFromItsFirstPieceUntilItsLast) {
    QByteArray dump = sysexOfLength(1000);
    dump.replace(1, 4, hex("42 30 28 40"));
    // What the input says each time the event loop has run, while the dump is not yet whole.
    QList<int64_t> began;
    QList<QByteArray> heads;
    int64_t firstSeen = -1;
    const int64_t sent = steadyMicros();
    synth->sendToProgram(dump);
    EXPECT_FALSE(input.messageArriving()); // nothing crosses a cable at once
    ASSERT_TRUE(waitUntil(
        [&] {
            if (input.messageArriving()) {
                if (firstSeen < 0) firstSeen = steadyMicros();
                began.append(input.arrivingMessageBeganMicros());
                heads.append(input.arrivingMessageHead());
            }
            return input.queuedCount() > 0;
        },
        kGiveUpMs));
    const int64_t whole = steadyMicros();
    EXPECT_FALSE(input.messageArriving());
    EXPECT_TRUE(input.arrivingMessageHead().isEmpty());
    EXPECT_EQ(input.currentSysex(), dump);
    // Arriving for seconds' worth of pieces, all telling of one beginning: when the first piece's
    // 256 bytes began to cross, not when that piece had crossed and was taken, however late this
    // loop saw it.
    ASSERT_FALSE(began.isEmpty());
    EXPECT_EQ(began, QList<int64_t>(began.size(), began[0]));
    EXPECT_GE(began[0], sent);
    EXPECT_LE(began[0], firstSeen - 256 * kWireMicrosPerByte);
    EXPECT_LE(began[0], whole - 512 * kWireMicrosPerByte); // half the dump still to cross then
    EXPECT_EQ(heads, QList<QByteArray>(heads.size(), dump.left(kArrivingHeadBytes)));
}

// Each direction is a cable of its own, and each keeps the order: a note sent behind a dump
// arrives after it, once the dump's bytes and its own have crossed.
TEST_F(MidiWirePaced, AShortMessageWaitsBehindTheDumpOnItsCable) {
    const QByteArray dump = sysexOfLength(600);
    QElapsedTimer clock;
    QList<qint64> arrivals;
    synth->setOnReceive([&](const QByteArray&) { arrivals.append(clock.elapsed()); });
    clock.start();
    output.sendSysex(dump);
    output.sendShort(0x90, 0x3C, 0x64);
    synth->sendToProgram(hex("C2 05"));
    ASSERT_TRUE(waitUntil([&] { return synth->received().size() == 2; }));
    EXPECT_EQ(synth->received(), (QList<QByteArray>{dump, hex("90 3C 64")}));
    EXPECT_GE(arrivals[1], (600 + 3) * 320 / 1000);
    // The program change (two bytes on the wire) went the other way meanwhile.
    ASSERT_EQ(input.queuedCount(), 1);
    EXPECT_EQ(input.currentStatus(), 0xC2);
    EXPECT_EQ(input.currentData1(), 0x05);
    EXPECT_EQ(synth->bytesSentToProgram(), 2);
}

// A check that needs the end of an exchange, not its pace: both cables carry what is on them at
// once, in order, an answer the device gives meanwhile included; the program's input gets it
// whole through the event loop.
TEST_F(MidiWirePaced, CarryingEverythingNowEndsAnExchangeWithoutItsWireTime) {
    const QByteArray request = hex("F0 42 30 28 0C 00 00 F7");
    const QByteArray answer = sysexOfLength(6000);
    synth->setOnReceive([&](const QByteArray& message) {
        if (message == request) synth->sendToProgram(answer);
    });
    synth->sendToProgram(sysexOfLength(3125));
    output.sendSysex(request);
    output.sendShort(0x90, 0x3C, 0x64);
    const int64_t carried = steadyMicros();
    synth->carryEverythingNow();
    EXPECT_TRUE(synth->cableToProgramIdle());
    EXPECT_TRUE(synth->cableFromProgramIdle());
    EXPECT_EQ(synth->received(), (QList<QByteArray>{request, hex("90 3C 64")}));
    EXPECT_EQ(input.queuedCount(), 0); // not yet delivered: that goes through the event loop
    drainEvents();
    ASSERT_EQ(input.queuedCount(), 2);
    EXPECT_EQ(input.currentSysex(), sysexOfLength(3125));
    input.dropCurrent();
    EXPECT_EQ(input.currentSysex(), answer);
    // Carried at once, it spent no time crossing: it began as the program took it, not as many
    // bytes' time before its first piece as that piece holds, which would put it before the
    // request it answers had left.
    EXPECT_GE(input.currentBeganMicros(), carried);
}

TEST_F(MidiWirePaced, ClosingTheOutputDropsWhatIsStillOnItsCable) {
    output.sendSysex(sysexOfLength(3125));
    output.close();
    ASSERT_TRUE(output.open(0));
    output.sendShort(0xB0, 0x7B, 0x00);
    ASSERT_TRUE(waitUntil([&] { return !synth->received().isEmpty(); }));
    EXPECT_EQ(synth->received(), QList<QByteArray>{hex("B0 7B 00")});
}

// Closed after sending, the port is closed at once while the rest of what it was given goes on out,
// paced as before; its connection is let go once that is out, at once when nothing was on its way.
// Nothing of it was dropped: whoever waits for it hears it left.
TEST_F(MidiWirePaced, ClosingAfterSendingLetsWhatIsOnTheCableArriveFirst) {
    const QByteArray dump = sysexOfLength(600);
    const MIDIOutput::MessageNumber dumpNumber = output.sendSysex(dump);
    output.closeAfterSending();
    EXPECT_EQ(output.state(), 0);
    EXPECT_TRUE(output.hasLeft(dumpNumber));
    EXPECT_FALSE(output.wasDropped(dumpNumber));
    EXPECT_TRUE(outputsStillSending());
    EXPECT_EQ(synth->openOutputCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return !synth->received().isEmpty(); }, kGiveUpMs));
    EXPECT_EQ(synth->received(), QList<QByteArray>{dump});
    EXPECT_FALSE(outputsStillSending());
    EXPECT_EQ(synth->openOutputCount(), 0);
    ASSERT_TRUE(output.open(0));
    output.closeAfterSending();
    EXPECT_EQ(synth->openOutputCount(), 0);
}

// The toolkit quits by itself once its last window has closed, as a program's main window ends it:
// not before an output closed after sending has sent everything.
TEST_F(MidiWirePaced, TheToolkitQuitsOnlyOnceAnOutputClosedAfterSendingIsDone) {
    const QByteArray dump = sysexOfLength(600);
    QWidget window;
    window.show();
    bool quitByItself = true;
    QList<QByteArray> receivedAtTheEnd;
    QObject thisTest; // what it hooked goes with it
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &thisTest,
                     [&] { receivedAtTheEnd = synth->received(); });
    QTimer::singleShot(0, &thisTest, [&] {
        output.sendSysex(dump);
        output.closeAfterSending();
        window.close();
    });
    QTimer::singleShot(kGiveUpMs, &thisTest, [&] {
        quitByItself = false;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(quitByItself);
    EXPECT_EQ(receivedAtTheEnd, QList<QByteArray>{dump});
}

TEST(MidiPacedSender, AFailedWriteDropsWhatWaitsAndIsReportedOnce) {
    int writes = 0;
    int failures = 0;
    PacedSender sender(
        PacedSender::HandOver::OnDeparture,
        [&](const WireItem&) {
            ++writes;
            return false;
        },
        [&] { ++failures; });
    sender.pushSysex(sysexOfLength(600));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(sender.idle());
    EXPECT_FALSE(waitUntil([&] { return writes > 1; }, 300)); // the other two chunks never leave
}

// A write that fails in the middle of a dump: the message handed over whole before it counts as
// left (the driver has it), the dump it cut and the message behind it as dropped, in that order.
TEST(MidiPacedSender, AFailedWriteCountsTheMessagesItCutAsDropped) {
    int writes = 0;
    QList<QString> told;
    PacedSender sender(PacedSender::HandOver::OnDeparture, [&](const WireItem&) { return ++writes < 3; },
                       [&] { told.append("failed"); });
    sender.setMessagesLeft([&](int count) { told.append(QString("left %1").arg(count)); });
    sender.setMessagesDropped([&](int count) { told.append(QString("dropped %1").arg(count)); });
    sender.pushShort(hex("90 3C 64"));
    sender.pushSysex(sysexOfLength(600));
    sender.pushShort(hex("80 3C 00"));
    ASSERT_TRUE(waitUntil([&] { return told.contains("failed"); }, kGiveUpMs));
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(told, (QList<QString>{"left 1", "dropped 2", "failed"}));
    EXPECT_TRUE(sender.idle());
}

// Handed over on departure, the first chunk leaves at once and the next only when the wire has
// carried it: what a port gives its driver.
TEST(MidiPacedSender, OnDepartureTheFirstChunkLeavesAtOnceAndTheRestAtTheWireRate) {
    QList<QByteArray> written;
    PacedSender sender(PacedSender::HandOver::OnDeparture, [&](const WireItem& item) {
        written.append(item.bytes);
        return true;
    });
    const QByteArray dump = sysexOfLength(600);
    QElapsedTimer clock;
    clock.start();
    sender.pushSysex(dump);
    EXPECT_EQ(written, QList<QByteArray>{dump.left(256)});
    ASSERT_TRUE(waitUntil([&] { return sender.idle(); }));
    EXPECT_GE(clock.elapsed(), 512 * 320 / 1000);
    EXPECT_EQ(written, (QList<QByteArray>{dump.left(256), dump.mid(256, 256), dump.mid(512)}));
}

// A message handed to an idle wire begins to cross when it is handed over, not when the wire last
// fell silent (a late timer's slack keeps a busy wire's schedule only): it arrives no sooner than
// its bytes' time after it was pushed, so nothing answering it can seem to have begun before it left.
TEST(MidiPacedSender, AMessagePushedOnAnIdleWireArrivesNoSoonerThanItsBytesTimeAfterThePush) {
    QList<int64_t> arrived;
    PacedSender sender(PacedSender::HandOver::OnArrival, [&](const WireItem&) {
        arrived.append(steadyMicros());
        return true;
    });
    // Events handled without waiting for the next: the moments right after a departure count.
    const auto turnUntil = [](const std::function<bool()>& condition) {
        const int64_t giveUp = steadyMicros() + 1'000'000;
        while (!condition() && steadyMicros() < giveUp)
            QCoreApplication::processEvents();
        return condition();
    };
    sender.pushShort(hex("90 3C 64"));
    ASSERT_TRUE(turnUntil([&] { return sender.idle(); }));
    // Within the slack of the wire's last booking: a millisecond after it fell silent.
    const int64_t silent = arrived.front();
    ASSERT_TRUE(turnUntil([&] { return steadyMicros() >= silent + 1000; }));
    const int64_t pushed = steadyMicros();
    sender.pushShort(hex("80 3C 00"));
    ASSERT_TRUE(turnUntil([&] { return sender.idle(); }));
    ASSERT_EQ(arrived.size(), 2);
    EXPECT_GE(arrived[1], pushed + 3 * kWireMicrosPerByte);
}

// An event loop that turns late (a loaded machine) delays an output's bytes: what the program sends
// leaves no sooner than it is taken. A far end's cable that keeps its own schedule (a simulated
// synthesizer's, as the random user plays it) carries its bytes however late they are taken: they
// arrive dated as they crossed, and a message pushed on its idle wire still crosses from its push.
TEST(MidiPacedSender, TheFarEndsCableKeepsItsScheduleWhenTheEventLoopTurnsLate) {
    const QByteArray message = QByteArray("\xF0\x42") + QByteArray(1020, '\x01') + QByteArray("\x00\xF7");
    const int64_t crossing = int64_t(message.size()) * kWireMicrosPerByte;
    constexpr int64_t LateMicros = 600'000;
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps ? "the synthesizer's cable" : "an output");
        int64_t lastArrival = -1;
        std::unique_ptr<PacedSender> sender;
        sender = std::make_unique<PacedSender>(PacedSender::HandOver::OnArrival, [&](const WireItem&) {
            lastArrival = sender->arrivalOfItemHandedOver();
            return true;
        });
        if (keeps) sender->keepTheSchedule();
        const int64_t pushed = steadyMicros();
        sender->pushSysex(message);
        // Busy: the event loop turns again long after the whole message could have crossed.
        std::this_thread::sleep_for(std::chrono::microseconds(LateMicros));
        ASSERT_TRUE(waitUntil([&] { return sender->idle(); }, kGiveUpMs));
        EXPECT_GE(lastArrival, pushed + crossing);
        if (keeps)
            EXPECT_LT(lastArrival, pushed + LateMicros) << "arrived as it crossed, taken late";
        else
            EXPECT_GE(lastArrival, pushed + LateMicros) << "an output sends no sooner than it takes";
    }
}

} // namespace

namespace {
// The output says when a message has had its last byte leave on the cable: a request's silence, a
// watchdog or a spacing counts from there. A message queued behind a dump leaves after the dump.
// What a cable carries at once left as it was carried, not when the schedule had booked its bytes:
// an answer the device sends to a request carried so begins after that request left. What is sent
// next is paced from then on, not behind the bookings of what was carried.
TEST_F(MidiWirePaced, WhatIsCarriedAtOnceLeavesAsItIsCarried) {
    const MIDIOutput::MessageNumber dump = output.sendSysex(sysexOfLength(3125));
    const MIDIOutput::MessageNumber request = output.sendSysex(hex("F0 42 30 28 1A 00 00 F7"));
    synth->carryEverythingNow();
    const int64_t carried = steadyMicros();
    ASSERT_TRUE(output.hasLeft(request));
    EXPECT_LE(output.departureMicros(dump), carried);
    EXPECT_LE(output.departureMicros(request), carried);
    EXPECT_LE(output.lastDepartureMicros(), carried);
    const MIDIOutput::MessageNumber next = output.sendSysex(hex("F0 42 30 28 10 00 F7"));
    ASSERT_TRUE(waitUntil([&] { return output.hasLeft(next); }, kGiveUpMs));
    // Behind the bookings it would leave about a second after the dump was handed over.
    EXPECT_LT(output.departureMicros(next), carried + 500000);
}

TEST_F(MidiWirePaced, TheOutputSaysWhenEachMessageHasLeftOnTheCable) {
    const QByteArray dump = sysexOfLength(3125);
    const QByteArray request = hex("F0 42 30 28 19 00 03 F7");
    QElapsedTimer clock;
    clock.start();
    const MIDIOutput::MessageNumber dumpNumber = output.sendSysex(dump);
    const MIDIOutput::MessageNumber requestNumber = output.sendSysex(request);
    EXPECT_EQ(requestNumber, dumpNumber + 1);
    EXPECT_FALSE(output.hasLeft(dumpNumber));
    EXPECT_GE(output.microsUntilAllLeft(), (3125 + 8 - 256) * kWireMicrosPerByte);
    QList<QString> heard;
    QObject thisTest;
    qint64 requestLeftAtMs = -1;
    output.whenLeft(requestNumber, &thisTest, [&] {
        heard.append("request");
        requestLeftAtMs = clock.elapsed();
        EXPECT_EQ(synth->received(), (QList<QByteArray>{dump, request})); // arrived when it left
    });
    output.whenLeft(dumpNumber, &thisTest, [&] { heard.append("dump"); });
    ASSERT_TRUE(waitUntil([&] { return requestLeftAtMs >= 0; }, kGiveUpMs));
    EXPECT_GE(requestLeftAtMs, (3125 + 8) * kWireMicrosPerByte / 1000);
    EXPECT_EQ(heard, (QList<QString>{"dump", "request"}));
    EXPECT_TRUE(output.hasLeft(requestNumber));
    EXPECT_EQ(output.microsUntilAllLeft(), 0);
    // Asked about a message that has left, it answers at once.
    bool atOnce = false;
    output.whenLeft(requestNumber, &thisTest, [&] { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

// The output knows when a message's last byte left by its schedule, before the report of it comes,
// and how many bytes it still has to put on the cable though it reports whole messages only.
TEST_F(MidiWirePaced, TheOutputSaysWhenTheLastByteLeftAndHowManyBytesAreStillToLeave) {
    const QByteArray dump = sysexOfLength(3125);
    EXPECT_EQ(output.lastDepartureMicros(), -1);
    const int64_t handedAt = steadyMicros();
    const MIDIOutput::MessageNumber number = output.sendSysex(dump);
    EXPECT_LE(output.bytesStillToLeave(), 3125);
    EXPECT_GE(output.bytesStillToLeave(), 3125 - 256); // its first piece may be on the wire already
    ASSERT_TRUE(waitUntil([&] { return steadyMicros() - handedAt >= 500000; }, kGiveUpMs));
    const int64_t bytesHalfWay = output.bytesStillToLeave();
    // Half a second is 1,562 bytes on the cable; a machine that stalls the pacer for a while
    // still moves the count by more than two pieces.
    EXPECT_LT(bytesHalfWay, 3125 - 512);
    EXPECT_GT(bytesHalfWay, 0);
    QObject thisTest;
    int64_t reportedAt = -1;
    output.whenLeft(number, &thisTest, [&] { reportedAt = steadyMicros(); });
    ASSERT_TRUE(waitUntil([&] { return reportedAt >= 0; }, kGiveUpMs));
    EXPECT_EQ(output.bytesStillToLeave(), 0);
    EXPECT_GE(output.lastDepartureMicros(), handedAt + 3125 * kWireMicrosPerByte);
    EXPECT_LE(output.lastDepartureMicros(), reportedAt) << "the report follows the departure";
}

// What a closed output dropped never reached the device: it has not left, and whoever waits for
// it hears of the failure. A send to a closed output is numbered and dropped at once. A waiter whose
// context is gone is not called.
TEST_F(MidiWirePaced, WhatAClosedOutputDroppedNeverLeaves) {
    const MIDIOutput::MessageNumber dumpNumber = output.sendSysex(sysexOfLength(3125));
    bool called = false;
    auto gone = std::make_unique<QObject>();
    output.whenLeft(dumpNumber, gone.get(), [&] { called = true; }, [&] { called = true; });
    gone.reset();
    QList<QString> heard;
    QObject thisTest;
    output.whenLeft(dumpNumber, &thisTest, [&] { heard.append("left"); }, [&] { heard.append("dropped"); });
    EXPECT_TRUE(output.holdsMessages());
    output.close();
    EXPECT_FALSE(output.holdsMessages());
    EXPECT_FALSE(output.hasLeft(dumpNumber));
    EXPECT_TRUE(output.wasDropped(dumpNumber));
    EXPECT_TRUE(output.isSettled(dumpNumber));
    drainEvents();
    EXPECT_EQ(heard, QList<QString>{"dropped"});
    EXPECT_FALSE(called);
    const MIDIOutput::MessageNumber unsent = output.sendShort(0x90, 0x3C, 0x64);
    EXPECT_EQ(unsent, dumpNumber + 1);
    EXPECT_FALSE(output.hasLeft(unsent));
    output.whenLeft(unsent, &thisTest, [&] { heard.append("left"); }, [&] { heard.append("dropped at once"); });
    EXPECT_EQ(heard, (QList<QString>{"dropped", "dropped at once"}));
    EXPECT_TRUE(synth->received().isEmpty());
}

// A device that fails while a bank is on the cable: what it took before stays left, the message it
// cut and every one behind it count as not sent, each waiter hears of the failure in order, and the
// output says so once. Messages handed on after the device is back leave as usual.
TEST_F(MidiWirePaced, WhatAFailingDeviceDroppedCountsAsNotSent) {
    const QByteArray before = hex("F0 42 30 28 19 00 03 F7");
    const QByteArray dump = sysexOfLength(3125);
    const QByteArray request = hex("F0 42 30 28 12 F7");
    QSignalSpy errors(&output, &MIDIOutput::error);
    const MIDIOutput::MessageNumber beforeNumber = output.sendSysex(before);
    const MIDIOutput::MessageNumber dumpNumber = output.sendSysex(dump);
    const MIDIOutput::MessageNumber requestNumber = output.sendSysex(request);
    QList<QString> heard;
    QObject thisTest;
    const std::pair<MIDIOutput::MessageNumber, QString> waits[] = {
        {beforeNumber, "before"}, {dumpNumber, "dump"}, {requestNumber, "request"}};
    for (const auto& wait : waits) {
        const QString name = wait.second;
        output.whenLeft(wait.first, &thisTest, [&heard, name] { heard.append(name + " left"); },
                        [&heard, name] { heard.append(name + " dropped"); });
    }
    ASSERT_TRUE(waitUntil([&] { return output.hasLeft(beforeNumber); }, kGiveUpMs));
    synth->setFailsToTake(true);
    ASSERT_TRUE(waitUntil([&] { return output.isSettled(requestNumber); }, kGiveUpMs));
    EXPECT_EQ(synth->received(), QList<QByteArray>{before});
    EXPECT_TRUE(output.hasLeft(beforeNumber));
    for (MIDIOutput::MessageNumber number : {dumpNumber, requestNumber}) {
        EXPECT_FALSE(output.hasLeft(number));
        EXPECT_TRUE(output.wasDropped(number));
    }
    EXPECT_FALSE(output.holdsMessages());
    drainEvents();
    EXPECT_EQ(heard, (QList<QString>{"before left", "dump dropped", "request dropped"}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QString("MIDI data could not be sent: the device is gone."));

    synth->setFailsToTake(false);
    const MIDIOutput::MessageNumber again = output.sendSysex(request);
    ASSERT_TRUE(waitUntil([&] { return output.isSettled(again); }, kGiveUpMs));
    EXPECT_TRUE(output.hasLeft(again));
    EXPECT_EQ(synth->received(), (QList<QByteArray>{before, request}));
}
} // namespace
