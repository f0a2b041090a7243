#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <optional>

namespace halvane {

// The drum library's dump of a library entry into a kit note: one parameter of the entry 50 ms
// after the one before has left on the cable, each stored in the kit and sent; 200 ms after the
// last has left, the dump ends (and the window plays the note when the dump began in the audition
// column). The entry, the note and the column are asked of the window at the first step, so
// changing them meanwhile mixes nothing; none ends the dump there. `holdsTheUser` tells the window
// the first step is taken; `ended` tells it, once, how the dump ended and what it had taken (no
// kit note, -1, when it ended before its first step).
struct X3DrumDumpChoice {
    QByteArray entry;
    int target = -1;
    bool audition = false;
};
// How the drum library's dump ended: every parameter dumped; nothing (no entry or no kit note)
// chosen at its first step; a step the output dropped (the user is told which note); or stopped
// where it was (its window goes).
enum class X3DrumDumpEnd { Dumped, NothingChosen, StepDropped, Stopped };
struct X3DrumDumpDisplay {
    std::function<std::optional<X3DrumDumpChoice>()> choose;
    std::function<void()> holdsTheUser;
    std::function<void(X3DrumDumpEnd how, const X3DrumDumpChoice& taken)> ended;
};
// Starts a dump for `window`; one under way goes on where it is.
void X3StartDrumDump(QObject* window, X3DrumDumpDisplay display);
// The dump ends where it is (its window goes).
void X3StopDrumDump();

} // namespace halvane
