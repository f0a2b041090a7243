#pragma once

namespace velmora {

class mj;

// Opening and closing the three ports of the port host `mj` with the choices of the MIDI setup
// window. A port that cannot be opened is reported by its Tag; the other ports are still handled.
void ReopenMidiPorts();
void OpenMidiOut();
void CloseMidiOut();
void OpenSynthMidiIn();
void CloseSynthMidiIn();
void OpenKeyboardMidiIn();
void CloseKeyboardMidiIn();

// The same on a given port host: the host's own unload closes its ports with these, since the
// registry no longer hands out a window that is being unloaded.
void closeAllMidiPorts(mj& host);

} // namespace velmora
