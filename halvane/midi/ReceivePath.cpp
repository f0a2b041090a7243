/*
 * Turns the byte chunks that arrive at the SysEx input into whole messages and carries their
 * contents into the program's state. X3DrainSysexInput takes chunks off the input's queue,
 * X3HandleIncomingSysex joins them in X3PendingSysex, and a whole message goes to the inquiry
 * handler, a running bank pull or the dispatcher. Deciding is kept apart from doing:
 * X3DecideDispatch fills an X3DispatchOutcome from the message and a small context, and
 * applyOutcome then stores the data, announces the changes and sends the next request. While a
 * message is handled it sits in X3ReceivedMessage, where the handlers read it.
 */
#include "halvane/midi/ReceivePath.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/NameTables.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/data/ProgramParameterChange.h"
#include "halvane/files/FileSaving.h"
#include "halvane/files/FileWriter.h"
#include "halvane/midi/CrossingEdits.h"
#include "halvane/midi/SysexEcho.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Handshake.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3OwedAnswers.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "platform/files/WholeFile.h"
#include "platform/forms/InputHandling.h"
#include "platform/midi/MidiPorts.h"

#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <iterator>
#include <optional>
#include <utility>

namespace halvane {

namespace {

constexpr quint8 kReceivePathSysexStart = 0xF0;
constexpr quint8 kReceivePathSysexEnd = 0xF7;
// With nothing pending, complete messages up to this length are passed over.
constexpr qsizetype kLongestIgnoredMessage = 5;

// The device-inquiry reply, offsets counted from 0.
constexpr qsizetype kInquiryUniversalOffset = 1; // 7E
constexpr qsizetype kInquiryChannelOffset = 2;
constexpr qsizetype kInquiryMakerOffset = 5;  // 42 Korg
constexpr qsizetype kInquirySeriesOffset = 6; // 35 X3 series
constexpr qsizetype kInquiryMemberOffset = 8;
constexpr qsizetype kInquiryRomMajorOffset = 10;
constexpr qsizetype kInquiryRomMinorOffset = 11;
constexpr qsizetype kInquirySoftMajorOffset = 12;
// The highest offset the parser reads, so a Korg reply has to be at least 14 bytes long.
constexpr qsizetype kInquirySoftMinorOffset = 13;
constexpr quint8 kUniversalMessage = 0x7E;
constexpr quint8 kKorg = 0x42;
constexpr quint8 kX3Series = 0x35;
constexpr qsizetype kModelPartLength = 10;

// The mode message: byte 6 is the X3's mode.
constexpr qsizetype kModeMessageLength = 8;
// Counted from 0, so this is the sixth byte of the message.
constexpr qsizetype kModeOffset = 5;
constexpr int kX3ModeSequencer = 4;

// Messages up to this length are echoed on the status bar when they have been handled.
constexpr qsizetype kLongestEchoedMessage = 10;

// The zones window's entry in WindowLoadedFlags, and the note-on that teaches it.
constexpr int kZonesWindowEntry = 20;
constexpr int kNoteOn = 0x90;

// The cast matters where char is signed: F7 would otherwise read as -9 and never equal the
// constants above. The offset is not checked here, so callers test the size first.
quint8 byteAt(const QByteArray& bytes, qsizetype offset) {
    return static_cast<quint8>(bytes[offset]);
}

bool endsWithSysexEnd(const QByteArray& bytes) {
    return !bytes.isEmpty() && byteAt(bytes, bytes.size() - 1) == kReceivePathSysexEnd;
}

bool startsWithSysexStart(const QByteArray& bytes) {
    return !bytes.isEmpty() && byteAt(bytes, 0) == kReceivePathSysexStart;
}

QString recordName(const QByteArray& record) {
    return QString::fromLatin1(record.left(kX3NameLength));
}

// Both parts are printed as plain decimal numbers with no padding: bytes 1 and 5 give "1.5".
QString versionText(const QByteArray& reply, qsizetype majorOffset, qsizetype minorOffset) {
    return QString::number(byteAt(reply, majorOffset)) + "." + QString::number(byteAt(reply, minorOffset));
}

// A number outside the table gives an empty string, so the model text then ends its series part
// with "X3-Series: " and no name.
QString memberName(int member) {
    static const char* const names[] = {"X3", "X3R", "X2", "N364", "N264"};
    if (member < 0 || member >= int(std::size(names))) return {};
    return QString::fromLatin1(names[member]);
}

// The two bank rows share their handling; only the texts and the next step of the chain differ.
void decideBankDump(const QByteArray& message, const X3DispatchContext& context, bool programs,
                    X3DispatchOutcome& outcome) {
    const auto banks = programs ? X3UnpackProgramBanksDump(message) : X3UnpackCombinationBanksDump(message);
    if (!banks) {
        // Cut short (or damaged): as the run's answer it is reported in the receive window, and the
        // run ends; outside a run it changes nothing.
        if (!context.receiveRunActive) return;
        // Only the program row writes the counter, as in "15000 !?!". The combination row leaves
        // it unset, and reportToReceiveWindow then keeps the count that is already shown.
        if (programs) {
            outcome.receiveStatus = QStringLiteral(" Program Bank data incomplete!");
            outcome.receiveCounter = QString::number(message.size()) + " !?!";
        } else {
            outcome.receiveStatus = QStringLiteral(" Combination Bank data incomplete!");
        }
        // No next request is set on this path, so a damaged dump also stops a receive-all chain.
        outcome.enableReceiveExit = true;
        outcome.endReceiveRun = true;
        return;
    }
    outcome.lastBankDump = message;
    (programs ? outcome.programBanks : outcome.combinationBanks) = *banks;
    if (context.receiveRunActive) {
        outcome.receiveBarToZero = true;
        outcome.receiveCounter = QString::number(message.size()) + " OK";
        outcome.receiveStatus =
            (programs ? X3ReceiveProgramBanksCaption : X3ReceiveCombinationBanksCaption) + " received!";
    }
    // In a receive-all run each dump asks for the next: program banks lead to combination banks,
    // and these to the global data, whose case ends the run. The run must stay open here, because
    // X3DispatchSysex accepts an answer as the run's own only while the run is active.
    if (context.receiveChainAll) {
        outcome.requestBankKind = programs ? kX3BankKindCombinationBanks : kX3BankKindGlobal;
    } else if (context.receiveRunActive) {
        outcome.enableReceiveExit = true;
        outcome.endReceiveRun = true;
    }
}

// A sequencer or all-data dump: collected, and during a receive run offered for saving at once.
void decideWholeDump(const QByteArray& message, const X3DispatchContext& context, int rawKind,
                     const QString& text, X3DispatchOutcome& outcome) {
    // Works on a copy, since the context is read-only; the new contents reach the state through
    // outcome.accumulator.
    QByteArray accumulator = context.accumulator;
    X3CollectWholeDump(accumulator, message);
    // During a run the collected bytes move to the save step and the accumulator goes back empty,
    // so the next dump does not start with old bytes. The counter has to be taken before the
    // clear. Outside a run the bytes stay collected. saveRawKind and saveRawData are set together,
    // because applyOutcome reads the data whenever a kind is present.
    if (context.receiveRunActive) {
        outcome.receiveStatus = text;
        outcome.receiveCounter = QString::number(accumulator.size());
        outcome.enableReceiveExit = true;
        outcome.endReceiveRun = true;
        outcome.saveRawKind = rawKind;
        outcome.saveRawData = accumulator;
        accumulator.clear();
    }
    outcome.accumulator = accumulator;
}

} // namespace

// Joins chunks into one message. A chunk F0 .. without F7 is put in `pending` and reported as
// Collected; a later chunk ending in F7 yields Complete with both parts joined, and `pending` is
// empty again. A default result means that the chunk was passed over and nothing changed beyond a
// possible clearing of `pending`.
X3ChunkResult X3CollectChunk(QByteArray& pending, const QByteArray& chunk) {
    using Kind = X3ChunkResult::Kind;
    if (chunk.isEmpty()) return {};
    // A new start byte means the message before it will not be completed; without the clear its
    // bytes would be glued to the front of the new one.
    if (startsWithSysexStart(chunk)) pending.clear();
    if (endsWithSysexEnd(chunk)) {
        // The length test applies only with nothing pending: a two-byte tail still completes a
        // long message, while a lone five-byte message is passed over and a six-byte one is taken.
        if (pending.isEmpty() && chunk.size() <= kLongestIgnoredMessage) return {};
        X3ChunkResult result{Kind::Complete, pending + chunk};
        pending.clear();
        return result;
    }
    // Bytes from the middle of a message whose start was not collected are dropped.
    if (pending.isEmpty() && !startsWithSysexStart(chunk)) return {};
    pending.append(chunk);
    return {Kind::Collected, {}};
}

// Moves the bar one step per full 100 bytes; a chunk under 100 bytes does not move it, and the
// remainder is not carried over. With maximum 2000, value 1995 and 1000 bytes, 2005 is too far, so
// the bar falls back to 1500 + 10 = 1510. With maximum 300, value 295 and the same chunk, it
// restarts at 0 + 10 = 10.
int X3AdvanceReceiveBar(int value, int maximum, qsizetype chunkLength) {
    // Limited to the maximum before the cast, so a very long chunk cannot overflow the int.
    const int step = static_cast<int>(qMin<qsizetype>(chunkLength / 100, maximum));
    constexpr int kRestart = 1500;
    int next = value + step;
    if (next > maximum) next = (maximum > kRestart ? kRestart : 0) + step;
    // A restart can itself overshoot: maximum 1600 and step 200 give 1700, which is cut to 1600.
    // The inner qMax keeps the upper bound from falling below the lower one, which qBound
    // requires.
    return qBound(0, next, qMax(maximum, 0));
}

// Gives nothing when the reply is too short to read: six bytes are enough to see the maker, but a
// Korg reply needs all 14. Another maker's reply still gives texts for the labels, with no
// channel.
std::optional<X3DeviceInquiryInfo> X3ParseDeviceInquiryReply(const QByteArray& reply) {
    if (reply.size() <= kInquiryMakerOffset) return std::nullopt;
    X3DeviceInquiryInfo info;
    if (byteAt(reply, kInquiryMakerOffset) != kKorg) {
        info.modelText = QStringLiteral("Device Unkown");
        info.channelLabel = QStringLiteral("Midi Port Access");
        return info;
    }
    if (reply.size() <= kInquirySoftMinorOffset) return std::nullopt;
    const bool x3Series = byteAt(reply, kInquirySeriesOffset) == kX3Series;
    info.modelText = QStringLiteral("Korg ");
    if (x3Series) info.modelText += "X3-Series: " + memberName(byteAt(reply, kInquiryMemberOffset));
    // With member 1, ROM bytes 1 and 5 and software bytes 2 and 3 the whole text is "Korg
    // X3-Series: X3R ROM 1.5 Soft Ver.2.3".
    info.modelText += " ROM " + versionText(reply, kInquiryRomMajorOffset, kInquiryRomMinorOffset) +
                      " Soft Ver." + versionText(reply, kInquirySoftMajorOffset, kInquirySoftMinorOffset);
    const int channel = byteAt(reply, kInquiryChannelOffset);
    // The channel is kept as 0 to 15 but shown as 1 to 16: byte 2 is stored as 2 and labelled
    // "Global Chn: 3". A higher value is no single channel, so globalChannel stays unset and the
    // caller keeps the one it has.
    if (x3Series && channel <= 15) {
        info.globalChannel = channel;
        info.channelLabel = "Global Chn: " + QString::number(channel + 1);
    }
    return info;
}

// Only the first ten characters of the model go into the names, so "Korg X3-Series: X3R ..." gives
// "Midi IN - Korg X3-Se".
X3PortNames X3PortNamesForModel(const QString& modelText) {
    const QString model = modelText.left(kModelPartLength);
    return {"Midi IN - " + model, "MIDI IN - Sysex  - " + model, "Midi out - " + model,
            "MIDI OUT - Sysex  - " + model};
}

// The size is compared before any byte is read, and it must match exactly: a message with the same
// function code but another length reports no mode. The value is the raw byte; X3DecideDispatch
// gives it its meaning.
std::optional<int> X3ReportedMode(const QByteArray& message) {
    if (message.size() != kModeMessageLength || byteAt(message, kX3FunctionOffset) != X3FunctionCode::ModeChange)
        return std::nullopt;
    return byteAt(message, kModeOffset);
}

// Each field left unset in the outcome means "leave that part of the state alone". A dump that its
// unpacker rejects therefore changes nothing, except that a bank dump answering a receive run
// reports the failure and ends the run. Texts in replyStatus go to status field 1, those in
// mainStatus to field 0.
X3DispatchOutcome X3DecideDispatch(const QByteArray& message, const X3DispatchContext& context) {
    X3DispatchOutcome outcome;
    if (message.size() < 5) return outcome;
    outcome.function = byteAt(message, kX3FunctionOffset);
    switch (outcome.function) {
    case X3StatusReply::WriteCompleted:
        // Emptying the stored message also makes the length test in X3DispatchAndEcho pass, so
        // status replies are echoed when echoing is switched on.
        outcome.emptiesReceivedMessage = true;
        outcome.replyStatus = QStringLiteral(" WRITE COMPLETED");
        break;
    case X3StatusReply::DataReceived:
        outcome.emptiesReceivedMessage = true;
        outcome.replyStatus = QStringLiteral(" X3 - Received OK");
        break;
    case X3StatusReply::Error:
        outcome.emptiesReceivedMessage = true;
        outcome.replyStatus = QStringLiteral(" Error");
        break;
    case X3ProgramDump::Function:
        if (const auto program = X3UnpackProgramDump(message)) {
            outcome.program = *program;
            outcome.mainStatus = " PRG : " + recordName(*program) + " - received!";
        }
        break;
    case X3CombinationDump::Function:
        if (const auto combination = X3UnpackCombinationDump(message)) {
            outcome.combination = *combination;
            outcome.mainStatus = " CMB : " + recordName(*combination) + " - received!";
        }
        break;
    case X3CardNamesDump::MultisoundFunction:
        if (const auto names = X3UnpackCardNames(message)) {
            outcome.cardNames = *names;
            outcome.mainStatus = QStringLiteral(" PCM CARD Multisound Names received!");
        }
        break;
    case X3CardNamesDump::DrumSoundFunction:
        // The drum names come first; the multisound names are asked for next.
        if (const auto names = X3UnpackCardNames(message)) {
            outcome.mainStatusFirst = QStringLiteral(" PCM CARD Drum Names received!");
            outcome.cardNames = *names;
            outcome.send = X3DumpRequest(context.globalChannel, X3RequestCode::CardMultisoundNames);
            outcome.mainStatus = QStringLiteral(" Requesting CARD PCM Multisound Names...");
        }
        break;
    case X3SequencerDump::Function:
        decideWholeDump(message, context, kX3RawKindSequencer, QStringLiteral("Sequencer Data received!"),
                        outcome);
        break;
    // The first of two parts is only collected, with no text and no end of the run. The case below
    // continues from the accumulator stored here and is the one that offers the data for saving.
    case X3AllDataDump::FirstPartFunction: {
        QByteArray accumulator = context.accumulator;
        X3CollectWholeDump(accumulator, message);
        outcome.accumulator = accumulator;
        break;
    }
    case X3AllDataDump::SecondPartFunction:
        decideWholeDump(message, context, kX3RawKindAllData, QStringLiteral("X3 - ALL Data received!"),
                        outcome);
        break;
    case X3ProgramBanksDump::Function:
        decideBankDump(message, context, true, outcome);
        break;
    case X3CombinationBanksDump::Function:
        decideBankDump(message, context, false, outcome);
        break;
    case X3FunctionCode::ModeChange: {
        const std::optional<int> mode = X3ReportedMode(message);
        if (!mode) break;
        outcome.reportedModeByte = *mode;
        // Modes 0 and 1 select combination editing, 2 and 3 program editing. Mode 4 only shows a
        // text, and higher values are stored in reportedModeByte without further effect.
        if (*mode < 2)
            outcome.editMode = X3EditModes::Combination;
        else if (*mode <= 3)
            outcome.editMode = X3EditModes::Program;
        else if (*mode == kX3ModeSequencer)
            outcome.replyStatus = QStringLiteral(" Sequencer Mode Not Supported!");
        break;
    }
    case X3GlobalDump::Function:
        if (const auto global = X3UnpackGlobalDump(message)) {
            outcome.global = *global;
            if (context.receiveRunActive) {
                outcome.receiveBarToZero = true;
                // Set to an empty string rather than left unset: this clears the counter in the
                // window, where an unset one would keep the old count.
                outcome.receiveCounter = QString();
                outcome.enableReceiveExit = true;
                outcome.endReceiveRun = true;
                outcome.receiveStatus = X3ReceiveAllOptionCaption + " received!";
            } else {
                outcome.mainStatus = QStringLiteral(" Global Setup received!");
            }
        }
        break;
    case X3DrumKitsDump::Function:
        if (const auto drums = X3UnpackDrumKitsDump(message)) {
            outcome.lastBankDump = message;
            outcome.drums = *drums;
            const QString text = QStringLiteral(" Drum Kits Data received!");
            if (context.receiveRunActive) {
                outcome.receiveBarToZero = true;
                outcome.receiveCounter = QString::number(message.size()) + " OK";
                outcome.receiveStatus = text;
            } else {
                outcome.mainStatus = text;
            }
            // The chain goes on with the global data, and the global dump's case ends the run.
            if (context.receiveChainAll) outcome.requestBankKind = kX3BankKindGlobal;
        }
        break;
    default:
        break;
    }
    return outcome;
}

// One shared object, built on first use. The function hooks may be empty, so the code here tests
// each before calling it.
X3ReceiveHooks& x3ReceiveHooks() {
    static X3ReceiveHooks hooks;
    return hooks;
}

X3ReceiveNews& x3ReceiveNews() {
    static X3ReceiveNews news;
    return news;
}

namespace {

// When the message collected in X3PendingSysex began to arrive.
qint64& pendingSysexBegan() {
    // Not reset when a message completes: X3HandleIncomingSysex overwrites it as soon as a chunk
    // arrives with nothing pending.
    static qint64 began = -1;
    return began;
}

// Chunks that arrived while the start-up ran, each with when it began to arrive.
QList<std::pair<QByteArray, qint64>>& deferredChunks() {
    static QList<std::pair<QByteArray, qint64>> chunks;
    return chunks;
}

void setMainStatus(int field, const QString& text) {
    X3ShowStatus(field, text);
}

// Collected bytes move the receive window's bar (in hundreds) and its byte counter.
void showReceiveProgress(qsizetype chunkLength) {
    if (!x3ReceiveHooks().receiveWindowLoaded) return;
    X3TransferProgress& progress = state().ReceiveProgress;
    progress.barValue = X3AdvanceReceiveBar(progress.barValue, progress.barMaximum, chunkLength);
    // Adds to the number in the text: "15000" and 400 bytes give "15400". A finished dump's "15000
    // OK" does not convert and counts as 0, so the next dump of a chain starts its own count.
    progress.counter = QString::number(progress.counter.toLongLong() + chunkLength);
    stateChanges().changed(X3StateChange::Transfers);
    X3ReceiveRunReported();
}

void storeCardNames(const X3CardNames& names) {
    X3NameTables& tables = state().nameTables;
    const bool multisounds = names.function == X3CardNamesDump::MultisoundFunction;
    const QString path =
        X3ProgramFile(QString::fromLatin1(multisounds ? kX3MultisoundCardFile : kX3DrumSoundCardFile));
    // The names that arrived serve this run as the file holds them, written or not.
    const QByteArray text = X3CardNameFileText(names.names);
    const bool written = files::writeWholeFile(path, text);
    if (multisounds)
        tables.MultisoundNames = BuildMultisoundNames(X3CardNamesInText(text));
    else
        tables.DrumSoundNames = BuildDrumSoundNames(X3CardNamesInText(text));
    // The windows that name card sounds name them now.
    stateChanges().changed(X3StateChange::CardNames);
    // Reported last, when the tables are rebuilt and the windows told, so a failed write does not
    // hold up the use of the names.
    if (!written) X3ShowOwnFileNotWritten(path);
}

void reportToReceiveWindow(const X3DispatchOutcome& outcome) {
    if (!x3ReceiveHooks().receiveWindowLoaded) return;
    X3TransferProgress& progress = state().ReceiveProgress;
    // The copy lets the change be announced only when a field really differs. A dump taken outside
    // a run sets none of these fields and passes without a redraw.
    const X3TransferProgress before = progress;
    if (outcome.receiveBarToZero) progress.barValue = 0;
    if (outcome.receiveCounter) progress.counter = *outcome.receiveCounter;
    if (outcome.receiveStatus) progress.status = *outcome.receiveStatus;
    if (outcome.enableReceiveExit) progress.exitEnabled = true;
    if (progress != before) stateChanges().changed(X3StateChange::Transfers);
    // Counts as a report from the run even if the new text equals the old one, unlike the
    // announcement above.
    if (outcome.receiveCounter || outcome.receiveStatus) X3ReceiveRunReported();
    if (outcome.enableReceiveExit) X3ReceiveRunEnded();
}

void storeOutcome(const X3DispatchOutcome& outcome) {
    HalvaneState& s = state();
    // The windows that show what arrived redraw once, when all of it is stored.
    const forms::StateChanges::Batch oneRedraw(stateChanges());
    if (outcome.emptiesReceivedMessage) s.X3ReceivedMessage.clear();
    if (outcome.mainStatusFirst) setMainStatus(0, *outcome.mainStatusFirst);
    if (outcome.replyStatus) setMainStatus(1, *outcome.replyStatus);

    if (outcome.program) {
        s.X3CurrentProgram = *outcome.program;
        // The X3 applied an edit that crossed the dump after it put the dump together.
        for (const QByteArray& edit : X3EditsCrossingTheDump(X3EditedBuffer::Program))
            X3ApplyProgramEdit(s.X3CurrentProgram, edit);
        // Must follow the loop over the edits: the name and the effect block are taken from the
        // record as it stands now, and would lack the crossing edits if taken earlier.
        X3ApplyProgramRecord(s.X3CurrentProgram);
    }
    if (outcome.combination) {
        s.X3CurrentCombination = *outcome.combination;
        for (const QByteArray& edit : X3EditsCrossingTheDump(X3EditedBuffer::Combination))
            X3ApplyCombinationEdit(s.X3CurrentCombination, edit);
        X3ApplyCombinationRecord(s.X3CurrentCombination);
        stateChanges().changed(X3StateChange::Combination);
    }
    if (outcome.cardNames) storeCardNames(*outcome.cardNames);
    if (outcome.lastBankDump) s.X3LastBankDump = *outcome.lastBankDump;
    // Element 0 holds bank A and element 1 bank B; the combination banks below use the same order.
    if (outcome.programBanks) {
        s.programBanks.setBankBytes(X3ProgramBanks::A, (*outcome.programBanks)[0]);
        s.programBanks.setBankBytes(X3ProgramBanks::B, (*outcome.programBanks)[1]);
        stateChanges().changed(X3StateChange::ProgramBanks);
    }
    if (outcome.combinationBanks) {
        s.combinationBanks.setBankBytes(X3CombinationBanks::A, (*outcome.combinationBanks)[0]);
        s.combinationBanks.setBankBytes(X3CombinationBanks::B, (*outcome.combinationBanks)[1]);
        stateChanges().changed(X3StateChange::CombinationBanks);
    }
    if (outcome.global) {
        s.X3CurrentGlobal = *outcome.global;
        stateChanges().changed(X3StateChange::Global);
    }
    if (outcome.drums) {
        // The kits and the kit to edit change together: the windows that show them show both once.
        const forms::StateChanges::Batch batch(stateChanges());
        s.drumEntries = *outcome.drums;
        // The X3 applied an edit that crossed the dump after it put the dump together.
        for (const QByteArray& edit : X3EditsCrossingTheDump(X3EditedBuffer::DrumKits))
            X3ApplyDrumKitsEdit(s.drumEntries, edit);
        stateChanges().changed(X3StateChange::DrumKits);
        x3ReceiveNews().drumKitArrived(X3DrumKitAfterDump(s.CurrentProgramBank));
    }
    if (outcome.reportedModeByte) s.X3ReportedModeByte = *outcome.reportedModeByte;
    if (outcome.editMode) x3ReceiveNews().editModeReported(*outcome.editMode);
    // A present but empty value clears the accumulator, which is how a saved dump is removed; an
    // unset one leaves the collected bytes in place.
    if (outcome.accumulator) s.X3DumpAccumulator = *outcome.accumulator;

    reportToReceiveWindow(outcome);
    // Comes after the window has its last text. The dispatcher never sets endReceiveRun together
    // with requestBankKind, so a run either ends here or goes on with the request at the bottom,
    // sent once this message's data is stored.
    if (outcome.endReceiveRun) X3TransferEnds(X3TransferKind::ReceiveRun);
    if (outcome.mainStatus) setMainStatus(0, *outcome.mainStatus);
    if (outcome.send) X3SendOrHold(*outcome.send, X3Sender::DumpRequest);
    if (outcome.requestBankKind) X3RequestBank(*outcome.requestBankKind);
}

void applyOutcome(const X3DispatchOutcome& outcome) {
    // The batch inside storeOutcome ends with this call, which lets the windows redraw ahead of
    // the dialog. The lambda takes copies of the data and the kind, because the outcome is gone by
    // the time it runs.
    storeOutcome(outcome);
    // The save dialog waits for the user: the windows show what arrived before it opens, and it
    // opens once the input's handling has returned, with the dump that asked for it.
    if (outcome.saveRawKind)
        forms::afterInputHandling([data = *outcome.saveRawData, kind = *outcome.saveRawKind] {
            SaveRawSysexFile(data, kind);
        });
}

// A complete message, which began to arrive at `began`, goes to the inquiry handler, the bank pull
// or the dispatcher.
void handleCompleteMessage(const QByteArray& message, qint64 began) {
    HalvaneState& s = state();
    const X3ReceiveHooks& hooks = x3ReceiveHooks();
    // The inquiry handler and the dispatcher take no argument and read the message from here, so
    // it has to be stored before the branches below and is cleared after them.
    s.X3ReceivedMessage = message;
    X3MessageFromTheX3(message, began);
    // Offset 1 can be read without a size test: X3CollectChunk completes a message either from a
    // single chunk of at least six bytes or from a pending part plus a non-empty chunk, which
    // makes two bytes or more.
    if (byteAt(message, kInquiryUniversalOffset) == kUniversalMessage) {
        // A receive run or a transmission waits for it to start.
        X3HandshakeAnswered();
        X3HandleDeviceInquiryReply();
    } else if (X3TransferRuns(X3TransferKind::BankPull)) {
        // While a bank pull runs, its hook gets every message other than an inquiry reply; nothing
        // is dispatched or echoed, and without a hook the message is dropped.
        if (hooks.bankPull) hooks.bankPull();
    } else {
        X3DispatchAndEcho();
    }
    s.X3ReceivedMessage.clear();
    // Has to come after the handlers, because storeOutcome asks X3EditsCrossingTheDump about this
    // message while they run.
    X3CrossingEditsMessageTaken();
}

} // namespace

void X3DrainSysexInput(MidiioLib::MIDIInput& input) {
    // What a message's handling asks of the user waits until all of it is handled.
    const forms::InputHandling handling;
    HalvaneState& s = state();
    while (input.queuedCount() > 0) {
        // The chunk, its time and its status bytes all belong to the queue's current entry, so
        // they are read before dropCurrent. Dropping it before the handling keeps a nested drain
        // from meeting the same entry again.
        const QByteArray chunk = input.currentSysex();
        const qint64 began = input.currentBeganMicros();
        s.LastMidiStatus = {input.currentStatus(), input.currentData1(), input.currentData2()};
        input.dropCurrent();
        X3HandleIncomingSysex(chunk, began);
    }
    // Runs once per drain, after the loop, with the status bytes of the last entry taken.
    X3TeachZones(s.LastMidiStatus[0], s.LastMidiStatus[1], s.LastMidiStatus[2]);
}

// Hands a struck key to the zones window while that window is loaded and its hook is set. With
// global channel 2, the bytes 92, 60 and 100 (status in hex) call zonesLearn(60, 100); the same
// key with status 93 is on another channel and does nothing.
void X3TeachZones(int status, int data1, int data2) {
    const HalvaneState& s = state();
    // A note-on with velocity 0 ends a note: only a struck note teaches a zone edge.
    if (s.WindowLoadedFlags[kZonesWindowEntry] == 1 && status == kNoteOn + s.X3GlobalChannel && data2 > 0 &&
        x3ReceiveHooks().zonesLearn)
        x3ReceiveHooks().zonesLearn(data1, data2);
}

void X3HandleIncomingSysex(const QByteArray& chunk, qint64 began) {
    HalvaneState& s = state();
    // Held back before X3CollectChunk sees them, so the replay joins the chunks in their order of
    // arrival and with their own times.
    if (s.X3StartUpRunning) {
        if (!chunk.isEmpty()) deferredChunks().append({chunk, began});
        return;
    }
    // A message collected from several chunks began with its first.
    if (s.X3PendingSysex.isEmpty() || startsWithSysexStart(chunk)) pendingSysexBegan() = began;
    const X3ChunkResult result = X3CollectChunk(s.X3PendingSysex, chunk);
    if (result.kind == X3ChunkResult::Kind::Collected)
        showReceiveProgress(chunk.size());
    else if (result.kind == X3ChunkResult::Kind::Complete)
        handleCompleteMessage(result.message, pendingSysexBegan());
}

void X3HandleSysexProgress(qsizetype bytes) {
    if (bytes <= 0) return;
    const forms::InputHandling handling;
    // Called ahead of the start-up test, so arriving bytes are noted even while the start-up runs;
    // only the progress display is skipped then.
    X3BytesFromTheX3();
    if (state().X3StartUpRunning) return;
    showReceiveProgress(bytes);
}

void X3HandleDeferredSysex() {
    // The list is emptied before the loop, so a chunk deferred during the replay goes into a fresh
    // list and not the one being walked. X3StartUpRunning must be off by now, or each chunk would
    // simply be deferred again.
    const QList<std::pair<QByteArray, qint64>> chunks = std::exchange(deferredChunks(), {});
    for (const auto& [chunk, began] : chunks)
        X3HandleIncomingSysex(chunk, began);
}

void X3HandleDeviceInquiryReply() {
    HalvaneState& s = state();
    const std::optional<X3DeviceInquiryInfo> info = X3ParseDeviceInquiryReply(s.X3ReceivedMessage);
    if (!info) return;
    // A reply without a usable channel, such as another maker's, keeps the channel in use but
    // still replaces the model name and the port names.
    if (info->globalChannel) s.X3GlobalChannel = *info->globalChannel;
    s.X3ModelName = info->modelText;
    X3NamePortsAfterInquiry(*info);
}

bool X3AnswersReceiveRun(const QByteArray& message, int awaitedKind) {
    // A kind with no answer function gives no value, and then no message counts as the run's
    // answer. The size test comes before the function byte is read.
    const std::optional<int> answer = X3BankRequestAnswerFunction(awaitedKind);
    return answer && message.size() > kX3FunctionOffset && byteAt(message, kX3FunctionOffset) == *answer;
}

void X3DispatchSysex() {
    HalvaneState& s = state();
    // Only the answer to what the run asked for last is the run's: a dump the X3 sends by itself
    // meanwhile is taken as one sent outside a run, and neither ends the run nor asks for more.
    const bool runsAnswer = X3TransferRuns(X3TransferKind::ReceiveRun) && X3AnswersReceiveRun(s.X3ReceivedMessage, s.ReceiveAwaitedKind);
    X3DispatchContext context;
    context.receiveRunActive = runsAnswer;
    context.receiveChainAll = runsAnswer && s.ReceiveChainAll;
    context.globalChannel = s.X3GlobalChannel;
    context.accumulator = s.X3DumpAccumulator;
    applyOutcome(X3DecideDispatch(s.X3ReceivedMessage, context));
}

// Runs an item's bytes from a file through the same dispatcher as a received message. True says
// only that there were bytes, not that the dispatcher recognised them.
bool X3DispatchItemFile(const QByteArray& bytes) {
    if (bytes.isEmpty()) return false;
    state().X3ReceivedMessage = bytes;
    state().EditorRefreshPending = 1;
    X3DispatchSysex();
    return true;
}

void X3DispatchAndEcho() {
    HalvaneState& s = state();
    // Copied before the dispatch, which empties X3ReceivedMessage for a status reply. The length
    // test below looks at the state, where such a reply now has size 0, while the echoed text
    // comes from this copy.
    const QByteArray message = s.X3ReceivedMessage;
    X3DispatchSysex();
    // Status replies (emptied by the dispatcher) and other short messages are echoed.
    if (s.X3ReceivedMessage.size() <= kLongestEchoedMessage && s.ShowSysexCommands != 0)
        X3ShowStatus(0, X3SysexEchoText(message));
}

// The item's own effect block takes the record's, and so does the hand-over buffer: a record sent
// or saved next carries the block that arrived.
void X3TakeProgramRecord(const QByteArray& record) {
    HalvaneState& s = state();
    s.X3CurrentProgramName = recordName(record);
    // A shorter record gives only its name; both effect blocks then keep their earlier contents
    // instead of taking a cut-off one.
    if (record.size() >= X3ProgramRecord::Length) {
        s.X3ProgramEffectBlock = record.mid(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length);
        s.X3CurrentEffectBlock = s.X3ProgramEffectBlock;
    }
}

void X3TakeCombinationRecord(const QByteArray& record) {
    HalvaneState& s = state();
    s.X3CurrentCombinationName = recordName(record);
    if (record.size() >= X3CombinationRecord::Length) {
        s.X3CombinationEffectBlock =
            record.mid(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length);
        // Programs and combinations share this buffer, so it holds the block of whichever record
        // was taken last, while each kind's own block stays as it was.
        s.X3CurrentEffectBlock = s.X3CombinationEffectBlock;
    }
}

// The hook replaces the default step and does not add to it: once one is set, X3TakeProgramRecord
// is no longer called from here, and the hook has to see to the name and the effect block itself.
void X3ApplyProgramRecord(const QByteArray& record) {
    if (x3ReceiveHooks().applyProgramRecord)
        x3ReceiveHooks().applyProgramRecord(record);
    else
        X3TakeProgramRecord(record);
}

// Follows the same rule as for programs. storeOutcome calls it before it announces the
// combination's change, so the windows redraw with the new name and effect block in place.
void X3ApplyCombinationRecord(const QByteArray& record) {
    if (x3ReceiveHooks().applyCombinationRecord)
        x3ReceiveHooks().applyCombinationRecord(record);
    else
        X3TakeCombinationRecord(record);
}

} // namespace halvane
