#pragma once

#include "velmora/data/BankMap.h"
#include "velmora/data/StoredBankCode.h"

#include <QString>

namespace velmora {

// The patch of the current part (the PartPatchIndex entry of CurrentPart): its patch list (1 ..)
// and number, with truncation toward zero, so that no patch (-1) gives list 1 and number -1.
struct PartPatch {
    int bankList;
    int number;
};
PartPatch partPatchOf(int patchIndex);
int partPatchIndex(int bankList, int number);
// What a part's patch cell shows: the list number ("01" .. "11", "RC" for the card), ":" and the
// entry of that patch list; empty for a part without a patch.
QString partPatchText(int patchIndex);

// Where the current part's patch is, by the bank code a request names it with; none for a part
// without a patch or on a list the model cannot name.
std::optional<ItemPlace> currentPartPatchPlace(WsModel model);

// Asks the synthesizer for the current part's patch: F0 42 3n 28 10 bb pp 00 F7, bb the model's
// PatchListBankCode of its list and pp its number. Nothing for a list the model cannot name.
void RequestPartPatch(WsModel model);
// Gives the current part its patch: parameter 57 = the bank code, then 58 = the number, both as
// plain decimal text. The part was selected on the synthesizer by the last grid click, unless an
// edit of another part selected that one since: then the current part is selected again first.
void AssignPartPatch(WsModel model);

void RequestPartPatchSR();
void RequestPartPatchAD();
void RequestPartPatchEX();
void AssignPartPatchSR();
void AssignPartPatchAD();
void AssignPartPatchEX();

} // namespace velmora
