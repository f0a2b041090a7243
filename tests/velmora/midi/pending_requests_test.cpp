#include "velmora/midi/PendingRequests.h"

#include <QStringList>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

QByteArray pendingRequestsBytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// The names of the askers whose own code ran with an answer, in turn.
QStringList& answeredAskers() {
    static QStringList askers;
    return askers;
}

// A request of the asker `name` asking for `hex` (its function and data bytes): its answer runs
// the asker's own code, which notes the name. The asker "save" asks for something to save.
Request asking(const char* name, const char* hex, RequestWait wait = RequestWait::UntilAnswered) {
    return {.functionBytes = pendingRequestsBytes(hex),
            .answered = [name](const QByteArray&) { answeredAskers().append(QString::fromLatin1(name)); },
            .saves = QByteArray(name) == "save",
            .wait = wait};
}

// A message from the synthesizer: header, the given function and operand bytes, F7.
QByteArray fromSynth(const char* hex) {
    return pendingRequestsBytes("F0 42 30 28") + pendingRequestsBytes(hex) + char(0xF7);
}

struct Handled {
    QString answeredBy; // the asker whose code ran with the message; empty for none
    bool unasked = false;
    bool operator==(const Handled&) const = default;
};

// Handles a message as the dispatcher does: a usable message is handed to its request, `handler`
// runs (what every message of its kind does), then the request's own code; an unused message (a
// dump cut short) is not the answer and runs nothing. Gives whose code ran, and whether the
// message answered no request while others wait.
Handled handle(PendingRequests& requests, const char* hex, const std::function<void()>& handler = {},
               bool used = true, std::optional<int64_t> beganMicros = std::nullopt) {
    const QByteArray message = fromSynth(hex);
    PendingRequests::Answering answering(requests, message, MessageSource::Synthesizer, beganMicros);
    Handled handled{QString(), requests.handlingUnasked()};
    if (!used) return handled;
    answering.answered();
    const PendingRequest* asked = requests.answered();
    const AnswerCall answered = asked ? asked->answered : AnswerCall();
    if (handler) handler();
    const qsizetype before = answeredAskers().size();
    if (answered) answered(message);
    if (answeredAskers().size() > before) handled.answeredBy = answeredAskers().last();
    return handled;
}

QString askedText(const PendingRequest& request) {
    return request.answer ? QString::fromLatin1(request.asked.toHex(' ').toUpper()) : QStringLiteral("-");
}

// What waits, oldest first: what each asked ("-" for a request of any answer).
QStringList waiting(const PendingRequests& requests) {
    QStringList entries;
    for (const PendingRequest& request : requests.pending())
        entries.append(askedText(request));
    return entries;
}

} // namespace

