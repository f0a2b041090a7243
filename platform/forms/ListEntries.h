#pragma once

#include <QStringList>

class QComboBox;
class QListWidget;

namespace forms {

// Makes `list` show `entries`, one each, keeping what the user chose and where the list is scrolled:
// when it holds as many entries, those whose text differs are renamed in place; otherwise it is
// emptied and filled anew (its choice and scroll position then start over). Its visibility stays as
// it was. True when any entry it shows changed.
bool showEntries(QListWidget* list, const QStringList& entries);
bool showEntries(QComboBox* list, const QStringList& entries);

} // namespace forms
