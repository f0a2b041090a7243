#pragma once

// What the write dialog writes, where and under which name, kept with the program's state rather
// than in the dialog: the user's typing and choice and an item the synthesizer makes current while
// the dialog is up are each a change of this state, and the dialog only draws it.

#include <QString>

namespace velmora {

// The current patch or performance as the main window names it: bank label, number and name.
struct WriteItem {
    QString bankLabel;
    QString numberText;
    QString name;
    friend bool operator==(const WriteItem&, const WriteItem&) = default;
};

struct WriteDialogState {
    bool open = false;           // the dialog is up: an item made current meanwhile becomes its item
    WriteItem item;              // the item the dialog writes
    QString name;                // the name box: what the synthesizer got last, and the location's name
    QString openingName;         // what Cancel puts back while `item` is still the current item
    int location = -1;           // the entry of the location list chosen or preselected; -1 none
    bool locationChosen = false; // chosen by the user: it stays when another item becomes current
    friend bool operator==(const WriteDialogState&, const WriteDialogState&) = default;
};

// The dialog opening on `item`: its name as the name box holds it (at most `nameLength`
// characters, trailing blanks still there), its own location preselected.
WriteDialogState openedWriteDialog(const WriteItem& item, int nameLength, int preselection);

// Another item became current while the dialog is up (or the same one was chosen again, which
// reloads the synthesizer's edit buffer): the dialog writes it. The synthesizer holds the item's
// name already, so the name box shows it without its trailing blanks (the same characters once
// padded) and Cancel has nothing of the user's to put back. A location the user chose stays.
void takeWriteItem(WriteDialogState& dialog, const WriteItem& item, int nameLength, int preselection);

} // namespace velmora
