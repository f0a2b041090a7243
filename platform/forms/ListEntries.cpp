#include "platform/forms/ListEntries.h"

#include <QComboBox>
#include <QListWidget>

namespace forms {

namespace {

// The one rule for both kinds of list; `text` and `rename` reach an entry of the kind.
template <class List, class Text, class Rename>
bool showEntriesIn(List* list, const QStringList& entries, Text text, Rename rename) {
    if (list->count() != entries.size()) {
        // One redraw for the whole list, not one per entry.
        const bool updating = list->updatesEnabled();
        list->setUpdatesEnabled(false);
        list->clear();
        list->addItems(entries);
        list->setUpdatesEnabled(updating);
        return true;
    }
    bool changed = false;
    for (int row = 0; row < entries.size(); ++row) {
        if (text(row) == entries[row]) continue;
        rename(row, entries[row]);
        changed = true;
    }
    return changed;
}

} // namespace

bool showEntries(QListWidget* list, const QStringList& entries) {
    return showEntriesIn(
        list, entries, [list](int row) { return list->item(row)->text(); },
        [list](int row, const QString& text) { list->item(row)->setText(text); });
}

bool showEntries(QComboBox* list, const QStringList& entries) {
    return showEntriesIn(
        list, entries, [list](int row) { return list->itemText(row); },
        [list](int row, const QString& text) { list->setItemText(row, text); });
}

} // namespace forms
