#include "velmora/midi/DumpHandlers.h"

#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/data/EffectCatalogue.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/midi/WriteChoice.h"
#include "velmora/midi/EditBufferNames.h"
#include "velmora/data/PatchDumpDecoder.h"
#include "velmora/data/PerformanceDumpDecoder.h"
#include "velmora/data/PerformanceGridText.h"
#include "velmora/midi/NameCacheWrites.h"
#include "velmora/midi/SysexSender.h"

#include <QDir>

#include <optional>

namespace velmora {

namespace {


WsModel dumpHandlersCurrentModel() {
    return static_cast<WsModel>(state().SynthModel);
}

// The state's fields that name the current patch or performance, and its bank lists.
struct ItemFields {
    ItemKind kind;
    QString& bank;
    QString& number;
    QString& name;
    QString& status;
    std::optional<ItemPlace>& place;
    std::array<QStringList, BankListCount + 1>& lists; // 1 .. 12
    MainWindowState::ListEntry& current;
    forms::StateChanges::Kinds change;
};

ItemFields patchFields() {
    VelmoraState& s = state();
    return {ItemKind::Patch, s.bnkpat, s.pnkpat, s.spat, s.patlab, s.PatchPlace, s.combopatch, s.combopatchCurrent,
            StateChange::Patch};
}

ItemFields performanceFields() {
    VelmoraState& s = state();
    return {ItemKind::Performance, s.bnk1, s.pnk1, s.sper, s.perflab, s.PerformancePlace, s.comboperf, s.comboperfCurrent,
            StateChange::Performance};
}

// The number always; the bank (its label and its code) only where the model shows it (else it stays).
void showPlace(const ItemFields& c, const std::optional<int>& displayBank, int bankCode, int number) {
    c.number = itemNumberText(number);
    if (displayBank) {
        c.bank = QString::number(*displayBank);
        c.place = ItemPlace{bankCode, number};
    } else if (c.place) {
        c.place->number = number;
    }
}

void showLocation(const ItemFields& c, const ItemLocation& location) {
    showPlace(c, location.displayBank, location.bankCode, location.number);
    stateChanges().changed(c.change);
}

// Puts the item's entry into its bank list, in place of the entry of the same number (the entries
// begin with the number and a blank, so the sorted list puts it where the old one was), and makes it
// the list's current entry. A list that lacks entries loses none of the others.
void putListEntry(const ItemFields& c, int bankList, const QString& entry) {
    QStringList& list = c.lists[bankList];
    const QString key = entry.left(3);
    list.removeIf([&key](const QString& held) { return held.startsWith(key); });
    list.append(entry);
    list.sort();
    c.current = {bankList, int(list.indexOf(entry)), c.current.serial + 1};
}

// The entry text from the number and name, into the status text, and into the bank list and the
// name-cache record of `target`; without a target (a ROM bank, a bank the model has no list for)
// only the status text changes.
void renameEntry(const ItemFields& c, const std::optional<NameCacheTarget>& target) {
    const QByteArray entry = nameCacheEntry(c.number, c.name);
    c.status = itemStatusText(c.bank, entry);
    if (!target) {
        stateChanges().changed(c.change);
        return;
    }
    putListEntry(c, target->bankList, QString::fromLatin1(entry));
    // The EX shows its ROM patches in patch list 3.
    const int shown =
        c.kind == ItemKind::Patch ? shownPatchList(target->bankList, dumpHandlersCurrentModel()) : target->bankList;
    if (shown != target->bankList) putListEntry(c, shown, QString::fromLatin1(entry));
    // Writing a name-cache record makes the program folder the current folder, where the save
    // dialogs then open. A failed write keeps the old file and changes nothing else.
    QDir::setCurrent(programFolder());
    storeNameCacheRecord(c.kind, target->record, entry);
    // The windows that list the bank (the organiser's lists) show the entry as it is now.
    stateChanges().changed(c.change | StateChange::Banks);
}

// The target of a written slot, by its bank code and number: only the writable banks.
std::optional<NameCacheTarget> targetOfWrittenSlot(const WrittenSlot& slot) {
    const WsModel model = dumpHandlersCurrentModel();
    const auto bank = bankOfCode(slot.bankCode, model);
    if (!bank || !bank->fileLabel) return std::nullopt;
    return nameCacheTarget(slot.patch ? ItemKind::Patch : ItemKind::Performance, slot.bankCode, slot.number, model);
}

void sendParameterChanges(const std::array<ParameterChangeParts, 2>& changes) {
    for (const ParameterChangeParts& change : changes)
        SendSysexMessage(change.functionBytes, change.dataBytes);
}

// The name boxes keep 15 of the 16 characters.
void showPatchNameOf(const QByteArray& dump) {
    if (const auto name = decodePatchName(dump)) {
        state().spat = name->left(ItemNameBoxLength);
        stateChanges().changed(StateChange::Patch);
    }
}

void showPerformanceNameOf(const QByteArray& dump) {
    if (const auto name = decodePerformanceName(dump)) {
        state().sper = name->left(ItemNameBoxLength);
        stateChanges().changed(StateChange::Performance);
    }
}

} // namespace

void DecodePatchName() {
    showPatchNameOf(state().PatchDumpData);
}

void DecodePatchDump() {
    const auto tables = decodePatchDump(state().PatchDumpData, dumpHandlersCurrentModel());
    if (!tables) return;
    VelmoraState& s = state();
    static_cast<PatchTables&>(s) = *tables;
    EnsureWaveNameList(); // the model may have changed since the directory was read
    s.waveosc = oscillatorPanelTexts(*tables, s.WaveNames.entries()).waveosc;
    // The windows that show the patch show this one (the wave list what the oscillator now plays,
    // so a click on any other entry is a change).
    stateChanges().changed(StateChange::Patch);
}

void DecodePerformanceName() {
    showPerformanceNameOf(state().PerformanceDumpData);
}

void DecodePerformanceDump() {
    const auto decoded = decodePerformanceDump(state().PerformanceDumpData);
    if (!decoded) return;
    VelmoraState& s = state();
    s.UnpackedEffects = decoded->Effects;
    applyEffectBlock(s.UnpackedEffects, s.Effects);
    decodeEffectSlotValues(s.UnpackedEffects, s.Effects, s.Effect1Values, s.Effect2Values);
    addressEffectSlots(s.Effects, s.Effect1Addresses, s.Effect2Addresses);
    static_cast<PartTables&>(s) = decoded->Parts;
    // Signed before anyone reads them, so every window shows a transpose of -12 as -12.
    makePartTransposeDetuneSigned(s);
    s.PerformanceShown = 1;
    stateChanges().changed(StateChange::Performance | StateChange::Effects);
}

void PerformanceMadeCurrent() {
    VelmoraState& s = state();
    if (s.PerformanceShown == 1) s.partmute = {};
    s.spat.clear();
    s.patlab.clear();
    stateChanges().changed(StateChange::Performance | StateChange::Patch);
}

void RenameWrittenEntry(const WrittenSlot& slot) {
    const ItemFields c = slot.patch ? patchFields() : performanceFields();
    renameEntry(c, targetOfWrittenSlot(slot));
}

void RenameEntryOfSlot(const WrittenSlot& slot) {
    const ItemFields current = slot.patch ? patchFields() : performanceFields();
    // The slot's own fields, so the current item's stay as they are.
    QString bank = slot.bankLabel;
    QString number = itemNumberText(slot.number);
    QString name = slot.name.left(ItemNameBoxLength);
    QString status;
    std::optional<ItemPlace> place = ItemPlace{slot.bankCode, slot.number};
    MainWindowState::ListEntry entry = current.current;
    const ItemFields c{current.kind, bank, number, name, status, place, current.lists, entry, current.change};
    renameEntry(c, targetOfWrittenSlot(slot));
}

void ShowPatchPlace(int bankList, int number) {
    const auto bank = bankOfPatchList(bankList, dumpHandlersCurrentModel());
    showPlace(patchFields(), bank ? std::optional<int>(bank->displayNumber) : std::nullopt, bank ? bank->bankCode : -1,
              number);
}

bool ShowPatchDumpToSave(const QByteArray& dump) {
    const auto location = patchLocation(dump, dumpHandlersCurrentModel());
    if (!location) return false; // cut short: nothing is shown or saved
    const forms::StateChanges::Batch oneChange(stateChanges());
    showLocation(patchFields(), *location);
    showPatchNameOf(dump);
    WriteDialogFollowsTheCurrentItem(true, false);
    return true;
}

bool ShowPerformanceDumpToSave(const QByteArray& dump) {
    const auto location = performanceLocation(dump, dumpHandlersCurrentModel());
    if (!location || !selectReceivedPerformanceChanges(dump)) return false; // cut short: nothing is shown or saved
    const forms::StateChanges::Batch oneChange(stateChanges());
    showLocation(performanceFields(), *location);
    showPerformanceNameOf(dump);
    WriteDialogFollowsTheCurrentItem(false, false);
    return true;
}

void HandlePatchDump() {
    VelmoraState& s = state();
    const QByteArray dump = s.PatchDumpData;
    const WsModel model = dumpHandlersCurrentModel();
    const auto location = patchLocation(dump, model);
    if (!location) return; // cut short: nothing is shown, listed, cached or decoded
    const ItemFields c = patchFields();
    const forms::StateChanges::Batch oneChange(stateChanges());
    showLocation(c, *location);
    DecodePatchName();
    // The synthesizer reloaded its edit buffer: an open write dialog writes this item now.
    EditBufferReloaded(true, decodePatchName(dump));
    WriteDialogFollowsTheCurrentItem(true, true);
    renameEntry(c, nameCacheTarget(ItemKind::Patch, location->bankCode, location->number, model));
    DecodePatchDump();
}

void HandlePerformanceDump() {
    VelmoraState& s = state();
    const QByteArray dump = s.PerformanceDumpData;
    const WsModel model = dumpHandlersCurrentModel();
    const auto location = performanceLocation(dump, model);
    const auto changes = selectReceivedPerformanceChanges(dump);
    if (!location || !changes) return; // cut short: nothing is shown, sent, listed or cached
    const ItemFields c = performanceFields();
    const forms::StateChanges::Batch oneChange(stateChanges());
    // Shown and made the synthesizer's current performance, then named, listed and decoded.
    showLocation(c, *location);
    sendParameterChanges(*changes);
    PerformanceMadeCurrent();
    DecodePerformanceName();
    EditBufferReloaded(false, decodePerformanceName(dump));
    WriteDialogFollowsTheCurrentItem(false, true);
    renameEntry(c, nameCacheTarget(ItemKind::Performance, location->bankCode, location->number, model));
    DecodePerformanceDump();
}

} // namespace velmora
