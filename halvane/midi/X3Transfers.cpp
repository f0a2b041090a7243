#include "halvane/midi/X3Transfers.h"

#include "halvane/State.h"
#include "halvane/data/CardCaches.h"
#include "halvane/data/DrumLibrary.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/files/FileWriter.h"
#include "halvane/midi/CrossingEdits.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3Transmission.h"
#include "halvane/procedures/Messages.h"
#include "halvane/procedures/Selection.h"
#include "platform/midi/PacedSender.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

namespace halvane {

namespace {

int& ownSendDepth() {
    static int depth = 0;
    return depth;
}

bool holdsNow() {
    return X3TransferHoldsTheX3() && !X3TransferOwnSends::active();
}

// While one lives, a holding transfer that ends lets nothing that waited behind it go out: the
// message that ended it is handled first.
int& heldSendsWaitDepth() {
    static int depth = 0;
    return depth;
}

class X3HeldSendsWait {
public:
    X3HeldSendsWait() { ++heldSendsWaitDepth(); }
    ~X3HeldSendsWait() { --heldSendsWaitDepth(); }
    X3HeldSendsWait(const X3HeldSendsWait&) = delete;
    X3HeldSendsWait& operator=(const X3HeldSendsWait&) = delete;
};

// Each limit and spacing of a transfer counts from when the transfer's own message has left on the
// cable: its timer starts then. A later start, or a stop through stopCableTimer, supersedes a start
// still waiting for the cable.
quint64& cableTimerStarts(const QTimer* timer) {
    static QHash<const QTimer*, quint64> starts;
    return starts[timer];
}

// ---- Limits that wait for the X3's answer (the handshake's watchdog, the pull's reply limit)
//
// Each starts when its request has left on the cable. It does not run out while a message the X3
// began before then is still arriving (the answer queues behind it), nor while one it began
// afterwards arrives that can be the answer (by its function byte once that is in; until then it
// might be). After such a message's last byte the limit counts its whole span again. Other
// messages do not touch it.
struct AnswerLimit {
    int64_t requestLeftAt = -1; // when its request left, on steadyMicros()
    bool held = false;          // ran out while such a message was arriving: waits for its end
    bool arrivalCounts = false; // the message arriving now is such a message
};

AnswerLimit& answerLimit(const QTimer* timer) {
    static QHash<const QTimer*, AnswerLimit> limits;
    return limits[timer];
}

// A timer started for less than its interval, to count from a departure that was reported late:
// the interval it keeps meanwhile and the one it was given.
struct CableTimerInterval {
    int full = 0;
    int shortened = -1;
};

CableTimerInterval& cableTimerInterval(const QTimer* timer) {
    static QHash<const QTimer*, CableTimerInterval> intervals;
    return intervals[timer];
}

// The timer's own interval, not what it was last started with after a late report.
int fullInterval(const QTimer* timer) {
    const CableTimerInterval& interval = cableTimerInterval(timer);
    return timer->interval() == interval.shortened ? interval.full : timer->interval();
}

// When a timer counting from a departure is due, on steadyMicros(); -1 when its own interval,
// counted from its start, is the wait.
int64_t& cableTimerDue(const QTimer* timer) {
    static QHash<const QTimer*, int64_t> due;
    auto found = due.find(timer);
    if (found == due.end()) found = due.insert(timer, -1);
    return found.value();
}

// Starts `timer` for what is left until it is due, in whole milliseconds rounded down: the timer
// wakes at most a millisecond early (a Qt timer knows no finer step), and stillEarly starts it again
// for the rest, so the wait ends on the microsecond it is due and never before.
void armUntilDue(QTimer* timer, int full) {
    const int64_t left = std::max<int64_t>(0, cableTimerDue(timer) - MidiioLib::steadyMicros());
    const int shortened = int(std::min<int64_t>(left / 1000, full));
    cableTimerInterval(timer) = {full, shortened};
    timer->start(shortened);
}

// A cable timer woke before it is due: it waits on for the rest (true).
bool stillEarly(QTimer* timer) {
    int64_t& due = cableTimerDue(timer);
    if (due < 0) return false;
    if (MidiioLib::steadyMicros() >= due) {
        due = -1;
        return false;
    }
    armUntilDue(timer, fullInterval(timer));
    return true;
}

// Counts `timer`'s interval from when the output's last message has left. The report of the
// departure comes a little later (the pacer's next turn, then the event loop): the wait ends the
// interval after the departure itself, to the microsecond, so it is never shorter than the
// interval and the report's delay is not added to it. A message already gone when asked counts
// from now. `dropped` runs instead when the output dropped the message (a failing device). Without
// it, a message dropped is not answered either: the limit runs all the same, from when the drop
// was heard, and the transfer ends as its limit says.
void startWhenLeft(QTimer* timer, std::function<void()> dropped = {}) {
    timer->stop();
    answerLimit(timer) = {};
    cableTimerDue(timer) = -1;
    const quint64 start = ++cableTimerStarts(timer);
    MidiioLib::MIDIOutput& output = X3Output();
    const MidiioLib::MIDIOutput::MessageNumber message = output.lastMessageNumber();
    if (output.hasLeft(message)) {
        answerLimit(timer).requestLeftAt = MidiioLib::steadyMicros();
        timer->start(fullInterval(timer));
        return;
    }
    std::function<void()> failed = [timer, start] {
        if (cableTimerStarts(timer) != start) return;
        answerLimit(timer).requestLeftAt = MidiioLib::steadyMicros();
        timer->start(fullInterval(timer));
    };
    if (dropped)
        failed = [timer, start, dropped = std::move(dropped)] {
            if (cableTimerStarts(timer) == start) dropped();
        };
    output.whenLeft(message, timer, [timer, start] {
        if (cableTimerStarts(timer) != start) return;
        const int full = fullInterval(timer);
        const int64_t departure = X3Output().lastDepartureMicros();
        // A cable carried at once (in tests) books departures ahead of the clock.
        const int64_t now = MidiioLib::steadyMicros();
        const int64_t leftAt = departure < 0 ? now : std::min(departure, now);
        answerLimit(timer).requestLeftAt = leftAt;
        cableTimerDue(timer) = leftAt + int64_t(full) * 1000;
        armUntilDue(timer, full);
    }, std::move(failed));
}

// A limit counts its whole span again from now.
void restartCableTimer(QTimer* timer) {
    cableTimerDue(timer) = -1;
    timer->start(fullInterval(timer));
}

bool pullingPrograms();

// Whether a message whose first bytes are `head` can be the answer `limit` waits for.
bool canBeTheAnswer(const QTimer* limit, const QByteArray& head) {
    constexpr qsizetype kUniversalOffset = 1, kSubIdOffset = 3, kReplyIdOffset = 4;
    constexpr char kUniversal = 0x7E, kGeneralInformation = 0x06, kIdentityReply = 0x02;
    constexpr char kKorg = 0x42;
    X3TransferTimers& timers = x3TransferTimers();
    if (limit == timers.MidiOKTm) {
        if (head.size() <= kUniversalOffset) return true;
        if (head[kUniversalOffset] != kUniversal) return false;
        if (head.size() <= kReplyIdOffset) return true;
        return head[kSubIdOffset] == kGeneralInformation && head[kReplyIdOffset] == kIdentityReply;
    }
    if (limit == timers.ReplyTm) {
        if (head.size() <= kUniversalOffset) return true;
        if (head[kUniversalOffset] != kKorg) return false;
        if (head.size() <= kX3FunctionOffset) return true;
        const quint8 function = quint8(head[kX3FunctionOffset]);
        return function == (pullingPrograms() ? X3ProgramDump::Function : X3CombinationDump::Function);
    }
    return false;
}

// Whether the message arriving now keeps `limit` from running out.
bool arrivalHolds(const QTimer* limit) {
    const MidiioLib::MIDIInput& input = X3SysexInput();
    if (!input.messageArriving()) return false;
    const AnswerLimit& waiting = answerLimit(limit);
    if (waiting.requestLeftAt >= 0 && input.arrivingMessageBeganMicros() < waiting.requestLeftAt) return true;
    return canBeTheAnswer(limit, input.arrivingMessageHead());
}

// The limit's timer ran out: true when a message arriving holds it (it then waits for that
// message's end), false when it has really run out.
bool answerLimitHeld(QTimer* limit) {
    if (!arrivalHolds(limit)) return false;
    limit->stop();
    AnswerLimit& waiting = answerLimit(limit);
    waiting.held = true;
    waiting.arrivalCounts = true;
    return true;
}

void stopCableTimer(QTimer* timer) {
    ++cableTimerStarts(timer);
    cableTimerDue(timer) = -1;
    timer->stop();
    answerLimit(timer).held = false;
    answerLimit(timer).arrivalCounts = false;
}

unsigned bitOf(X3TransferKind kind) {
    return kind == X3TransferKind::None ? 0u : 1u << unsigned(kind);
}

void setRunning(X3TransferKind kind, bool running) {
    unsigned& runs = state().X3RunningTransfers;
    const unsigned before = runs;
    runs = running ? runs | bitOf(kind) : runs & ~bitOf(kind);
    // The transfer windows draw whether their run runs (their Start).
    if (runs != before) stateChanges().changed(X3StateChange::Transfers);
}

// A user's choice whose steps had not all gone out when the loader's send began: its request would
// be answered from the edit buffer the send fills, and its mode steps would put the X3 into edit on
// the send's last item. The whole choice is made again once the send ended. (A bank pull chooses
// its items through the same sequence, which drops the user's steps; a combination pull leaves them
// to the gate.)
void holdTheUsersSelection() {
    if (!X3SelectionRunsForTheUser()) return;
    const int mode = state().SelectionRun.mode;
    X3StopSelectionSequence();
    X3ChoiceWaits(mode);
}

constexpr int kLoaderSendIntervalMs = 200;

// The window a transfer shows itself in, while that window lives, and what the transfer tells it.
template <class Display> struct ShownIn {
    QPointer<QObject> window;
    Display display;
};

// Each transfer tells its window through a display of its own type: one of each.
template <class Display> ShownIn<Display>& shownIn() {
    static ShownIn<Display> shown;
    return shown;
}

// The next entry of the loader's send goes to the X3 and its status text is returned; none once
// every entry went.
// The status text of the loader's last entry that went to the X3 (a spacer sends nothing).
QString& loaderEntryLastSent() {
    static QString status;
    return status;
}

std::optional<QString> loaderSendStep() {
    HalvaneState& s = state();
    if (s.LoaderSendPosition >= s.LoaderSendQueue.size()) return std::nullopt;
    const qsizetype entry = s.LoaderSendPosition++;
    const QByteArray& message = s.LoaderSendQueue[entry];
    if (!message.isEmpty()) {
        loaderEntryLastSent() = s.LoaderStatusQueue.value(entry);
        X3Output().sendSysex(message);
    }
    return s.LoaderStatusQueue.value(entry);
}

// A failing device dropped an entry of the loader's send: the send ends there, and the user learns
// which entry did not reach the X3.
void loaderEntryDropped() {
    if (!X3TransferRuns(X3TransferKind::LoaderSend)) return;
    const ShownIn<X3LoaderSendDisplay>& loader = shownIn<X3LoaderSendDisplay>();
    if (loader.window && loader.display.ended) loader.display.ended();
    X3StopLoaderSend();
    X3ShowMessage(QStringLiteral("Combination Loader: ") + loaderEntryLastSent().trimmed() + X3NotArrivedText);
}

// What the bank pull tells its window: that the pull took its bank.
struct BankPullDisplay {
    std::function<void()> finished;
};

constexpr uint8_t kX3TransfersControlChange = 0xB0;
constexpr uint8_t kX3TransfersProgramChange = 0xC0;
constexpr uint8_t kBankSelectLow = 32;

uint8_t channelStatus(uint8_t status) {
    return uint8_t(status | (state().X3GlobalChannel & 0x0F));
}

QByteArray joined(const QList<QByteArray>& records) {
    QByteArray all;
    for (const QByteArray& record : records)
        all.append(record);
    return all;
}

// The pull's progress changes: it is stored and told, and the pull's window draws it.
void changePullProgress(const std::function<void(X3BankPullProgress&)>& change) {
    change(state().BankPullProgress);
    stateChanges().changed(X3StateChange::Transfers);
}

bool pullingPrograms() {
    return state().BankPullRun.mode == X3EditModes::Program;
}

// Whether the X3 can be asked for the pull's items in `mode` (its mode byte).
bool pullsIn(int mode) {
    if (pullingPrograms()) return mode == X3ModeByte::ProgramPlay || mode == X3ModeByte::ProgramEdit;
    return mode == X3ModeByte::CombinationPlay || mode == X3ModeByte::CombinationEdit;
}

void requestNextProgram() {
    // The program asked for becomes the current one, played on the X3 and asked for as a click on
    // its entry in the main window's list would; in the pull's bank, whatever bank a choice made
    // meanwhile listed.
    state().CurrentProgramBank = state().BankPullRun.bank;
    state().CurrentProgramNumber = state().BankPullRun.Pull_T;
    stateChanges().changed(X3StateChange::Place);
    const X3TransferOwnSends own;
    X3SelectCurrentProgram();
}

void requestNextCombination() {
    const HalvaneState::X3BankPullRun& run = state().BankPullRun;
    MidiioLib::MIDIOutput& output = X3Output();
    output.sendShort(channelStatus(kX3TransfersControlChange), kBankSelectLow, uint8_t(run.bank));
    output.sendShort(channelStatus(kX3TransfersProgramChange), uint8_t(run.Pull_T), 0);
    // The wait before the request counts from when the choice has left.
    startWhenLeft(x3TransferTimers().Timer1);
}

void requestNextItem() {
    if (pullingPrograms())
        requestNextProgram();
    else
        requestNextCombination();
    // The item's limit counts from when its choice has left, and again from its request.
    startWhenLeft(x3TransferTimers().ReplyTm);
}

// The pull chooses its programs through the current place, as clicks on the list would: a choice
// the user made meanwhile waits with the place it was made at, which becomes the place again as the
// pull ends, so that the choice made then is the user's. Whether one waited.
bool giveTheUsersPlaceBack(int mode) {
    HalvaneState& s = state();
    const auto choice = std::find_if(s.X3HeldSends.cbegin(), s.X3HeldSends.cend(), [mode](const auto& send) {
        return send.message.isEmpty() && send.choiceMode == mode;
    });
    if (choice == s.X3HeldSends.cend()) return false;
    if (mode == X3EditModes::Program) {
        s.CurrentProgramBank = choice->choiceBank;
        s.CurrentProgramNumber = choice->choiceNumber;
    } else {
        s.CurrentCombinationBank = choice->choiceBank;
        s.CurrentCombinationNumber = choice->choiceNumber;
    }
    stateChanges().changed(X3StateChange::Place);
    return true;
}

void finishBankPull() {
    HalvaneState& s = state();
    const int mode = s.BankPullRun.mode;
    const int bank = s.BankPullRun.bank;
    s.BankPullRun.endedInTheUsersChoice = giveTheUsersPlaceBack(mode);
    s.BankPullRun.mode = -1;
    s.BankPullAwaitingAnswer = false;
    stopCableTimer(x3TransferTimers().Timer1);
    stopCableTimer(x3TransferTimers().ReplyTm);
    changePullProgress([](X3BankPullProgress& progress) {
        progress.pulling = false;
        progress.received = QStringLiteral("Done...");
    });
    bool cacheWritten = false;
    if (mode == X3EditModes::Program) {
        s.programBanks.setBankBytes(bank, joined(s.PulledItems));
        cacheWritten = WriteProgramCardCache(s.programBanks);
    } else {
        s.combinationBanks.setBankBytes(bank, joined(s.PulledItems));
        cacheWritten = WriteCombinationCardCache(s.combinationBanks);
    }
    stateChanges().changed(mode == X3EditModes::Program ? X3StateChange::ProgramBanks
                                                        : X3StateChange::CombinationBanks);
    X3TransferEnds(X3TransferKind::BankPull);
    const BankPullDisplay display = std::exchange(shownIn<BankPullDisplay>().display, {});
    if (shownIn<BankPullDisplay>().window && display.finished) display.finished();
    // The bank is this run's all the same; only the next start would list the old one.
    if (!cacheWritten)
        X3ShowFileNotWritten(mode == X3EditModes::Program ? ProgramCardCachePath()
                                                          : CombinationCardCachePath());
}

// The item of the pull arrived whole.
void takePulledItem(const QByteArray& record) {
    HalvaneState& s = state();
    s.BankPullAwaitingAnswer = false;
    stopCableTimer(x3TransferTimers().ReplyTm);
    const QString received = QString::number(s.BankPullRun.Pull_T) + QStringLiteral(" ") +
                             QString::fromLatin1(record.left(kX3NameLength));
    const int pulled = ++s.BankPullRun.Pull_T;
    changePullProgress([&](X3BankPullProgress& progress) {
        progress.received = received;
        if (pulled > progress.barMaximum) progress.barMaximum = kX3PullRaisedBarMaximum;
        progress.barValue = pulled;
    });
    s.PulledItems.append(record);
    if (pulled >= s.BankPullRun.itemCount)
        finishBankPull();
    else
        requestNextItem();
}

// The message when it is the item asked for: applied and taken.
bool takeAsPulledItem(const QByteArray& message) {
    // Only the answer to the request that went out is taken, and only the kind being pulled.
    if (!state().BankPullAwaitingAnswer) return false;
    if (pullingPrograms()) {
        const auto record = X3UnpackProgramDump(message);
        if (!record) return false;
        X3ApplyProgramRecord(*record);
        takePulledItem(*record);
        return true;
    }
    const auto record = X3UnpackCombinationDump(message);
    if (!record) return false;
    X3ApplyCombinationRecord(*record);
    takePulledItem(*record);
    return true;
}

// A request for the current item that went out while no pull ran is still owed its answer: a
// pull started meanwhile would take that answer for its first item, and every item after it one
// place on. The X3 answers in the order asked, so the pull begins once every answer owed came, or
// once the X3 had the pull's reply limit to give them after the last request left and its cable last
// carried anything (one it will never answer, in another mode, is forgotten then).
// One more answer is owed; its limit counts from when the request has left on the cable (now, for a
// request already on its way whose hand-over is past).
void oweAnAnswer(bool countFromNow) {
    HalvaneState::X3OwedAnswer& answer = state().CurrentAnswerOwed;
    ++answer.owed;
    const quint64 request = ++answer.requests;
    if (countFromNow) {
        answer.sinceLeft.start();
        return;
    }
    answer.sinceLeft.invalidate();
    MidiioLib::MIDIOutput& output = X3Output();
    // A request the output dropped is never answered: its limit runs out all the same.
    const auto countFromThen = [request] {
        HalvaneState::X3OwedAnswer& left = state().CurrentAnswerOwed;
        if (left.requests == request) left.sinceLeft.start();
    };
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), countFromThen, countFromThen);
}

