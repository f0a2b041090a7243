#pragma once

class QTimer;

namespace velmora {

// The program's end waits for the confirmations of the writes it sent: the Wavestation stores a
// write it got whatever the program does, so the lists and the name caches (`wsperf.dtn`,
// `wspatch.dtn`) name the slot as it holds it only when the program takes its confirmation.

// Whether a write still waits for its confirmation (or its write error).
bool WritesAwaitTheirConfirmation();

// Asked by the end once the output has sent everything: whether it still waits for a write's
// confirmation. It waits while the Wavestation's input is open, and gives up after
// `RequestSilentSeconds` in which nothing came from the Wavestation (an SR waiting for its YES key,
// a Wavestation switched off), counted from the first time it is asked.
bool ConfirmationsAwaitedAtTheEnd();

// The silence the end counts: a tick each second (tests call the tick instead of waiting); bytes
// from the Wavestation start it again.
inline constexpr int EndSilenceTickMilliseconds = 1000;
QTimer& endSilenceTimer();
void EndSilenceTick();
// The end is over: the silence stops counting.
void StopAwaitingConfirmations();

} // namespace velmora
