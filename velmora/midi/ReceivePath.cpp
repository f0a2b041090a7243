#include "velmora/midi/ReceivePath.h"

#include "velmora/midi/ProgressMeters.h"

#include "platform/forms/InputHandling.h"
#include "platform/midi/AnswerLimitHold.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "velmora/State.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/CrossingEdits.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/GlobalChannel.h"
#include "velmora/Message.h"
#include "velmora/StatusLine.h"
#include "velmora/data/MultisetBank.h"
#include "velmora/data/PatchDumpDecoder.h"
#include "velmora/data/PerformanceDumpDecoder.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/midi/HeldMessage.h"
#include "velmora/midi/WritesAtTheEnd.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {

constexpr quint8 UniversalNonRealTime = 0x7E;
constexpr int ReceivePathChannelCount = 16;
constexpr int VelocityMeterMaximum = 127;
constexpr int NoteOffStatus = 0x80;
constexpr int NoteOnStatus = 0x90;
constexpr int ControlChangeStatus = 0xB0;
constexpr int SustainPedal = 64;
constexpr int PedalDown = 64; // values 64 .. 127 hold the pedal down, 0 .. 63 release it

quint8 receivePathByteAt(const QByteArray& message, qsizetype offset) {
    return static_cast<quint8>(message[offset]);
}

bool isChannelMessage(quint8 status) {
    return status >= 0x80 && status < 0xF0;
}

// The external keyboard's channel message on its way to the synthesizer: on the play channel
// unless "Midi Channel Thru" is ticked. A note's end (a note-off, or a note-on with velocity 0) and
// a sustain pedal's release go to the channel their start went to, so that a note or the pedal is
// never left on when the play channel or the thru box changed while the key or pedal was down.
quint8 keyboardThruStatus(quint8 status, quint8 data1, quint8 data2) {
    VelmoraState& s = state();
    const int kind = status & 0xF0;
    const int keyboardChannel = status & 0x0F;
    const MessageTarget now{s.ChannelThru == 0 ? (s.PlayChannel & 0x0F) : keyboardChannel, data1 & 0x7F};
    MessageTarget target = now;
    if (kind == NoteOnStatus || kind == NoteOffStatus) {
        HeldMessage& note = s.KeyboardThruNotes[keyboardChannel * 128 + now.data1];
        target = kind == NoteOnStatus && data2 > 0 ? note.start(now) : note.end(now);
    } else if (kind == ControlChangeStatus && now.data1 == SustainPedal) {
        HeldMessage& pedal = s.KeyboardThruPedals[keyboardChannel];
        target = data2 >= PedalDown ? pedal.carryOn(now) : pedal.end(now);
    }
    return quint8(kind | target.channel);
}

// Whether a message can be used as what it is: a dump of its full length (a bank of exactly its
// own, a single item at least its own), a status reply, a setup or scale dump. One that cannot is
// neither kept nor handled, so the item or bank held before stays and the request waits on.
bool usable(const QByteArray& message, WsModel model) {
    switch (receivePathByteAt(message, FunctionByteOffset)) {
    case StatusReply::WriteCompleted:
    case StatusReply::WriteError:
    case SystemSetupDump::Function:
    case MicroTuneDump::Function:
        return true;
    case PatchDump::Function:
        return message.size() >= PatchDump::Length;
    case PerformanceDump::Function:
        return message.size() >= PerformanceDump::Length;
    case PatchBankDump::Function:
        return message.size() == PatchBankDump::Length;
    case PerformanceBankDump::Function:
        return message.size() == PerformanceBankDump::Length;
    case WaveSequenceBankDump::Function:
        return message.size() == WaveSequenceBankDump::Length;
    case MultisetBankDump::Function:
        // The SR answers with its own function; this one is neither kept nor read there.
        return model != WsModel::SR && isReceivedMultisetBank(message);
    case MultisetBankDump::FunctionSR:
        return isReceivedMultisetBank(message);
    default:
        return false;
    }
}

// The dump-wait window waits for its request: when the request ends, whichever way, the window goes,
// and the progress bar it drives; then the asker learns of the end. A dump that answers another
// request, or one asked for without the window, leaves them up.
RequestEnded closingTheDumpWait(RequestEnded asker) {
    return [asker = std::move(asker)](const EndedRequest& ended) {
        HideMainProgress();
        requestWindowCallPoints().CloseDumpWait();
        if (asker) asker(ended);
    };
}

