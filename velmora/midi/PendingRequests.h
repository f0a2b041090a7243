#pragma once

// What the synthesizer's replies are for: the one list of the requests that wait for their answers.
// Each request says what it asked for, the answer it waits for (its kind, bank and number), what that
// answer does (the asker's own code) and, where the asker must learn that it ended, what
// to run then. Several requests wait together: a bank asked for to be saved, writes waiting for their
// confirmations and a preload chain each get their own answer, whatever was asked for after them. A
// message no request waits for is one the synthesizer sent by itself and is shown.
//
// Every request has an end, and an ended request never takes a later one's answer. Nor does a
// request take a message the synthesizer began before it left, whose bytes its answer queues behind:
// a write completed the panel sent before a write went out (still untaken in the input, a modal
// window up) confirms nothing and renames no slot, as without a write waiting. Its limit
// counts from when its bytes have left on the cable (the output paces at the cable's speed, so a
// request asked behind a bank Velmora sends waits in Velmora's own output first). While the
// Wavestation sends a message that began before the request left (the answer queues behind it), or
// one begun since that may be the answer (of the awaited function, or its function byte not yet
// in), the limit holds; after that message's last byte it counts its whole span again. Other
// messages do not touch it: a panel sending dumps never keeps a write alive.
//   request                                   clock starts / held by / ends on
//   write on the A/D and EX                   when it left / a message begun before, a `21` or
//                                             `22` arriving / its confirmation or write error,
//                                             oldest first; 8 s (a `21` then names nothing)
//   write on the SR                           none / - / its confirmation or write error; a newer
//                                             write (the YES hint may stay up as long as the user
//                                             likes)
//   item or bank asked for saving             when it left / a message begun before, a dump of its
//                                             kind arriving / its answer, saved also after it
//                                             lapsed ("Dump not received" at 8 s); it gives way to
//                                             a later request for the same answer
//   preload step, card bank (wait window)     when it left / as a save / its answer; Cancel; after
//                                             8 s it gives way (a click on the window only closes it)
//   wave-sequence editor's bank               when it left / as a save / its answer; its window
//                                             closing; an upload into the sequence; after 8 s it
//                                             gives way
//   the organiser's Edit of a performance     when it left / as a save / its answer; its window
//                                             closing; after 8 s it gives way
//   multiset bank                             none / - / its answer (it keeps its wait however long)
//   every request, writes included            a change of the global channel or the MIDI output;
//                                             the end of the program's run
// A whole bank the program sends over a bank a request waits for is what that request's answer
// then stands for (a save still saves the answer as it came).
// A dump request whose asker ended it (its window closed, an upload replaced what it asked for), or
// which the same request asked again took over, after it was handed to the output is still
// answered: the synthesizer answers every request it heard, in the order it heard them. That answer is owed to nobody, and it is paid before a later
// request for the same answer takes one: otherwise the editor opened again would take the bank that
// answered its closed opening, which carries none of the edits made since. An owed answer is handled
// as the synthesizer's own; it is forgotten after the limit its request had, with the address, and
// with the program's end.
//
// A request is asked through one call (Ask, in ReceivePath) that sends it and enters it here with
// its own bytes, the answer it waits for (read from what it asked), what that answer does (its
// `answered` call, the asker's own code), its wait window if it has one, and its `ended` call; how
// long it may wait follows from its kind, as the table above gives it. The dispatcher hands a
// message that answers a request to that request (Answering::answered): the request ends there,
// once, recorded with the message; the dispatcher does what every message of its kind does (keep,
// list, cache) and then runs the request's `answered`, as a reply goes to its caller. A message no
// request waits for, or one whose request passed no call, goes to the unasked handler of its kind,
// as a dump the synthesizer sent by itself. Every request leaves the list in one place, which keeps
// its record and then, once the list is whole again, runs its `ended` call. The records tell how
// each request ended and what answered it.
//
// Five dump requests go out without an entry (AskUnlisted): their answer does what the same dump
// sent by the synthesizer by itself does, so no asker needs to be told, and an entry would only
// wait on when the synthesizer is silent (one for every click):
//   the main window's performance choice     the performance, which the panel's choice also sends
//   a part's patch (the performance editor)  the patch, shown as any patch that arrives
//   the organiser's "Edit" of a patch        the patch, shown as any patch that arrives
//   Midi / "Global Setup"                    the global setup, decoded for its window whoever asked
//   the micro-tune window's request          the scales, decoded for that window whoever asked
// A request of the list that lapsed waiting for the same answer gives way to them (giveWay).

