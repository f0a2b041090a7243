#pragma once

#include "halvane/midi/X3Transfers.h"

#include <QObject>
#include <QString>
#include <functional>

// The start handshake of the receive run and the transmission, and the receive run's limit
// (X3Handshake.cpp).
namespace halvane {

constexpr int kX3HandshakeStartDelayMs = 500;
constexpr int kX3HandshakeWatchdogMs = 800;

// "NO MIDI COMMUNICATION!", CR LF, "Check Midi Setup!".
inline const QString X3NoMidiCommunicationText =
    QStringLiteral("NO MIDI COMMUNICATION!\r\nCheck Midi Setup!");

// How a handshake ended: the X3 answered, the start delay passed and the run went on here (a
// receive run asked for its data, a transmission sent); the X3 did not answer, and the message
// said so (the run has ended); or it was stopped (its window went, or another handshake took its
// place) and nothing more happens.
enum class X3HandshakeEnd { Started, NoCommunication, Stopped };
// What the window that started a run (its Start) hears of its handshake: its end, once, while the
// window lives.
using X3HandshakeEnded = std::function<void(X3HandshakeEnd how)>;
// Start's handshake of a run of `kind` (ReceiveRun or Transmit, begun by the window): a device
// inquiry, and the watchdog. A handshake under way gives way to it (it ends as stopped).
void X3BeginHandshake(X3TransferKind kind, QObject* window, X3HandshakeEnded ended);
// The X3 answered a device inquiry: taken only while a handshake waits for it and its run runs;
// a reply asked for elsewhere (the MIDI window's test) starts nothing.
void X3HandshakeAnswered();
// The window of a run of `kind` goes: its handshake and (for a receive run) its limit stop.
void X3StopHandshake(X3TransferKind kind);

// How long a receive run waits for the data it asked for, counted from when the request has left on
// the cable (and again from every report the run gets): long enough for the largest bank dump on the wire (37,493 bytes take
// 12 seconds). All data and sequencer data can be far larger, and the sequencer hands each dump
// over only once it is whole, so their requests add the wire time of the most their bar counts.
constexpr int kX3ReceiveReplyLimitMs = 15000;
int X3ReceiveReplyLimitMs(int kind);
// The receive run's status when the limit passes without the data.
inline const QString X3DataNotReceivedText = QStringLiteral(" Data not received!");
// A report of the receive run arrived (bytes, a counter or a status): its data are on their way,
// and the limit counts again.
void X3ReceiveRunReported();
// The receive run's last reply is in: the limit stops.
void X3ReceiveRunEnded();
// The receive run that Start begins: `kind` is asked for once the handshake ended (and, when
// `chainAll`, the program banks, the combination banks and the global setup one after the other).
// Nothing is asked for before: a dump the X3 sends meanwhile is no answer.
void X3ReceiveRunBegins(int kind, bool chainAll);
// The receive window goes: the run, its handshake and its limit end where they are.
void X3StopReceiveRun();

} // namespace halvane
