/*
 * Sends banks, global setup, drum kits, multi setting or a loaded SysEx file to the X3 and shows
 * how far it has got. An option click sets the tag and, for a file, fills the state's
 * TransferBuffer. Start copies both and begins the handshake; startRun sends from those copies,
 * calling TransmitMidi once or, for the full set, once per data set. TransmitMidi works on
 * TransferBuffer and leaves it empty after sending. A run begun by Start must be ended, by
 * startRun, noCommunication or onUnload, before Start acts again.
 */
#include "halvane/midi/TransmitWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/FileLoading.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/WaitCursor.h"
#include "platform/midi/WholeSysex.h"
#include "halvane/midi/MidiSetupWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Transfers.h"
#include "halvane/data/X3Dumps.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace halvane {

namespace {

constexpr qsizetype kShortestMessage = 3;
constexpr int kClosingDots = 20;
constexpr int kSysexFileOption = 3;
constexpr int kSequencerOption = 4;

struct TransmitOption {
    const char* caption;
    const QString& tag;
};

// A row's position is the radio button's id and the index CheckMidi_Click receives, so the rows,
// kSysexFileOption and kSequencerOption must stay in step. The index is not checked here.
const TransmitOption& option(int index) {
    static const TransmitOption options[MidiTran::kOptionCount] = {
        {"All Global, Drums, Combis, Programs.", X3TransmitChoice::Everything},
        {"All Program Bank Data", X3TransmitChoice::Programs},
        {"All Combination Bank Data", X3TransmitChoice::Combinations},
        {"Any Sysex File", X3TransmitChoice::SysexFile},
        {"Sequencer Data", X3TransmitChoice::Sequencer},
    };
    return options[index];
}

// A file goes out only when every message in it reaches the X3 whole: a status byte inside one
// would break it on the wire, and the output would drop it while the counter said it was sent.
bool isWholeSysex(const QByteArray& buffer) {
    return buffer.size() >= kShortestMessage && MidiioLib::holdsOnlyWholeSysex(buffer);
}

// The data set of a choice with its status text; a choice that builds nothing keeps the buffer.
struct BuiltSet {
    // Tells an empty set from no set: true with an empty buffer makes TransmitMidi empty
    // TransferBuffer and send nothing, while false leaves the bytes loaded from a file in place.
    bool built = false;
    QByteArray buffer;
    QString text;
};

BuiltSet buildSet(const QString& choice) {
    const HalvaneState& s = state();
    const int channel = s.X3GlobalChannel;
    if (choice == X3TransmitChoice::Programs)
        return {true, X3PackProgramBanksDump(s.programBanks, X3ProgramBanks::A, channel),
                QStringLiteral("Sending Programs... [")};
    if (choice == X3TransmitChoice::Combinations)
        return {true, X3PackCombinationBanksDump(s.combinationBanks, X3CombinationBanks::A, channel),
                QStringLiteral("Sending Combinations... [")};
    if (choice == X3TransmitChoice::DrumKits)
        return {true, X3PackDrumKitsDump(s.drumEntries, channel), QStringLiteral("Sending Drum Kits... [")};
    if (choice == X3TransmitChoice::Multi) {
        // Only a multi effect held in this run is sent: padding an empty one would switch the X3's
        // multi effects off.
        if (!X3MultiEffectHeld()) return {true, QByteArray(), QString()};
        return {true, X3PackMultiDump(s.X3MultiEffectBlock, channel), QStringLiteral("Sending Multi... [")};
    }
    if (choice == X3TransmitChoice::Globals || choice == X3TransmitChoice::Initial)
        return {true, X3PackGlobalDump(s.X3CurrentGlobal, channel), QStringLiteral("Sending Globals... [")};
    return {};
}

} // namespace

bool X3MultiEffectHeld() {
    return !state().X3MultiEffectBlock.isEmpty();
}

