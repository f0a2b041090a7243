#pragma once

// The multiset bank as the program holds it in MultisetBankData: asked for with Get, decoded one set
// at a time into the multiset editor's tables and the effects editor's settings, kept in ".mlt"
// files and sent back whole. Edits travel as parameter changes and never change the held bank, but
// for those that crossed the bank asked for on its way: the bank taken holds them, as the
// synthesizer does (midi/CrossingEdits.h).

#include "velmora/data/BankMap.h"
#include "velmora/data/EffectBlock.h"
#include "velmora/midi/PendingRequests.h"

#include <QString>

namespace velmora {

// The model whose bank layout, texts and commands the multiset windows use: SynthModel.
WsModel multisetModel();

// Decode set CurrentMultisetNumber of the held bank with the model's bank mapping (the SR's also
// reads the routing) and the editor's caption for it, and tell the change: the editor draws it when
// it is open or opens later. A held bank that does not fit the model, or a set it lacks, decodes
// nothing (false).
bool ParseMultiset(WsModel model);
// The held bank goes with the multiset editor: when the editor closes, and when the utility window
// opens, which closes the editor whether or not it was ever shown. It lives on in the synthesizer or
// in its file; edits never changed it here.
void DropHeldMultisetBank();

// Parameter 28 = "+" and `set`: the multiset the synthesizer's multiset edits go to.
void SendEditedMultiset(int set);
// The record's effect block into UnpackedEffects, the effects editor's settings and its slot values;
// a type byte of 0 gives effect 1 no effect.
void DecodeMultisetEffects(const UnpackedEffectBlock& block);
// The SR's 32 multisets with their names into the entries of the list of `mulsel`
// (MultisetListEntries), which it shows when it opens; from then on the program's closing puts the
// synthesizer back into performance mode (PerformanceModeAtClosing).
void ListMultisetNamesSR();
// Parameter 4 (the mode the synthesizer plays in) = `mode`: 2 multisets, 1 performances. Nothing is
// sent once the main window has gone.
inline constexpr int MultisetModeValue = 2;
inline constexpr int PerformanceModeValue = 1;
void SendPerformanceMode(int mode);
// Closing: performance mode again, once, if the SR's names were listed and the choice has not sent it
// on its own closing since.
void BackToPerformanceModeAtClosing();

// Get: set 0 is decoded when the bank arrives (F0 42 3n 28 06 00 F7; no wait window).
void RequestMultisetBank();
// Dump: the held bank back to the synthesizer whole, with the current channel and 7F after it;
// the held bank then begins "wsr". Nothing is sent when no whole bank of the model is held.
void SendMultisetBank();

// Load and Save to HD, by model. A load tells whether a bank of the model was loaded and decoded
// (the Select window then asks whether to dump it).
bool LoadMultisetFileSR();
bool LoadMultisetFileAD();
bool LoadMultisetFileEX();
bool LoadMultisetFile(WsModel model);
void SaveMultisetFileSR();
void SaveMultisetFileAD();
void SaveMultisetFileEX();
void SaveMultisetFile(WsModel model);

// The hint "Save to WS" shows for the model: the model's two lines laid out with blanks.
QString multisetStoreHint(WsModel model);

// The receive path hands the multiset banks to the parsers and the SR's names to the list.
void installMultisetCallPoints();

} // namespace velmora
