#pragma once

// Choosing a program or combination on the X3 from its place in a bank: the messages that make the
// X3 play it at once, then the selection sequence of the transfer room (X3StartSelectionSequence)
// puts the X3 into the mode's edit, asks for the item and puts it into edit again, so that the item
// chosen arrives as the mode's current one. The main window's bank lists and the bank pull both
// choose through here.
namespace halvane {

// The current program of the current bank (CurrentProgramNumber) becomes the chosen place, is
// played on the X3 and asked for; nothing for a number the bank does not have. Its callers are the
// user's choices (a click on a list or a bank button) and the transfers' own steps, never a window
// filling its controls. The name box waits for the program that answers.
void X3SelectCurrentProgram();
// The current combination of the current bank (CurrentCombinationNumber) likewise; the combination
// editor shows it anew on its next activation.
void X3SelectCurrentCombination();
// While a transfer holds the X3 (the combination loader's send: the X3's edit buffer holds what
// its next write stores) both wait behind its last message (X3ChoiceWaits), and so does one whose
// steps were still going when the transfer began.

} // namespace halvane