#include "platform/midi/AnswerLimitHold.h"
#include "velmora/midi/RequestAnswers.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// What the answer to a request does besides what every message of its kind does (a dump is kept,
// listed and cached whoever asked): the asker's own code, run with the message once the dispatcher
// has done that. A request that passes none has its answer handled as the synthesizer's own.
using AnswerCall = std::function<void(const QByteArray& message)>;

// Whether a request waits under the dump-wait window: one that does ends with that window's Cancel; a
// click on the window only closes it, and the request waits on.
enum class RequestWait {
    UntilAnswered,
    DumpWaitWindow,
};

// What a silence does to a request: the synthesizer may be on another channel, switched off or
// busy with a long bank. A dump request gives way after it; a write on the A/D and EX, which confirm
// as soon as they have stored, ends; the SR's write never lapses (its user may walk over and press
// YES), nor does the multiset bank's request, whose window waits on.
enum class RequestLapse {
    Never,
    // Still takes its answer when it comes, but a later request for the same answer replaces it.
    GivesWay,
    // Ends: a write the synthesizer never heard must not name its slot after the next write's.
    Ends,
};

// Who confirms a write: the synthesizer as it stores (A/D, EX), or its user pressing YES (SR).
enum class WriteConfirmation { AsStored, OnThePanel };

// Seconds of a request's limit: counted from when it left, held while a message that may answer it
// (or began before it left) arrives.
inline constexpr int RequestSilentSeconds = 8;

// The System Exclusive message the synthesizer is sending now (platform/midi/AnswerLimitHold.h).
using MidiioLib::ArrivingMessage;

// What a limit sees of the cables: whether a message of the output has left (empty: every one
// has), the time now, and the message arriving, if one is.
struct CableNow {
    std::function<bool(quint64 number)> hasLeft;
    int64_t nowMicros = 0;
    std::optional<ArrivingMessage> arriving;
    // When the output's last message left (-1: none yet, or not known): a request seen to have
    // left by now left no later than that, and a message the synthesizer began since then did not
    // begin before the request left.
    int64_t lastDepartureMicros = -1;
    // When the newest byte of System Exclusive reached the synthesizer's input (-1: none, or not
    // known): after the message that held a limit, the limit counts its whole span from there.
    int64_t lastSysexByteMicros = -1;
    // When output message `number` left (-1: not known): a request's own departure, where known.
    std::function<int64_t(quint64 number)> departureOf = {};
};

// The slot a write stores its item in, as the main window and the organiser name it, and the name
// the synthesizer stores with it. Carried by the write's request, so that each confirmation names
// the slot of the write it confirms, however many writes wait.
struct WrittenSlot {
    bool patch = false;
    QString bankLabel;  // as the main window's bank label shows it: "1", "2", "3", "12" ..
    QString numberText; // "00" .. "49"
    QString name;
    bool organiser = false; // a copy of the organiser, which renames its own lists of the slot
    int bankCode = -1;
    int number = -1;
    quint64 nameSerial = 0; // the edit buffer's name sent last before the write (WriteState)
    quint64 reloadsBefore = 0; // the edit buffer's reloads counted when the write went out (WriteState)
    // The performance edit buffer's reloads counted when the write dialog's patch write went out: a
    // performance selected behind it keeps the patches its parts have.
    quint64 performanceReloadsBefore = 0;
    // A whole bank the program sent after the write went over the slot: the synthesizer stores the
    // write first and then takes the bank, so the slot holds what the bank put there (`name` is
    // then the bank's), which the lists show since the bank went out.
    bool overwrittenByABank = false;
    friend bool operator==(const WrittenSlot&, const WrittenSlot&) = default;
};