// A request sent: an edit of what its answer fills crosses that answer from now on.
quint64 sentRequest(const QByteArray& functionBytes, const QByteArray& dataBytes) {
    const quint64 sent = SendSysexMessage(functionBytes, dataBytes);
    if (const auto buffer = bufferAskedFor(functionBytes + dataBytes)) BufferRequestWentOut(*buffer);
    return sent;
}

} // namespace

ReceiveCallPoints& receiveCallPoints() {
    static ReceiveCallPoints points;
    return points;
}

RequestWindowCallPoints& requestWindowCallPoints() {
    static RequestWindowCallPoints points;
    return points;
}

void ReceiveSysexMessages(MidiioLib::MIDIInput& input) {
    // What a message's handling asks of the user waits until all of it is handled.
    const forms::InputHandling handling;
    while (input.queuedCount() > 0) {
        const QByteArray message = input.currentSysex();
        const int64_t began = input.currentBeganMicros();
        input.dropCurrent();
        if (message.size() < ShortestReceivedMessage) continue;
        QByteArray received;
        switch (receivePathByteAt(message, 0)) {
        case KorgId:
            received = char(SysexStart) + message;
            break;
        case SysexStart:
            received = message;
            break;
        default:
            continue;
        }
        // At the program's end only the confirmations of the writes it sent are taken.
        if (state().TakesOnlyWriteConfirmations && !ConfirmsAWriteWaiting(received)) continue;
        // The reply goes no further than the setup window: the dispatcher takes nothing.
        if (receivePathByteAt(received, DeviceInquiry::ReplyMarkOffset) == UniversalNonRealTime) {
            ShowDeviceInquiryReply(received);
            received.clear();
        }
        showDefaultPointer();
        // The requests asked since the last look (a handler before this one may have asked) are
        // seen as they stand on the cable: one still in the output is answered by nothing begun
        // before.
        RequestsHeard();
        DispatchSysex(received, MessageSource::Synthesizer, began);
        StopSilenceWhenNoneCounts();
    }
}

void ShowDeviceInquiryReply(const QByteArray& message) {
    VelmoraState& s = state();
    // The inquiry goes to every device on the port: only the Wavestation's reply names its channel.
    // Another instrument's changes nothing, neither the channel nor what the setup says.
    if (message.size() <= DeviceInquiry::ReplyFamilyOffset ||
        receivePathByteAt(message, DeviceInquiry::ReplyMakerOffset) != KorgId ||
        receivePathByteAt(message, DeviceInquiry::ReplyFamilyOffset) != WavestationModel)
        return;
    const std::optional<int> channel = message.size() > DeviceInquiry::ReplyChannelOffset
                                           ? std::optional<int>(receivePathByteAt(message, DeviceInquiry::ReplyChannelOffset))
                                           : std::nullopt;
    const bool known = channel && *channel < ReceivePathChannelCount;
    s.MidiSetupCaption = known ? MidiOkCaption + QString::number(*channel + 1) : DeviceUnknownCaption;
    stateChanges().changed(StateChange::MidiSetup);
    if (known && s.EditorWindowOpen == 1) ChangeGlobalChannel(*channel);
}