QList<QByteArray> X3TransmitPieces(const QByteArray& buffer) {
    QList<QByteArray> pieces;
    qsizetype from = 0;
    // Strictly greater, so a full last piece is left to the line after the loop: 12000 bytes give
    // 5000, 5000 and 2000, and 10000 give two pieces with no empty third.
    while (buffer.size() - from > kX3TransmitPieceLength) {
        pieces.append(buffer.mid(from, kX3TransmitPieceLength));
        from += kX3TransmitPieceLength;
    }
    if (from < buffer.size()) pieces.append(buffer.mid(from));
    return pieces;
}

MidiTran::MidiTran()
    : X3TransferWindow(QStringLiteral("TRANSMIT  DATA"), QStringLiteral("Transmitted Bytes:")) {
    // A fixed frame without a close box: the window ends by "Exit" only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);

    auto* group = new QButtonGroup(this);
    for (int index = 0; index < kOptionCount; ++index) {
        CheckMidi[index] = new QRadioButton(QString::fromLatin1(option(index).caption), centralWidget());
        group->addButton(CheckMidi[index], index);
        optionsLayout()->addWidget(CheckMidi[index]);
        // Every click acts, also on the option already set: Start again, the next file asked for.
        forms::onEntryChosen(CheckMidi[index], [this, index] { CheckMidi_Click(index); });
    }
    // Hidden rather than left out, so that the button indexes still match the option table.
    CheckMidi[kSequencerOption]->hide();

    ProgressBar1 = new QProgressBar(centralWidget());
    placeBar(ProgressBar1);
    connect(SStart, &QPushButton::clicked, this, &MidiTran::SStart_Click);
}

void MidiTran::onLoad() {
    // A window loaded again starts from a run that has not begun; Start waits for an option.
    X3TransferProgress fresh;
    fresh.startEnabled = false;
    followProgress(fresh);
}

X3TransferProgress& MidiTran::runProgress() const {
    return state().TransmitProgress;
}

X3TransferKind MidiTran::runKind() const {
    return X3TransferKind::Transmit;
}

// The handshake is stopped as well as the run, so that none is left waiting for a window that has
// been unloaded.
void MidiTran::onUnload() {
    X3StopHandshake(X3TransferKind::Transmit);
    X3TransferEnds(X3TransferKind::Transmit);
}

void MidiTran::CheckMidi_Click(int index) {
    if (state().X3UpdatingControls == 1 || index < 0 || index >= kOptionCount) return;
    changeProgress([](X3TransferProgress& progress) {
        progress.status = QStringLiteral(" ");
        progress.startEnabled = true;
    });
    SStartTag = option(index).tag;
    if (index != kSysexFileOption) return;
    // The result replaces the buffer even when it is empty; the status then shows no size and a
    // run would send nothing.
    state().TransferBuffer = LoadRawSysexFile();
    const QByteArray& buffer = state().TransferBuffer;
    changeProgress([&buffer](X3TransferProgress& progress) {
        progress.status =
            buffer.isEmpty() ? QString() : QStringLiteral("Sysex Buffer: ") + QString::number(buffer.size());
    });
}

void MidiTran::SStart_Click() {
    if (X3TransferRuns(X3TransferKind::Transmit)) return;
    if (X3TransferStartWaits([this](const QString& text) { setStatus(text); })) return;
    const bool chosen = std::any_of(CheckMidi.begin(), CheckMidi.end(),
                                    [](const QRadioButton* button) { return button->isChecked(); });
    // SStartTag holds Initial until a click, and buildSet answers that with a global dump, so the
    // tag alone cannot show that something was chosen.
    if (!chosen) return;
    changeProgress([](X3TransferProgress& progress) {
        progress.startEnabled = false;
        progress.exitEnabled = false;
        progress.counter = QStringLiteral("0");
        progress.barValue = 0;
    });
    // Options can still be clicked while the handshake waits, so the run gets its own copy of tag
    // and buffer. A later click changes only what the next Start would send.
    state().TransmitStartedChoice = SStartTag;
    state().TransmitStartedBuffer = state().TransferBuffer;
    X3TransferBegins(X3TransferKind::Transmit);
    beginHandshake(X3TransferKind::Transmit);
}

