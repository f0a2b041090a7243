#include "halvane/midi/X3Senders.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/SysexEcho.h"
#include "halvane/midi/X3EffectMessages.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3OwedAnswers.h"
#include "halvane/midi/X3Ports.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

namespace halvane {

namespace {

constexpr uint8_t X3SendersControlChange = 0xB0;
constexpr uint8_t AllNotesOff = 123;
constexpr int MidiChannelCount = 16;

int channel() {
    return state().X3GlobalChannel;
}


void showRequestStatus(const QString& text) {
    X3ShowStatus(0, text);
}

// "Edit OFF-LINE": the item comes from the bank image, nothing is asked of the X3.
void takeCurrentFromBankImage() {
    HalvaneState& s = state();
    showRequestStatus(X3OffLineText);
    if (s.X3EditMode == X3EditModes::Program) {
        const QByteArray record = s.programBanks.record(s.CurrentProgramBank, s.CurrentProgramNumber);
        if (record.isEmpty()) return;
        s.X3CurrentProgram = record;
        X3ApplyProgramRecord(record);
    } else if (s.X3EditMode == X3EditModes::Combination) {
        const QByteArray record =
            s.combinationBanks.record(s.CurrentCombinationBank, s.CurrentCombinationNumber);
        if (record.isEmpty()) return;
        s.X3CurrentCombination = record;
        X3ApplyCombinationRecord(record);
    }
}

// An edit of the edit buffer of the mode Halvane is in (a parameter change, an effect's, a dump
// sent into it): of a program or a combination, noted as it goes out, for a dump of that buffer it
// may cross (CrossingEdits.h).
void sendItemEdit(const QByteArray& message) {
    switch (state().X3EditMode) {
    case X3EditModes::Program: X3SendEditOrHold(message, X3Sender::ItemEdit, X3EditedBuffer::Program); break;
    case X3EditModes::Combination:
        X3SendEditOrHold(message, X3Sender::ItemEdit, X3EditedBuffer::Combination);
        break;
    default: X3SendOrHold(message, X3Sender::ItemEdit); break;
    }
}

void sendParameterChange(X3TwoByteField parameter, X3TwoByteField value) {
    const QByteArray message = X3ParameterChangeMessage(channel(), parameter, value);
    sendItemEdit(message);
    if (state().ShowSysexCommands) X3ShowStatus(1, X3SysexEchoText(message));
}

} // namespace

X3SenderHooks& x3SenderHooks() {
    static X3SenderHooks hooks;
    return hooks;
}

void X3SendModeChange(int mode) {
    X3SendOrHold(X3ModeChangeMessage(channel(), mode), X3Sender::ModeChange);
    showRequestStatus(X3ChangeModeText);
}

// Every message goes through X3SendOrHold, whose table says what it does while a transfer holds
// the X3. The device inquiry and the bank requests neither change nor read the edit buffer: they
// wait behind a holding transfer as the dump requests do, so that their answers follow it.
void X3SendDeviceInquiry() {
    X3SendOrHold(X3DeviceInquiry(), X3Sender::DumpRequest);
}

void X3RequestCurrent() {
    if (state().X3EditOffline) {
        takeCurrentFromBankImage();
        return;
    }
    const std::optional<X3Request> request = X3RequestCurrentMessage(channel(), state().X3EditMode);
    if (!request) return;
    showRequestStatus(request->status);
    // The answer is the X3's edit buffer: while a transfer fills it, the request waits behind the
    // transfer's last message, or it would bring back the transfer's item as the current one.
    if (!X3SendOrHold(request->message, X3Sender::CurrentRequest)) return;
    X3CurrentRequestWentOut();
}

void X3RequestBank(int kind) {
    HalvaneState& s = state();
    s.BankRequestKind = kind;
    const std::optional<X3BankRequest> request = X3RequestBankMessage(channel(), kind);
    if (!request) return;
    if (x3SenderHooks().prepareReceiveWindow && (request->barMaximum || request->status))
        x3SenderHooks().prepareReceiveWindow(request->barMaximum, request->status);
    s.ReceiveAwaitedKind = kind;
    X3SendOrHold(request->message, X3Sender::DumpRequest);
}

void X3SendParameterChange(X3TwoByteField parameter, X3TwoByteField value) {
    sendParameterChange(parameter, value);
}

void X3SendCombiParameterChange(X3TwoByteField parameter, X3TwoByteField value) {
    // Outside combination mode the numbers name another item's parameters (timbre 1's volume is
    // oscillator 1's level in program mode): nothing of a combination goes there.
    if (state().X3EditMode != X3EditModes::Combination) return;
    sendParameterChange(parameter, value);
}

void X3SendCurrentDump(const QByteArray& dump) {
    const std::optional<QByteArray> message = X3SendCurrentDumpMessage(channel(), state().X3EditMode, dump);
    if (message) sendItemEdit(*message);
}

void X3SendEffectParameter(int number, int value) {
    sendItemEdit(X3EffectParameterMessage(channel(), state().X3EditMode, number, value));
}

void X3SendCurrentRecord() {
    HalvaneState& s = state();
    if (s.X3EditMode == X3EditModes::Program) {
        const std::optional<QByteArray> message =
            X3SendEditedCurrentMessage(channel(), s.X3EditMode, s.X3CurrentProgram, QByteArray());
        X3ApplyProgramRecord(s.X3CurrentProgram);
        if (message) sendItemEdit(*message);
    } else if (s.X3EditMode == X3EditModes::Combination) {
        const std::optional<QByteArray> message =
            X3SendEditedCurrentMessage(channel(), s.X3EditMode, QByteArray(), s.X3CurrentCombination);
        X3ApplyCombinationRecord(s.X3CurrentCombination);
        if (message) sendItemEdit(*message);
    }
}

std::optional<QByteArray> X3StoreForWriteRequest(int bank, int number) {
    HalvaneState& s = state();
    const std::optional<QByteArray> message =
        X3SendWriteRequestMessage(channel(), s.X3EditMode, bank, number);
    // A place that does not exist stores nothing: the X3 would keep the item where the bank
    // image does not.
    if (!message) return std::nullopt;
    if (s.X3EditMode == X3EditModes::Program) {
        s.CurrentProgramBank = bank;
        s.CurrentProgramNumber = number;
        s.programBanks.setRecord(bank, number, s.X3CurrentProgram);
    } else {
        s.CurrentCombinationBank = bank;
        s.CurrentCombinationNumber = number;
        s.combinationBanks.setRecord(bank, number, s.X3CurrentCombination);
    }
    // Every window that lists the bank, the one that asked for the write too, lists the item stored
    // and names its new place.
    stateChanges().changed(X3StateChange::Place | (s.X3EditMode == X3EditModes::Program
                                                       ? X3StateChange::ProgramBanks
                                                       : X3StateChange::CombinationBanks));
    return message;
}

void X3SendWriteRequest(int bank, int number) {
    const int mode = state().X3EditMode;
    const bool storing = mode == X3EditModes::Program || mode == X3EditModes::Combination;
    if (storing) {
        const std::optional<QByteArray> message = X3StoreForWriteRequest(bank, number);
        if (!message) return;
        X3SendOrHold(*message, X3Sender::Write);
    }
}

void X3SendDrumParameter(int index, int parameter, int value) {
    if (state().X3EditOffline) return;
    const std::optional<QByteArray> message =
        X3DrumParameterChangeMessage(channel(), index, parameter, value);
    if (!message) {
        X3ShowStatus(0, QStringLiteral(" Note %1 stored - Transmit Drum Kits sends it").arg(index));
        return;
    }
    X3SendEditOrHold(*message, X3Sender::KitChange, X3EditedBuffer::DrumKits);
    if (state().ShowSysexCommands) X3ShowStatus(1, X3SysexEchoText(*message));
}

void X3SendGlobalDump() {
    X3SendOrHold(X3PackGlobalDump(state().X3CurrentGlobal, channel()), X3Sender::GlobalData);
}

void X3SendDumpRequest(X3RequestCode code) {
    X3SendOrHold(X3DumpRequest(channel(), code), X3Sender::DumpRequest);
}

void X3SendAllNotesOff() {
    for (int midiChannel = 0; midiChannel < MidiChannelCount; ++midiChannel) {
        const char message[] = {char(X3SendersControlChange | midiChannel), char(AllNotesOff), 0};
        X3SendOrHold(QByteArray(message, sizeof message), X3Sender::Play);
    }
}

} // namespace halvane
