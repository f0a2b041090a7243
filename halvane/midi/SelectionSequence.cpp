#include "halvane/midi/SelectionSequence.h"

#include "halvane/State.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3SelectionRun.h"
#include "halvane/midi/X3Senders.h"

namespace halvane {

namespace {

// `mode`: the mode the X3 was just put into.
void sendShortMessages(const QList<MidiioLib::MidiMessage>& messages, int mode) {
    // Only a choice made at once gets here (X3ChoiceWaits): its messages go out now.
    for (const MidiioLib::MidiMessage& message : messages)
        X3SendChannelMessagePastTheGate(message.status, message.data1, message.data2, mode);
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

void X3SelectCurrentProgram() {
    HalvaneState& s = state();
    const int position = s.CurrentProgramNumber;
    if (!s.programBanks.contains(s.CurrentProgramBank, position)) return;
    if (choiceWaits(X3EditModes::Program)) return;
    placeChosen();
    X3SendModeChange(X3ModeByte::ProgramPlay);
    sendShortMessages(X3ProgramSelectionMessages(s.X3GlobalChannel, s.CurrentProgramBank, position),
                      X3EditModes::Program);
    X3StartSelectionSequence();
}

void X3SelectCurrentCombination() {
    HalvaneState& s = state();
    if (choiceWaits(X3EditModes::Combination)) return;
    s.EditorRefreshPending = 1;
    X3SendModeChange(X3ModeByte::CombinationPlay);
    s.X3PlaceChosen = true;
    stateChanges().changed(X3StateChange::Place);
    sendShortMessages(X3CombinationSelectionMessages(s.X3GlobalChannel, s.CurrentCombinationBank,
                                                     s.CurrentCombinationNumber),
                      X3EditModes::Combination);
    X3StartSelectionSequence();
}

} // namespace halvane
