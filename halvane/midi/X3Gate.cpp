#include "halvane/midi/X3Gate.h"

#include "halvane/State.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3OwedAnswers.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"

#include <algorithm>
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
        X3SendChannelMessagePastTheGate(quint8(message[0]), quint8(message[1]), quint8(message[2]), -1);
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

bool theX3LeftItsMode(const X3HeldUnit& unit) {
    return unit.modeReports >= 0 && unit.modeReports != state().X3ModeReportsTaken;
}

// What a held unit made for a mode the X3 left meanwhile (its PROG or COMBI button, which Halvane
// followed) does when the transfer ends: an edit, a choice or a mode change would put the X3 back
// where Halvane no longer is, or change another item, and is dropped; what Halvane stored goes.
bool stillGoes(const X3HeldUnit& unit) {
    return !theX3LeftItsMode(unit) || unit.storedInHalvane;
}

} // namespace

const X3GateRule& X3GateRuleOf(X3Sender sender) {
    return X3GateRules[std::size_t(sender)];
}

X3GateAction X3GateActionNow(X3Sender sender) {
    if (holdsNow()) return X3GateRuleOf(sender).whileHeld;
    if (X3TransmissionOnTheCable()) return X3GateRuleOf(sender).whileTransmitting;
    return X3GateAction::Passes;
}

namespace {

// A message that edits a buffer is noted as it goes out past the gate: it may cross a dump of it.
void sendEditPastTheGate(const QByteArray& message, int editedBuffer) {
    sendPastTheGate(message);
    if (editedBuffer >= 0) X3EditWentOut(X3EditedBuffer(editedBuffer), message);
}

// The held units that `ends` picks leave the list of what is in flight, in the order made: released
// as a holding transfer ends, replaced by a later choice, or forgotten as the program closes.
template <class Ends> QList<X3HeldUnit> endHeldUnits(Ends ends) {
    return state().InFlight.end<X3HeldUnit>(ends);
}

// The choice that waits to be made in the mode Halvane and the X3 are in now: a unit stored now
// fills the edit buffer of the place chosen.
std::optional<X3HeldChoice> choiceWaitingInThisMode() {
    const HalvaneState& s = state();
    for (const X3HeldUnit* held : s.InFlight.all<X3HeldUnit>())
        if (held->choiceAlone() && held->choice->mode == s.X3EditMode && !theX3LeftItsMode(*held))
            return held->choice;
    return std::nullopt;
}

// A unit is complete: it waits whole, a stored one with the choice of its place.
void holdWhole(X3HeldUnit unit) {
    if (unit.storedInHalvane) unit.choice = choiceWaitingInThisMode();
    state().InFlight.add(std::move(unit));
}

// `message` waits, as `action` says: alone, or in the unit being stored.
void hold(X3HeldMessage message, X3GateAction action) {
    X3UnitBeingStored* building = state().InFlight.find<X3UnitBeingStored>();
    X3HeldUnit alone;
    X3HeldUnit& unit = building ? building->unit : alone;
    if (unit.messages.isEmpty()) unit.madeInMode = state().X3EditMode;
    unit.messages.append(std::move(message));
    unit.modeReports = std::max(unit.modeReports, modeReportsFor(action));
    unit.storedInHalvane = unit.storedInHalvane || action == X3GateAction::WaitsAsStored;
    if (!building) holdWhole(std::move(alone));
}

// `editedBuffer`: the X3EditedBuffer the message edits, or -1.
bool sendOrHold(const QByteArray& message, X3Sender sender, int editedBuffer) {
    if (message.isEmpty()) return false;
    const X3GateAction action = X3GateActionNow(sender);
    if (waits(action)) {
        hold({message, editedBuffer, sender == X3Sender::CurrentRequest}, action);
        return false;
    }
    if (action == X3GateAction::Refused) return false;
    sendEditPastTheGate(message, editedBuffer);
    return true;
}

} // namespace

X3StoredUnit::X3StoredUnit() {
    X3InFlight& inFlight = state().InFlight;
    X3UnitBeingStored* building = inFlight.find<X3UnitBeingStored>();
    ++(building ? *building : inFlight.add(X3UnitBeingStored{})).nesting;
}

X3StoredUnit::~X3StoredUnit() {
    X3InFlight& inFlight = state().InFlight;
    X3UnitBeingStored* building = inFlight.find<X3UnitBeingStored>();
    if (!building || --building->nesting > 0) return;
    // The outermost scope ends the unit being stored: it waits whole, when the gate held any of it.
    const std::optional<X3UnitBeingStored> stored = inFlight.endFirst<X3UnitBeingStored>();
    if (!stored->unit.messages.isEmpty()) holdWhole(stored->unit);
}