struct EndedRequest;
// Run once when a request has left the list, however it ended, with the record it left; never while
// the list is being changed, so it may ask or end requests itself.
using RequestEnded = std::function<void(const EndedRequest&)>;

// A request to ask: its own function and data bytes, what its answer does, whether it asks for
// something to save (its answer goes to a file as it came, and its lapse is told), its wait window if
// it has one; a write carries the slot it stores into; an asker that must learn when it ended gives
// what to run then.
struct Request {
    QByteArray functionBytes;
    QByteArray dataBytes;
    AnswerCall answered;
    bool saves = false;
    RequestWait wait = RequestWait::UntilAnswered;
    std::optional<WrittenSlot> written;
    RequestEnded ended;
};

struct PendingRequest {
    int id = 0;
    QByteArray asked; // the function and data bytes as sent
    // None: a request whose answer is not known (awaitAnyAnswer): the next message the synthesizer
    // sends that no other request waits for answers it.
    std::optional<AwaitedAnswer> answer;
    AnswerCall answered; // run with its answer (Request::answered); the record keeps none
    bool saves = false;  // asked for something to save (Request::saves)
    RequestWait wait = RequestWait::UntilAnswered;
    RequestLapse lapse = RequestLapse::Never;
    // The number of the output message that carries it, once handed to the output: its silence
    // counts from when that message has left on the cable. None until it is handed on (the
    // dump-wait window sends its request once it is up).
    std::optional<quint64> message;
    int silentSeconds = 0; // seconds of its limit counted since it left, or since a message held it
    // When its message was seen to have left on the cable, and whether a message arriving holds its
    // limit (began before it left, or may be its answer).
    MidiioLib::AnswerLimitHold hold;
    bool lapsed = false;   // gave way: a later request for the same answer takes it
    std::optional<WrittenSlot> written;
    // A whole bank the program sent after this request went out is what its answer asks for: the
    // synthesizer answers with what it held before it took that bank. The answer is still this
    // request's (a save gets it), but the lists keep the bank sent, which the synthesizer holds now.
    bool overtakenByABankSent = false;
    QByteArray bankSent; // that bank, as it went out
    RequestEnded ended;  // run once it has left the list; the record keeps none
};

// How a request ended.
enum class RequestEnd {
    Answered,       // its answer came (a message of its kind, bank and number)
    Lapsed,         // a write of the A/D or EX after 8 s of its limit since it left
    GaveWay,        // a later request for the same answer took it (after a lapse, or asked again)
    NewerWrite,     // on the SR: a newer write, whose YES names the newer slot
    Cancelled,      // the dump-wait window's Cancel
    WindowClosed,   // the window that asked closed (the wave-sequence editor)
    Replaced,       // what it asked for was replaced from elsewhere (a wave-sequence upload)
    AddressChanged, // a change of the global channel or the MIDI output
    ProgramEnded,   // the program ended, and nothing but a write's confirmation is taken any more
    RunEnded,       // the end was over before its confirmation came (a write: the input closed, a
                    // next run began)
};

// The record a request leaves when it ends: the request as it waited last, how it ended and, when
// it was answered, the message that answered it.
struct EndedRequest {
    PendingRequest request;
    RequestEnd how = RequestEnd::Answered;
    QByteArray answer;
    // When that answer began to cross the cable (MIDIInput::currentBeganMicros; -1: not known, or
    // not answered). Confirmations are alike byte for byte: this tells which one a write took.
    int64_t answerBeganMicros = -1;
};

