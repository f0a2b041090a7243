/*
 * Builds the write dialog's state when it opens and replaces its item while it is up, leaving the
 * drawing to the dialog.
 */
#include "velmora/data/WriteDialogState.h"

namespace velmora {

namespace {

QString withoutTrailingBlanks(QString name) {
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

WriteDialogState openedWriteDialog(const WriteItem& item, int nameLength, int preselection) {
    WriteDialogState dialog;
    dialog.open = true;
    dialog.item = item;
    dialog.name = item.name.left(nameLength);
    // Copied from the shortened name, so name and openingName start out equal.
    dialog.openingName = dialog.name;
    dialog.location = preselection;
    return dialog;
}

void takeWriteItem(WriteDialogState& dialog, const WriteItem& item, int nameLength, int preselection) {
    dialog.item = item;
    dialog.name = withoutTrailingBlanks(item.name.left(nameLength));
    dialog.openingName = dialog.name;
    if (!dialog.locationChosen) dialog.location = preselection;
}

} // namespace velmora
