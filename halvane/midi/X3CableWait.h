#pragma once

#include <QString>

// A Start that waits for a transmission still on the cable (X3CableWait.cpp); the windows' Start
// waits through the gate's header (X3Gate.h).
namespace halvane {

// The status of a Start that waits for a transmission still on the cable.
inline const QString X3WaitForTheTransmissionText =
    QStringLiteral("Waiting for the transmission to finish...");
// A transmission handed everything to the output: it ends once the last byte has left, and a
// Start that waited then starts.
void X3TransmissionHandedOver();

} // namespace halvane
