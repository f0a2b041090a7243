#pragma once

namespace halvane {

// The bank buttons' numbering: banks A..D, then the GM bank (programs only).
inline constexpr int kX3BankButtonCount = 5;
inline constexpr int kX3GmBankButton = 4;

// Bank `bank` of the edit mode becomes the one listed. Chosen: the item at the same number is then
// chosen on the X3 when the bank has that number (a GM program from 100 on has no place in banks
// A..D, and nothing is sent); listed only, nothing is sent. Combinations have no GM bank.
enum class X3BankChoice { Chosen, ListedOnly };
void X3ChooseBank(int bank, X3BankChoice choice);

// A whole set of banks was loaded from a file: bank `bank` is listed without choosing anything on
// the X3, in program mode, which the X3 is not told either.
void X3ListLoadedBank(int bank);

// The kit starting at drum entry `firstEntry` (0, 60, 120, 180) becomes the kit edited, and every
// window that shows the kits shows it; any other entry changes nothing.
void X3ChooseDrumKit(int firstEntry);

} // namespace halvane