void DispatchSysex(const QByteArray& received, MessageSource source, std::optional<int64_t> beganMicros) {
    VelmoraState& s = state();
    QByteArray message = received;
    if (message.size() <= FunctionByteOffset || receivePathByteAt(message, ModelByteOffset) != WavestationModel) return;
    if (s.MidiSetupCommunication != CommunicationOkText) {
        s.MidiSetupCommunication = CommunicationOkText;
        stateChanges().changed(StateChange::MidiSetup);
    }
    ReceiveCallPoints& points = receiveCallPoints();
    const auto model = static_cast<WsModel>(s.SynthModel);
    // At the program's end the output, closed after sending, no longer says when its messages
    // leave: a confirmation is then taken by its order alone, and no edit is left to cross.
    using Match = PendingRequests::Answering::Match;
    const Match match = s.TakesOnlyWriteConfirmations ? Match::ByOrderAlone : Match::ByDeparture;
    // Only what the Wavestation sends can have crossed an edit.
    const std::optional<int64_t> crossingSince =
        source == MessageSource::Synthesizer && match == Match::ByDeparture ? beganMicros : std::nullopt;
    if (crossingSince) CrossingEditsSeeAMessage(message, *crossingSince);
    PendingRequests::Answering answering(s.TransferState, message, source, beganMicros, match);
    if (!usable(message, model)) return;
    answering.answered();
    // The asker's own code for its answer; none for a message no request waits for, or a request
    // whose answer is handled as the synthesizer's own.
    const PendingRequest* asked = s.TransferState.answered();
    const AnswerCall answered = asked ? asked->answered : AnswerCall();
    if (asked && asked->overtakenByABankSent && !asked->saves) {
        // What the synthesizer held before it took a bank the program sent since: the request is
        // answered, and what it does (an editor's decode, the chain's next step) it does with the
        // bank sent, which the synthesizer holds now. A save saves the answer as it came.
        message = asked->bankSent;
    }
    // What every message of its kind does is done below; then its asker's code runs, or what a
    // message nobody asked for does (`unasked`).
    const auto thenTheAsker = [&](const std::function<void()>& unasked) {
        if (answered)
            answered(message);
        else if (unasked)
            unasked();
    };

    switch (receivePathByteAt(message, FunctionByteOffset)) {
    case StatusReply::WriteCompleted:
        thenTheAsker({});
        break;
    case StatusReply::WriteError:
        // Once the windows are gone the slot only keeps its name: no window opens.
        if (!s.TakesOnlyWriteConfirmations) ShowWriteError();
        thenTheAsker({});
        break;
    case PatchDump::Function:
        s.PatchDumpData = message;
        thenTheAsker(HandlePatchDump);
        // Values the user set meanwhile are the patch's again, over what was decoded.
        if (const std::optional<BufferKey> buffer = bufferOfDump(message))
            ReplayEditsCrossingTheAnswer(*buffer, crossingSince);
        break;
    case PerformanceDump::Function:
        s.PerformanceDumpData = message;
        thenTheAsker(HandlePerformanceDump);
        break;
    case PatchBankDump::Function:
        s.PatchBankData = message;
        ListPatchBankDump(message);
        thenTheAsker([&] { ShowBankReceived(message); });
        break;
    case PerformanceBankDump::Function:
        s.PerformanceBankData = message;
        ListPerformanceBankDump(message);
        thenTheAsker([&] { ShowBankReceived(message); });
        break;
    case SystemSetupDump::Function:
        s.SystemDumpData = message;
        points.DecodeSystemSetupDump();
        ReplayEditsCrossingTheAnswer(BufferKey{EditedBuffer::SystemSetup}, crossingSince);
        stateChanges().changed(StateChange::Global);
        thenTheAsker({});
        break;
    case WaveSequenceBankDump::Function: {
        s.WaveSequenceBankData = message;
        const std::optional<BufferKey> buffer = bufferOfDump(message);
        const bool holdsEveryEdit =
            !buffer || ReplayEditsCrossingTheAnswer(*buffer, crossingSince) != CrossedAnswer::LacksAnUnknownEdit;
        // From here on the bank is what the Wavestation holds now: the step values that crossed it
        // done again on it (its file, the editor's decode).
        message = s.WaveSequenceBankData;
        ListWaveSequenceBankDump(message);
        // A step command or another sequence chosen crossed the editor's answer: the bank lacks it,
        // and the editor keeps what it shows (the user's steps) until the bank asked for anew, which
        // the Wavestation makes after all of them, fills it.
        if (!holdsEveryEdit && asked && asked->id == s.OpenWaveSequenceRequest && buffer->bank == s.OpenWaveSequenceBank) {
            AskForTheOpenWaveSequenceBank();
            break;
        }
        thenTheAsker({});
        break;
    }
    case MultisetBankDump::Function:
        s.MultisetBankData = message;
        ReplayEditsCrossingTheAnswer(BufferKey{EditedBuffer::Multisets}, crossingSince);
        // A bank that cannot be read answers nothing.
        if ((model == WsModel::AD ? points.ParseMultisetAD : points.ParseMultisetEX)()) thenTheAsker({});
        break;
    case MicroTuneDump::Function: {
        const CrossingEditLog::Crossing crossing =
            EditsCrossingTheAnswer(BufferKey{EditedBuffer::MicroTuneScales}, crossingSince);
        // Scales loaded from a file and sent since replace the answer, which no request waits for
        // (so none took the scales sent for it): the scales held stay, with the edits after them.
        if (!crossing.afterABufferSent || (asked && asked->overtakenByABankSent)) s.SystemDumpData = message;
        ReplayEdits(crossing);
        if (message.size() == MicroTuneDump::Length) points.MicroTuneDumpArrived();
        stateChanges().changed(StateChange::Global);
        thenTheAsker({});
        break;
    }
    case MultisetBankDump::FunctionSR: {
        s.MultisetBankData = message;
        ReplayEditsCrossingTheAnswer(BufferKey{EditedBuffer::Multisets}, crossingSince);
        // The set and the names of one bank: the windows hear one change.
        const forms::StateChanges::Batch oneChange(stateChanges());
        const bool parsed = points.ParseMultisetSR();
        points.ListMultisetNamesSR();
        if (parsed) thenTheAsker({});
        break;
    }
    default:
        break;
    }
}

