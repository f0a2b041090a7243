#include "halvane/midi/SelectionSequence.h"

#include "halvane/State.h"
#include "halvane/main/Selection.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3Transfers.h"

#include <QCoreApplication>

#include <optional>

namespace halvane {

namespace {

constexpr int kSelectionTickMs = 10;
constexpr int kLastSelectionStep = 4;

void sendShortMessages(const QList<MidiioLib::MidiMessage>& messages) {
    // Only a choice made at once gets here (X3ChoiceWaits): its messages go out now.
    MidiioLib::MIDIOutput& output = X3Output();
    for (const MidiioLib::MidiMessage& message : messages)
        output.sendShort(message.status, message.data1, message.data2);
}

// The place chosen: the windows name it, and the name box waits for the item that answers.
void placeChosen() {
    HalvaneState& s = state();
    s.X3PlaceChosen = true;
    s.X3NameAwaited = true;
    stateChanges().changed(X3StateChange::Place);
}

// The windows name the place chosen at once; the X3 is told once the holding transfer ended.
bool choiceWaits(int mode) {
    if (!X3ChoiceWaits(mode)) return false;
    stateChanges().changed(X3StateChange::Place);
    return true;
}

} // namespace

X3SelectionSequence::X3SelectionSequence() : QObject(QCoreApplication::instance()) {
    Timer2 = new QTimer(this);
    Timer2->setInterval(kSelectionTickMs);
    connect(Timer2, &QTimer::timeout, this, &X3SelectionSequence::Timer2_Timer);
}

void X3SelectionSequence::start() {
    m_step = 0;
    // Started by a holding transfer (the bank pull choosing its next item), its steps are the
    // transfer's own.
    m_forTransfer = X3TransferOwnSends::active();
    m_mode = state().X3EditMode;
    Timer2->start(kSelectionTickMs);
}

void X3SelectionSequence::stop() {
    Timer2->stop();
    m_step = kLastSelectionStep;
}

void X3SelectionSequence::Timer2_Timer() {
    // The sequence belongs to the mode it was started in: in another mode it has nothing to ask.
    const std::optional<int> editMode = X3SelectionEditModeByte(state().X3EditMode);
    if (!editMode) {
        stop();
        return;
    }
    std::optional<X3TransferOwnSends> own;
    if (m_forTransfer) own.emplace();
    if (m_step == 1 || m_step == 3) X3SendModeChange(*editMode);
    if (m_step == 2) X3RequestCurrent();
    ++m_step;
    if (m_step >= kLastSelectionStep) Timer2->stop();
}

X3SelectionSequence& selectionSequence() {
    // Owned by the application, so its timer goes before the event dispatcher does.
    static X3SelectionSequence* sequence = new X3SelectionSequence;
    return *sequence;
}

void X3SelectCurrentProgram() {
    HalvaneState& s = state();
    const int position = s.CurrentProgramNumber;
    if (s.X3UpdatingControls != 0 || !s.programBanks.contains(s.CurrentProgramBank, position)) return;
    if (choiceWaits(X3EditModes::Program)) return;
    placeChosen();
    X3SendModeChange(X3ModeByte::ProgramPlay);
    sendShortMessages(X3ProgramSelectionMessages(s.X3GlobalChannel, s.CurrentProgramBank, position));
    selectionSequence().start();
}

void X3SelectCurrentCombination() {
    HalvaneState& s = state();
    if (choiceWaits(X3EditModes::Combination)) return;
    s.EditorRefreshPending = 1;
    X3SendModeChange(X3ModeByte::CombinationPlay);
    s.X3PlaceChosen = true;
    stateChanges().changed(X3StateChange::Place);
    sendShortMessages(X3CombinationSelectionMessages(s.X3GlobalChannel, s.CurrentCombinationBank,
                                                     s.CurrentCombinationNumber));
    selectionSequence().start();
}

} // namespace halvane
