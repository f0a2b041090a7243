#include "halvane/main/TransmitWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/FileLoading.h"
#include "halvane/midi/X3Gate.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ScreenHeight.h"

#include <QButtonGroup>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int kSysexFileOption = 3;
constexpr int kSequencerOption = 4;

} // namespace

MidiTran::MidiTran()
    : X3TransferWindow(QStringLiteral("TRANSMIT  DATA"), QStringLiteral("Transmitted Bytes:")) {
    // A fixed frame without a close box: the window ends by "Exit" only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);

    auto* group = new QButtonGroup(this);
    for (int index = 0; index < kOptionCount; ++index) {
        CheckMidi[index] = new QRadioButton(QString::fromLatin1(X3TransmitOptionAt(index).caption), forms::windowContent(this));
        group->addButton(CheckMidi[index], index);
        optionsLayout()->addWidget(CheckMidi[index]);
        // Every click acts, also on the option already set: Start again, the next file asked for.
        forms::onEntryChosen(CheckMidi[index], [this, index] { CheckMidi_Click(index); });
    }
    CheckMidi[kSequencerOption]->hide();

    ProgressBar1 = new QProgressBar(forms::windowContent(this));
    placeBar(ProgressBar1);
    connect(SStart, &QPushButton::clicked, this, &MidiTran::SStart_Click);
}

void MidiTran::onLoad() {
    X3TransmissionOpens();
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

void MidiTran::onUnload() {
    X3StopTransmission();
}

void MidiTran::CheckMidi_Click(int index) {
    if (index < 0 || index >= kOptionCount) return;
    X3ChooseTransmission(X3TransmitOptionAt(index).tag, index == kSysexFileOption ? LoadRawSysexFile() : QByteArray());
}

void MidiTran::SStart_Click() {
    if (X3StartWhenTheCableIsFree(
            this, [this](const QString& text) { setStatus(text); }, [this] { SStart_Click(); }))
        return;
    if (X3StartTransmission()) beginHandshake(X3TransferKind::Transmit);
}

void X3ShowTransmitWindow() {
    forms().MidiTran->showModal();
}

} // namespace halvane
