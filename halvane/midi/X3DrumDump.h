#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <optional>

namespace halvane {

// The drum library's dump of a library entry into a kit note: one parameter of the entry 50 ms
// after the one before has left on the cable, each stored in the kit and sent; 200 ms after the
// last has left, the window is told the note it
// dumped (and plays it when the dump began in the audition column). The entry, the note and the
// column are asked of the window at the first step, so changing them meanwhile mixes nothing; none
// ends the dump there. `busy` tells the window the dump holds the user (true) or ended (false).
struct X3DrumDumpChoice {
    QByteArray entry;
    int target = -1;
    bool audition = false;
};
struct X3DrumDumpDisplay {
    std::function<std::optional<X3DrumDumpChoice>()> choose;
    std::function<void(bool busy)> busy;
    std::function<void(int note, bool audition)> dumped;
};
// Starts a dump for `window`; one under way goes on where it is.
void X3StartDrumDump(QObject* window, X3DrumDumpDisplay display);
// The dump ends where it is (its window goes).
void X3StopDrumDump();

} // namespace halvane