// Who sent the message being handled: the synthesizer, or the program itself (a bank it sent, taken
// in as if it had arrived), which answers no request.
enum class MessageSource { Synthesizer, Program };

class PendingRequests {
    // The message being handled and the request it answers.
    struct Handling {
        std::optional<int> id; // the request answered; none for a message no request waits for
        bool unasked = false;  // while other requests wait
        QByteArray message; // the message being handled
        // The request it answered, once handed over: ended then, and still read by the handlers.
        std::optional<PendingRequest> handedOver;
        std::optional<int> owedPaid; // the answer owed it pays (then it answers no request)
        int64_t beganMicros = -1;    // when the message began to cross the cable, if known
    };

public:
    // A request just put on the wire (its function and data bytes as `request` gives them), whose
    // answer runs `request.answered`. Writes wait in the order sent, each for its own confirmation
    // (the synthesizer stores and confirms every write, in the order it got them); the same dump
    // request asked again for the same purpose (a save, or not; the same wait) stays one request (the
    // older gives way, its answer owed, the next after it is this one's), and one that lapsed gives
    // way to this one; any other request waits on beside it. Bytes that ask for
    // nothing known here make a request of any answer (awaitAnyAnswer). Gives the request's id.
    // A write confirmed on the panel (the SR) ends every older write still waiting: the newer
    // write's confirmation names the newer slot.
    int await(const Request& request, WriteConfirmation confirmation = WriteConfirmation::AsStored);
    // The request `id` was handed to the output as message `number`.
    void sent(int id, quint64 number);
    // The dump-wait window sent its request as message `number`: the requests under it not yet sent.
    void sentUnderWaitWindow(quint64 number);
    // A request went out that enters no list (`asked`: its function and data bytes): a lapsed
    // request for the same answer gives way to it, so that answer does what that request does.
    void giveWay(const QByteArray& asked);

    // A request whose answer is not known: the next message no other request waits for answers it
    // (a dump only while no request of a known answer waits, since that dump may be the
    // synthesizer's own), runs `answered`, and ends there. It never lapses; a newer one takes its
    // place. The program asks none (every request it asks names its answer); it stands for a request
    // whose bytes were sent some other way. Gives its id.
    int awaitAnyAnswer(AnswerCall answered, RequestEnded ended = {}, bool saves = false);

    // Ends the request `id`, if it still waits.
    void endRequest(int id, RequestEnd how);
    // A whole bank of patches or performances went out to the synthesizer after the writes into it
    // that still wait: each still takes its confirmation in its turn, but its slot is the bank's
    // (WrittenSlot::overwrittenByABank), named `nameInBank(number)`.
    void bankSentOverWrites(bool patch, int bankCode, const std::function<QString(int number)>& nameInBank);
    // The program sent the whole bank `bank`: each request waiting for that bank is overtaken by it
    // (PendingRequest::overtakenByABankSent, bankSent).
    void bankSentOverRequests(const QByteArray& bank);

    // The ends besides an answer. Each leaves the request whose answer is being handled.
    // The program ends: every request but the writes ends with it, and each write waits at most
    // `RequestSilentSeconds` of silence after it left, the SR's as well.
    void programEnds();
    // The program's end is over: every request still waiting ends with the run, so that no answer
    // of it names a slot for the next run.
    void runEnds();
    // The dump-wait window's Cancel: every request under it ends.
    bool endUnderWaitWindow();
    // The global channel or the MIDI output changed: every request asked before ends, writes too.
    // What was sent to another channel or device is never answered, and a write never lapses: left
    // waiting, it would take the confirmation of the next write and name its own slot after it. A
    // mark of something sent stays.
    bool endRequestsOfTheOldAddress();
    // A second of the limits: counts for each request whose message has left on the cable and whose
    // limit no arriving message holds (`heard` first). Gives the requests that lapsed now: a write
    // of the A/D and EX ends; a dump request gives way.
    std::vector<PendingRequest> silentSecond(const CableNow& cable = {});
    // What is on the cables now (a piece came, a message completed, messages left): notes when
    // requests left, holds the limits the arriving message holds, and starts again the whole span
    // of those a message held until its last byte.
    void heard(const CableNow& cable);
    // Whether a request that asked for something to save still waits out its silence before it lapses.
    bool aSaveWaitsOutSilence() const;
    // Whether any request counts the silence.
    bool countsSilence() const;

