/*
 * Switches the listed bank or drum kit in the shared state and then tells the listeners, who
 * therefore find the new value already there. For a bank, the caller decides whether the item at
 * the current number is also selected.
 */
#include "halvane/procedures/BankChoice.h"

#include "halvane/State.h"
#include "halvane/data/BankLists.h"
#include "halvane/data/X3Banks.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/procedures/ModeSwitch.h"

namespace halvane {

namespace {

// Numbers count from 0: a list of 100 lines accepts 0 to 99.
bool listed(int number, int lines) {
    return number >= 0 && number < lines;
}

} // namespace

// Each mode keeps its own bank, and in drum kit mode a call changes nothing.
void X3ChooseBank(int bank, X3BankChoice choice) {
    HalvaneState& s = state();
    if (bank < 0 || bank >= kX3BankButtonCount) return;
    const bool chosen = choice == X3BankChoice::Chosen;
    if (s.X3EditMode == X3EditModes::Program) {
        s.CurrentProgramBank = bank;
        stateChanges().changed(X3StateChange::Place);
        if (chosen && listed(s.CurrentProgramNumber, int(X3ProgramListLines(state().programBanks, bank).size()))) X3SelectCurrentProgram();
    } else if (s.X3EditMode == X3EditModes::Combination && bank < kX3GmBankButton) {
        s.CurrentCombinationBank = bank;
        stateChanges().changed(X3StateChange::Place);
        if (chosen && listed(s.CurrentCombinationNumber, int(X3CombinationListLines(state().combinationBanks, bank).size())))
            X3SelectCurrentCombination();
    }
}

void X3ChooseDrumKit(int firstEntry) {
    // Only the first entry of a kit passes: 120 is accepted, 90 leaves a remainder of 30 and is
    // refused.
    if (firstEntry < 0 || firstEntry >= X3DrumEntries::kEntryCount || firstEntry % X3DrumEntries::kKitSize != 0)
        return;
    state().DrumKitOffset = firstEntry;
    // Once for a whole dump, which tells its kits and this in one batch.
    stateChanges().changed(X3StateChange::DrumKits);
}

void X3ListLoadedBank(int bank) {
    X3ChooseBank(bank, X3BankChoice::ListedOnly);
    X3ChangeEditMode(X3EditModes::Program, X3ModeOrigin::Code);
}

} // namespace halvane
