#pragma once

// What the program does with a single patch or performance that the synthesizer sent: it shows the
// item in the main window, rewrites the item's entry in its bank list and its name-cache record,
// and decodes it into the shared tables. The receive path keeps the message in state().PatchDumpData
// or state().PerformanceDumpData and then calls the handler. A dump shorter than its fixed length
// changes nothing anywhere: nothing is shown, cached or sent.
//
// The answer to a request that asked for the item to save it to a file: only its location and name
// are shown (ShowPatchDumpToSave), and the asker saves it.

#include "velmora/midi/PendingRequests.h"

#include <QByteArray>

#include <functional>

namespace velmora {

// Function 40, as the synthesizer sent it by itself.
void HandlePatchDump();

// Function 49, as the synthesizer sent it by itself. Also makes the received performance the
// synthesizer's current one: parameter 2 with "+" and the number, then parameter 0 with the bank code.
void HandlePerformanceDump();

// Patch `number` of the patch list `bankList` is the current patch: its number, and its bank where
// the model shows the list (its label and its code, else they stay), into the state; the caller
// tells the change.
void ShowPatchPlace(int bankList, int number);

// An item asked for to be saved, `dump`: its location and name shown, the write dialog told; whether
// the dump was whole (one cut short shows nothing and is not saved).
bool ShowPatchDumpToSave(const QByteArray& dump);
bool ShowPerformanceDumpToSave(const QByteArray& dump);

// The steps the file loaders use as well; each works on the dump in state() and does nothing when
// that dump is shorter than its fixed length.
// Each tells the change it makes; a handler that runs several of them holds a Batch, so that the
// windows hear the item once.
void DecodePatchName();       // the name into state().spat
void DecodePatchDump();       // the patch tables and the wave cells
void DecodePerformanceName(); // the name into state().sper
// The effect block, the effect settings and the part tables (transposes and detunes signed), shown
// from now on (PerformanceShown); then tells the windows that the performance and its effects changed.
void DecodePerformanceDump();
// The synthesizer made another performance current: its parts sound, so the mute boxes go unticked
// as a list selection does (once a performance was shown), and the patch named before, which belongs
// to the performance left behind, is named no more.
void PerformanceMadeCurrent();

// After a write that made its slot the current item: the current item's list entry, status text and
// name-cache record, from the number and name the state holds for it, in the slot's bank (its code
// and number). Only a writable bank is touched: a ROM bank, or a bank the model has no list for,
// gets no entry and no record.
void RenameWrittenEntry(const WrittenSlot& slot);
// The same for a written slot that does not become the current item: its list entry and record
// take the name it was written under; the current item and the status text stay.
void RenameEntryOfSlot(const WrittenSlot& slot);

} // namespace velmora
