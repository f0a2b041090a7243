#pragma once

// What the write dialog offers and writes, apart from the dialog: the locations an item can be
// written to, the entry it preselects, and the item it writes, which follows the item the
// synthesizer makes current while the dialog is up.

#include "velmora/data/StoredBankCode.h"
#include "velmora/data/WriteDialogState.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velmora {

// A writable location as its list entry names it: "2-07 name" is number 7 of RAM bank 2.
struct WriteDestination {
    int bankCode = 0;  // on the wire: 00 RAM 1, 01 RAM 2, 04 RAM 3, 03 card
    QString bankLabel; // what the main window's bank label shows for it: "1", "2", "3", the card by model
    int number = 0;
    QString numberText; // characters 3 and 4 of the entry
    friend bool operator==(const WriteDestination&, const WriteDestination&) = default;
};

// The destination of an entry; none for a text that is no entry of the dialog.
std::optional<WriteDestination> writeDestinationOfEntry(const QString& entry, ItemKind kind, WsModel model);

// Every location the item can be written to, bank after bank ("1-", "2-", "3-" on the SR and A/D
// only, "C-"), number after number: the prefix and the entry of that number in the bank's list of
// the main window (`listEntries` gives the entries of bank list 1, 2, 3 or 12). A number its list
// lacks still has its location, with the number and a blank.
QStringList writeLocationEntries(ItemKind kind, WsModel model,
                                 const std::function<QStringList(int bankList)>& listEntries);

// The entry the dialog preselects: the current item's own place when it lies in a RAM bank or on
// the card; none (-1) for an item of a ROM bank, a place the model lacks, or no place known.
int writePreselection(const QStringList& entries, const std::optional<ItemPlace>& place, ItemKind kind,
                      WsModel model);

// The current patch or performance, and the locations for it with the main window's names.
WriteItem currentWriteItem(bool patch);
QStringList writeLocationsOfTheCurrentModel(bool patch);

// The write dialog opens on the current item of its kind (WritePatchMode).
void OpenWriteDialogOnTheCurrentItem();

// The current item of a kind changed while the write dialog may be up: a dialog of that kind takes
// it. `reloaded`: the synthesizer sent it and reloaded its edit buffer, which makes it a new item
// even when it is the same one again (the name typed meanwhile is gone there); otherwise only an
// item named differently is taken.
void WriteDialogFollowsTheCurrentItem(bool patch, bool reloaded);

} // namespace velmora
