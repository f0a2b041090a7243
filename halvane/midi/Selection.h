#pragma once

#include "platform/midi/MidiMessage.h"

#include <QList>
#include <QString>
#include <optional>

// Picking a program or combination in the main window's bank lists: the messages that make the X3
// play the item at once, the bank label, and the edit mode the selection sequence puts the X3 in
// before it asks for the item. Plain functions over numbers and texts; the main window sends.
namespace halvane {

// Program-change numbers of the eight GM drum kits, GM list positions 128..135.
inline constexpr int kX3GmDrumKitPrograms[8] = {1, 17, 25, 33, 41, 65, 27, 49};
constexpr int kX3GmFirstDrumKitPosition = 128;

// Bank select and program change for program list position `position` of bank `bank` (0 A .. 3 D,
// 4 GM) on the X3's global channel: banks A..D send control change 0 = 0, control change 32 = bank
// and the position; GM programs (positions 0..127) control change 0 = 56 and the position; GM
// drum kits (128..135) control change 0 = 62 and the kit's program number. Nothing for a place
// that does not exist.
QList<MidiioLib::MidiMessage> X3ProgramSelectionMessages(int globalChannel, int bank, int position);
// Control change 0 = 0, control change 32 = bank (0 A .. 3 D) and program change `number` (0..99).
QList<MidiioLib::MidiMessage> X3CombinationSelectionMessages(int globalChannel, int bank, int number);

// The bank label of a selected program list entry: "A: 05" .. "D: 99", and for the GM bank the
// entry's own number, "G: 06" .. "G: 136".
QString X3ProgramBankLabel(int bank, const QString& entry);
// The bank label of a combination list entry: the last character of the bank button's caption,
// ": " and the entry's number ("Bank C", "42  Strings" gives "C: 42").
QString X3CombinationBankLabel(const QString& bankButtonCaption, const QString& entry);
// The label every window shows for the current item of the mode: its place in its bank once it
// was chosen there (X3PlaceChosen), empty before and in a mode without bank lists.
QString X3ShownPlaceLabel();

// The mode the selection sequence switches the X3 to in `editMode`: program edit (3) in program
// mode, combination edit (1) in combination mode; none in any other mode.
std::optional<int> X3SelectionEditModeByte(int editMode);

// Columns of the bank lists for a window `windowWidth` twips wide whose main panel starts
// `panelLeft` twips from its left edge: one column per 1660 twips, plus one.
int X3BankListColumns(int windowWidth, int panelLeft);

} // namespace halvane
