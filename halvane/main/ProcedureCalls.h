#pragma once

namespace halvane {

// Installs the calls the procedures and models make into the windows (x3WindowCalls): the status
// line, the windows of a mode left, the drum kit and program editors; and the procedures that take
// what the receive path and the files tell (a kit and a mode that arrived, x3ReceiveNews; a set of
// banks or a drum kits dump loaded, x3FileNews); and the MIDI inputs held off while a file dialog
// is open (x3FileDialogCalls). They are installed as the program starts, and again by the window
// registry as it comes into being (which also links them into every program that has windows) and
// by installCallPoints.
void installProcedureCalls();

} // namespace halvane
