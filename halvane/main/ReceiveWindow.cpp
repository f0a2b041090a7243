#include "halvane/main/ReceiveWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ScreenHeight.h"

#include <QButtonGroup>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int kChainAllKind = 1;

const char* const kOptionCaptions[MidiRec::kOptionCount] = {
    nullptr,
    "All Global, Drums, Combis, Programs.",
    "All Program Bank Data",
    "All Combination Bank Data",
    "All Data with Sequencer and Patterns",
    "Sequencer Data",
};

} // namespace

MidiRec::MidiRec() : X3TransferWindow(QStringLiteral("RECEIVE  DATA"), QStringLiteral("Received Bytes:")) {
    // A fixed tool window; its close box unloads it like "Exit".
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    auto* group = new QButtonGroup(this);
    for (int kind = 1; kind < kOptionCount; ++kind) {
        CheckMidi[kind] = new QRadioButton(QString::fromLatin1(kOptionCaptions[kind]), forms::windowContent(this));
        group->addButton(CheckMidi[kind], kind);
        optionsLayout()->addWidget(CheckMidi[kind]);
        // Every click acts, also on the option already set: Start again, the next file asked for.
        forms::onEntryChosen(CheckMidi[kind], [this, kind] { CheckMidi_Click(kind); });
    }

    RecBar = new QProgressBar(forms::windowContent(this));
    placeBar(RecBar);

    connect(SStart, &QPushButton::clicked, this, &MidiRec::SStart_Click);
}

void installReceiveWindowCallPoints() {
    x3SenderHooks().prepareReceiveWindow = [](std::optional<int> barMaximum, const std::optional<QString>& status) {
        if (forms().MidiRec.isLoaded()) forms().MidiRec->prepareForRequest(barMaximum, status);
    };
}

void MidiRec::onLoad() {
    x3ReceiveHooks().receiveWindowLoaded = true;
    installReceiveWindowCallPoints();
    // A window loaded again starts from a run that has not begun.
    followProgress(X3TransferProgress());
}

X3TransferProgress& MidiRec::runProgress() const {
    return state().ReceiveProgress;
}

void MidiRec::prepareForRequest(std::optional<int> barMaximum, const std::optional<QString>& status) {
    changeProgress([&](X3TransferProgress& progress) {
        if (barMaximum) progress.barMaximum = *barMaximum;
        if (status) progress.status = *status;
    });
    X3ReceiveRunReported();
}

void MidiRec::onUnload() {
    X3StopReceiveRun();
    x3ReceiveHooks().receiveWindowLoaded = false;
}

void MidiRec::ResetTransferControls(bool enabled) {
    X3TransferWindow::ResetTransferControls(enabled);
    state().X3PendingSysex.clear();
}

X3TransferKind MidiRec::runKind() const {
    return X3TransferKind::ReceiveRun;
}

void MidiRec::CheckMidi_Click(int kind) {
    if (kind < 1 || kind >= kOptionCount) return;
    state().BankRequestKind = kind;
    // During a run the kind waits for the next Start: the run's counter, its status and the part of
    // a dump already arrived stay as they are.
    if (X3TransferRuns(X3TransferKind::ReceiveRun)) {
        changeProgress([](X3TransferProgress& progress) { progress.startEnabled = true; });
        return;
    }
    ResetTransferControls(true);
}

void MidiRec::SStart_Click() {
    if (X3TransferRuns(X3TransferKind::ReceiveRun)) return;
    const auto say = [this](const QString& text) { setStatus(text); };
    if (X3TransferStartWaits(say)) return;
    if (X3StartWhenTheCableIsFree(this, say, [this] { SStart_Click(); })) return;
    HalvaneState& s = state();
    // Start asks for the option ticked now: the run before it may have asked for another kind (one
    // ticked while its handshake ran). With none ticked (the window opened again) it repeats the
    // kind asked for last.
    for (int kind = 1; kind < kOptionCount; ++kind)
        if (CheckMidi[std::size_t(kind)]->isChecked()) s.BankRequestKind = kind;
    if (!X3RequestBankMessage(s.X3GlobalChannel, s.BankRequestKind)) return;
    ResetTransferControls(false);
    X3ReceiveRunBegins(s.BankRequestKind, CheckMidi[kChainAllKind]->isChecked());
    beginHandshake(X3TransferKind::ReceiveRun);
}

void X3ShowReceiveWindow() {
    forms().MidiRec->showModal();
}

} // namespace halvane
