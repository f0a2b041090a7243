/*
 * Builds the list of writable slots, finds the current item's row in it, and parses a chosen entry
 * back into a bank code and number. These paths share one text format (prefix character, dash, two
 * digits, blank), so a change to it has to be made in all of them. Opening the dialog replaces its
 * state with the current item and row, while following the current item updates that state only if
 * the dialog is open for the same kind.
 */
#include "velmora/midi/WriteChoice.h"

#include "velmora/State.h"
#include "velmora/data/BankMap.h"

namespace velmora {

namespace {

constexpr int EntryNumberOffset = 2; // characters 3 and 4
constexpr int EntryNumberLength = 2;

// The banks an item can be written to on the model, in the order the dialog lists them (only the SR
// and the A/D have a third RAM bank).
QList<WsBank> writeChoiceWritableBanks(WsModel model) {
    QList<WsBank> banks;
    // A zero writePrefix marks a bank that takes no writes, so it gets no entries and no
    // destination.
    for (const WsBank& bank : banksOf(model))
        if (bank.writePrefix) banks.append(bank);
    return banks;
}

QString prefixOf(const WsBank& bank) {
    return QString(QChar::fromLatin1(bank.writePrefix)) + u'-';
}

WsModel writeChoiceCurrentModel() {
    return static_cast<WsModel>(state().SynthModel);
}

ItemKind kindOf(bool patch) {
    return patch ? ItemKind::Patch : ItemKind::Performance;
}

// The place of the current item of the kind, as the synthesizer named it: not read back from what
// the main window shows.
int preselectionOfTheCurrentItem(bool patch) {
    const VelmoraState& s = state();
    // The row is counted in a list built afresh here, so it fits the dialog only if its entries
    // come from writeLocationsOfTheCurrentModel too.
    return writePreselection(writeLocationsOfTheCurrentModel(patch),
                             patch ? s.PatchPlace : s.PerformancePlace, kindOf(patch),
                             writeChoiceCurrentModel());
}

} // namespace

std::optional<WriteDestination> writeDestinationOfEntry(const QString& entry, ItemKind kind, WsModel model) {
    if (entry.size() < EntryNumberOffset + EntryNumberLength || entry[1] != u'-') return std::nullopt;
    const QString numberText = entry.mid(EntryNumberOffset, EntryNumberLength);
    // toInt() gives 0 for text that is no number, so without this test "2-x7" would pass as slot
    // 0.
    if (!numberText[0].isDigit() || !numberText[1].isDigit()) return std::nullopt;
    const int number = numberText.toInt();
    if (number >= itemsPerBank(kind)) return std::nullopt;
    for (const WsBank& bank : writeChoiceWritableBanks(model)) {
        if (entry[0] != QChar::fromLatin1(bank.writePrefix)) continue;
        // "2-07 Name" gives number 7 and numberText "07", provided a bank of this model has the
        // prefix 2.
        return WriteDestination{bank.bankCode, QString::number(bank.displayNumber), number, numberText};
    }
    return std::nullopt;
}

QStringList writeLocationEntries(ItemKind kind, WsModel model,
                                 const std::function<QStringList(int bankList)>& listEntries) {
    QStringList entries;
    for (const WsBank& bank : writeChoiceWritableBanks(model)) {
        const QStringList listed = listEntries(bank.bankList);
        for (int number = 0; number < itemsPerBank(kind); ++number) {
            // Matching on the number's text, not the row, keeps a name at its own number when the
            // list is short or ordered differently.
            const QString key = itemNumberText(number) + u' ';
            QString entry = key;
            for (const QString& text : listed) {
                if (text.startsWith(key)) {
                    entry = text;
                    break;
                }
            }
            entries.append(prefixOf(bank) + entry);
        }
    }
    return entries;
}

int writePreselection(const QStringList& entries, const std::optional<ItemPlace>& place, ItemKind kind,
                      WsModel model) {
    if (!place || place->number < 0 || place->number >= itemsPerBank(kind)) return -1;
    for (const WsBank& bank : writeChoiceWritableBanks(model)) {
        if (bank.bankCode != place->bankCode) continue;
        // Place 7 in the bank with prefix 2 is looked up as "2-07 ", the form writeLocationEntries
        // produces.
        const QString key = prefixOf(bank) + itemNumberText(place->number) + u' ';
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].startsWith(key)) return i;
    }
    return -1; // a ROM bank: the user chooses
}

WriteItem currentWriteItem(bool patch) {
    const VelmoraState& s = state();
    return patch ? WriteItem{s.bnkpat, s.pnkpat, s.spat} : WriteItem{s.bnk1, s.pnk1, s.sper};
}

QStringList writeLocationsOfTheCurrentModel(bool patch) {
    const auto& lists = patch ? state().combopatch : state().comboperf;
    // Capturing lists by reference is enough, as the function is called only before
    // writeLocationEntries returns.
    return writeLocationEntries(kindOf(patch), writeChoiceCurrentModel(),
                                [&lists](int bankList) { return lists[bankList]; });
}

void OpenWriteDialogOnTheCurrentItem() {
    const bool patch = state().WritePatchMode == 1;
    const WriteItem item = currentWriteItem(patch);
    state().WriteDialog = openedWriteDialog(item, ItemNameBoxLength, preselectionOfTheCurrentItem(patch));
}

void WriteDialogFollowsTheCurrentItem(bool patch, bool reloaded) {
    WriteDialogState& dialog = state().WriteDialog;
    if (!dialog.open || (state().WritePatchMode == 1) != patch) return;
    const WriteItem current = currentWriteItem(patch);
    if (!reloaded && current == dialog.item) return;
    takeWriteItem(dialog, current, ItemNameBoxLength, preselectionOfTheCurrentItem(patch));
}

} // namespace velmora