bool anAnswerIsOwed() {
    HalvaneState::X3OwedAnswer& answer = state().CurrentAnswerOwed;
    if (answer.owed > 0 && answer.sinceLeft.isValid() && answer.sinceLeft.elapsed() >= kX3PullReplyLimitMs)
        answer.owed = 0;
    return answer.owed > 0;
}

// A Start that waits for something before its transfer begins, while its window lives.
struct WaitingStart {
    QPointer<QObject> window;
    std::function<void()> start;
    bool waits() const { return window && start; }
};

// The Start that waits for an answer still owed.
WaitingStart& answerWait() {
    static WaitingStart waiting;
    return waiting;
}

constexpr int kOwedAnswerLookMs = 20;

void lookWhetherTheAnswerCame() {
    if (!answerWait().waits()) {
        answerWait() = {};
        return;
    }
    if (anAnswerIsOwed()) {
        QTimer::singleShot(kOwedAnswerLookMs, answerWait().window.data(), [] { lookWhetherTheAnswerCame(); });
        return;
    }
    const WaitingStart waited = std::exchange(answerWait(), {});
    waited.start();
}

constexpr int kDrumDumpIntervalMs = 50;
constexpr int kSelectionTickMs = 10;
constexpr int kLastSelectionStep = 4;
constexpr int kDrumAuditionIntervalMs = 200;

} // namespace