void X3SendChannelMessagePastTheGate(uint8_t status, uint8_t data1, uint8_t data2, int mode) {
    constexpr uint8_t kProgramChange = 0xC0;
    X3Output().sendShort(status, data1, data2);
    if (status == (kProgramChange | (state().X3GlobalChannel & 0x0F))) X3ProgramChangeWentOut(mode);
}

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
    endHeldUnits([](const X3HeldUnit& unit) { return unit.choiceAlone(); });
    const bool program = mode == X3EditModes::Program;
    X3HeldUnit choice;
    choice.choice = X3HeldChoice{mode, program ? s.CurrentProgramBank : s.CurrentCombinationBank,
                                 program ? s.CurrentProgramNumber : s.CurrentCombinationNumber};
    choice.modeReports = modeReportsFor(action);
    choice.madeInMode = s.X3EditMode;
    state().InFlight.add(std::move(choice));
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

// The choice of `choice`'s place on the X3: the bank select and program change alone.
void sendChoicePastTheGate(const X3HeldChoice& choice) {
    const int channel = state().X3GlobalChannel;
    const QList<MidiioLib::MidiMessage> messages =
        choice.mode == X3EditModes::Program ? X3ProgramSelectionMessages(channel, choice.bank, choice.number)
                                            : X3CombinationSelectionMessages(channel, choice.bank, choice.number);
    for (const MidiioLib::MidiMessage& message : messages)
        X3SendChannelMessagePastTheGate(message.status, message.data1, message.data2, choice.mode);
}

// The units Halvane stored for a mode the X3 left go out in that mode: the X3 is put into it before
// them and back into the mode it last reported after them, so that it ends where it and Halvane are.
class X3ModeLeftReplay {
public:
    // `unit`, stored for a mode the X3 left: into its mode first, then the choice of its place.
    void sendInItsMode(const X3HeldUnit& unit) {
        // Halvane's own mode buttons may have changed the mode within the stretch.
        if (m_stretch != unit.modeReports || m_mode != unit.madeInMode) {
            m_stretch = unit.modeReports;
            m_mode = unit.madeInMode;
            m_choice.reset();
            if (const std::optional<int> modeByte = editModeByte(unit.madeInMode)) sendModeChangePastTheGate(*modeByte);
        }
        // The selection sequence's request would be answered in the wrong mode: the place is chosen
        // alone, once for the units that fill its edit buffer.
        if (unit.choice && unit.choice != m_choice) {
            m_choice = unit.choice;
            sendChoicePastTheGate(*unit.choice);
        }
        // The answer of a request would come in the mode the X3 is put back into.
        for (const X3HeldMessage& message : unit.messages)
            if (!message.asksForTheCurrentItem) sendEditPastTheGate(message.bytes, message.editedBuffer);
    }
    // Before a message of the mode the X3 is in now, and at the end: back into that mode.
    void backToTheReportedMode() {
        if (m_stretch < 0) return;
        m_stretch = -1;
        m_mode = -1;
        m_choice.reset();
        if (state().X3ReportedModeByte >= 0) sendModeChangePastTheGate(state().X3ReportedModeByte);
    }

private:
    int m_stretch = -1;
    int m_mode = -1;
    std::optional<X3HeldChoice> m_choice;
};

} // namespace

void X3HoldingTransferEnded() {
    if (X3TransferHoldsTheX3() || heldSendsWaitDepth() > 0) return;
    // Taken whole first: a choice made here may start what sends again.
    const QList<X3HeldUnit> held = endHeldUnits([](const X3HeldUnit&) { return true; });
    X3ModeLeftReplay replay;
    for (const X3HeldUnit& unit : held) {
        if (theX3LeftItsMode(unit)) {
            if (stillGoes(unit)) replay.sendInItsMode(unit);
            continue;
        }
        if (unit.modeReports >= 0) replay.backToTheReportedMode();
        if (unit.choiceAlone()) {
            // The choice belongs to the mode it was made in: Halvane left it, the X3 is not taken there.
            if (unit.choice->mode != state().X3EditMode) continue;
            if (unit.choice->mode == X3EditModes::Program)
                X3SelectCurrentProgram();
            else if (unit.choice->mode == X3EditModes::Combination)
                X3SelectCurrentCombination();
            continue;
        }
        for (const X3HeldMessage& message : unit.messages) {
            sendEditPastTheGate(message.bytes, message.editedBuffer);
            if (message.asksForTheCurrentItem) X3CurrentRequestWentOut();
        }
    }
    replay.backToTheReportedMode();
}

QList<QByteArray> X3HeldEditsOf(X3EditedBuffer buffer) {
    QList<QByteArray> edits;
    for (const X3HeldUnit* unit : state().InFlight.all<X3HeldUnit>()) {
        if (!stillGoes(*unit)) continue;
        for (const X3HeldMessage& message : unit->messages)
            if (message.editedBuffer == int(buffer)) edits.append(message.bytes);
    }
    return edits;
}

void X3ForgetHeldSends() {
    endHeldUnits([](const X3HeldUnit&) { return true; });
}

} // namespace halvane
