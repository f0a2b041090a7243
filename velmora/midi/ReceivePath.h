#pragma once

// Everything the synthesizer sends arrives here: the ports hand each whole System Exclusive
// message to ReceiveSysexMessages, which recognises the device-inquiry reply and passes every other
// message to DispatchSysex. The dispatcher hands a message that answers a request to that request
// (TransferState, the list of pending requests), which ends there, does what every message of its
// kind does (keeps it in the buffer of its kind in state(), lists and caches a bank) and then runs
// the request's own `answered` (a save, the chain's next step, the editor's decode), or the unasked
// handler of its kind for a message no request waits for. The external keyboard's input is passed
// straight through to the output.

#include "platform/forms/CallPoint.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/midi/PendingRequests.h"
#include "velmora/midi/SysexMessages.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QTimer;

namespace MidiioLib {
class MIDIInput;
class MIDIOutput;
} // namespace MidiioLib

namespace velmora {

inline constexpr qsizetype ShortestReceivedMessage = 6;

inline const QString MidiOkCaption = QStringLiteral("MIDI OK - Korg WaveStation Glb Chn: ");
inline const QString DeviceUnknownCaption = QStringLiteral("MIDI OK - Device Unknown");
inline const QString CommunicationOkText = QStringLiteral("MIDI COMMUNICATION - OK");
inline const QString WriteErrorText =
    QStringLiteral("Can't write to Wavestation - Press any key on Wavestation to continue... ");
inline const QString WriteErrorTitle = QStringLiteral("Write error");

// The messages-arrived handler of the synthesizer input: takes every queued message. Messages shorter
// than 6 bytes are dropped; one that arrives without its F0 (starting 42) gets it back; one of 6 bytes
// or more that starts with neither is dropped as well, so it never makes the dispatcher handle the
// previous message again.
void ReceiveSysexMessages(MidiioLib::MIDIInput& input);

// The device-inquiry reply `message`: its third byte is the synthesizer's global channel.
// The setup window's caption (MidiSetupCaption) says "MIDI OK - Korg WaveStation Glb Chn: " and the
// channel + 1, and with the main window open the channel becomes the global channel. A third byte above 15 is no
// channel: the caption then says "MIDI OK - Device Unknown" and the channel stays.
void ShowDeviceInquiryReply(const QByteArray& message);

// Routes `received` (F0 .. F7) by its function code (only Wavestation messages: byte 4 is 28). Bank dumps
// of a length other than their own, and single dumps shorter than theirs, change nothing: they are
// neither kept nor handled, so the bank or item held before stays, and the request waits on. A dump
// that answers none of the requests waiting (Ask) is handled as a dump the synthesizer sent
// by itself, and the requests wait on. A multiset bank that cannot be read answers nothing. A message the program sent itself (a bank
// it sent, taken in as if it had arrived) answers none of them, whatever it is.
// A message the synthesizer began (`beganMicros`, MIDIInput::currentBeganMicros; none when not
// known) before a request left is not that request's answer, which queues behind it: a write
// completed already in the input when the user wrote names no slot of that write, and is handled
// as the panel's own. At the program's end a confirmation is taken by its order alone.
void DispatchSysex(const QByteArray& received, MessageSource source = MessageSource::Synthesizer,
                   std::optional<int64_t> beganMicros = std::nullopt);

// Asks `request`: it waits in the list of pending requests for its own answer (its kind, bank and
// number) beside every request already waiting, its answer runs `request.answered`, and its bytes
// are sent; one under the dump-wait window
// is sent by that window, shown modally here (the call returns once it has closed; asked while the
// input's handler runs, by an answer, it is shown once the handling has returned), which closes
// when the request ends, before `request.ended` runs. Gives the request's handle; a write the
// stopped output cannot send waits for nothing and gives 0 (its `ended` never runs).
int Ask(const Request& request);

// The dump-wait window has handed its request to the output as message `message`: the silence of
// the requests under it counts from when that message has left on the cable.
void RequestsUnderWaitWindowSent(quint64 message);
// Whether the output message `message` has left on the cable (or never will).
bool RequestHasLeft(quint64 message);

// A dump request whose answer does what the same dump sent by the synthesizer by itself does: sent
// and not entered (PendingRequests.h names them and why).
void AskUnlisted(const QByteArray& functionBytes, const QByteArray& dataBytes);

// The limits of the requests waiting: a tick each second while one counts (tests call the tick
// instead of waiting). A message from the synthesizer holds a limit only while it may answer the
// request or began before the request left (PendingRequests.h).
inline constexpr int RequestSilenceTickMilliseconds = 1000;
QTimer& requestSilenceTimer();
void RequestSilenceTick();
// The cables changed (a piece came, a message completed, messages left): the limits look again.
void RequestsHeard();
// The timer stops once no request waiting counts a silence (its answer came, its window closed).
void StopSilenceWhenNoneCounts();

// What still runs, in one query (a check at the end of a round reads it): the requests waiting, each
// with what it asked and how long it waits, the records of the requests that ended last (how each
// ended, and the message that answered it), whether the dump-wait window is up and whether a
// wave-sequence upload runs. A dump request that lapsed runs no more: it is listed apart, since it
// still takes its answer should that come late (a late save still opens its dialog) until a later
// request for the same answer takes its place.
struct RunningRequests {
    std::vector<PendingRequest> waiting;
    std::vector<PendingRequest> mayStillBeAnswered;
    // Dump requests their askers ended whose answers are still to come (PendingRequests::answersOwed).
    std::vector<PendingRequest> answersOwed;
    std::deque<EndedRequest> ended;
    bool dumpWaitWindowUp = false;
    bool waveSequenceUpload = false;
    // Nothing runs: no request waits, no wait window is up and no upload runs.
    bool idle() const { return waiting.empty() && !dumpWaitWindowUp && !waveSequenceUpload; }
};
RunningRequests WhatRuns();

// The global channel or the MIDI output changed: the dump requests asked before it are answered on
// the old address, if ever, and end.
void MidiAddressChanged();

// The two status replies. A write's confirmation (`answer`) names the slot of the write it answers,
// as that slot stands now; none for anything else.
std::optional<WrittenSlot> ConfirmedWrite(const QByteArray& answer);
void ShowWriteError();

// An item file of the wrong length: "This file cannot be load as <title> data. <file> has <n> bytes!"
QString wrongFileSizeText(const QString& dialogTitle, const QString& fileName, qint64 length);
void ShowWrongFileSize(const QString& dialogTitle, const QString& fileName, qint64 length);

// The messages-arrived handler of the external keyboard input: each message goes to `output` on the
// play channel (unless "Midi Channel Thru" is ticked; system messages keep their status), with its
// velocity on the main window's progress bar.
void PassKeyboardThru(MidiioLib::MIDIInput& input, MidiioLib::MIDIOutput& output);

// Operations of windows and modules that the receive path and the bank handlers call but that
// belong to other parts of the program; each registers itself here, and an empty one is skipped.
struct ReceiveCallPoints {
    forms::CallPoint<void()> DecodeSystemSetupDump{"DecodeSystemSetupDump"}; // the global settings window
    // The multiset editor's decode of the bank kept: whether it could read it.
    forms::CallPoint<bool()> ParseMultisetEX{"ParseMultisetEX"};
    forms::CallPoint<bool()> ParseMultisetAD{"ParseMultisetAD"};
    forms::CallPoint<bool()> ParseMultisetSR{"ParseMultisetSR"};
    forms::CallPoint<void()> ListMultisetNamesSR{"ListMultisetNamesSR"};
    forms::CallPoint<void()> MicroTuneDumpArrived{"MicroTuneDumpArrived"};        // the micro-tune window decodes SystemDumpData
};
ReceiveCallPoints& receiveCallPoints();

// The windows a request shows and closes: the window registry installs them as it is made, so the
// receive path reaches windows through these only.
struct RequestWindowCallPoints {
    // The dump-wait window, modal, for the request given; it sends that request.
    forms::CallPoint<void(const Request&)> ShowDumpWait{"ShowDumpWait"};
    forms::CallPoint<void()> CloseDumpWait{"CloseDumpWait"};
    forms::CallPoint<void()> CloseWriteHint{"CloseWriteHint"};                   // the SR's "press YES" hint
    forms::CallPoint<bool()> DumpWaitShown{"DumpWaitShown"};                     // whether it is up
};
RequestWindowCallPoints& requestWindowCallPoints();

} // namespace velmora