namespace {

// A failing device dropped a step of the drum library's dump: the dump ends there, and the user
// learns which kit note the X3 did not get whole.
void drumDumpStepDropped() {
    const int note = state().DrumDumpRun.target;
    X3StopDrumDump();
    X3ShowMessage(QStringLiteral("Drum Library's dump into kit note %1").arg(note) + X3NotArrivedText);
}

} // namespace

void X3StartDrumDump(QObject* window, X3DrumDumpDisplay display) {
    QTimer* timer = x3TransferTimers().DumpTm;
    if (timer->isActive()) return;
    shownIn<X3DrumDumpDisplay>().window = window;
    shownIn<X3DrumDumpDisplay>().display = std::move(display);
    startWhenLeft(timer);
}

void X3StopDrumDump() {
    QTimer* timer = x3TransferTimers().DumpTm;
    stopCableTimer(timer);
    timer->setInterval(kDrumDumpIntervalMs);
    state().DrumDumpRun = HalvaneState::X3DrumDumpRun();
    const X3DrumDumpDisplay display = std::exchange(shownIn<X3DrumDumpDisplay>().display, {});
    const bool shown = shownIn<X3DrumDumpDisplay>().window != nullptr;
    shownIn<X3DrumDumpDisplay>().window = nullptr;
    if (shown && display.busy) display.busy(false);
}

