#pragma once

// The selection sequence (X3SelectionRun.cpp). A program or combination chosen on the X3
// (X3SelectCurrentProgram, X3SelectCurrentCombination) plays at once; then one step every tick of
// Timer2 puts the X3 into the edit mode of the current mode (steps 1 and 3) and asks for the item
// (step 2), so that the item chosen arrives as the mode's current one. The main window's bank lists
// and the bank pull both choose through it; its run is an entry of what is in flight
// (X3SelectionRun). Its stop is declared with the gate (X3Gate.h).
namespace halvane {

// From its first step; started by a holding transfer (X3TransferOwnSends), its steps are the
// transfer's own. A new start replaces a sequence under way.
void X3StartSelectionSequence();
// Whether steps of a user's choice (not a transfer's) are still to go out.
bool X3SelectionRunsForTheUser();

} // namespace halvane
