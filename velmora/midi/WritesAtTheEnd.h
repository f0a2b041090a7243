#pragma once

#include <QByteArray>

namespace velmora {

// The program's end takes the confirmations of the writes it sent, and nothing else: the
// Wavestation stores a write it got whatever the program does, so the lists and the name caches
// (`wsperf.dtn`, `wspatch.dtn`) name the slot as it holds it only when the program takes that
// write's confirmation. Everything else the Wavestation sends once the windows are going is dropped
// untaken: no dump is kept or saved, no window opens.

// The end begins, before the windows go: every request but the writes ends, and from now on the
// receive path takes only a confirmation or write error that answers a write still waiting. Each
// write waits at most `RequestSilentSeconds` in which nothing comes from the Wavestation after it
// has left on the cable; the SR's too, whose YES hint went with the windows: a user who closes the
// program walks over to the panel within that time or not at all.
void BeginTakingOnlyWriteConfirmations();

// Whether the receive path takes `message` at the end: a status of the Wavestation's that answers a
// write still waiting.
bool ConfirmsAWriteWaiting(const QByteArray& message);

// Whether a write still waits for its confirmation (or its write error).
bool WritesAwaitTheirConfirmation();

// Asked by the end once the output has sent everything: whether it still waits for a write's
// confirmation. It does while a write waits and the Wavestation's input is open; the writes' own
// silences end them.
bool ConfirmationsAwaitedAtTheEnd();

// The end is over: the confirmations that reached the input meanwhile are taken, what the run
// waited for ends with it (no answer of an ended run's request may name a slot for the next run)
// and the ports are let go.
void EndOfTheRun();

} // namespace velmora
