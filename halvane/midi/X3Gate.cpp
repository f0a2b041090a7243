#include "halvane/midi/X3Gate.h"

#include "halvane/State.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3OwedAnswers.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"
#include "halvane/midi/X3Transfers.h"

#include <QHash>

#include <optional>
#include <utility>

// The gate: what every sender does while a transfer holds the X3, the sends held behind it and
// their release when it ends.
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

} // namespace

X3HeldSendsWait::X3HeldSendsWait() {
    ++heldSendsWaitDepth();
}

X3HeldSendsWait::~X3HeldSendsWait() {
    --heldSendsWaitDepth();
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

} // namespace halvane