void X3StartBankPull(QObject* window, std::function<void()> finished) {
    HalvaneState& s = state();
    const auto say = [](const QString& text) {
        changePullProgress([&text](X3BankPullProgress& progress) { progress.received = text; });
    };
    if (X3TransferStartWaits(say)) return;
    if (X3StartWhenTheCableIsFree(window, say, [window, finished] { X3StartBankPull(window, finished); }))
        return;
    if (anAnswerIsOwed()) {
        const bool looking = answerWait().waits();
        answerWait() = {window, [window, finished] { X3StartBankPull(window, finished); }};
        if (!looking) QTimer::singleShot(kOwedAnswerLookMs, window, [] { lookWhetherTheAnswerCame(); });
        return;
    }
    // Only a program or a combination bank can be pulled: in any other mode there is nothing to
    // ask for, and a pull that asks for nothing would hold the receive path for ever.
    HalvaneState::X3BankPullRun run;
    if (s.X3EditMode == X3EditModes::Program) {
        run.bank = s.CurrentProgramBank;
        run.itemCount = s.programBanks.bankSize(run.bank);
    } else if (s.X3EditMode == X3EditModes::Combination) {
        run.bank = s.CurrentCombinationBank;
        run.itemCount = s.combinationBanks.bankSize(run.bank);
    } else {
        return;
    }
    if (run.itemCount <= 0) return;
    run.mode = s.X3EditMode;
    s.BankPullRun = run;
    shownIn<BankPullDisplay>().window = window;
    shownIn<BankPullDisplay>().display = {std::move(finished)};
    s.BankPullAwaitingAnswer = false;
    X3TransferBegins(X3TransferKind::BankPull);
    s.PulledItems.clear();
    changePullProgress([](X3BankPullProgress& progress) {
        progress.barMaximum = kX3PullBarMaximum;
        progress.barValue = 0;
    });
    requestNextItem();
    changePullProgress([](X3BankPullProgress& progress) { progress.pulling = true; });
}

namespace {

// `usersChoiceStays`: the pull stops in its own mode, and a choice the user made meanwhile is made.
void stopBankPull(bool usersChoiceStays) {
    HalvaneState& s = state();
    const bool running = X3TransferRuns(X3TransferKind::BankPull);
    if (running && usersChoiceStays)
        s.BankPullRun.endedInTheUsersChoice = giveTheUsersPlaceBack(s.BankPullRun.mode);
    s.BankPullRun.mode = -1;
    // The item asked for last may still come: a pull started next must not take it for its own.
    if (std::exchange(s.BankPullAwaitingAnswer, false)) oweAnAnswer(true);
    stopCableTimer(x3TransferTimers().Timer1);
    stopCableTimer(x3TransferTimers().ReplyTm);
    shownIn<BankPullDisplay>().window = nullptr;
    shownIn<BankPullDisplay>().display = {};
    answerWait() = {};
    if (!running) return;
    s.PulledItems.clear();
    X3TransferEnds(X3TransferKind::BankPull);
    changePullProgress([](X3BankPullProgress& progress) {
        progress.barValue = 0;
        progress.pulling = false;
    });
}

} // namespace

void X3StopBankPull() {
    stopBankPull(true);
}

void X3SetBankPullDelay(int milliseconds) {
    x3TransferTimers().Timer1->setInterval(milliseconds);
}

void X3BankPullMessageArrived() {
    if (!X3TransferRuns(X3TransferKind::BankPull)) {
        X3DispatchAndEcho();
        return;
    }
    const QByteArray message = state().X3ReceivedMessage;
    const std::optional<int> mode = X3ReportedMode(message);
    // The user changed the X3's mode (its PROG or COMBI button): what it answers from now on is no
    // item of this bank. The pull stops with the bank and the card caches as they were, and the
    // program follows the X3 into its mode as it does without a pull (and the pull's window goes).
    if (mode && !pullsIn(*mode)) {
        // A program is asked for by the main list's selection sequence: in the new mode it would
        // put the X3 into that mode's edit and ask for its item.
        if (pullingPrograms()) X3StopSelectionSequence();
        // What waited behind the pull goes out once Halvane followed the X3 into its mode: a choice
        // made in the mode left is then dropped, not made on the X3 in that mode.
        {
            const X3HeldSendsWait wait;
            stopBankPull(false);
            X3DispatchAndEcho();
        }
        X3HoldingTransferEnded();
        return;
    }
    if (!mode && takeAsPulledItem(message)) return;
    // Any other message (a status reply, the other kind's dump, an item the X3 sends by itself
    // before the request went out) is no item of the pull: it is handled as outside a pull.
    X3DispatchAndEcho();
}

namespace {

std::array<QTimer*, 2> answerLimits() {
    const X3TransferTimers& timers = x3TransferTimers();
    return {timers.MidiOKTm, timers.ReplyTm};
}

// Whether `limit` counts now: running, or held by a message arriving.
bool answerLimitCounts(const QTimer* limit) {
    return limit->isActive() || answerLimit(limit).held;
}

// A held limit whose message turned out (by its function byte) not to be the answer runs out now,
// from the event loop, unless it was started or stopped again meanwhile.
void runOut(QTimer* limit) {
    const quint64 start = cableTimerStarts(limit);
    QTimer::singleShot(0, limit, [limit, start] {
        if (cableTimerStarts(limit) != start || limit->isActive()) return;
        X3TransferTimers& timers = x3TransferTimers();
        if (limit == timers.MidiOKTm) timers.MidiOKTm_Timer();
        if (limit == timers.ReplyTm) timers.ReplyTm_Timer();
    });
}

// More of a message came: one that holds a limit is noted. A message that has ended is left to
// answerLimitsSeeAMessageEnd.
void answerLimitsSeeBytes() {
    if (!X3SysexInput().messageArriving()) return;
    for (QTimer* limit : answerLimits()) {
        if (!answerLimitCounts(limit)) continue;
        AnswerLimit& waiting = answerLimit(limit);
        waiting.arrivalCounts = arrivalHolds(limit);
        if (waiting.held && !waiting.arrivalCounts) {
            waiting.held = false;
            runOut(limit);
        }
    }
}

// A message ended: after one that held a limit, the limit counts its whole span again.
void answerLimitsSeeAMessageEnd() {
    for (QTimer* limit : answerLimits()) {
        AnswerLimit& waiting = answerLimit(limit);
        if (!answerLimitCounts(limit) || !waiting.arrivalCounts) continue;
        waiting.held = false;
        waiting.arrivalCounts = false;
        restartCableTimer(limit);
    }
}

} // namespace

void X3CurrentRequestWentOut() {
    switch (state().X3EditMode) {
    case X3EditModes::Program: X3BufferRequestWentOut(X3EditedBuffer::Program); break;
    case X3EditModes::Combination: X3BufferRequestWentOut(X3EditedBuffer::Combination); break;
    case X3EditModes::DrumKit: X3BufferRequestWentOut(X3EditedBuffer::DrumKits); break;
    default: break;
    }
    if (!X3TransferRuns(X3TransferKind::BankPull)) {
        oweAnAnswer(false);
        return;
    }
    state().BankPullAwaitingAnswer = true;
    startWhenLeft(x3TransferTimers().ReplyTm);
}