int Ask(const Request& request) {
    VelmoraState& s = state();
    // A write the stopped output drops never reaches the synthesizer, so nothing will confirm it, and
    // a write never lapses: entered, it would take the confirmation of the next write made once the
    // output is started again, and name its own slot after what that write stored elsewhere.
    if (request.written && ports().moutc.state() == 0) {
        SendSysexMessage(request.functionBytes, request.dataBytes);
        return 0;
    }
    // The SR stores a write only once its user presses YES, whenever that is.
    const WriteConfirmation confirmation = static_cast<WsModel>(s.SynthModel) == WsModel::SR
                                               ? WriteConfirmation::OnThePanel
                                               : WriteConfirmation::AsStored;
    Request entered = request;
    if (request.wait == RequestWait::DumpWaitWindow) entered.ended = closingTheDumpWait(request.ended);
    const int id = s.TransferState.await(entered, confirmation);
    if (s.TransferState.countsSilence()) requestSilenceTimer().start();
    if (request.wait == RequestWait::DumpWaitWindow)
        // Asked by an answer (a chain's next step), the window waits modally once the input's
        // handling has returned; asked by a click, at once.
        forms::afterInputHandling([request] { requestWindowCallPoints().ShowDumpWait(request); });
    else
        s.TransferState.sent(id, sentRequest(request.functionBytes, request.dataBytes));
    return id;
}

void RequestsUnderWaitWindowSent(quint64 message) {
    state().TransferState.sentUnderWaitWindow(message);
}

void AskUnlisted(const QByteArray& functionBytes, const QByteArray& dataBytes) {
    // A request that lapsed for this answer gives way: the answer does what this request does (a
    // save that lapsed never turns the user's choice of its item into a save dialog).
    state().TransferState.giveWay(functionBytes + dataBytes);
    sentRequest(functionBytes, dataBytes);
}

QTimer& requestSilenceTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(RequestSilenceTickMilliseconds);
        QObject::connect(timer, &QTimer::timeout, [] { RequestSilenceTick(); });
    }
    return *timer;
}

bool RequestHasLeft(quint64 message) {
    // Ports let go (the program's end) hold nothing back any more.
    if (!portsSetUp()) return true;
    // At the program's end the output was closed after sending and reports everything as gone: a
    // request is among what it still sends until it has sent everything.
    if (state().TakesOnlyWriteConfirmations && MidiioLib::outputsStillSending()) return false;
    // A request the output dropped is never answered: its silence counts as if it had left.
    return ports().moutc.isSettled(message);
}

namespace {
// What the limits see: the program's output by what has left, its synthesizer input by what is
// arriving now. Ports let go (the program's end) hear nothing more.
CableNow cableNow() {
    CableNow cable{RequestHasLeft, MidiioLib::steadyMicros(), std::nullopt};
    if (portsSetUp()) {
        cable.arriving = MidiioLib::arrivingMessage(ports().miins);
        cable.lastDepartureMicros = ports().moutc.lastDepartureMicros();
        cable.departureOf = [](quint64 number) { return portsSetUp() ? ports().moutc.departureMicros(number) : -1; };
        cable.lastSysexByteMicros = ports().miins.lastSysexByteMicros();
    }
    return cable;
}
} // namespace