    // The request whose answer is being handled, once it was handed the answer.
    const PendingRequest* answered() const;
    // What waits now, oldest first.
    const std::vector<PendingRequest>& pending() const { return m_requests; }
    // The answers still owed to requests their askers ended, oldest first (each as its request
    // waited last): the next message of each such answer pays it and answers no request.
    const std::vector<PendingRequest>& answersOwed() const { return m_owed; }
    // The requests that ended last (at most EndedRequestsKept), oldest first: how each ended and
    // what answered it.
    static constexpr std::size_t EndedRequestsKept = 64;
    const std::deque<EndedRequest>& ended() const { return m_ended; }

    // A message from the synthesizer being handled: picks the request it answers. Handled messages nest (a handler may open a modal window
    // under which more messages arrive). A message the synthesizer began (`beganMicros`, on the
    // limits' clock; none when not known) before a request left is no answer to it.
    class Answering {
    public:
        // A message the synthesizer began (`beganMicros`) before a request left is not its answer;
        // taken by its order alone, it may answer any request waiting for it (the record still
        // keeps when it began).
        enum class Match { ByDeparture, ByOrderAlone };
        Answering(PendingRequests& requests, const QByteArray& message,
                  MessageSource source = MessageSource::Synthesizer,
                  std::optional<int64_t> beganMicros = std::nullopt, Match match = Match::ByDeparture);
        ~Answering();
        // The message is usable as the answer (a dump of its full length, a status reply): it is
        // handed to the request it answers, which ends here and only here, before its handler runs,
        // so that no message arriving meanwhile (under a save dialog, a message window) takes it again.
        void answered();
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;

    private:
        PendingRequests& m_requests;
        std::optional<Handling> m_outer;
    };
    // Whether the message being handled answers none of the requests waiting: their windows stay.
    bool handlingUnasked() const { return m_handling && m_handling->unasked; }

private:
    // Held by every call that may take requests off the list: the `ended` calls of the requests
    // that left run once the outermost such call has done its changes.
    class Changing {
    public:
        explicit Changing(PendingRequests& requests);
        ~Changing();
        Changing(const Changing&) = delete;
        Changing& operator=(const Changing&) = delete;

    private:
        PendingRequests& m_requests;
    };
    struct EndedCall {
        RequestEnded call;
        EndedRequest record;
    };

    std::optional<Handling> answerOf(const QByteArray& message, std::optional<int64_t> beganMicros) const;
    // A message no request waits for: the requests wait on.
    Handling handledAsUnasked() const;
    int enter(PendingRequest request);
    // Every request leaves the list here, and leaves its record.
    void remove(int id, RequestEnd how);
    void runEndedCalls();
    PendingRequest* find(int id);
    bool handled(const PendingRequest& request) const;
    // What the cables show now to one request's limit (heard).
    static void heardBy(PendingRequest& request, const CableNow& cable);
    template <class Ends> std::vector<int> waitingWhere(Ends ends) const;
    template <class Ends> bool endWhere(RequestEnd how, Ends ends);
    template <class Ends> void removeWhere(RequestEnd how, Ends ends);

    std::vector<PendingRequest> m_requests;
    std::vector<PendingRequest> m_owed;
    std::deque<EndedRequest> m_ended;
    std::deque<EndedCall> m_endedCalls;
    int m_changing = 0;
    std::optional<Handling> m_handling;
    int m_nextId = 1;
};

} // namespace velmora