void X3MessageFromTheX3(const QByteArray& message) {
    X3BytesFromTheX3();
    answerLimitsSeeAMessageEnd();
    X3CrossingEditsSeeAMessageEnd();
    int& owed = state().CurrentAnswerOwed.owed;
    if (owed > 0 && (X3UnpackProgramDump(message) || X3UnpackCombinationDump(message))) --owed;
}

void X3BytesFromTheX3() {
    answerLimitsSeeBytes();
    X3CrossingEditsSeeBytes();
    // While the X3's cable carries a message of its own, an answer it owes waits behind it: its
    // limit counts from the last byte that came, not only from when the request left.
    // One forgotten already stays forgotten.
    HalvaneState::X3OwedAnswer& answer = state().CurrentAnswerOwed;
    if (anAnswerIsOwed() && answer.sinceLeft.isValid()) answer.sinceLeft.start();
}

void X3TransferBegins(X3TransferKind kind) {
    setRunning(kind, true);
}

void X3TransferEnds(X3TransferKind kind) {
    setRunning(kind, false);
    if (kind == X3TransferKind::LoaderSend || kind == X3TransferKind::BankPull) X3HoldingTransferEnded();
}

bool X3TransferRuns(X3TransferKind kind) {
    return (state().X3RunningTransfers & bitOf(kind)) != 0;
}

X3TransferKind X3RunningTransfer() {
    for (const X3TransferKind kind : {X3TransferKind::LoaderSend, X3TransferKind::BankPull,
                                      X3TransferKind::ReceiveRun, X3TransferKind::Transmit})
        if (X3TransferRuns(kind)) return kind;
    return X3TransferKind::None;
}

bool X3TransferHoldsTheX3() {
    const X3TransferKind kind = X3RunningTransfer();
    return kind == X3TransferKind::LoaderSend || kind == X3TransferKind::BankPull;
}

bool X3StartLoaderSend(const QList<QByteArray>& messages, const QStringList& statuses, QObject* window,
                       X3LoaderSendDisplay display) {
    HalvaneState& s = state();
    s.LoaderSendQueue = messages;
    s.LoaderStatusQueue = statuses;
    s.LoaderSendPosition = 0;
    if (messages.isEmpty()) return false;
    shownIn<X3LoaderSendDisplay>().window = window;
    shownIn<X3LoaderSendDisplay>().display = std::move(display);
    X3TransferBegins(X3TransferKind::LoaderSend);
    holdTheUsersSelection();
    stateChanges().changed(X3StateChange::Transfers);
    startWhenLeft(x3TransferTimers().TimSyx);
    return true;
}

void X3StopLoaderSend() {
    stopCableTimer(x3TransferTimers().TimSyx);
    shownIn<X3LoaderSendDisplay>().window = nullptr;
    shownIn<X3LoaderSendDisplay>().display = {};
    if (!X3TransferRuns(X3TransferKind::LoaderSend)) return;
    X3TransferEnds(X3TransferKind::LoaderSend);
    stateChanges().changed(X3StateChange::Transfers);
}

X3TransferTimers::X3TransferTimers() : QObject(QCoreApplication::instance()) {
    TimSyx = new QTimer(this);
    TimSyx->setSingleShot(true);
    TimSyx->setInterval(kLoaderSendIntervalMs);
    connect(TimSyx, &QTimer::timeout, this, [this] {
        if (!stillEarly(TimSyx)) TimSyx_Timer();
    });
    Timer1 = new QTimer(this);
    ReplyTm = new QTimer(this);
    ReplyTm->setSingleShot(true);
    ReplyTm->setInterval(kX3PullReplyLimitMs);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (!stillEarly(Timer1)) Timer1_Timer();
    });
    connect(ReplyTm, &QTimer::timeout, this, [this] {
        if (!stillEarly(ReplyTm)) ReplyTm_Timer();
    });
    DumpTm = new QTimer(this);
    DumpTm->setSingleShot(true);
    DumpTm->setInterval(kDrumDumpIntervalMs);
    connect(DumpTm, &QTimer::timeout, this, [this] {
        if (!stillEarly(DumpTm)) DumpTm_Timer();
    });
    MidiStart = new QTimer(this);
    MidiStart->setInterval(kX3HandshakeStartDelayMs);
    MidiOKTm = new QTimer(this);
    MidiOKTm->setInterval(kX3HandshakeWatchdogMs);
    connect(MidiStart, &QTimer::timeout, this, &X3TransferTimers::MidiStart_Timer);
    connect(MidiOKTm, &QTimer::timeout, this, [this] {
        if (!stillEarly(MidiOKTm)) MidiOKTm_Timer();
    });
    RecLimit = new QTimer(this);
    RecLimit->setSingleShot(true);
    RecLimit->setInterval(kX3ReceiveReplyLimitMs);
    connect(RecLimit, &QTimer::timeout, this, [this] {
        if (!stillEarly(RecLimit)) RecLimit_Timer();
    });
    Timer2 = new QTimer(this);
    Timer2->setInterval(kSelectionTickMs);
    connect(Timer2, &QTimer::timeout, this, &X3TransferTimers::Timer2_Timer);
    // The spacings and limits are floors: a coarse timer may fire up to 5 % early.
    for (QTimer* timer : {TimSyx, Timer1, ReplyTm, DumpTm, MidiStart, MidiOKTm, RecLimit, Timer2})
        timer->setTimerType(Qt::PreciseTimer);
}

void X3TransferTimers::DumpTm_Timer() {
    HalvaneState::X3DrumDumpRun& run = state().DrumDumpRun;
    const X3DrumDumpDisplay& display = shownIn<X3DrumDumpDisplay>().display;
    if (!shownIn<X3DrumDumpDisplay>().window) {
        X3StopDrumDump();
        return;
    }
    if (run.DumpStep == 0) {
        const std::optional<X3DrumDumpChoice> choice = display.choose ? display.choose() : std::nullopt;
        if (!choice || choice->target < 0) {
            X3StopDrumDump();
            return;
        }
        run.entry = choice->entry;
        run.target = choice->target;
        run.audition = choice->audition;
        if (display.busy) display.busy(true);
    }
    if (run.DumpStep < kX3DrumDumpSteps) {
        X3DrumEntries& kits = state().drumEntries;
        const int step = run.DumpStep;
        kits.setEntry(run.target, X3DrumDumpStepResult(kits.entry(run.target), run.entry, step));
        ++run.DumpStep;
        if (run.DumpStep == kX3DrumDumpSteps) DumpTm->setInterval(kDrumAuditionIntervalMs);
        X3SendDrumParameter(run.target, X3DrumLibraryDumpSteps()[std::size_t(step)].parameter,
                            X3DrumDumpStepValue(run.entry, step));
        // The next step (the audition after the last) counts from when this one has left.
        startWhenLeft(DumpTm, [] { drumDumpStepDropped(); });
        // The kit editor and the library's own note list show the note as it now is.
        stateChanges().changed(X3StateChange::DrumKits);
        return;
    }
    const int dumped = run.target;
    const bool audition = run.audition;
    const std::function<void(int, bool)> told = display.dumped;
    X3StopDrumDump();
    if (told) told(dumped, audition);
}

void X3TransferTimers::Timer1_Timer() {
    Timer1->stop();
    if (!X3TransferRuns(X3TransferKind::BankPull)) return;
    {
        const X3TransferOwnSends own;
        X3RequestCurrent();
    }
    startWhenLeft(ReplyTm);
}

