#include "velmora/procedures/WriteCompletion.h"

#include "velmora/State.h"
#include "velmora/data/BankMap.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/midi/EditBufferNames.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/procedures/PartPatches.h"
#include "velmora/midi/WriteChoice.h"

namespace velmora {

namespace {

constexpr int PartCount = 8;

// The slot becomes the current item, as the main window names it.
void showSlot(const WrittenSlot& slot) {
    VelmoraState& s = state();
    (slot.patch ? s.bnkpat : s.bnk1) = slot.bankLabel;
    (slot.patch ? s.pnkpat : s.pnk1) = slot.numberText;
    (slot.patch ? s.PatchPlace : s.PerformancePlace) = ItemPlace{slot.bankCode, slot.number};
    (slot.patch ? s.spat : s.sper) = slot.name.left(ItemNameBoxLength);
    if (slot.organiser) return;
    // The write dialog's item is shown from the first page of its lists; a patch from its own entry
    // alone, and the current part plays it where it was written.
    (slot.patch ? s.patchListPage : s.performanceListPage) = 1;
    if (!slot.patch) return;
    ++s.combopatchSelectionsEmptied;
    const int part = s.CurrentPart;
    const auto bank = bankOfCode(slot.bankCode, static_cast<WsModel>(s.SynthModel));
    if (part >= 0 && part < PartCount && bank && slot.number >= 0)
        s.PartPatchIndex[part] = partPatchIndex(bank->bankList, slot.number);
}

} // namespace

void CompleteAnsweredWrite(const QByteArray& answer) {
    // The destination becomes the current item only now that it is written.
    const std::optional<WrittenSlot> slot = ConfirmedWrite(answer);
    if (!slot) return;
    CompleteWrite(*slot);
    requestWindowCallPoints().CloseWriteHint();
}

void CompleteWrite(const WrittenSlot& slot) {
    VelmoraState& s = state();
    // The written location and its renamed entry are one change of the current item.
    const forms::StateChanges::Batch oneChange(stateChanges());
    if (slot.overwrittenByABank) {
        // The bank sent since holds the slot, and the lists show it already; the organiser hears
        // its copy is over, under the bank's name.
        if (!slot.organiser) return;
        s.LastCopyWritten = slot;
        stateChanges().changed(StateChange::CopyWritten);
        return;
    }
    const WriteState::NameSent& sent = s.EditBufferNameSent[slot.patch ? 1 : 0];
    // On the A/D and EX a performance that reloaded the edit buffer after the write went out was
    // selected on the synthesizer behind the write (the dump handler selects what arrives): it stays
    // current there, and its parts play the patches it stores, so a patch written before it is no
    // part's either. The SR stores the write only when YES is pressed, after that selection.
    const quint64 performanceReloads = s.EditBufferNameSent[0].reloads;
    const bool selectedBehindTheWrite =
        modelOfSetting(s.SynthModel) != WsModel::SR &&
        (slot.patch ? !slot.organiser && performanceReloads > slot.performanceReloadsBefore
                    : sent.reloads > slot.reloadsBefore);
    if (selectedBehindTheWrite) {
        RenameEntryOfSlot(slot);
    } else {
        showSlot(slot);
        RenameWrittenEntry(slot);
        // The edit buffer holds the name sent last: a later write's, or a Cancel's put-back.
        if (sent.serial > slot.nameSerial) (slot.patch ? s.spat : s.sper) = sent.name.left(ItemNameBoxLength);
        // The write dialog, opened again meanwhile, now writes the item shown.
        WriteDialogFollowsTheCurrentItem(slot.patch, false);
    }
    forms::StateChanges::Kinds kinds =
        slot.patch ? StateChange::Patch | StateChange::Performance : StateChange::Performance;
    if (slot.organiser) {
        // The organiser renames its own lists' entries of the slot.
        s.LastCopyWritten = slot;
        kinds |= StateChange::CopyWritten;
    }
    stateChanges().changed(kinds);
}

} // namespace velmora
