#pragma once

namespace velmora {

// Installs every call point of the program from the window or module that owns it; main() runs it
// once before the first window opens.
void installCallPoints();

// The windows the receive path and the requests show and close (the dump-wait window, the SR's
// write hint), and the file dialogs' hold on the synthesizer input: the window registry installs
// them as it is made, so every run that has windows has them, with or without the rest.
void installRequestWindowCallPoints();

} // namespace velmora
