/*
 * Converts a part's patch index to a list and entry and back, and uses the pair to label a patch,
 * request it or assign it to the current part. Requests and assignments both read the current part
 * from the shared state and translate its list into the given model's bank code; without a code
 * nothing is sent. The SR, AD and EX functions only fix the model.
 */
#include "velmora/procedures/PartPatches.h"

#include "velmora/State.h"
#include "velmora/midi/PartParameters.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int PatchesPerList = 35;

PartPatch currentPartPatch() {
    const VelmoraState& s = state();
    // A part out of range yields the same pair as index -1, so callers handle it as a part without
    // a patch.
    if (s.CurrentPart < 0 || s.CurrentPart >= int(s.PartPatchIndex.size())) return {1, -1};
    return partPatchOf(s.PartPatchIndex[s.CurrentPart]);
}

} // namespace

// Lists count from 1 and entries from 0: index 40 is list 2, entry 5. Division truncates toward
// zero, so -1 keeps a negative entry that callers can test.
PartPatch partPatchOf(int patchIndex) {
    return {patchIndex / PatchesPerList + 1, patchIndex % PatchesPerList};
}

// Inverse of partPatchOf: list 2, entry 5 gives 35 + 5 = 40.
int partPatchIndex(int bankList, int number) {
    return (bankList - 1) * PatchesPerList + number;
}

QString partPatchText(int patchIndex) {
    const PartPatch patch = partPatchOf(patchIndex); // -1 gives list 1, entry -1
    QString name;
    // The list must be checked before it indexes combopatch; an entry beyond the list's end just
    // leaves the name empty.
    if (patch.bankList >= 1 && patch.bankList <= BankListCount && patch.number >= 0)
        name = state().combopatch[patch.bankList].value(patch.number);
    const QString text = bankListLabel(patch.bankList) + ":" + name;
    // The length includes the label and colon, so a very short result is shown as blank.
    return text.size() < 5 ? QString() : text;
}

std::optional<ItemPlace> currentPartPatchPlace(WsModel model) {
    const PartPatch patch = currentPartPatch();
    const auto bankCode = patchListBankCode(patch.bankList, model);
    if (!bankCode || patch.number < 0) return std::nullopt;
    return ItemPlace{*bankCode, patch.number};
}

void RequestPartPatch(WsModel model) {
    // Data bytes stay data bytes: a part without a patch asks for nothing.
    const std::optional<ItemPlace> place = currentPartPatchPlace(model);
    if (!place) return;
    AskUnlisted(QByteArray(1, char(DumpRequest::Patch)), QByteArray(1, char(place->bankCode)) + char(place->number));
}

void AssignPartPatch(WsModel model) {
    const PartPatch patch = currentPartPatch();
    const auto bankCode = patchListBankCode(patch.bankList, model);
    // Tested before the part select, so a list this model lacks sends nothing at all.
    if (!bankCode) return;
    // Another part may have been selected on the synthesizer since this one, by an edit that leaves
    // the current part as it is (a tick box, a zone).
    sendPartSelectUnlessSelected(std::clamp(state().CurrentPart, 0, 7));
    SendParameterChange(ParameterChangeMessage::Function, PartPatchBankParameter, plainValueText(*bankCode));
    SendParameterChange(ParameterChangeMessage::Function, PartPatchNumberParameter, plainValueText(patch.number));
}

void RequestPartPatchSR() {
    RequestPartPatch(WsModel::SR);
}
void RequestPartPatchAD() {
    RequestPartPatch(WsModel::AD);
}
void RequestPartPatchEX() {
    RequestPartPatch(WsModel::EX);
}
void AssignPartPatchSR() {
    AssignPartPatch(WsModel::SR);
}
void AssignPartPatchAD() {
    AssignPartPatch(WsModel::AD);
}
void AssignPartPatchEX() {
    AssignPartPatch(WsModel::EX);
}

} // namespace velmora
