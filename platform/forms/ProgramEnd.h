#pragma once

#include <functional>

namespace forms {

// Ends the program: every window unloaded through `unloadAll`, then the event loop left once the
// close that asked for the end is through and every output closed after sending has sent all. Safe to reach
// again from the unload code of the windows it unloads (the inner call does nothing).
void endProgram(const std::function<void()>& unloadAll);

} // namespace forms