void RequestSilenceTick() {
    VelmoraState& s = state();
    // A message that reached the input while it was held (a file dialog was up) waits there to be
    // handled: it may be the answer, so no limit runs out before it has been.
    if (portsSetUp() && ports().miins.queuedCount() > 0) return;
    const std::vector<PendingRequest> lapsed = s.TransferState.silentSecond(cableNow());
    StopSilenceWhenNoneCounts();
    const bool saveLapsed = std::any_of(lapsed.begin(), lapsed.end(),
                                        [](const PendingRequest& request) { return request.saves; });
    if (!saveLapsed) return;
    // A save whose item or bank has not come: said as the wait window says it. It still takes its
    // answer, should that come late.
    showDefaultPointer();
    ShowStatus("Dump not received");
}

void StopSilenceWhenNoneCounts() {
    if (!state().TransferState.countsSilence()) requestSilenceTimer().stop();
}

void RequestsHeard() {
    state().TransferState.heard(cableNow());
}

RunningRequests WhatRuns() {
    const VelmoraState& s = state();
    RunningRequests running;
    for (const PendingRequest& request : s.TransferState.pending())
        (request.lapsed ? running.mayStillBeAnswered : running.waiting).push_back(request);
    running.answersOwed = s.TransferState.answersOwed();
    running.ended = s.TransferState.ended();
    running.dumpWaitWindowUp = requestWindowCallPoints().DumpWaitShown();
    running.waveSequenceUpload = s.WaveSequenceUploadTarget.has_value();
    return running;
}

void MidiAddressChanged() {
    state().TransferState.endRequestsOfTheOldAddress();
    CrossingEditsForgotten();
    StopSilenceWhenNoneCounts();
}

std::optional<WrittenSlot> ConfirmedWrite(const QByteArray& answer) {
    // The oldest write still unconfirmed: the synthesizer confirms in the order it got them. Its
    // slot as it stands now: a bank sent over it since renamed it.
    const PendingRequest* write = state().TransferState.answered();
    if (!write || !write->written || answer.size() <= FunctionByteOffset ||
        quint8(answer[FunctionByteOffset]) != StatusReply::WriteCompleted)
        return std::nullopt;
    return write->written;
}

void ShowWriteError() {
    ShowMessage(WriteErrorText, WriteErrorTitle);
}

QString wrongFileSizeText(const QString& dialogTitle, const QString& fileName, qint64 length) {
    return "This file cannot be load as " + dialogTitle + " data. " + fileName + " has " +
           QString::number(length) + " bytes!";
}

void ShowWrongFileSize(const QString& dialogTitle, const QString& fileName, qint64 length) {
    ShowMessage(wrongFileSizeText(dialogTitle, fileName, length), "Velmora");
}

void PassKeyboardThru(MidiioLib::MIDIInput& input, MidiioLib::MIDIOutput& output) {
    const forms::InputHandling handling;
    VelmoraState& s = state();
    bool passed = false;
    quint8 status = 0;
    quint8 velocity = 0;
    while (input.queuedCount() > 0) {
        status = input.currentStatus();
        const quint8 data1 = input.currentData1();
        velocity = input.currentData2();
        s.LastKeyboardNote = data1;
        // Zone learning takes played keys only, not controllers, bends or releases.
        if ((status & 0xF0) == 0x90 && velocity > 0) s.LastKeyboardNoteOn = data1;
        // Only channel messages carry a channel; a clock or other system message keeps its status.
        if (isChannelMessage(status)) status = keyboardThruStatus(status, data1, velocity);
        if (s.EditorWindowOpen == 1) ShowMainProgress(std::min<int>(velocity, VelocityMeterMaximum), VelocityMeterMaximum);
        output.sendShort(status, data1, velocity);
        input.dropCurrent();
        passed = true;
    }
    if (passed && s.ActivityMetersOn == -1) SetActivityMeter(status % ReceivePathChannelCount, velocity);
}

} // namespace velmora
