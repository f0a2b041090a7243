#include "halvane/midi/X3Transmission.h"

#include "halvane/State.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/midi/CrossingEdits.h"
#include "halvane/midi/X3CableWait.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Handshake.h"
#include "halvane/midi/X3Ports.h"
#include "platform/forms/WaitCursor.h"
#include "platform/midi/WholeSysex.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>

namespace halvane {

namespace {

constexpr qsizetype kShortestMessage = 3;
constexpr int kClosingDots = 20;

// The run's progress changes: it is stored and told, and the transmit window draws it.
void changeProgress(const std::function<void(X3TransferProgress&)>& change) {
    change(state().TransmitProgress);
    stateChanges().changed(X3StateChange::Transfers);
}

void setStatus(const QString& status) {
    changeProgress([&status](X3TransferProgress& progress) { progress.status = status; });
}

// What the window shows of the transmission follows the cable: each step of its display runs once
// the bytes handed on before it have left (the output hands a bank to the cable over 12 s). An
// output that is not paced has everything gone at once, and the steps run as they are made.
struct CableStep {
    qint64 bytes = 0;
    std::function<void()> show;
};
struct CableFollower {
    std::deque<CableStep> steps;
    qint64 handed = 0;
    QTimer* timer = nullptr;
};

constexpr int kCableFollowMs = 50;

void showWhatHasLeft();

CableFollower& follower() {
    static CableFollower following;
    if (!following.timer) {
        following.timer = new QTimer(QCoreApplication::instance());
        following.timer->setInterval(kCableFollowMs);
        QObject::connect(following.timer, &QTimer::timeout, [] { showWhatHasLeft(); });
    }
    return following;
}

// Bytes of this transmission that have left on the cable.
qint64 bytesLeftOnTheCable() {
    const CableFollower& following = follower();
    return std::max<qint64>(0, following.handed - X3Output().bytesStillToLeave());
}

void runSteps(qint64 left) {
    CableFollower& following = follower();
    while (!following.steps.empty() && following.steps.front().bytes <= left) {
        const CableStep step = std::move(following.steps.front());
        following.steps.pop_front();
        step.show();
    }
}

void showWhatHasLeft() {
    // After a drop the output has nothing left to send, and none of what it dropped left.
    const MidiioLib::MIDIOutput& output = X3Output();
    if (follower().handed > 0 && output.wasDropped(output.lastMessageNumber())) {
        X3TransmissionDropped();
        return;
    }
    runSteps(bytesLeftOnTheCable());
    CableFollower& following = follower();
    if (following.steps.empty())
        following.timer->stop();
    else if (!following.timer->isActive())
        following.timer->start();
}

// `show` once what has been handed on so far has left.
void onceLeft(std::function<void()> show) {
    follower().steps.push_back({follower().handed, std::move(show)});
}

void handedOn(qsizetype bytes) {
    follower().handed += bytes;
}

// A file goes out only when every message in it reaches the X3 whole: a status byte inside one
// would break it on the wire, and the output would drop it while the counter said it was sent.
bool isWholeSysex(const QByteArray& buffer) {
    return buffer.size() >= kShortestMessage && MidiioLib::holdsOnlyWholeSysex(buffer);
}

// The data set of a choice with its status text (none: nothing is said).
struct BuiltSet {
    QByteArray buffer;
    QString text;
};

BuiltSet buildSet(const QString& choice) {
    const HalvaneState& s = state();
    const int channel = s.X3GlobalChannel;
    if (choice == X3TransmitChoice::Programs)
        return {X3PackProgramBanksDump(s.programBanks, X3ProgramBanks::A, channel),
                QStringLiteral("Sending Programs... [")};
    if (choice == X3TransmitChoice::Combinations)
        return {X3PackCombinationBanksDump(s.combinationBanks, X3CombinationBanks::A, channel),
                QStringLiteral("Sending Combinations... [")};
    if (choice == X3TransmitChoice::DrumKits)
        return {X3PackDrumKitsDump(s.drumEntries, channel), QStringLiteral("Sending Drum Kits... [")};
    if (choice == X3TransmitChoice::Multi) {
        // Only a multi effect held in this run is sent: padding an empty one would switch the X3's
        // multi effects off.
        if (!X3MultiEffectHeld()) return {};
        return {X3PackMultiDump(s.X3MultiEffectBlock, channel), QStringLiteral("Sending Multi... [")};
    }
    if (choice == X3TransmitChoice::Globals)
        return {X3PackGlobalDump(s.X3CurrentGlobal, channel), QStringLiteral("Sending Globals... [")};
    if (choice == X3TransmitChoice::SysexFile)
        return {s.TransmitStartedBuffer, QStringLiteral("Sending Sysex... [")};
    // The sequencer's option builds nothing.
    return {};
}

// One set to the X3: its status with its length, its pieces with the counter and the bar, then
// the closing dots. A set that is not whole SysEx leaves its status standing and sends nothing.
void transmitSet(const QString& choice) {
    const BuiltSet set = buildSet(choice);
    if (!set.text.isEmpty()) {
        const QString text = set.text + QString::number(set.buffer.size()) + "]";
        onceLeft([text] { setStatus(text); });
    }
    if (set.buffer.isEmpty() || !isWholeSysex(set.buffer)) {
        showWhatHasLeft();
        return;
    }

    const forms::WaitCursor hourglass;
    const QList<QByteArray> pieces = X3TransmitPieces(set.buffer);
    const int pieceCount = int(pieces.size());
    onceLeft([pieceCount] {
        changeProgress([pieceCount](X3TransferProgress& progress) {
            progress.barMaximum = pieceCount;
            progress.barValue = 0;
        });
    });

    MidiioLib::MIDIOutput& output = X3Output();
    for (const QByteArray& piece : pieces) {
        output.sendSysex(piece);
        handedOn(piece.size());
        onceLeft([] {
            changeProgress([](X3TransferProgress& progress) {
                ++progress.barValue;
                progress.counter = QString::number(qsizetype(progress.barValue) * kX3TransmitPieceLength);
            });
        });
    }
    // The kits sent replace on the X3 what every edit of them before did.
    if (choice == X3TransmitChoice::DrumKits) X3EditWentOut(X3EditedBuffer::DrumKits, set.buffer);
    const qsizetype lastPiece = pieces.back().size();
    onceLeft([lastPiece] {
        changeProgress([lastPiece](X3TransferProgress& progress) {
            // The counter counted whole pieces; the last one may be shorter.
            progress.counter = QString::number(progress.counter.toLongLong() + lastPiece - kX3TransmitPieceLength);
            progress.barValue = 0;
        });
        for (int dots = 0; dots <= kClosingDots; ++dots)
            setStatus(QStringLiteral(" ") + QString(dots, QLatin1Char('.')));
        changeProgress([](X3TransferProgress& progress) {
            progress.counter = QString();
            progress.status = QStringLiteral(" ");
        });
    });
    showWhatHasLeft();
}

} // namespace

const X3TransmitOption& X3TransmitOptionAt(int index) {
    static const X3TransmitOption options[X3TransmitOptionCount] = {
        {"All Global, Drums, Combis, Programs.", X3TransmitChoice::Everything},
        {"All Program Bank Data", X3TransmitChoice::Programs},
        {"All Combination Bank Data", X3TransmitChoice::Combinations},
        {"Any Sysex File", X3TransmitChoice::SysexFile},
        {"Sequencer Data", X3TransmitChoice::Sequencer},
    };
    return options[index];
}

QString X3TransmitCaptionOf(const QString& choice) {
    for (int index = 0; index < X3TransmitOptionCount; ++index)
        if (X3TransmitOptionAt(index).tag == choice) return QString::fromLatin1(X3TransmitOptionAt(index).caption);
    return choice;
}

bool X3MultiEffectHeld() {
    return !state().X3MultiEffectBlock.isEmpty();
}

QList<QByteArray> X3TransmitPieces(const QByteArray& buffer) {
    QList<QByteArray> pieces;
    qsizetype from = 0;
    while (buffer.size() - from > kX3TransmitPieceLength) {
        pieces.append(buffer.mid(from, kX3TransmitPieceLength));
        from += kX3TransmitPieceLength;
    }
    if (from < buffer.size()) pieces.append(buffer.mid(from));
    return pieces;
}

void X3TransmissionOpens() {
    state().TransmitChoice = X3TransmitChoice::Initial;
}

void X3ChooseTransmission(const QString& choice, const QByteArray& file) {
    HalvaneState& s = state();
    s.TransmitChoice = choice;
    changeProgress([](X3TransferProgress& progress) {
        progress.status = QStringLiteral(" ");
        progress.startEnabled = true;
    });
    if (choice != X3TransmitChoice::SysexFile) return;
    s.TransferBuffer = file;
    setStatus(file.isEmpty() ? QString() : QStringLiteral("Sysex Buffer: ") + QString::number(file.size()));
}

bool X3StartTransmission() {
    if (X3TransferRuns(X3TransferKind::Transmit)) return false;
    if (X3TransferStartWaits(setStatus)) return false;
    HalvaneState& s = state();
    // Nothing before an option is chosen: Start never sends by its initial choice.
    if (s.TransmitChoice.isEmpty() || s.TransmitChoice == X3TransmitChoice::Initial) return false;
    // What a transmission before still had to show is shown first.
    runSteps(std::numeric_limits<qint64>::max());
    follower().handed = 0;
    changeProgress([](X3TransferProgress& progress) {
        progress.startEnabled = false;
        progress.exitEnabled = false;
        progress.counter = QStringLiteral("0");
        progress.barValue = 0;
    });
    s.TransmitStartedChoice = s.TransmitChoice;
    s.TransmitStartedBuffer = s.TransferBuffer;
    X3TransferBegins(X3TransferKind::Transmit);
    return true;
}

void X3RunTransmission() {
    if (!X3TransferRuns(X3TransferKind::Transmit)) return;
    HalvaneState& s = state();
    const QString started = s.TransmitStartedChoice;
    if (started == X3TransmitChoice::Everything) {
        for (const QString& choice :
             {X3TransmitChoice::Globals, X3TransmitChoice::DrumKits, X3TransmitChoice::Combinations,
              X3TransmitChoice::Programs, X3TransmitChoice::Multi})
            transmitSet(choice);
        if (!X3MultiEffectHeld()) onceLeft([] { setStatus(QStringLiteral(" Multi not sent: no multi effect held")); });
        showWhatHasLeft();
    } else {
        transmitSet(started);
    }
    s.TransmitStartedBuffer.clear();
    // Everything is handed over: the window may go, and the transmission ends once its last byte
    // has left on the cable.
    changeProgress([](X3TransferProgress& progress) { progress.exitEnabled = true; });
    X3TransmissionHandedOver();
}

void X3TransmissionDropped() {
    X3TransmissionCountEnds();
}

void X3TransmissionCountEnds() {
    CableFollower& following = follower();
    following.steps.clear();
    following.timer->stop();
}

void X3StopTransmission() {
    X3StopHandshake(X3TransferKind::Transmit);
    // What is on the cable goes on out without its window.
    if (!X3TransmissionOnTheCable()) X3TransferEnds(X3TransferKind::Transmit);
}

} // namespace halvane
