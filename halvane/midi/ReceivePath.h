#pragma once

#include "platform/forms/CallPoint.h"
#include "halvane/data/GlobalRecord.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace MidiioLib {
class MIDIInput;
}

// Everything the X3 sends arrives at the SysEx input of the MIDI window. The receive path joins the
// chunks the port delivers into whole messages and hands each one to the device-inquiry handler, to
// a running bank pull, or to the dispatcher, which acts on the message's function byte. File loaders
// feed the dispatcher too: they put a file's content into X3ReceivedMessage and call X3DispatchSysex.
//
// The decisions are plain functions over byte strings (collecting, parsing the inquiry reply,
// choosing what a message does); the handlers at the end of this header apply them to the program's
// state and windows.
namespace halvane {

// ---------------------------------------------------------------------------------------------
// Collecting chunks

struct X3ChunkResult {
    enum class Kind {
        PassedOver, // nothing to do: a short message, a stray piece, or a tiny complete message
        Collected,  // kept as the start or middle of a message
        Complete,   // `message` is a whole message
    };
    Kind kind = Kind::PassedOver;
    QByteArray message;
};

// Takes one chunk as the input port delivers it (a short message gives an empty chunk).
// - A chunk that ends with F7 completes the pending message, whatever its own length: the end of a
//   long dump may arrive as a piece of a few bytes.
// - With nothing pending, a complete message of 5 bytes or fewer is passed over.
// - A chunk that does not end with F7 is collected when it starts a message (F0) or continues a
//   pending one; a piece that belongs to no message is passed over.
// - A chunk that starts with F0 while a message is pending begins a new message: the unfinished one
//   lost its end and is dropped, so two messages are never joined into one corrupt dump.
X3ChunkResult X3CollectChunk(QByteArray& pending, const QByteArray& chunk);

// The receive window's bar counts collected bytes in hundreds. When the next value would pass the
// maximum the bar starts again from 1500 (from 0 when the maximum is not above 1500), and it never
// goes past its maximum.
int X3AdvanceReceiveBar(int value, int maximum, qsizetype chunkLength);

// ---------------------------------------------------------------------------------------------
// The device-inquiry reply: F0 7E cc 06 02 42 35 00 mm 00 r1 r2 s1 s2 F7

struct X3DeviceInquiryInfo {
    QString modelText;                   // the MIDI window's frame caption
    std::optional<QString> channelLabel; // `LabelGlb`; none leaves the label as it is
    std::optional<int> globalChannel;    // X3GlobalChannel; none leaves the channel as it is
};

// "Korg X3-Series: X3R ROM 1.0 Soft Ver.2.1" and the channel for an X3-family reply; "Device Unkown"
// and "Midi Port Access" for a reply from another maker. The channel (byte 3) is taken only from an
// X3-family reply and only when it is 0..15. None for a Korg reply too short to hold the versions:
// such a reply changes nothing.
std::optional<X3DeviceInquiryInfo> X3ParseDeviceInquiryReply(const QByteArray& reply);

// The MIDI window's port labels and the SysEx ports' tags, named after the first 10 characters of
// the model text.
struct X3PortNames {
    QString labelIn;
    QString tagIn;
    QString labelOut;
    QString tagOut;
};
X3PortNames X3PortNamesForModel(const QString& modelText);

// ---------------------------------------------------------------------------------------------
// The dispatcher's decision for one complete message

// Texts of the receive window's options that its reports quote.
inline const QString X3ReceiveAllOptionCaption = QStringLiteral("All Global, Drums, Combis, Programs.");
inline const QString X3ReceiveProgramBanksCaption = QStringLiteral("All Program Bank Data");
inline const QString X3ReceiveCombinationBanksCaption = QStringLiteral("All Combination Bank Data");

// Kinds of X3RequestBank and of the raw-data saver that the dispatcher uses.
constexpr int kX3BankKindCombinationBanks = 3;
constexpr int kX3BankKindGlobal = 8;
constexpr int kX3RawKindAllData = 0;
constexpr int kX3RawKindSequencer = 1;

struct X3DispatchContext {
    // The message is the answer a receive run awaits (X3DispatchSysex sets it for nothing else): it
    // is reported in the receive window and ends the run, or asks for the chain's next step.
    bool receiveRunActive = false;
    bool receiveChainAll = false; // that answer belongs to the chained receive
    int globalChannel = 0;
    QByteArray accumulator; // X3DumpAccumulator before the message
};

// What one message does. Fields left empty change nothing.
struct X3DispatchOutcome {
    int function = -1; // byte 5; -1 for a message shorter than 5 bytes

    // Status texts.
    std::optional<QString> mainStatusFirst; // AMAIN.Stat(0) before the message is acted on
    std::optional<QString> mainStatus;      // AMAIN.Stat(0)
    std::optional<QString> replyStatus;   // AMAIN.Stat(1)
    std::optional<QString> receiveStatus; // the receive window's status panel
    std::optional<QString> receiveCounter;
    bool receiveBarToZero = false;
    bool enableReceiveExit = false; // also ends the receive run: its last reply is in
    bool endReceiveRun = false;

