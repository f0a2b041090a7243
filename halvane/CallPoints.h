#pragma once

namespace halvane {

// Installs every call point of the program from the window or module that owns it; main() runs it
// once before the first window opens.
void installCallPoints();

} // namespace halvane
