#pragma once

#include <QString>

// The texts the transfers' runs share (X3Transfers.cpp); the kinds that run and the timers are
// declared with the gate (X3Gate.h).
namespace halvane {

// Start of a transmission, a receive run or a bank pull while the combination loader sends: the
// items they choose or send would replace the edit buffer the loader's next write stores, and the
// banks they receive would be older than the writes already stored in memory.
inline const QString X3WaitForTheLoaderText =
    QStringLiteral("Combination Loader is sending: Start again when it is done");
// What follows the name of what a failing device dropped before it reached the X3 (a transmission's
// choice, the loader's entry).
inline const QString X3NotArrivedText = QStringLiteral(" did not reach the X3!");
// What a port control ("START", "STOP", an "Activate", the buffer bar) says when it is refused
// because a transfer holds the X3 between two of its messages (the loader's send, a bank pull, the
// drum library's dump): the closing's message with the control's name. Empty while none does.
QString X3PortControlRefusedText(const QString& control);

} // namespace halvane
