#include "velmora/patch/CopyWaveSequenceWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/WaveSequenceCopy.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/WindowPlacement.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/patch/PatchWindowPlaces.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {

constexpr int CaptionBankLabel = 18;    // characters 19-20 of the editor's caption
constexpr int CaptionSequenceDigits = 21; // characters 22-23
constexpr int CaptionSourceName = 24;     // characters 25-33: the name and the character after it
constexpr int SourceNameLength = 9;

const QString AdInstruction = QStringLiteral(
    "          Wave Squence Editor - A/D Mode                Please execute 'Copy Wave Sequence' on WS A/D");
const QString ExInstruction = QStringLiteral(
    "          Wave Squence Editor - KB/EX Mode                Please execute 'Copy Wave Sequence' on WS KB/EX");

QLabel* copyWaveSequencePanel(QWidget* parent, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    return label;
}

// The open sequence's bank ("1" .. "11", "RC") and number as the copy names its source.
struct CopySource {
    QString bankText;
    QString numberText;
};

CopySource openSequenceAsCopySource() {
    const QString caption = OpenWaveSequenceCaption();
    return {copySourceBankText(caption.mid(CaptionBankLabel, 2)),
            copySourceNumberText(caption.mid(CaptionSequenceDigits, 2))};
}

} // namespace

cws::cws() {
    setWindowTitle("Copy Wave Sequence");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Pa1 = new QLabel("    Copy Sequence from        :      to  : ", this);
    Pa1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Pa1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Pa1->setContentsMargins(4, 0, 0, 30);
    setCentralWidget(Pa1);
    cpy1 = copyWaveSequencePanel(Pa1, twipRect(2220, 570, 375, 300));
    cpy2 = copyWaveSequencePanel(Pa1, twipRect(2610, 570, 375, 300));
    auto* choice = new ClickablePanel(Pa1, [this] { coxClick(); });
    choice->setGeometry(twipRect(3420, 600, 2700, 300));
    cox = choice;
    cxv = new QListWidget(Pa1);
    cxv->setSortingEnabled(false); // the directory's order is already sorted
    cxv->setStyleSheet("QListWidget { color: cyan; background: black; }");
    cxv->setGeometry(twipRect(3420, 120, 2700, 1380));
    cxv->hide();
    // A click on an entry, also the one selected, or a key that moves the selection chooses it; a
    // press of another button leaves the highlight on the entry the copy goes to.
    forms::onEntryChosen(cxv, [this](int) { cxvClick(); });
    cpy = new QPushButton("Cancel", Pa1);
    cpy->setGeometry(twipRect(3420, 1020, 1200, 375));
    opy = new QPushButton("OK", Pa1);
    opy->setGeometry(twipRect(4920, 1020, 1200, 375));
    connect(cpy, &QPushButton::clicked, this, [this] { unloadLater(); });
    connect(opy, &QPushButton::clicked, this, [this] { copy(state().SynthModel); });
    setFixedSize(twipsToPixels(6225), twipsToPixels(1515));
}

void cws::showData() {
    const forms::WindowFill filling(this);
    const CopySource source = openSequenceAsCopySource();
    cpy1->setText(source.bankText);
    cpy2->setText(source.numberText);
    // The entries are renamed in place, so that the destination chosen stays chosen; a list of
    // another model's slots is filled afresh.
    const WaveDirectory& directory = state().WaveNames;
    QStringList entries;
    for (int position : copyDestinationPositions(directory.model()))
        entries.append(directory.entry(position));
    forms::showEntries(cxv, entries);
    const QListWidgetItem* chosen = cxv->currentItem();
    cox->setText(chosen ? chosen->text() : QString());
}

void cws::onLoad() {
    centreOnScreen(this);
    stateChanges().showDataOn(this, *this, StateChange::WaveSequence | StateChange::Banks);
    showData();
}

void cws::onActivate() {
    // Each showing offers the first slot.
    if (cxv->count() > 0) cxv->setCurrentRow(0);
    showData();
}

void cws::onDeactivate() {
    unloadLater();
}

void cws::unloadLater() {
    QTimer::singleShot(0, this, [this] {
        if (forms().cws.isLoaded() && forms().cws.get() == this) forms().cws.unload();
    });
}

void cws::coxClick() {
    cxv->show();
    cxv->raise();
}

void cws::cxvClick() {
    showData();
    cxv->hide();
}

void cws::CopyWaveSequenceSR() {
    copy(int(WsModel::SR));
}

void cws::CopyWaveSequenceAD() {
    copy(int(WsModel::AD));
}

void cws::CopyWaveSequenceEX() {
    copy(int(WsModel::EX));
}

void cws::copy(int model) {
    VelmoraState& s = state();
    const WsModel wsModel = model == int(WsModel::SR) ? WsModel::SR : model == int(WsModel::AD) ? WsModel::AD
                                                                                               : WsModel::EX;
    const int index = cxv->currentRow();
    const QList<int> positions = copyDestinationPositions(wsModel);
    if (index < 0 || index >= positions.size()) return;
    const int position = positions[index];
    const QString destination = s.WaveNames.entry(position);
    const CopySource source = openSequenceAsCopySource();
    const auto changes = copyParameterChanges(source.bankText, source.numberText, destination);
    if (!changes) return;
    for (const CopyParameterChange& change : *changes)
        SendParameterChange(ParameterChangeMessage::Function, change.parameter, change.valueText);
    // The copy names the open sequence anew (176, 175): which step the synthesizer edits afterwards
    // is not known, so the editor's next step value selects its own step first.
    link().waveStepUnknown();
    if (wsModel == WsModel::SR) {
        SendParameterChange(ParameterChangeMessage::FrontPanelFunction, CopyCommandParameter, "+1");
    } else {
        forms().adex->showInstruction(wsModel == WsModel::AD ? AdInstruction : ExInstruction);
    }

    // The source is the sequence open in the editor (its caption), whatever the oscillator plays now.
    const QString sourceName = OpenWaveSequenceCaption().mid(CaptionSourceName, SourceNameLength);
    const QString entry = copiedEntryText(destination, sourceName);
    {
        WaveDirectory& directory = s.WaveNames;
        if (const auto bank = waveSequenceBankAt(position, directory.model())) {
            QStringList texts;
            for (int n = 0; n < WaveSequencesPerBank; ++n) texts << directory.entry(bank->listBase + n);
            texts[position - bank->listBase] = entry;
            directory.replaceBank(bank->bankCode, texts);
            // The synthesizer edits the copy now (176, 175 above): the editor names it.
            s.OpenWaveSequenceBank = bank->bankCode;
            s.OpenWaveSequenceNumber = position - bank->listBase;
        }
        const int oscillator = std::clamp(s.SelectedOscillator, 0, 3);
        s.Osc[oscillator].OscWaveIndex = position;
        s.waveosc[oscillator] = entry;
    }
    WriteWaveNameRecords(position, 1);
    // The oscillator now plays the slot copied to, under its new name: the windows on the patch
    // (the directory's selection, the oscillator's and the envelopes' captions) show it at once.
    stateChanges().changed(StateChange::Patch | StateChange::Banks | StateChange::WaveSequence, this);
    forms().cws.unload();
}

void OpenCopyWaveSequence() {
    showWaitPointer();
    EnsureWaveNameList();
    bringUpNormal(forms().cws.get());
    showDefaultPointer();
}

} // namespace velmora
