#pragma once

// What the program does with a single patch or performance that the synthesizer sent: it shows the
// item in the main window, rewrites the item's entry in its bank list and its name-cache record,
// and decodes it into the shared tables. The receive path keeps the message in state().PatchDumpData
// or state().PerformanceDumpData and then calls the handler. A dump shorter than its fixed length
// changes nothing anywhere: nothing is shown, cached or sent.

namespace velmora {

// Function 40.
void HandlePatchDump();

// Function 49. Also makes the received performance the synthesizer's current one.
void HandlePerformanceDump();

} // namespace velmora
