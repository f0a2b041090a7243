#pragma once

#include <QString>

#include <functional>

namespace forms {

// How a program ends.
struct ProgramEnding {
    // Whom the program's output sends to, as the end window names it: "the X3", "the Wavestation".
    QString synthesizer;
    // Unloads every window of the program.
    std::function<void()> unloadAll;
    // Whether the program still waits for answers to what it sent (a confirmation on its way back):
    // the end waits for them once its outputs have sent everything. None: it waits for nothing.
    std::function<bool()> stillAwaiting = {};
    // Runs once nothing is sent or awaited any more, just before the event loop is left.
    std::function<void()> ended = {};
};

// Ends the program: every window unloaded through `unloadAll`, then the event loop left once the
// close that asked for the end is through, every output closed after sending has sent all and the
// program awaits nothing more. Meanwhile a small window says what still goes out ("Sending to the
// X3: 12 s left", with the bytes left) or that an answer is awaited; it offers nothing to stop a
// dump half way and closes with the end. Safe to reach again from the unload code of the windows it
// unloads (the inner call does nothing), and while an end waits (the windows are unloaded again,
// and the one end goes on).
void endProgram(const ProgramEnding& ending);

// A procedure under way (platform/midi/ProceduresUnderWay.h: an organiser copy's write request
// still due, a replay) is a promise to the synthesizer that runs on the timers of the program's
// windows and needs its ports: an end asked for meanwhile waits for it before the windows go. When
// one is under way, this shows the end window, modal in front of the windows so that the user starts
// nothing more, and returns true: `thenEnd` (which asks for the end again) runs once the procedure
// has handed over its last message. Otherwise it returns false and the end goes on now. Asked again
// while it waits, it goes on waiting.
bool endWaitsForProcedures(const QString& synthesizer, std::function<void()> thenEnd);

// An end still under way is over at once, as if everything were out (its `ended` runs and its
// window closes), and the event loop goes on: a run of the program that starts in the same process
// (the tests run one after another) is the program's only run from then on.
void endEarlierRunNow();

// The end window's texts: what still goes out, taking `micros` on the cable, and how many bytes.
QString sendingText(const QString& synthesizer, int64_t micros);
QString bytesLeftText(int64_t micros);
QString awaitingText(const QString& synthesizer);

} // namespace forms