// A write to 1-05, a bank asked for saving and a preload step wait together; each answer goes to its
// own request in whatever order they come, a bank nobody asked for is the synthesizer's own, and a
// bank cut short leaves its request waiting.
TEST(PendingRequests, RequestsWaitTogetherAndEachAnswerGoesToItsOwn) {
    PendingRequests requests;
    requests.await(asking("svpr", "1A 00 05"));
    requests.await(asking("save", "1D 00"));
    requests.await(asking("prel", "1C 01", RequestWait::DumpWaitWindow));
    EXPECT_EQ(waiting(requests), (QStringList{"1A 00 05", "1D 00", "1C 01"}));

    const struct {
        const char* message;
        bool used;
        Handled handled;
        QStringList after;
    } steps[] = {
        {"4D 01", true, {"", true}, {"1A 00 05", "1D 00", "1C 01"}},
        {"4C 01", false, {"", false}, {"1A 00 05", "1D 00", "1C 01"}},
        {"4C 01", true, {"prel", false}, {"1A 00 05", "1D 00"}},
        {"21", true, {"svpr", false}, {"1D 00"}},
        {"21", true, {"", true}, {"1D 00"}},
        {"4D 00", true, {"save", false}, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        EXPECT_EQ(handle(requests, step.message, {}, step.used), step.handled);
        EXPECT_EQ(waiting(requests), step.after);
    }
    // Each request keeps the record of how it ended and what answered it.
    QStringList records;
    for (const EndedRequest& ended : requests.ended())
        records.append(askedText(ended.request) + " by " + QString::fromLatin1(ended.answer.mid(4).toHex(' ').toUpper()));
    EXPECT_EQ(records, (QStringList{"1C 01 by 4C 01 F7", "1A 00 05 by 21 F7", "1D 00 by 4D 00 F7"}));
}

// The synthesizer stores every write and confirms them in the order it got them: each confirmation
// or write error goes to the oldest write still unconfirmed, whoever asked for it, and the same
// write asked twice is two writes. The same dump request asked again is one request.
TEST(PendingRequests, WritesWaitInTheOrderSentAndEachConfirmationGoesToTheOldest) {
    PendingRequests requests;
    requests.await(asking("save", "1D 00"));
    requests.await(asking("svpr", "1A 00 05"));
    requests.await(asking("ulpc", "11 01 07"));
    requests.await(asking("svpr", "1A 00 05"));
    requests.await(asking("save", "1D 00"));
    EXPECT_EQ(waiting(requests),
              (QStringList{"1A 00 05", "11 01 07", "1A 00 05", "1D 00"}));
    EXPECT_EQ(handle(requests, "21"), (Handled{"svpr", false}));
    EXPECT_EQ(handle(requests, "22"), (Handled{"ulpc", false}));
    EXPECT_EQ(waiting(requests), (QStringList{"1A 00 05", "1D 00"}));
    EXPECT_EQ(handle(requests, "21"), (Handled{"svpr", false}));
    EXPECT_EQ(waiting(requests), QStringList{"1D 00"});
}

// Every request has an end besides its answer, and its silence counts from when its message has left
// on the cable. Eight seconds of silence end a write of the A/D or EX, and let a save or any other
// dump request give way to a later one for the same answer (which then takes it; a lapsed save takes
// its late answer still); a write on the SR and the multiset bank's request never lapse. The wait
// window's Cancel ends what it shows; a change of channel or output ends every request, writes too.
TEST(PendingRequests, EachRequestEndsByItsOwnRule) {
    PendingRequests requests;
    quint64 leftUpTo = 0; // the output's messages up to this one have left on the cable
    const auto silence = [&](int seconds) {
        QStringList lapsed;
        for (int second = 0; second < seconds; ++second)
            for (const PendingRequest& request :
                 requests.silentSecond({[&](quint64 number) { return number <= leftUpTo; }, 0, std::nullopt}))
                lapsed.append(askedText(request));
        return lapsed;
    };
    requests.sent(requests.await(asking("wdat", "0C 00")), 1);
    requests.sent(requests.await(asking("save", "10 00 05")), 2);
    requests.sent(requests.await(asking("svpr", "1A 00 05")), 3);
    requests.sent(requests.await(asking("svph", "11 00 06"), WriteConfirmation::OnThePanel),
                  4);
    requests.sent(requests.await(asking("muld", "06")), 5);
    requests.await(asking("prel", "1C 01", RequestWait::DumpWaitWindow));
    EXPECT_TRUE(requests.countsSilence());
    // The SR's newer write has ended the older one.
    EXPECT_EQ(waiting(requests), (QStringList{"0C 00", "10 00 05", "11 00 06", "06", "1C 01"}));
    requests.sent(requests.await(asking("svpr", "1A 00 05")), 6);

    // Nothing has left yet: a bank went out before them.
    EXPECT_TRUE(silence(3 * RequestSilentSeconds).isEmpty());
    leftUpTo = 6;
    EXPECT_TRUE(silence(RequestSilentSeconds - 1).isEmpty());
    EXPECT_EQ(silence(1), (QStringList{"0C 00", "10 00 05", "1A 00 05"}));
    EXPECT_EQ(waiting(requests),
              (QStringList{"0C 00", "10 00 05", "11 00 06", "06", "1C 01"}));
    // The wait window's request counts from when the window sent it.
    requests.sentUnderWaitWindow(7);
    leftUpTo = 7;
    EXPECT_EQ(silence(RequestSilentSeconds), QStringList{"1C 01"});
    EXPECT_FALSE(requests.countsSilence());

    // The lapsed save still takes its late answer; the preload's bank 0 after the editor's lapsed
    // request: the preload takes it.
    EXPECT_EQ(handle(requests, "40 00 05").answeredBy, "save");
    requests.await(asking("prel", "0C 00", RequestWait::DumpWaitWindow));
    EXPECT_EQ(waiting(requests), (QStringList{"11 00 06", "06", "1C 01", "0C 00"}));
    EXPECT_EQ(handle(requests, "54 00").answeredBy, "prel");

    EXPECT_TRUE(requests.endUnderWaitWindow());
    EXPECT_EQ(waiting(requests), (QStringList{"11 00 06", "06"}));
    requests.await(asking("wdat", "0C 01"));
    EXPECT_TRUE(requests.endRequestsOfTheOldAddress());
    EXPECT_EQ(waiting(requests), QStringList{});
    EXPECT_FALSE(requests.endRequestsOfTheOldAddress());
}

namespace {

// When the request list saw a request's message to have left (its look), and when the output's
// last message had left then (-1: not known).
struct SeenLeaving {
    int64_t lookedAt = 1000;
    int64_t lastDeparture = -1;
};

// A request asked and seen to have left on the cable as `seen` says (at 1000 µs, by default), then
// seconds of its limit: `before` with nothing arriving, `during` while `arriving` arrives, `after`
// once it has ended. Gives the second of the three stretches' count (1-based, through them all) at
// which the request lapsed; 0 when it did not.
int pendingRequestsLapseSecond(const char* asked, const std::optional<ArrivingMessage>& arriving, int before,
                               int during, int after, SeenLeaving seen = {}) {
    PendingRequests requests;
    requests.sent(requests.await(asking("xxxx", asked)), 1);
    requests.heard({{}, seen.lookedAt, std::nullopt, seen.lastDeparture});
    int second = 0;
    const auto count = [&](int seconds, const std::optional<ArrivingMessage>& now) {
        for (int s = 0; s < seconds; ++s) {
            ++second;
            if (!requests.silentSecond({{}, 5000 + second, now}).empty()) return true;
        }
        return false;
    };
    if (count(before, std::nullopt) || count(during, arriving) || count(after, std::nullopt)) return second;
    return 0;
}

} // namespace

// A request's limit holds while the Wavestation sends a message that began before the request left
// (its answer queues behind it) or one begun since that may be the answer: a write's `21` or `22`,
// a dump of the kind asked for, any message whose function byte has not come yet. After that
// message's last byte the limit counts its whole span again. Any other message leaves it counting:
// a panel sending dumps never keeps a write alive.
TEST(PendingRequests, ALimitIsHeldOnlyByAMessageThatMayBeItsAnswerOrBeganBeforeItLeft) {
    // The list sees a request leave at its next look, a little after the output's last message
    // left: the request left no later than that departure (the output's message may be a later
    // one, never an earlier), so a message begun between the departure and the look began after it.
    const SeenLeaving atTheLook{1000, -1};
    const SeenLeaving afterTheDeparture{3000, 1000};
    const SeenLeaving departureReportedAhead{3000, 4000};
    const struct {
        const char* what;
        const char* asked;
        SeenLeaving seen;
        int64_t began;
        const char* head;
        bool holds;
    } cases[] = {
        {"write, a performance dump from the panel", "1A 01 01", atTheLook, 2000, "F0 42 30 28 49 01 01 00",
         false},
        {"write, its confirmation", "1A 01 01", atTheLook, 2000, "F0 42 30 28 21", true},
        {"write, a write error", "1A 01 01", atTheLook, 2000, "F0 42 30 28 22", true},
        {"write, its function byte not yet in", "1A 01 01", atTheLook, 2000, "F0 42 30 28", true},
        {"write, a dump begun before it left", "1A 01 01", atTheLook, 500, "F0 42 30 28 4D 01", true},
        {"performance bank, a patch bank", "1D 01", atTheLook, 2000, "F0 42 30 28 4C 01", false},
        {"performance bank, a performance bank", "1D 01", atTheLook, 2000, "F0 42 30 28 4D 00", true},
        {"performance bank, another model's message", "1D 01", atTheLook, 2000, "F0 42 30 27 4D 01", false},
        {"write, a panel dump begun after the output's last departure, before the list looked", "1A 01 01",
         afterTheDeparture, 2000, "F0 42 30 28 49 01 01 00", false},
        {"write, a panel dump begun before the output's last departure", "1A 01 01", afterTheDeparture, 900,
         "F0 42 30 28 49 01 01 00", true},
        {"write, a panel dump begun after the look, the departure said later than it", "1A 01 01",
         departureReportedAhead, 3500, "F0 42 30 28 49 01 01 00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ArrivingMessage arriving{c.began, pendingRequestsBytes(c.head)};
        if (c.holds) {
            // Held for 20 s after 7 s, then a whole span again.
            EXPECT_EQ(pendingRequestsLapseSecond(c.asked, arriving, RequestSilentSeconds - 1, 20,
                                                 RequestSilentSeconds, c.seen),
                      RequestSilentSeconds - 1 + 20 + RequestSilentSeconds);
        } else {
            EXPECT_EQ(pendingRequestsLapseSecond(c.asked, arriving, RequestSilentSeconds - 1, 20, 0, c.seen),
                      RequestSilentSeconds);
        }
    }

    // A message that held the limit until its function byte said it is no answer held nothing:
    // the count goes on from where it was.
    PendingRequests requests;
    requests.sent(requests.await(asking("svpr", "1A 01 01")), 1);
    for (int second = 1; second < RequestSilentSeconds - 1; ++second)
        EXPECT_TRUE(requests.silentSecond({{}, 1000, std::nullopt}).empty());
    EXPECT_TRUE(
        requests.silentSecond({{}, 3000, ArrivingMessage{2000, pendingRequestsBytes("F0 42 30")}}).empty());
    requests.heard({{}, 3001, ArrivingMessage{2000, pendingRequestsBytes("F0 42 30 28 49 01")}});
    EXPECT_TRUE(requests.silentSecond({{}, 4000, std::nullopt}).empty());
    EXPECT_EQ(requests.silentSecond({{}, 5000, std::nullopt}).size(), 1u);
}

// A message the Wavestation began before a request left is no answer to it: the answer queues
// behind it. A "write completed" of the panel's own, already in the input when the user wrote, does
// not confirm that write (nor one still in the output), and a dump begun before its request left
// is the synthesizer's own; what began after it left answers it. A message not known to have begun
// at any time (handed in whole) answers as before.
TEST(PendingRequests, AMessageBegunBeforeARequestLeftIsNotItsAnswer) {
    const struct {
        const char* what;
        const char* asked;
        bool left; // seen to have left at 1000
        std::optional<int64_t> began;
        const char* message;
        bool answers;
    } cases[] = {
        {"write, its confirmation begun after it left", "1A 01 01", true, 2000, "21", true},
        {"write, a write completed begun before it left", "1A 01 01", true, 500, "21", false},
        {"write, a write error begun before it left", "1A 01 01", true, 999, "22", false},
        {"write still in the output, a write completed", "1A 01 01", false, 500, "21", false},
        {"performance bank, its dump begun the moment it left", "1D 01", true, 1000, "4D 01", true},
        {"performance bank, its dump begun before it left", "1D 01", true, 900, "4D 01", false},
        {"write, a write completed begun when not known", "1A 01 01", false, std::nullopt, "21", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PendingRequests requests;
        requests.sent(requests.await(asking("xxxx", c.asked)), 1);
        requests.heard({[&c](quint64) { return c.left; }, 1000, std::nullopt});
        const Handled handled = handle(requests, c.message, {}, true, c.began);
        EXPECT_EQ(handled, (Handled{c.answers ? "xxxx" : "", !c.answers}));
        EXPECT_EQ(requests.pending().size(), c.answers ? 0u : 1u);
    }
}

// A request that enters no list (the main window's choice of a performance) takes the place of a
// lapsed request for the same answer, which then waits no more; one still within its silence waits on.
TEST(PendingRequests, ALapsedRequestGivesWayToAnUnlistedOneForTheSameAnswer) {
    PendingRequests requests;
    requests.await(asking("save", "19 00 03"));
    requests.await(asking("save", "19 00 04"));
    requests.giveWay(pendingRequestsBytes("19 00 03"));
    EXPECT_EQ(waiting(requests), (QStringList{"19 00 03", "19 00 04"}));
    for (int second = 0; second < RequestSilentSeconds; ++second)
        requests.silentSecond();
    requests.giveWay(pendingRequestsBytes("19 00 03"));
    EXPECT_EQ(waiting(requests), QStringList{"19 00 04"});
    EXPECT_EQ(handle(requests, "49 00 03"), (Handled{"", true}));
}

// A request ended never takes a later one's answer; the one being handled is not ended under its
// handler, whatever window closes meanwhile.
TEST(PendingRequests, TheRequestBeingHandledOutlivesTheEndsOfTheOthers) {
    PendingRequests requests;
    requests.await(asking("prel", "1D 00", RequestWait::DumpWaitWindow));
    requests.await(asking("save", "1C 00", RequestWait::DumpWaitWindow));
    EXPECT_EQ(handle(requests, "4D 00", [&] { requests.endUnderWaitWindow(); }), (Handled{"prel", false}));
    EXPECT_TRUE(waiting(requests).isEmpty());
    ASSERT_EQ(requests.ended().size(), 2u);
    EXPECT_EQ(requests.ended()[0].how, RequestEnd::Answered);
    EXPECT_EQ(requests.ended()[1].how, RequestEnd::Cancelled);
    EXPECT_EQ(handle(requests, "4C 00"), (Handled{"", false}));
}

// The dispatcher hands an answer to its request before the handler runs: the request ends there,
// once, recorded with its answer, so that the same dump arriving under the handler's modal window
// (a save dialog) is the synthesizer's own.
TEST(PendingRequests, AnAnswerIsHandedToItsRequestOnceBeforeItsHandlerRuns) {
    PendingRequests requests;
    requests.await(asking("svph", "11 00 05"));
    requests.await(asking("wdat", "0C 01"));
    requests.await(asking("save", "10 00 05"));

    EXPECT_EQ(handle(requests, "40 00 07"), (Handled{"", true}));
    EXPECT_EQ(waiting(requests), (QStringList{"11 00 05", "0C 01", "10 00 05"}));

    Handled nested;
    const PendingRequest* answeredUnderTheHandler = nullptr;
    EXPECT_EQ(handle(requests, "40 00 05",
                     [&] {
                         nested = handle(requests, "40 00 05");
                         answeredUnderTheHandler = requests.answered();
                     }),
              (Handled{"save", false}));
    EXPECT_EQ(nested, (Handled{"", true}));
    ASSERT_NE(answeredUnderTheHandler, nullptr);
    EXPECT_EQ(askedText(*answeredUnderTheHandler), "10 00 05");
    EXPECT_EQ(requests.answered(), nullptr);
    EXPECT_EQ(waiting(requests), (QStringList{"11 00 05", "0C 01"}));
    ASSERT_EQ(requests.ended().size(), 1u);
    EXPECT_EQ(askedText(requests.ended()[0].request), "10 00 05");
    EXPECT_EQ(requests.ended()[0].answer, fromSynth("40 00 05"));
    // The record keeps no call of the asker's.
    EXPECT_FALSE(requests.ended()[0].request.answered);

    // A bank the write error's message window lets in goes to its own request.
    Handled nestedBank;
    EXPECT_EQ(handle(requests, "22", [&] { nestedBank = handle(requests, "54 01"); }), (Handled{"svph", false}));
    EXPECT_EQ(nestedBank, (Handled{"wdat", false}));
    EXPECT_TRUE(waiting(requests).isEmpty());
}

// A request whose answer is not known is answered by the next message while no request waits, and
// ends with it; a dump does not reach it while a request waits for another, a write's confirmation
// does.
TEST(PendingRequests, ARequestOfAnyAnswerTakesWhatNoRequestWaitsFor) {
    PendingRequests requests;
    requests.awaitAnyAnswer(asking("muld", "").answered);
    EXPECT_EQ(handle(requests, "62 00"), (Handled{"muld", false}));
    EXPECT_EQ(waiting(requests), QStringList{});
    requests.awaitAnyAnswer(asking("muld", "").answered);
    requests.await(asking("prel", "1D 00", RequestWait::DumpWaitWindow));
    EXPECT_EQ(handle(requests, "51"), (Handled{"", true}));
    EXPECT_EQ(handle(requests, "62 00", {}, false), (Handled{"", true}));
    EXPECT_EQ(handle(requests, "21"), (Handled{"muld", false}));
    EXPECT_EQ(waiting(requests), QStringList{"1D 00"});
    // Bytes that ask for nothing known make such a request too.
    requests.await(asking("ptsh", "0F"));
    EXPECT_EQ(waiting(requests), (QStringList{"1D 00", "-"}));
}

// The ends a request has besides its answer: the dump-wait window's Cancel ends only what it
// shows, and an asker ends its own request by its id; the others wait on, each recorded as it ended.
TEST(PendingRequests, EndingARequestLeavesTheOthersWaiting) {
    PendingRequests requests;
    const int save = requests.await(asking("save", "10 00 05"));
    requests.await(asking("svpr", "1A 00 05"));
    requests.await(asking("save", "1C 00", RequestWait::DumpWaitWindow));
    requests.await(asking("xxxx", "0C 03", RequestWait::DumpWaitWindow));

    EXPECT_TRUE(requests.endUnderWaitWindow());
    EXPECT_EQ(waiting(requests), (QStringList{"10 00 05", "1A 00 05"}));
    EXPECT_FALSE(requests.endUnderWaitWindow());
    requests.endRequest(save, RequestEnd::WindowClosed);
    requests.endRequest(save, RequestEnd::Replaced);
    EXPECT_EQ(waiting(requests), QStringList{"1A 00 05"});
    QStringList records;
    for (const EndedRequest& ended : requests.ended())
        records.append(askedText(ended.request) + (ended.how == RequestEnd::Cancelled ? " cancelled" : " closed"));
    EXPECT_EQ(records, (QStringList{"1C 00 cancelled", "0C 03 cancelled", "10 00 05 closed"}));
}

// However a request ends, the asker's `ended` call runs once, with the record it left, after the
// call that ended it has taken it off the list (so the call may ask again); an ended request's call
// never runs a second time, whatever ends later.
TEST(PendingRequests, TheAskersEndedCallRunsOnceForEachWayARequestEnds) {
    struct Ending {
        const char* name;
        const char* asked;
        RequestWait wait;
        std::function<void(PendingRequests&)> end;
        RequestEnd how;
        QByteArray answer; // the message that answered it, F0 .. F7
    };
    const auto silence = [](PendingRequests& requests) {
        for (int second = 0; second < RequestSilentSeconds; ++second)
            requests.silentSecond();
    };
    const Ending endings[] = {
        {"answered", "1D 01", RequestWait::UntilAnswered, [](PendingRequests& r) { handle(r, "4D 01"); },
         RequestEnd::Answered, fromSynth("4D 01")},
        {"Cancel", "1D 01", RequestWait::DumpWaitWindow, [](PendingRequests& r) { r.endUnderWaitWindow(); },
         RequestEnd::Cancelled, {}},
        {"window closed", "1D 01", RequestWait::UntilAnswered,
         [](PendingRequests& r) { r.endRequest(r.pending().front().id, RequestEnd::WindowClosed); },
         RequestEnd::WindowClosed, {}},
        {"address changed", "1A 00 05", RequestWait::UntilAnswered,
         [](PendingRequests& r) { r.endRequestsOfTheOldAddress(); }, RequestEnd::AddressChanged, {}},
        {"program end", "1D 01", RequestWait::UntilAnswered, [](PendingRequests& r) { r.programEnds(); },
         RequestEnd::ProgramEnded, {}},
        {"a write still waiting when the end is over", "1A 00 05", RequestWait::UntilAnswered,
         [](PendingRequests& r) {
             r.programEnds();
             r.runEnds();
         },
         RequestEnd::RunEnded, {}},
        {"a write's silence", "1A 00 05", RequestWait::UntilAnswered, silence, RequestEnd::Lapsed, {}},
        {"gave way after its silence", "1D 01", RequestWait::UntilAnswered,
         [&](PendingRequests& r) {
             silence(r);
             r.giveWay(pendingRequestsBytes("1D 01"));
         },
         RequestEnd::GaveWay, {}},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        PendingRequests requests;
        std::vector<EndedRequest> told;
        bool stillListed = true;
        Request request = asking("save", ending.asked, ending.wait);
        request.ended = [&](const EndedRequest& ended) {
            told.push_back(ended);
            stillListed = !requests.pending().empty();
            // Asked again from here: the list is whole.
            requests.await(asking("xxxx", "0E 00"));
        };
        const int id = requests.await(request);
        ending.end(requests);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].request.id, id);
        EXPECT_EQ(told[0].how, ending.how);
        EXPECT_EQ(told[0].answer, ending.answer);
        EXPECT_FALSE(stillListed);
        EXPECT_EQ(waiting(requests), QStringList{"0E 00"});

        // Nothing that ends requests later tells it again.
        handle(requests, "4D 01");
        requests.endUnderWaitWindow();
        requests.endRequestsOfTheOldAddress();
        requests.programEnds();
        requests.runEnds();
        EXPECT_EQ(told.size(), 1u);
    }
}

// A request asked again gives way to the new one, and an older write on the SR to a newer: the older
// request's call runs, the newer one's waits for its own end.
TEST(PendingRequests, ARequestTakenOverByANewerOneIsToldItEnded) {
    const struct {
        const char* asked;
        WriteConfirmation confirmation;
        RequestEnd how;
    } cases[] = {
        {"1D 01", WriteConfirmation::AsStored, RequestEnd::GaveWay},
        {"11 00 06", WriteConfirmation::OnThePanel, RequestEnd::NewerWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        PendingRequests requests;
        std::vector<std::pair<int, RequestEnd>> told;
        const auto ask = [&] {
            Request request = asking("    ", c.asked);
            request.ended = [&](const EndedRequest& ended) { told.emplace_back(ended.request.id, ended.how); };
            return requests.await(request, c.confirmation);
        };
        const int older = ask();
        const int newer = ask();
        EXPECT_EQ(told, (std::vector<std::pair<int, RequestEnd>>{{older, c.how}}));
        EXPECT_EQ(requests.pending().size(), 1u);
        EXPECT_EQ(requests.pending()[0].id, newer);
    }
}

// The synthesizer answers every request it heard, in turn. A dump request handed to the output and
// then let go (its window closed, an upload replaced what it asked for, the same request asked
// again) is still owed its answer: the next message of that answer pays it and runs no asker's
// code, and only the one after answers the request asked since. A request never handed on, one that
// lapsed, one whose limit ran out after it was let go and one of an address left owe nothing.
TEST(PendingRequests, AnAnswerOwedToARequestLetGoIsPaidBeforeALaterRequestTakesOne) {
    const auto silence = [](PendingRequests& requests) {
        for (int second = 0; second < RequestSilentSeconds; ++second)
            requests.silentSecond();
    };
    const auto letGo = [](RequestEnd how) {
        return [how](PendingRequests& r) { r.endRequest(r.pending().back().id, how); };
    };
    const struct {
        const char* name;
        bool handedOn;
        std::function<void(PendingRequests&)> before; // after the first request, before it is let go
        std::function<void(PendingRequests&)> end;    // lets it go, and what follows
        QStringList answeredBy; // whose code each of two answers runs
    } cases[] = {
        {"its window closed", true, {}, letGo(RequestEnd::WindowClosed), {"", "edit"}},
        {"an upload replaced it", true, {}, letGo(RequestEnd::Replaced), {"", "edit"}},
        {"asked again while it waited", true, {}, {}, {"", "edit"}},
        {"its window closed before it was handed on", false, {}, letGo(RequestEnd::WindowClosed), {"edit", ""}},
        {"its window closed after it lapsed", true, silence, letGo(RequestEnd::WindowClosed), {"edit", ""}},
        {"its limit ran out after its window closed", true, {},
         [&](PendingRequests& r) {
             letGo(RequestEnd::WindowClosed)(r);
             silence(r);
         },
         {"edit", ""}},
        {"the address changed after its window closed", true, {},
         [&](PendingRequests& r) {
             letGo(RequestEnd::WindowClosed)(r);
             r.endRequestsOfTheOldAddress();
         },
         {"edit", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PendingRequests requests;
        const int first = requests.await(asking("edit", "0C 01"));
        if (c.handedOn) requests.sent(first, 1);
        if (c.before) c.before(requests);
        if (c.end) c.end(requests);
        requests.sent(requests.await(asking("edit", "0C 01")), 2);
        QStringList answeredBy;
        for (int answer = 0; answer < 2; ++answer)
            answeredBy.append(handle(requests, "54 01").answeredBy);
        EXPECT_EQ(answeredBy, c.answeredBy);
        EXPECT_TRUE(requests.pending().empty());
        EXPECT_TRUE(requests.answersOwed().empty());
    }
}

// An answer owed is paid in the order the synthesizer heard: a save of the same bank asked before
// the editor's request takes the first bank, the owed answer the second, the editor asked again the
// third.
TEST(PendingRequests, AnAnswerOwedIsPaidInTheOrderTheRequestsWereHeard) {
    PendingRequests requests;
    requests.sent(requests.await(asking("save", "0C 01")), 1);
    const int edit = requests.await(asking("edit", "0C 01"));
    requests.sent(edit, 2);
    requests.endRequest(edit, RequestEnd::WindowClosed);
    requests.sent(requests.await(asking("edit", "0C 01")), 3);
    QStringList answeredBy;
    for (int answer = 0; answer < 3; ++answer)
        answeredBy.append(handle(requests, "54 01").answeredBy);
    EXPECT_EQ(answeredBy, (QStringList{"save", "", "edit"}));
}
