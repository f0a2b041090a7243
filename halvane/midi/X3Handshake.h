#pragma once

#include "halvane/midi/X3Gate.h"

#include <QString>

// The start handshake of the receive run and the transmission, and the receive run's limit
// (X3Handshake.cpp). The windows begin a handshake and start, report and stop the receive run
// through the gate's header (X3Gate.h).
namespace halvane {

constexpr int kX3HandshakeStartDelayMs = 500;
constexpr int kX3HandshakeWatchdogMs = 800;

// "NO MIDI COMMUNICATION!", CR LF, "Check Midi Setup!".
inline const QString X3NoMidiCommunicationText =
    QStringLiteral("NO MIDI COMMUNICATION!\r\nCheck Midi Setup!");

// The X3 answered a device inquiry: taken only while a handshake waits for it and its run runs;
// a reply asked for elsewhere (the MIDI window's test) starts nothing.
void X3HandshakeAnswered();
// The window of a run of `kind` goes: its handshake and (for a receive run) its limit stop.
void X3StopHandshake(X3TransferKind kind);

// How long a receive run waits for the data it asked for, counted from when the request has left on
// the cable (and again from every report the run gets): long enough for the largest bank dump on
// the wire (37,493 bytes take 12 seconds). All data and sequencer data can be far larger, and the
// sequencer hands each dump over only once it is whole, so their requests add the wire time of the
// most their bar counts.
constexpr int kX3ReceiveReplyLimitMs = 15000;
int X3ReceiveReplyLimitMs(int kind);
// The receive run's status when the limit passes without the data.
inline const QString X3DataNotReceivedText = QStringLiteral(" Data not received!");
// The receive run's last reply is in: the limit stops.
void X3ReceiveRunEnded();

} // namespace halvane
