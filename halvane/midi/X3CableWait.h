#pragma once

#include <QObject>
#include <QString>
#include <functional>

// A Start that waits for a transmission still on the cable (X3CableWait.cpp).
namespace halvane {

// The status of a Start that waits for a transmission still on the cable.
inline const QString X3WaitForTheTransmissionText =
    QStringLiteral("Waiting for the transmission to finish...");
// A Start while a transmission is still on the cable: `say` is told so, and `start` runs (while
// `window` lives) once its last byte has left; a later Start replaces one that waits. True when
// it waits; false when the cable is free and the caller starts at once.
bool X3StartWhenTheCableIsFree(QObject* window, const std::function<void(const QString&)>& say,
                               std::function<void()> start);
// Whether a Start waits for the cable.
bool X3StartWaitsForTheCable();
// A transmission handed everything to the output: it ends once the last byte has left, and a
// Start that waited then starts.
void X3TransmissionHandedOver();

} // namespace halvane
