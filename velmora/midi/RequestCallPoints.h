#pragma once

namespace velmora {

// Connects the receive path and the dump handlers to the operations that continue what a reply was
// asked for: the preload chain's next step, the item and bank save dialogs, and the global settings
// window's decoder. Run once at start.
void installRequestCallPoints();

} // namespace velmora