void X3TransferTimers::ReplyTm_Timer() {
    if (answerLimitHeld(ReplyTm)) return;
    stopCableTimer(ReplyTm);
    if (!X3TransferRuns(X3TransferKind::BankPull)) return;
    X3StopBankPull();
    X3ShowMessage(X3PullNoReplyText);
}

void X3TransferTimers::TimSyx_Timer() {
    if (!X3TransferRuns(X3TransferKind::LoaderSend)) {
        TimSyx->stop();
        return;
    }
    const ShownIn<X3LoaderSendDisplay>& loader = shownIn<X3LoaderSendDisplay>();
    const bool shown = loader.window != nullptr;
    if (const std::optional<QString> status = loaderSendStep()) {
        // The next entry 200 ms after this one has left (a spacer's 200 ms after the one before):
        // the X3 gets its time to store what it took, whatever else was on the cable. The send
        // ends a tick after its last write has left.
        startWhenLeft(TimSyx, [] { loaderEntryDropped(); });
        if (shown && loader.display.entrySent) loader.display.entrySent(*status);
        return;
    }
    if (shown && loader.display.ended) loader.display.ended();
    X3StopLoaderSend();
}

X3TransferTimers& x3TransferTimers() {
    // Owned by the application, so its timers go before the event dispatcher does.
    static X3TransferTimers* timers = new X3TransferTimers;
    return *timers;
}

bool X3TransferStartWaits(const std::function<void(const QString&)>& say) {
    if (X3RunningTransfer() != X3TransferKind::LoaderSend) return false;
    say(X3WaitForTheLoaderText);
    return true;
}

namespace {

// The Start that waits for a transmission to leave on the cable.
WaitingStart& cableWait() {
    static WaitingStart waiting;
    return waiting;
}

// The transmission's last byte has left: it ends, and a Start that waited starts.
void transmissionLeft() {
    HalvaneState& s = state();
    if (!s.TransmissionOnTheCable) return;
    s.TransmissionOnTheCable = false;
    X3TransferEnds(X3TransferKind::Transmit);
    const WaitingStart waited = std::exchange(cableWait(), {});
    if (waited.waits()) waited.start();
}

// A failing device dropped what the transmission had left to send: it ends as not sent, and the user
// learns what did not reach the X3. The cable is free for a Start that waited.
void transmissionDropped() {
    if (!state().TransmissionOnTheCable) return;
    const QString transmitted = X3TransmitCaptionOf(state().TransmitStartedChoice);
    transmissionLeft();
    X3ShowMessage(transmitted + X3NotArrivedText);
}

} // namespace

bool X3StartWhenTheCableIsFree(QObject* window, const std::function<void(const QString&)>& say,
                               std::function<void()> start) {
    if (X3GateActionNow(X3Sender::TransferStart) != X3GateAction::Waits) return false;
    cableWait() = {window, std::move(start)};
    say(X3WaitForTheTransmissionText);
    stateChanges().changed(X3StateChange::Transfers);
    return true;
}

bool X3StartWaitsForTheCable() {
    return cableWait().waits();
}

void X3TransmissionHandedOver() {
    state().TransmissionOnTheCable = true;
    MidiioLib::MIDIOutput& output = X3Output();
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), [] { transmissionLeft(); },
                    [] { transmissionDropped(); });
}

namespace {

// A transfer that holds the X3 says so, and how to go on: `control` again once it is done.
QString transferWaitsText(X3TransferKind kind, const QString& control) {
    switch (kind) {
    case X3TransferKind::LoaderSend:
        return QStringLiteral("Combination Loader is sending: %1 again when it is done").arg(control);
    case X3TransferKind::BankPull:
        return QStringLiteral("A bank is being pulled from the X3: Stop it or %1 again when it is done").arg(control);
    default:
        return {};
    }
}

} // namespace

QString X3ClosingWaitsText(X3TransferKind kind) {
    return transferWaitsText(kind, QStringLiteral("Exit"));
}

QString X3PortControlRefusedText(const QString& control) {
    if (X3TransferHoldsTheX3()) return transferWaitsText(X3RunningTransfer(), control);
    // The drum library's dump writes a kit note one parameter at a time: cut, the X3's note would
    // hold part of the entry while the kit shows all of it.
    if (shownIn<X3DrumDumpDisplay>().window)
        return QStringLiteral("Drum Library is dumping into a kit: %1 again when it is done").arg(control);
    return {};
}

X3TransferOwnSends::X3TransferOwnSends() {
    ++ownSendDepth();
}

X3TransferOwnSends::~X3TransferOwnSends() {
    --ownSendDepth();
}

bool X3TransferOwnSends::active() {
    return ownSendDepth() > 0;
}

namespace {

constexpr bool gateRulesInTheSendersOrder() {
    std::size_t index = 0;
    for (const X3GateRule& rule : X3GateRules)
        if (std::size_t(rule.sender) != index++) return false;
    return index == std::size_t(X3Sender::Closing) + 1;
}
static_assert(gateRulesInTheSendersOrder(), "one rule for each sender, in the order of X3Sender");

// A message the gate let through or released: System Exclusive whole, or a channel message.
void sendPastTheGate(const QByteArray& message) {
    constexpr qsizetype kChannelMessageLength = 3;
    if (quint8(message[0]) == 0xF0)
        X3Output().sendSysex(message);
    else if (message.size() == kChannelMessageLength)
        X3Output().sendShort(quint8(message[0]), quint8(message[1]), quint8(message[2]));
}

bool waits(X3GateAction action) {
    return action == X3GateAction::Waits || action == X3GateAction::WaitsInItsMode ||
           action == X3GateAction::WaitsAsStored;
}

// What waits for a mode names how often the X3 had left a mode when it was made.
int modeReportsFor(X3GateAction action) {
    return action == X3GateAction::WaitsInItsMode || action == X3GateAction::WaitsAsStored
               ? state().X3ModeReportsTaken
               : -1;
}

bool theX3LeftItsMode(const HalvaneState::X3HeldSend& send) {
    return send.modeReports >= 0 && send.modeReports != state().X3ModeReportsTaken;
}

} // namespace

const X3GateRule& X3GateRuleOf(X3Sender sender) {
    return X3GateRules[std::size_t(sender)];
}

X3GateAction X3GateActionNow(X3Sender sender) {
    if (holdsNow()) return X3GateRuleOf(sender).whileHeld;
    if (state().TransmissionOnTheCable) return X3GateRuleOf(sender).whileTransmitting;
    return X3GateAction::Passes;
}

namespace {

// A message that edits a buffer is noted as it goes out past the gate: it may cross a dump of it.
void sendEditPastTheGate(const QByteArray& message, int editedBuffer) {
    sendPastTheGate(message);
    if (editedBuffer >= 0) X3EditWentOut(X3EditedBuffer(editedBuffer), message);
}

// `editedBuffer`: the X3EditedBuffer the message edits, or -1.
bool sendOrHold(const QByteArray& message, X3Sender sender, int editedBuffer) {
    if (message.isEmpty()) return false;
    const X3GateAction action = X3GateActionNow(sender);
    if (waits(action)) {
        HalvaneState::X3HeldSend held;
        held.message = message;
        held.modeReports = modeReportsFor(action);
        held.asksForTheCurrentItem = sender == X3Sender::CurrentRequest;
        held.storedInHalvane = action == X3GateAction::WaitsAsStored;
        held.madeInMode = state().X3EditMode;
        held.editedBuffer = editedBuffer;
        state().X3HeldSends.append(held);
        return false;
    }
    if (action == X3GateAction::Refused) return false;
    sendEditPastTheGate(message, editedBuffer);
    return true;
}

} // namespace