void MidiTran::startRun() {
    // TransferBuffer may have changed since Start, by another file being loaded; the copy brings
    // back the bytes chosen then.
    state().TransferBuffer = state().TransmitStartedBuffer;
    const QString started = state().TransmitStartedChoice;
    if (started == X3TransmitChoice::Everything) {
        for (const QString& choice :
             {X3TransmitChoice::Globals, X3TransmitChoice::DrumKits, X3TransmitChoice::Combinations,
              X3TransmitChoice::Programs, X3TransmitChoice::Multi})
            TransmitMidi(choice);
        // Set after the loop because each TransmitMidi that sends ends by blanking the status,
        // which would wipe this text.
        if (!X3MultiEffectHeld()) setStatus(QStringLiteral(" Multi not sent: no multi effect held"));
    } else {
        TransmitMidi(started);
    }
    X3TransferEnds(X3TransferKind::Transmit);
    // Only Exit is enabled here: SStart_Click turned Start off, and it comes back with the next
    // click on an option.
    changeProgress([](X3TransferProgress& progress) { progress.exitEnabled = true; });
}

// SStart_Click began the run before any reply, so a missing reply must end it here; otherwise
// X3TransferRuns would stay true and Start would do nothing.
void MidiTran::noCommunication() {
    X3TransferEnds(X3TransferKind::Transmit);
}

void MidiTran::TransmitMidi(const QString& choice) {
    BuiltSet set = buildSet(choice);
    if (set.built)
        state().TransferBuffer = set.buffer;
    else if (choice == X3TransmitChoice::SysexFile)
        set.text = QStringLiteral("Sending Sysex... [");
    if (!set.text.isEmpty()) setStatus(set.text + QString::number(state().TransferBuffer.size()) + "]");
    // Covers a multi effect that is not held and a file that was not loaded. It also guarantees at
    // least one piece, which pieces.back() below needs.
    if (state().TransferBuffer.isEmpty()) return;

    const forms::WaitCursor hourglass;
    if (!isWholeSysex(state().TransferBuffer)) return;
    const QList<QByteArray> pieces = X3TransmitPieces(state().TransferBuffer);
    state().TransferBuffer.clear();
    changeProgress([&pieces](X3TransferProgress& progress) {
        progress.barMaximum = int(pieces.size());
        progress.barValue = 0;
    });

    MidiioLib::MIDIOutput& output = X3Output();
    for (const QByteArray& piece : pieces) {
        output.sendSysex(piece);
        changeProgress([](X3TransferProgress& progress) {
            ++progress.barValue;
            // Overshoots on a short last piece: for 12000 bytes the third step shows 15000, and
            // the correction after the loop gives 15000 + 2000 - 5000 = 12000.
            progress.counter = QString::number(qsizetype(progress.barValue) * kX3TransmitPieceLength);
        });
    }
    changeProgress([&pieces](X3TransferProgress& progress) {
        // The counter counted whole pieces; the last one may be shorter.
        progress.counter =
            QString::number(progress.counter.toLongLong() + pieces.back().size() - kX3TransmitPieceLength);
        progress.barValue = 0;
    });
    // Runs from no dots to 20, so 21 texts are set in turn.
    for (int dots = 0; dots <= kClosingDots; ++dots)
        setStatus(QStringLiteral(" ") + QString(dots, QLatin1Char('.')));
    changeProgress([](X3TransferProgress& progress) {
        progress.counter = QString();
        progress.status = QStringLiteral(" ");
    });
}

void X3ShowTransmitWindow() {
    forms().MidiTran->showModal();
}

} // namespace halvane
