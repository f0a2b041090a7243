#include "halvane/midi/X3BankPullRun.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/CardCaches.h"
#include "halvane/files/FileWriter.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"

#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

// The bank pull: each item of the bank chosen on the X3, asked for and taken.
namespace halvane {

namespace {

// What the bank pull tells its window: how it ended.
struct BankPullDisplay {
    X3BankPullEnded ended;
};

// The pull that ran ended `how`: its window hears it, once.
void tellThePullsEnd(X3BankPullEnd how, bool usersChoiceMade) {
    const BankPullDisplay display = std::exchange(shownIn<BankPullDisplay>().display, {});
    const bool shown = shownIn<BankPullDisplay>().window != nullptr;
    shownIn<BankPullDisplay>().window = nullptr;
    if (shown && display.ended) display.ended(how, usersChoiceMade);
}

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

// Whether the X3 can be asked for the pull's items in `mode` (its mode byte).
bool pullsIn(int mode) {
    if (pullingPrograms()) return mode == X3ModeByte::ProgramPlay || mode == X3ModeByte::ProgramEdit;
    return mode == X3ModeByte::CombinationPlay || mode == X3ModeByte::CombinationEdit;
}

// The pull that runs (it is in flight from X3StartBankPull until it ends).
X3BankPullRun& thePull() {
    return *state().InFlight.find<X3BankPullRun>();
}

void requestNextProgram() {
    // The program asked for becomes the current one, played on the X3 and asked for as a click on
    // its entry in the main window's list would; in the pull's bank, whatever bank a choice made
    // meanwhile listed.
    state().CurrentProgramBank = thePull().bank;
    state().CurrentProgramNumber = thePull().Pull_T;
    stateChanges().changed(X3StateChange::Place);
    const X3TransferOwnSends own;
    X3SelectCurrentProgram();
}

void requestNextCombination() {
    const X3BankPullRun& run = thePull();
    // The pull asks for combinations in combination mode alone (pullsIn).
    X3SendChannelMessagePastTheGate(channelStatus(kX3TransfersControlChange), kBankSelectLow, uint8_t(run.bank),
                                    X3EditModes::Combination);
    X3SendChannelMessagePastTheGate(channelStatus(kX3TransfersProgramChange), uint8_t(run.Pull_T), 0,
                                    X3EditModes::Combination);
    // The wait before the request counts from when the choice has left.
    x3TransferTimers().pullChoiceWait->startWhenLeft(X3Output());
}

void requestNextItem() {
    const X3PacedStep choosing;
    if (pullingPrograms())
        requestNextProgram();
    else
        requestNextCombination();
    // The item's limit counts from when its choice has left, and again from its request.
    startAfterStep(*x3TransferTimers().pullReplyLimit, choosing);
}

// The pull chooses its programs through the current place, as clicks on the list would: a choice
// the user made meanwhile waits with the place it was made at, which becomes the place again as the
// pull ends, so that the choice made then is the user's. Whether one waited.
bool giveTheUsersPlaceBack(int mode) {
    HalvaneState& s = state();
    const X3HeldUnit* choice = s.InFlight.find<X3HeldUnit>(
        [mode](const X3HeldUnit& held) { return held.choiceAlone() && held.choice->mode == mode; });
    if (!choice) return false;
    if (mode == X3EditModes::Program) {
        s.CurrentProgramBank = choice->choice->bank;
        s.CurrentProgramNumber = choice->choice->number;
    } else {
        s.CurrentCombinationBank = choice->choice->bank;
        s.CurrentCombinationNumber = choice->choice->number;
    }
    stateChanges().changed(X3StateChange::Place);
    return true;
}

void finishBankPull() {
    HalvaneState& s = state();
    X3BankPullRun& pull = thePull();
    const int mode = pull.mode;
    const int bank = pull.bank;
    const QByteArray taken = joined(pull.pulledItems);
    const bool usersChoiceMade = giveTheUsersPlaceBack(mode);
    pull.mode = -1;
    pull.awaitingAnswer = false;
    x3TransferTimers().pullChoiceWait->stop();
    x3TransferTimers().pullReplyLimit->stop();
    changePullProgress([](X3BankPullProgress& progress) {
        progress.pulling = false;
        progress.received = QStringLiteral("Done...");
    });
    bool cacheWritten = false;
    if (mode == X3EditModes::Program) {
        s.programBanks.setBankBytes(bank, taken);
        cacheWritten = WriteProgramCardCache(s.programBanks);
    } else {
        s.combinationBanks.setBankBytes(bank, taken);
        cacheWritten = WriteCombinationCardCache(s.combinationBanks);
    }
    stateChanges().changed(mode == X3EditModes::Program ? X3StateChange::ProgramBanks
                                                        : X3StateChange::CombinationBanks);
    X3TransferEnds(X3TransferKind::BankPull);
    tellThePullsEnd(X3BankPullEnd::Taken, usersChoiceMade);
    // The bank is this run's all the same; only the next start would list the old one.
    if (!cacheWritten)
        X3ShowFileNotWritten(mode == X3EditModes::Program ? ProgramCardCachePath()
                                                          : CombinationCardCachePath());
}

// The item of the pull arrived whole: it is applied and kept, and the next one is asked for. What the
// windows show of it (the editors, the pull's bar) is drawn once the next choice has been handed to
// the output, so that drawing never holds back the cable; the last item ends the pull after that.
void takePulledItem(const QByteArray& record, void (*apply)(const QByteArray&)) {
    bool last = false;
    {
        const forms::StateChanges::Batch drawnAfterTheNextChoice(stateChanges());
        apply(record);
        X3BankPullRun& pull = thePull();
        pull.awaitingAnswer = false;
        x3TransferTimers().pullReplyLimit->stop();
        const QString received = QString::number(pull.Pull_T) + QStringLiteral(" ") +
                                 QString::fromLatin1(record.left(kX3NameLength));
        const int pulled = ++pull.Pull_T;
        changePullProgress([&](X3BankPullProgress& progress) {
            progress.received = received;
            if (pulled > progress.barMaximum) progress.barMaximum = kX3PullRaisedBarMaximum;
            progress.barValue = pulled;
        });
        pull.pulledItems.append(record);
        last = pulled >= pull.itemCount;
        if (!last) requestNextItem();
    }
    if (last) finishBankPull();
}

// The message when it is the item asked for: applied and taken.
bool takeAsPulledItem(const QByteArray& message) {
    // Only the answer to the request that went out is taken, and only the kind being pulled.
    const X3BankPullRun* pull = state().InFlight.find<X3BankPullRun>();
    if (!pull || !pull->awaitingAnswer) return false;
    if (pullingPrograms()) {
        const auto record = X3UnpackProgramDump(message);
        if (!record) return false;
        takePulledItem(*record, X3ApplyProgramRecord);
        return true;
    }
    const auto record = X3UnpackCombinationDump(message);
    if (!record) return false;
    takePulledItem(*record, X3ApplyCombinationRecord);
    return true;
}

} // namespace

bool pullingPrograms() {
    const X3BankPullRun* pull = state().InFlight.find<X3BankPullRun>();
    return pull && pull->mode == X3EditModes::Program;
}

void X3StartBankPull(QObject* window, X3BankPullEnded ended) {
    HalvaneState& s = state();
    const auto say = [](const QString& text) {
        changePullProgress([&text](X3BankPullProgress& progress) { progress.received = text; });
    };
    if (X3TransferStartWaits(say)) return;
    if (X3StartWhenTheCableIsFree(window, say, [window, ended] { X3StartBankPull(window, ended); }))
        return;
    if (anAnswerIsOwed()) {
        const bool looking = answerWait().waits();
        answerWait() = {window, [window, ended] { X3StartBankPull(window, ended); }};
        if (!looking) QTimer::singleShot(kOwedAnswerLookMs, window, [] { lookWhetherTheAnswerCame(); });
        return;
    }
    // Only a program or a combination bank can be pulled: in any other mode there is nothing to
    // ask for, and a pull that asks for nothing would hold the receive path for ever.
    X3BankPullRun run;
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
    shownIn<BankPullDisplay>().window = window;
    shownIn<BankPullDisplay>().display = {std::move(ended)};
    X3TransferBegins(X3TransferKind::BankPull);
    thePull() = run;
    changePullProgress([](X3BankPullProgress& progress) {
        progress.barMaximum = kX3PullBarMaximum;
        progress.barValue = 0;
    });
    requestNextItem();
    changePullProgress([](X3BankPullProgress& progress) { progress.pulling = true; });
}

namespace {

// The pull stops `how` (not Taken): in its own mode a choice the user made meanwhile is made; after
// the X3 left the bank's mode it is not.
void stopBankPull(X3BankPullEnd how) {
    X3BankPullRun* pull = state().InFlight.find<X3BankPullRun>();
    const bool running = pull != nullptr;
    const bool usersChoiceMade =
        running && how != X3BankPullEnd::ModeLeft && giveTheUsersPlaceBack(pull->mode);
    // The item asked for last may still come: a pull started next must not take it for its own.
    if (running) {
        pull->mode = -1;
        if (std::exchange(pull->awaitingAnswer, false)) oweAnAnswer(true);
    }
    x3TransferTimers().pullChoiceWait->stop();
    x3TransferTimers().pullReplyLimit->stop();
    answerWait() = {};
    if (!running) {
        shownIn<BankPullDisplay>() = {};
        return;
    }
    X3TransferEnds(X3TransferKind::BankPull);
    changePullProgress([](X3BankPullProgress& progress) {
        progress.barValue = 0;
        progress.pulling = false;
    });
    tellThePullsEnd(how, usersChoiceMade);
}

} // namespace

void X3StopBankPull() {
    stopBankPull(X3BankPullEnd::Stopped);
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
            stopBankPull(X3BankPullEnd::ModeLeft);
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

void X3TransferTimers::Timer1_Timer() {
    Timer1->stop();
    if (!X3TransferRuns(X3TransferKind::BankPull)) return;
    const X3PacedStep asking;
    {
        const X3TransferOwnSends own;
        X3RequestCurrent();
    }
    startAfterStep(*pullReplyLimit, asking);
}

bool canBeThePulledItem(const QByteArray& head) {
    constexpr qsizetype kManufacturerOffset = 1;
    constexpr char kKorg = 0x42;
    if (head.size() <= kManufacturerOffset) return true;
    if (head[kManufacturerOffset] != kKorg) return false;
    if (head.size() <= kX3FunctionOffset) return true;
    const quint8 function = quint8(head[kX3FunctionOffset]);
    return function == (pullingPrograms() ? X3ProgramDump::Function : X3CombinationDump::Function);
}

void X3TransferTimers::ReplyTm_Timer() {
    if (answerLimitHeld(*pullReplyLimit, canBeThePulledItem)) return;
    pullReplyLimit->stop();
    if (!X3TransferRuns(X3TransferKind::BankPull)) return;
    stopBankPull(X3BankPullEnd::NoReply);
    X3ShowMessage(X3PullNoReplyText);
}

} // namespace halvane