bool X3SendOrHold(const QByteArray& message, X3Sender sender) {
    return sendOrHold(message, sender, -1);
}

bool X3SendEditOrHold(const QByteArray& message, X3Sender sender, X3EditedBuffer buffer) {
    return sendOrHold(message, sender, int(buffer));
}

bool X3ChoiceWaits(int mode) {
    const X3GateAction action = X3GateActionNow(X3Sender::ItemChoice);
    if (!waits(action)) return false;
    const HalvaneState& s = state();
    QList<HalvaneState::X3HeldSend>& held = state().X3HeldSends;
    held.removeIf([](const HalvaneState::X3HeldSend& send) { return send.message.isEmpty(); });
    const bool program = mode == X3EditModes::Program;
    HalvaneState::X3HeldSend choice;
    choice.choiceMode = mode;
    choice.choiceBank = program ? s.CurrentProgramBank : s.CurrentCombinationBank;
    choice.choiceNumber = program ? s.CurrentProgramNumber : s.CurrentCombinationNumber;
    choice.modeReports = modeReportsFor(action);
    choice.madeInMode = s.X3EditMode;
    held.append(choice);
    return true;
}

namespace {

// The mode byte that lets the X3 take what was made in edit mode `mode`: a write stores the
// edit buffer of that mode, a kit change a note of the kits.
std::optional<int> editModeByte(int mode) {
    switch (mode) {
    case X3EditModes::Program: return X3ModeByte::ProgramEdit;
    case X3EditModes::Combination: return X3ModeByte::CombinationEdit;
    case X3EditModes::DrumKit: return X3ModeByte::DrumKit;
    default: return std::nullopt;
    }
}

void sendModeChangePastTheGate(int modeByte) {
    sendPastTheGate(X3ModeChangeMessage(state().X3GlobalChannel, modeByte));
}

// For each stretch of time in a mode the X3 left meanwhile (its count of mode reports), the last
// held message Halvane has stored: that stretch's messages up to it are the units that still go.
QHash<int, qsizetype> lastStoredOfModesLeft(const QList<HalvaneState::X3HeldSend>& held) {
    QHash<int, qsizetype> last;
    for (qsizetype i = 0; i < held.size(); ++i)
        if (held[i].storedInHalvane && theX3LeftItsMode(held[i])) last[held[i].modeReports] = i;
    return last;
}

// Whether held message `i` still goes out when the transfer ends: made for a mode the X3 left
// meanwhile (its PROG or COMBI button, which Halvane followed), an edit, a choice or a mode change
// would put the X3 back where Halvane no longer is, or change another item, and is dropped; what
// Halvane stored, and what waited before it in that mode, still goes.
bool stillGoes(const QList<HalvaneState::X3HeldSend>& held, qsizetype i, const QHash<int, qsizetype>& lastStored) {
    return !theX3LeftItsMode(held[i]) || i <= lastStored.value(held[i].modeReports, -1);
}

// The units of a mode the X3 left go out in that mode: the X3 is put into it before them and back
// into the mode it last reported after them, so that it ends where it and Halvane are.
class X3ModeLeftReplay {
public:
    // `send`, of a mode the X3 left, which belongs to a unit: into its mode first.
    void sendInItsMode(const HalvaneState::X3HeldSend& send) {
        // Halvane's own mode buttons may have changed the mode within the stretch.
        if (m_stretch != send.modeReports || m_mode != send.madeInMode) {
            m_stretch = send.modeReports;
            m_mode = send.madeInMode;
            if (const std::optional<int> modeByte = editModeByte(send.madeInMode)) sendModeChangePastTheGate(*modeByte);
        }
        if (!send.message.isEmpty()) {
            // The answer of a request would come in the mode the X3 is put back into.
            if (!send.asksForTheCurrentItem) sendEditPastTheGate(send.message, send.editedBuffer);
            return;
        }
        // The choice of the place whose edit buffer the unit fills: the bank select and program
        // change alone, the selection sequence's request would be answered in the wrong mode.
        const HalvaneState& s = state();
        const QList<MidiioLib::MidiMessage> choice =
            send.choiceMode == X3EditModes::Program
                ? X3ProgramSelectionMessages(s.X3GlobalChannel, send.choiceBank, send.choiceNumber)
                : X3CombinationSelectionMessages(s.X3GlobalChannel, send.choiceBank, send.choiceNumber);
        for (const MidiioLib::MidiMessage& message : choice)
            X3Output().sendShort(message.status, message.data1, message.data2);
    }
    // Before a message of the mode the X3 is in now, and at the end: back into that mode.
    void backToTheReportedMode() {
        if (m_stretch < 0) return;
        m_stretch = -1;
        m_mode = -1;
        if (state().X3ReportedModeByte >= 0) sendModeChangePastTheGate(state().X3ReportedModeByte);
    }

private:
    int m_stretch = -1;
    int m_mode = -1;
};

} // namespace

void X3HoldingTransferEnded() {
    if (X3TransferHoldsTheX3() || heldSendsWaitDepth() > 0) return;
    // Taken whole first: a choice made here may start what sends again.
    const QList<HalvaneState::X3HeldSend> held = std::exchange(state().X3HeldSends, {});
    const QHash<int, qsizetype> lastStored = lastStoredOfModesLeft(held);
    X3ModeLeftReplay replay;
    for (qsizetype i = 0; i < held.size(); ++i) {
        const HalvaneState::X3HeldSend& send = held[i];
        if (theX3LeftItsMode(send)) {
            if (stillGoes(held, i, lastStored)) replay.sendInItsMode(send);
            continue;
        }
        if (send.modeReports >= 0) replay.backToTheReportedMode();
        if (!send.message.isEmpty()) {
            sendEditPastTheGate(send.message, send.editedBuffer);
            if (send.asksForTheCurrentItem) X3CurrentRequestWentOut();
            continue;
        }
        // The choice belongs to the mode it was made in: Halvane left it, the X3 is not taken there.
        if (send.choiceMode != state().X3EditMode) continue;
        if (send.choiceMode == X3EditModes::Program)
            X3SelectCurrentProgram();
        else if (send.choiceMode == X3EditModes::Combination)
            X3SelectCurrentCombination();
    }
    replay.backToTheReportedMode();
}

QList<QByteArray> X3HeldEditsOf(X3EditedBuffer buffer) {
    const QList<HalvaneState::X3HeldSend>& held = state().X3HeldSends;
    const QHash<int, qsizetype> lastStored = lastStoredOfModesLeft(held);
    QList<QByteArray> edits;
    for (qsizetype i = 0; i < held.size(); ++i)
        if (held[i].editedBuffer == int(buffer) && stillGoes(held, i, lastStored)) edits.append(held[i].message);
    return edits;
}

void X3ForgetHeldSends() {
    state().X3HeldSends.clear();
}

