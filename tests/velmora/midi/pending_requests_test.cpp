#include "velmora/midi/PendingRequests.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

QByteArray pendingRequestsBytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A message from the synthesizer: header, the given function and operand bytes, F7.
QByteArray fromSynth(const char* hex) {
    return pendingRequestsBytes("F0 42 30 28") + pendingRequestsBytes(hex) + char(0xF7);
}

struct Handled {
    QByteArray tag;
    bool unasked = false;
    bool operator==(const Handled&) const = default;
};

// Handles a message as the dispatcher does: the tag its handler reads, and whether it answered no
// request; a usable message is handed to its request, then `handler` runs; an unused message (a dump
// cut short) is not the answer and runs no handler.
Handled handle(PendingRequests& requests, const char* hex, const std::function<void()>& handler = {},
               bool used = true) {
    PendingRequests::Answering answering(requests, fromSynth(hex));
    const Handled handled{requests.tag(), requests.handlingUnasked()};
    if (!used) return handled;
    answering.answered();
    if (handler) handler();
    return handled;
}

// What waits, oldest first: the tag and what was asked ("-" for a tag set with no request).
QStringList waiting(const PendingRequests& requests) {
    QStringList entries;
    for (const PendingRequest& request : requests.pending())
        entries.append(
            QString::fromLatin1(request.tag) + ' ' +
            (request.answer ? QString::fromLatin1(request.asked.toHex(' ').toUpper()) : QStringLiteral("-")));
    return entries;
}

} // namespace

