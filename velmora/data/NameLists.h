#pragma once

// The main window's name lists from the name caches: each bank list gets its block of records, one
// entry per item, so that an entry's place in the sorted list is its item number.

#include "velmora/data/StoredBankCode.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace velmora {

// The entries of bank list `bankList` (1 .. 12) from the cache's records (all lists' blocks one after
// another): always 35 patches or 50 performances of 18 characters. A record is listed as read when it
// begins with its own two-digit number and a blank; a missing record, or one that does not (a blank
// or zero-filled record, or stray bytes), is listed as its number and a blank before the rest of its
// name, so that the sort keeps every entry at its item number. Control characters read as blanks.
QStringList nameListEntries(const QList<QByteArray>& records, ItemKind kind, int bankList);

} // namespace velmora