// ---------------------------------------------------------------------------------------------
// The start handshake of the receive run and the transmission, and the receive run's limit

namespace {

// The bar of all data and sequencer data counts received bytes in hundreds; the wire carries
// 3,125 bytes a second.
constexpr qint64 kX3ReceiveBytesPerBarStep = 100;
constexpr qint64 kX3WireBytesPerSecond = 3125;
constexpr int kX3ReceiveAllDataKind = 4;
constexpr int kX3ReceiveSequencerKind = 5;

X3TransferKind handshakeKind() {
    return X3TransferKind(state().TransferHandshakeKind);
}

// The handshake is over (answered, or not): the run it belonged to is named no more.
ShownIn<X3HandshakeDisplay> endHandshake() {
    state().TransferHandshakeKind = int(X3TransferKind::None);
    return std::exchange(shownIn<X3HandshakeDisplay>(), {});
}

// The receive run asks for the kind its Start was pressed for, and waits for it within its limit.
void startReceiveRequests() {
    const int kind = state().ReceiveStartedKind;
    X3RequestBank(kind);
    if (!X3TransferRuns(X3TransferKind::ReceiveRun)) return;
    QTimer* limit = x3TransferTimers().RecLimit;
    limit->setInterval(X3ReceiveReplyLimitMs(kind));
    startWhenLeft(limit);
}

} // namespace

void X3BeginHandshake(X3TransferKind kind, QObject* window, X3HandshakeDisplay display) {
    state().TransferHandshakeKind = int(kind);
    shownIn<X3HandshakeDisplay>().window = window;
    shownIn<X3HandshakeDisplay>().display = std::move(display);
    X3TransferTimers& timers = x3TransferTimers();
    timers.MidiStart->stop();
    X3SendDeviceInquiry();
    // The watchdog counts from when the inquiry has left on the cable.
    startWhenLeft(timers.MidiOKTm);
}

void X3HandshakeAnswered() {
    X3TransferTimers& timers = x3TransferTimers();
    // Answered once: the start timer runs, or the handshake is over.
    if (timers.MidiStart->isActive() || !X3TransferRuns(handshakeKind())) return;
    stopCableTimer(timers.MidiOKTm);
    timers.MidiStart->start();
}

void X3StopHandshake(X3TransferKind kind) {
    X3TransferTimers& timers = x3TransferTimers();
    if (handshakeKind() == kind) {
        stopCableTimer(timers.MidiOKTm);
        timers.MidiStart->stop();
        endHandshake();
    }
    if (kind == X3TransferKind::ReceiveRun) stopCableTimer(timers.RecLimit);
}

void X3TransferTimers::MidiStart_Timer() {
    MidiStart->stop();
    // A handshake that ended (its window went) starts nothing.
    const X3TransferKind kind = handshakeKind();
    if (kind == X3TransferKind::None) return;
    const ShownIn<X3HandshakeDisplay> shown = endHandshake();
    if (kind == X3TransferKind::ReceiveRun) startReceiveRequests();
    if (kind == X3TransferKind::Transmit) X3RunTransmission();
    if (shown.window && shown.display.started) shown.display.started();
}

void X3TransferTimers::MidiOKTm_Timer() {
    if (answerLimitHeld(MidiOKTm)) return;
    stopCableTimer(MidiOKTm);
    // A handshake that ended (answered, or its window went) says nothing.
    const X3TransferKind kind = handshakeKind();
    if (kind == X3TransferKind::None) return;
    const ShownIn<X3HandshakeDisplay> shown = endHandshake();
    // The run ends before the message waits for the user: a dump arriving meanwhile is no part of
    // it, and none of its replies may be taken as its data.
    X3TransferEnds(kind);
    if (kind == X3TransferKind::ReceiveRun) state().ReceiveChainAll = false;
    X3ShowMessage(X3NoMidiCommunicationText);
    if (shown.window && shown.display.noCommunication) shown.display.noCommunication();
}

int X3ReceiveReplyLimitMs(int kind) {
    if (kind != kX3ReceiveAllDataKind && kind != kX3ReceiveSequencerKind) return kX3ReceiveReplyLimitMs;
    const std::optional<X3BankRequest> request = X3RequestBankMessage(0, kind);
    const qint64 bytes = request && request->barMaximum ? *request->barMaximum * kX3ReceiveBytesPerBarStep : 0;
    return kX3ReceiveReplyLimitMs + int(bytes * 1000 / kX3WireBytesPerSecond);
}

void X3ReceiveRunReported() {
    QTimer* limit = x3TransferTimers().RecLimit;
    if (limit->isActive() && X3TransferRuns(X3TransferKind::ReceiveRun)) restartCableTimer(limit);
}

void X3ReceiveRunEnded() {
    stopCableTimer(x3TransferTimers().RecLimit);
}

void X3ReceiveRunBegins(int kind, bool chainAll) {
    HalvaneState& s = state();
    s.ReceiveChainAll = chainAll;
    X3TransferBegins(X3TransferKind::ReceiveRun);
    s.ReceiveAwaitedKind = 0;
    s.ReceiveStartedKind = kind;
}

void X3StopReceiveRun() {
    X3StopHandshake(X3TransferKind::ReceiveRun);
    X3TransferEnds(X3TransferKind::ReceiveRun);
    state().ReceiveChainAll = false;
}

void X3TransferTimers::RecLimit_Timer() {
    stopCableTimer(RecLimit);
    HalvaneState& s = state();
    if (!X3TransferRuns(X3TransferKind::ReceiveRun)) return;
    // The run is over: a dump that still arrives is taken as outside a run and asks for nothing more.
    X3TransferEnds(X3TransferKind::ReceiveRun);
    s.ReceiveChainAll = false;
    s.ReceiveProgress.status = X3DataNotReceivedText;
    s.ReceiveProgress.exitEnabled = true;
    stateChanges().changed(X3StateChange::Transfers);
}

// ---------------------------------------------------------------------------------------------
// The selection sequence

void X3StartSelectionSequence() {
    HalvaneState::X3SelectionRun& run = state().SelectionRun;
    run.Timer2Tag = 0;
    run.forTransfer = X3TransferOwnSends::active();
    run.mode = state().X3EditMode;
    x3TransferTimers().Timer2->start(kSelectionTickMs);
}

void X3StopSelectionSequence() {
    x3TransferTimers().Timer2->stop();
    state().SelectionRun.Timer2Tag = kLastSelectionStep;
}

bool X3SelectionRunsForTheUser() {
    return x3TransferTimers().Timer2->isActive() && !state().SelectionRun.forTransfer;
}

void X3TransferTimers::Timer2_Timer() {
    // The sequence belongs to the mode it was started in: in another mode it has nothing to ask.
    const std::optional<int> editMode = X3SelectionEditModeByte(state().X3EditMode);
    if (!editMode) {
        X3StopSelectionSequence();
        return;
    }
    HalvaneState::X3SelectionRun& run = state().SelectionRun;
    std::optional<X3TransferOwnSends> own;
    if (run.forTransfer) own.emplace();
    if (run.Timer2Tag == 1 || run.Timer2Tag == 3) X3SendModeChange(*editMode);
    if (run.Timer2Tag == 2) X3RequestCurrent();
    ++run.Timer2Tag;
    if (run.Timer2Tag >= kLastSelectionStep) Timer2->stop();
}

} // namespace halvane
