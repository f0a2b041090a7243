#include "velmora/midi/DumpHandlers.h"

#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/patch/WaveDirectory.h"
#include "velmora/data/NameCacheFile.h"
#include "velmora/data/PatchDumpDecoder.h"
#include "velmora/data/PerformanceDumpDecoder.h"
#include "velmora/data/PerformanceGridText.h"
#include "velmora/midi/NameCacheWrites.h"
#include "velmora/midi/SysexSender.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <optional>

namespace velmora {

namespace {

const QByteArray SaveTag = "save"; // the item was requested for saving to a file
const QByteArray IdleTag = "xxxx";

WsModel currentModel() {
    return static_cast<WsModel>(state().SynthModel);
}

// The four controls that show the current patch or performance, and its bank lists.
struct ItemControls {
    ItemKind kind;
    QLabel* bank;
    QLabel* number;
    QLineEdit* name;
    QLabel* status;
    QListWidget* const* lists; // 1 .. 12
};

ItemControls patchControls() {
    f1& w = *forms().f1.get();
    return {ItemKind::Patch, w.bnkpat, w.pnkpat, w.spat, w.patlab, w.combopatch};
}

ItemControls performanceControls() {
    f1& w = *forms().f1.get();
    return {ItemKind::Performance, w.bnk1, w.pnk1, w.sper, w.perflab, w.comboperf};
}

// The number always; the bank only where the model has a bank of that code (else it stays).
void showLocation(const ItemControls& c, const ItemLocation& location) {
    c.number->setText(location.numberText);
    if (location.displayBank) c.bank->setText(QString::number(*location.displayBank));
}

// Puts the item's entry into its bank list, in place of the entry of the same number (the entries
// begin with the number and a blank, so the sorted list puts it where the old one was), and selects
// it. A list that lacks entries loses none of the others.
void putListEntry(QListWidget* list, const QString& entry) {
    const QString key = entry.left(3);
    for (int i = list->count() - 1; i >= 0; --i) {
        if (list->item(i)->text().startsWith(key)) delete list->takeItem(i);
    }
    auto* item = new QListWidgetItem(entry);
    list->addItem(item);
    list->setCurrentItem(item);
}

// The entry text from the number and name controls, into the status label, and into the bank list
// and the name-cache record of `target`; without a target (a ROM bank, a bank the model has no list
// for) only the status label changes.
void renameEntry(const ItemControls& c, const std::optional<NameCacheTarget>& target) {
    const UpdatingControlsScope updating;
    const QByteArray entry = nameCacheEntry(c.number->text(), c.name->text());
    c.status->setText(itemStatusText(c.bank->text(), entry));
    if (!target) return;
    putListEntry(c.lists[target->bankList], QString::fromLatin1(entry));
    // The EX shows its ROM patches in patch list 3.
    const int shown =
        c.kind == ItemKind::Patch ? shownPatchList(target->bankList, currentModel()) : target->bankList;
    if (shown != target->bankList) putListEntry(c.lists[shown], QString::fromLatin1(entry));
    // Writing a name-cache record makes the program folder the current folder, where the save
    // dialogs then open. A failed write keeps the old file and changes nothing else.
    QDir::setCurrent(programFolder());
    storeNameCacheRecord(c.kind, target->record, entry);
    // The windows that list the bank (the organiser's lists) show the entry as it is now.
    stateChanges().changed(StateChange::Banks);
}

// The target of the item the controls show: the bank whose label the bank control holds and the
// number in the number control.
std::optional<NameCacheTarget> targetOfControls(const ItemControls& c) {
    bool bankRead = false;
    bool numberRead = false;
    const int display = c.bank->text().toInt(&bankRead);
    const int number = c.number->text().toInt(&numberRead);
    if (!bankRead || !numberRead) return std::nullopt;
    const WsModel model = currentModel();
    // Only the writable banks: the controls name the item a write went to.
    const auto bank = bankOfDisplayNumber(display, model);
    if (!bank || !bank->fileLabel) return std::nullopt;
    return nameCacheTarget(c.kind, bank->bankCode, number, model);
}

void showPatchPanel(const PatchTables& tables) {
    f1& w = *forms().f1.get();
    EnsureWaveNameList(); // the model may have changed since the directory was read
    const OscillatorPanelTexts texts = oscillatorPanelTexts(tables, state().WaveNames.entries());
    for (int k = 0; k < 4; ++k) {
        w.waveosc[k]->setText(texts.waveosc[k]);
        w.osclevel[k]->setText(texts.osclevel[k]);
        w.oscsemi[k]->setText(texts.oscsemi[k]);
        w.oscfine[k]->setText(texts.oscfine[k]);
        w.oscslope[k]->setText(texts.oscslope[k]);
    }
}

void sendParameterChanges(const std::array<ParameterChangeParts, 2>& changes) {
    for (const ParameterChangeParts& change : changes) {
        state().SysexFunctionBytes = change.functionBytes;
        state().SysexDataBytes = change.dataBytes;
        SendSysexMessage();
    }
}

} // namespace

DumpHandlerCallPoints& dumpHandlerCallPoints() {
    static DumpHandlerCallPoints points;
    return points;
}

void DecodePatchName() {
    if (const auto name = decodePatchName(state().PatchDumpData)) forms().f1->spat->setText(*name);
}

void DecodePatchDump() {
    const auto tables = decodePatchDump(state().PatchDumpData, currentModel());
    if (!tables) return;
    static_cast<PatchTables&>(state()) = *tables;
    showPatchPanel(*tables);
    // The windows that show the patch show this one (the wave list what the oscillator now plays,
    // so a click on any other entry is a change).
    stateChanges().changed(StateChange::Patch);
}

void DecodePerformanceName() {
    // All 16 characters go to the name box, which keeps 15.
    if (const auto name = decodePerformanceName(state().PerformanceDumpData))
        forms().f1->sper->setText(*name);
}

void DecodePerformanceDump() {
    const auto decoded = decodePerformanceDump(state().PerformanceDumpData);
    if (!decoded) return;
    VelmoraState& s = state();
    s.UnpackedEffects = decoded->Effects;
    applyEffectBlock(s.UnpackedEffects, s.Effects);
    static_cast<PartTables&>(s) = decoded->Parts;
    // Signed before anyone reads them, so every window shows a transpose of -12 as -12.
    makePartTransposeDetuneSigned(s);
    stateChanges().changed(StateChange::Performance | StateChange::Effects);
}

void RenamePatchEntry() {
    const ItemControls c = patchControls();
    renameEntry(c, targetOfControls(c));
}

void RenamePerformanceEntry() {
    const ItemControls c = performanceControls();
    renameEntry(c, targetOfControls(c));
}

void HandlePatchDump() {
    VelmoraState& s = state();
    const QByteArray dump = s.PatchDumpData;
    const WsModel model = currentModel();
    const auto location = patchLocation(dump, model);
    if (!location) return; // cut short: nothing is shown, listed, cached or decoded
    const ItemControls c = patchControls();
    if (s.TransferState == SaveTag) {
        {
            const UpdatingControlsScope updating;
            showLocation(c, *location);
            DecodePatchName();
        }
        if (dumpHandlerCallPoints().SavePatchFile) dumpHandlerCallPoints().SavePatchFile();
    } else {
        const UpdatingControlsScope updating;
        showLocation(c, *location);
        DecodePatchName();
        renameEntry(c, nameCacheTarget(ItemKind::Patch, location->bankCode, location->number, model));
        DecodePatchDump();
    }
    s.TransferState = IdleTag;
}

void HandlePerformanceDump() {
    VelmoraState& s = state();
    const QByteArray dump = s.PerformanceDumpData;
    const WsModel model = currentModel();
    const auto location = performanceLocation(dump, model);
    const auto changes = selectReceivedPerformanceChanges(dump);
    if (!location || !changes) return; // cut short: nothing is shown, sent, listed or cached
    const ItemControls c = performanceControls();
    if (s.TransferState == SaveTag) {
        {
            const UpdatingControlsScope updating;
            showLocation(c, *location);
            DecodePerformanceName();
        }
        if (dumpHandlerCallPoints().SavePerformanceFile) dumpHandlerCallPoints().SavePerformanceFile();
    } else {
        // Shown and made the synthesizer's current performance, then named, listed and decoded.
        showLocation(c, *location);
        sendParameterChanges(*changes);
        DecodePerformanceName();
        renameEntry(c, nameCacheTarget(ItemKind::Performance, location->bankCode, location->number, model));
        DecodePerformanceDump();
        forms().f1->ShowPerformanceParts();
        // The patch named before belongs to the performance left behind.
        forms().f1->clearCurrentPatch();
    }
    s.TransferState = IdleTag;
}

} // namespace velmora