    // Data received.
    std::optional<QByteArray> program;          // becomes X3CurrentProgram and is applied to the editors
    std::optional<QByteArray> combination;      // becomes X3CurrentCombination and is applied
    std::optional<X3BankPair> programBanks;     // banks A and B
    std::optional<X3BankPair> combinationBanks; // banks A and B
    std::optional<X3GlobalRecord> global;
    std::optional<X3DrumEntries> drums;
    std::optional<X3CardNames> cardNames;
    std::optional<QByteArray> lastBankDump; // X3LastBankDump
    std::optional<QByteArray> accumulator;  // the new X3DumpAccumulator
    // The collected dump offered for saving as a raw file of this kind (all data or sequencer);
    // the accumulator is emptied afterwards.
    std::optional<int> saveRawKind;
    std::optional<QByteArray> saveRawData;

    // What is asked of others.
    std::optional<int> requestBankKind;  // X3RequestBank
    std::optional<QByteArray> send;      // a message to send as it is
    std::optional<int> editMode;         // the edit mode the X3 reported (taken, not sent back)
    std::optional<int> reportedModeByte; // the X3's mode message: its mode byte
    bool emptiesReceivedMessage = false; // a status reply: X3ReceivedMessage is emptied
};

X3DispatchOutcome X3DecideDispatch(const QByteArray& message, const X3DispatchContext& context);

// ---------------------------------------------------------------------------------------------
// Calls into windows that other parts of the program own. Each stays empty until its window or
// module installs it; an empty hook is skipped.

struct X3ReceiveHooks {
    // The bank pull takes the complete message in X3ReceivedMessage while a bank pull runs.
    forms::CallPoint<void()> bankPull{"bankPull"};
    // The receive window is loaded: the run's reports change its progress in the state
    // (ReceiveProgress), which the window draws, and its time limit (X3Handshake) counts again.
    bool receiveWindowLoaded = false;
    // The one way a record reaches the editors, without sending. When empty the record's name and
    // effect block still become current.
    forms::CallPoint<void(const QByteArray& record)> applyProgramRecord{"applyProgramRecord"};
    forms::CallPoint<void(const QByteArray& record)> applyCombinationRecord{"applyCombinationRecord"};
    // The zones window's key and velocity learning, while that window is loaded.
    forms::CallPoint<void(int note, int velocity)> zonesLearn{"zonesLearn"};
};

X3ReceiveHooks& x3ReceiveHooks();

// What arrived, told to the procedures that take it: the receive path never calls a procedure
// itself. Installed as the program starts (installProcedureCalls).
struct X3ReceiveNews {
    // A dump brought the drum kits: the kit starting at drum entry `firstEntry` becomes the one
    // edited, within the batch that tells the kits.
    forms::CallPoint<void(int firstEntry)> drumKitArrived{"drumKitArrived"};
    // The X3 reported the edit mode it is in: Halvane edits in it and does not tell the X3 back.
    forms::CallPoint<void(int mode)> editModeReported{"editModeReported"};
};

X3ReceiveNews& x3ReceiveNews();

// ---------------------------------------------------------------------------------------------
// Handlers

// The message event of the SysEx input: drains the port's queue message by message, then hands a
// note-on on the X3's global channel to the zones window's learning.
void X3DrainSysexInput(MidiioLib::MIDIInput& input);

// The channel message an input delivered last: a note-on with a velocity on the X3's global
// channel teaches the zones window, while it is loaded, its next edge.
void X3TeachZones(int status, int data1, int data2);

// One chunk from the SysEx input, which began to arrive at `began` (MIDIInput::currentBeganMicros).
// While the start-up runs, chunks are kept and handled after it has returned (X3HandleDeferredSysex).
void X3HandleIncomingSysex(const QByteArray& chunk, qint64 began);
// The input's report of `bytes` more of a message still arriving: the receive window's bar and
// counter move (and its reply limit is renewed) as they do for a collected chunk.
void X3HandleSysexProgress(qsizetype bytes);
// Handles the chunks kept while the start-up ran.
void X3HandleDeferredSysex();

// MIDI_IOI.DeviceInq: takes the model and the global channel from the reply in X3ReceivedMessage.
void X3HandleDeviceInquiryReply();

// Whether `message` is the dump that answers the request of `awaitedKind` (X3RequestBank's kinds;
// 0, nothing asked for yet, is answered by nothing).
bool X3AnswersReceiveRun(const QByteArray& message, int awaitedKind);

// Acts on the message in X3ReceivedMessage by its function byte. During a receive run only the
// answer to the run's last request reports in the receive window and ends or continues the run.
void X3DispatchSysex();

// What the callers of LoadProgramFile and LoadCombinationFile do with the bytes: they become the
// message being handled and go through the dispatcher, which takes a program dump (40) or a
// combination dump (49) of the exact length as the current item and ignores anything else. The
// editor is asked to redisplay. False, and nothing done, for empty bytes (the user cancelled).
bool X3DispatchItemFile(const QByteArray& bytes);

// Acts on the message in X3ReceivedMessage as on any message no transfer takes: X3DispatchSysex,
// then a status reply or other short message is echoed on the main window's status bar.
void X3DispatchAndEcho();

// The mode byte of the X3's mode message (F0 42 3g 35 4E mm 00 F7); nothing for any other message.
std::optional<int> X3ReportedMode(const QByteArray& message);

// The least of ApplyProgramRecord / ApplyCombinationRecord that holds until the editors exist: the
// record's name and its effect block become current.
void X3TakeProgramRecord(const QByteArray& record);
void X3TakeCombinationRecord(const QByteArray& record);
// A record into the editors without sending: through the editors' hook when it is installed,
// otherwise the least form above.
void X3ApplyProgramRecord(const QByteArray& record);
void X3ApplyCombinationRecord(const QByteArray& record);

} // namespace halvane