// A write to 1-05, a bank asked for saving and a preload step wait together; each answer goes to its
// own request in whatever order they come, a bank nobody asked for is the synthesizer's own, and a
// bank cut short leaves its request waiting.
TEST(PendingRequests, RequestsWaitTogetherAndEachAnswerGoesToItsOwn) {
    PendingRequests requests;
    requests.await(tag::WritePerformance, pendingRequestsBytes("1A 00 05"));
    requests.await(tag::Save, pendingRequestsBytes("1D 00"));
    requests.await(tag::Preload, pendingRequestsBytes("1C 01"), RequestWait::DumpWaitWindow);
    EXPECT_EQ(requests.tag(), tag::Preload);
    EXPECT_EQ(waiting(requests), (QStringList{"svpr 1A 00 05", "save 1D 00", "prel 1C 01"}));

    const struct {
        const char* message;
        bool used;
        Handled handled;
        QStringList after;
    } steps[] = {
        {"4D 01", true, {tag::Idle, true}, {"svpr 1A 00 05", "save 1D 00", "prel 1C 01"}},
        {"4C 01", false, {tag::Preload, false}, {"svpr 1A 00 05", "save 1D 00", "prel 1C 01"}},
        {"4C 01", true, {tag::Preload, false}, {"svpr 1A 00 05", "save 1D 00"}},
        {"21", true, {tag::WritePerformance, false}, {"save 1D 00"}},
        {"21", true, {tag::Idle, true}, {"save 1D 00"}},
        {"4D 00", true, {tag::Save, false}, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        EXPECT_EQ(handle(requests, step.message, {}, step.used), step.handled);
        EXPECT_EQ(waiting(requests), step.after);
    }
    // Each request keeps the record of how it ended and what answered it.
    QStringList records;
    for (const EndedRequest& ended : requests.ended())
        records.append(QString::fromLatin1(ended.request.tag) + ' ' +
                       QString::fromLatin1(ended.answer.mid(4).toHex(' ').toUpper()));
    EXPECT_EQ(records, (QStringList{"prel 4C 01 F7", "svpr 21 F7", "save 4D 00 F7"}));
}

// The synthesizer stores every write and confirms them in the order it got them: each confirmation
// or write error goes to the oldest write still unconfirmed, whoever asked for it, and the same
// write asked twice is two writes. The same dump request asked again is one request.
TEST(PendingRequests, WritesWaitInTheOrderSentAndEachConfirmationGoesToTheOldest) {
    PendingRequests requests;
    requests.await(tag::Save, pendingRequestsBytes("1D 00"));
    requests.await(tag::WritePerformance, pendingRequestsBytes("1A 00 05"));
    requests.await(tag::OrganiserPatch, pendingRequestsBytes("11 01 07"));
    requests.await(tag::WritePerformance, pendingRequestsBytes("1A 00 05"));
    requests.await(tag::Save, pendingRequestsBytes("1D 00"));
    EXPECT_EQ(waiting(requests),
              (QStringList{"svpr 1A 00 05", "ulpc 11 01 07", "svpr 1A 00 05", "save 1D 00"}));
    EXPECT_EQ(handle(requests, "21"), (Handled{tag::WritePerformance, false}));
    EXPECT_EQ(handle(requests, "22"), (Handled{tag::OrganiserPatch, false}));
    EXPECT_EQ(waiting(requests), (QStringList{"svpr 1A 00 05", "save 1D 00"}));
    EXPECT_EQ(handle(requests, "21"), (Handled{tag::WritePerformance, false}));
    EXPECT_EQ(waiting(requests), QStringList{"save 1D 00"});
}

// Every request has an end besides its answer, and its silence counts from when its message has left
// on the cable. Eight seconds of silence end a write of the A/D or EX, and let a save or any other
// dump request give way to a later one for the same answer (which then takes it; a lapsed save takes
// its late answer still); a write on the SR and the multiset bank's request never lapse. Bytes heard
// start every silence again. The wait window's Cancel ends what it shows; a change of channel or
// output ends every request, writes too.
TEST(PendingRequests, EachRequestEndsByItsOwnRule) {
    PendingRequests requests;
    quint64 leftUpTo = 0; // the output's messages up to this one have left on the cable
    const auto silence = [&](int seconds) {
        QStringList lapsed;
        for (int second = 0; second < seconds; ++second)
            for (const PendingRequest& request :
                 requests.silentSecond([&](quint64 number) { return number <= leftUpTo; }))
                lapsed.append(QString::fromLatin1(request.tag));
        return lapsed;
    };
    requests.sent(requests.await(tag::WaveSequenceEdit, pendingRequestsBytes("0C 00")), 1);
    requests.sent(requests.await(tag::Save, pendingRequestsBytes("10 00 05")), 2);
    requests.sent(requests.await(tag::WritePerformance, pendingRequestsBytes("1A 00 05")), 3);
    requests.sent(requests.await(tag::WritePatch, pendingRequestsBytes("11 00 06"), RequestWait::UntilAnswered,
                                 std::nullopt, WriteConfirmation::OnThePanel),
                  4);
    requests.sent(requests.await(tag::Multisets, pendingRequestsBytes("06")), 5);
    requests.await(tag::Preload, pendingRequestsBytes("1C 01"), RequestWait::DumpWaitWindow);
    EXPECT_TRUE(requests.countsSilence());
    // The SR's newer write has ended the older one.
    EXPECT_EQ(waiting(requests), (QStringList{"wdat 0C 00", "save 10 00 05", "svph 11 00 06", "muld 06", "prel 1C 01"}));
    requests.sent(requests.await(tag::WritePerformance, pendingRequestsBytes("1A 00 05")), 6);

    // Nothing has left yet: a bank went out before them.
    EXPECT_TRUE(silence(3 * RequestSilentSeconds).isEmpty());
    leftUpTo = 6;
    EXPECT_TRUE(silence(RequestSilentSeconds - 1).isEmpty());
    requests.heard();
    EXPECT_TRUE(silence(RequestSilentSeconds - 1).isEmpty());
    EXPECT_EQ(silence(1), (QStringList{"wdat", "save", "svpr"}));
    EXPECT_EQ(waiting(requests),
              (QStringList{"wdat 0C 00", "save 10 00 05", "svph 11 00 06", "muld 06", "prel 1C 01"}));
    // The wait window's request counts from when the window sent it.
    requests.sentUnderWaitWindow(7);
    leftUpTo = 7;
    EXPECT_EQ(silence(RequestSilentSeconds), QStringList{"prel"});
    EXPECT_FALSE(requests.countsSilence());

    // The lapsed save still takes its late answer; the preload's bank 0 after the editor's lapsed
    // request: the preload takes it.
    EXPECT_EQ(handle(requests, "40 00 05").tag, tag::Save);
    requests.await(tag::Preload, pendingRequestsBytes("0C 00"), RequestWait::DumpWaitWindow);
    EXPECT_EQ(waiting(requests), (QStringList{"svph 11 00 06", "muld 06", "prel 1C 01", "prel 0C 00"}));
    EXPECT_EQ(handle(requests, "54 00").tag, tag::Preload);

    EXPECT_TRUE(requests.endUnderWaitWindow());
    EXPECT_EQ(waiting(requests), (QStringList{"svph 11 00 06", "muld 06"}));
    requests.await(tag::WaveSequenceEdit, pendingRequestsBytes("0C 01"));
    EXPECT_TRUE(requests.endRequestsOfTheOldAddress());
    EXPECT_EQ(waiting(requests), QStringList{});
    EXPECT_FALSE(requests.endRequestsOfTheOldAddress());
}

// A request that enters no list (the main window's choice of a performance) takes the place of a
// lapsed request for the same answer, which then waits no more; one still within its silence waits on.
TEST(PendingRequests, ALapsedRequestGivesWayToAnUnlistedOneForTheSameAnswer) {
    PendingRequests requests;
    requests.await(tag::Save, pendingRequestsBytes("19 00 03"));
    requests.await(tag::Save, pendingRequestsBytes("19 00 04"));
    requests.giveWay(pendingRequestsBytes("19 00 03"));
    EXPECT_EQ(waiting(requests), (QStringList{"save 19 00 03", "save 19 00 04"}));
    for (int second = 0; second < RequestSilentSeconds; ++second)
        requests.silentSecond();
    requests.giveWay(pendingRequestsBytes("19 00 03"));
    EXPECT_EQ(waiting(requests), QStringList{"save 19 00 04"});
    EXPECT_EQ(handle(requests, "49 00 03"), (Handled{tag::Idle, true}));
}

// A request ended never takes a later one's answer; the one being handled is not ended under its
// handler, whatever window closes meanwhile.
TEST(PendingRequests, TheRequestBeingHandledOutlivesTheEndsOfTheOthers) {
    PendingRequests requests;
    requests.await(tag::Preload, pendingRequestsBytes("1D 00"), RequestWait::DumpWaitWindow);
    requests.await(tag::Save, pendingRequestsBytes("1C 00"), RequestWait::DumpWaitWindow);
    QByteArray tagWhileHandled;
    handle(requests, "4D 00", [&] {
        requests.endUnderWaitWindow();
        tagWhileHandled = requests.tag();
    });
    EXPECT_EQ(tagWhileHandled, tag::Preload);
    EXPECT_TRUE(waiting(requests).isEmpty());
    EXPECT_EQ(handle(requests, "4C 00"), (Handled{tag::Idle, false}));
}

// The dispatcher hands an answer to its request before the handler runs: the request ends there,
// once, recorded with its answer, so that the same dump arriving under the handler's modal window
// (a save dialog) is the synthesizer's own; a mark the handler sets reads from then on.
TEST(PendingRequests, AnAnswerIsHandedToItsRequestOnceBeforeItsHandlerRuns) {
    PendingRequests requests;
    requests.await(tag::WritePatch, pendingRequestsBytes("11 00 05"));
    requests.await(tag::WaveSequenceEdit, pendingRequestsBytes("0C 01"));
    requests.await(tag::Save, pendingRequestsBytes("10 00 05"));

    EXPECT_EQ(handle(requests, "40 00 07"), (Handled{tag::Idle, true}));
    EXPECT_EQ(requests.tag(), tag::Save);
    EXPECT_EQ(waiting(requests), (QStringList{"svph 11 00 05", "wdat 0C 01", "save 10 00 05"}));

    Handled nested;
    QByteArray readUnderTheHandler;
    EXPECT_EQ(handle(requests, "40 00 05",
                     [&] {
                         nested = handle(requests, "40 00 05");
                         readUnderTheHandler = requests.tag();
                     }),
              (Handled{tag::Save, false}));
    EXPECT_EQ(nested, (Handled{tag::Idle, true}));
    EXPECT_EQ(readUnderTheHandler, tag::Save);
    EXPECT_EQ(requests.tag(), tag::Idle);
    EXPECT_EQ(waiting(requests), (QStringList{"svph 11 00 05", "wdat 0C 01"}));
    ASSERT_EQ(requests.ended().size(), 1u);
    EXPECT_EQ(requests.ended()[0].request.tag, tag::Save);
    EXPECT_EQ(requests.ended()[0].answer, fromSynth("40 00 05"));

    // A bank the write error's message window lets in goes to its own request, and the mark the
    // error's handling sets reads after it.
    QByteArray nestedTag;
    EXPECT_EQ(handle(requests, "22",
                     [&] {
                         nestedTag = handle(requests, "54 01").tag;
                         requests.sentAskingNothing();
                     }),
              (Handled{tag::WritePatch, false}));
    EXPECT_EQ(nestedTag, tag::WaveSequenceEdit);
    EXPECT_EQ(requests.tag(), tag::Blank);
    EXPECT_EQ(waiting(requests), QStringList{QString::fromLatin1(tag::Blank) + " -"});
}

// A tag set with no request of its own (a window's mark, or a request whose answer is not known) is
// answered by the next message while no request waits, and ends with it as a request does; a dump
// does not reach it while a request waits for another, a write's confirmation does.
TEST(PendingRequests, ATagSetAloneTakesWhatNoRequestWaitsFor) {
    PendingRequests requests;
    requests.awaitAnyAnswer(tag::Multisets);
    EXPECT_EQ(handle(requests, "62 00"), (Handled{tag::Multisets, false}));
    EXPECT_EQ(waiting(requests), QStringList{});
    EXPECT_EQ(requests.tag(), tag::Idle);
    requests.awaitAnyAnswer(tag::Multisets);
    requests.await(tag::Preload, pendingRequestsBytes("1D 00"), RequestWait::DumpWaitWindow);
    EXPECT_EQ(handle(requests, "51"), (Handled{tag::Idle, true}));
    EXPECT_EQ(handle(requests, "62 00", {}, false), (Handled{tag::Idle, true}));
    EXPECT_EQ(handle(requests, "21"), (Handled{tag::Multisets, false}));
    EXPECT_EQ(waiting(requests), QStringList{"prel 1D 00"});
    // A request whose answer is not known is such a mark too.
    requests.await(tag::OrganiserEditPerformance, pendingRequestsBytes("0F"));
    EXPECT_EQ(waiting(requests), (QStringList{"prel 1D 00", "ptsh -"}));
}

// The ends a request has besides its answer: the dump-wait window's Cancel and its time limit end
// only what it shows, a save's silence ends every save, and the tag as set goes back to idle when it
// named what ended.
TEST(PendingRequests, EndingARequestLeavesTheOthersWaiting) {
    PendingRequests requests;
    requests.await(tag::Save, pendingRequestsBytes("10 00 05"));
    requests.await(tag::WritePerformance, pendingRequestsBytes("1A 00 05"));
    requests.await(tag::Save, pendingRequestsBytes("1C 00"), RequestWait::DumpWaitWindow);
    requests.await(tag::Idle, pendingRequestsBytes("0C 03"), RequestWait::DumpWaitWindow);
    EXPECT_EQ(requests.tag(), tag::Save);

    EXPECT_FALSE(requests.end(tag::Preload, RequestEnd::Cancelled));
    EXPECT_TRUE(requests.end(tag::Save, RequestEnd::Cancelled, RequestWait::DumpWaitWindow));
    EXPECT_EQ(requests.tag(), tag::Save);
    EXPECT_TRUE(requests.end(tag::Idle, RequestEnd::Cancelled, RequestWait::DumpWaitWindow));
    EXPECT_EQ(waiting(requests), (QStringList{"save 10 00 05", "svpr 1A 00 05"}));
    EXPECT_TRUE(requests.end(tag::Save, RequestEnd::Cancelled));
    EXPECT_EQ(requests.tag(), tag::Idle);
    EXPECT_EQ(waiting(requests), QStringList{"svpr 1A 00 05"});
}
