#pragma once

// Single patches and performances between the synthesizer and their files: "Save Patch/Performance
// to HD" asks for the current item, and its request's answer shows where it came from and offers
// the save dialog; the loaders check a file's exact length, send it to the synthesizer with the
// current channel and decode it.

namespace velmora {

// "Save Patch to HD", "Save Performance to HD": ask for the item that the main window shows (its
// place, as the bank and number labels show it) to be saved. No place, or a number beyond the bank,
// sends nothing.
void RequestPatchForSave();
void RequestPerformanceForSave();

// "Load Single Patch", "Load Single Performance".
void LoadPatchFile();
void LoadPerformanceFile();

} // namespace velmora
