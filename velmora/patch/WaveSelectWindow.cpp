#include "velmora/patch/WaveSelectWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/patch/PatchSender.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace velmora {

namespace {

using forms::twipRect;
using forms::twipsToPixels;

constexpr int WaveListColumns = 4;
constexpr int WaveParameterA = 148; // the wave of oscillator k is 148 + 7k, its bank 147 + 7k
constexpr int WaveParameterStep = 7;

QPushButton* bottomButton(QWidget* parent, const QString& caption, int xTwips, int widthTwips) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(twipRect(xTwips, 3960, widthTwips, 285));
    return button;
}

bool isOscillator(int oscillator) {
    return oscillator >= 0 && oscillator < 4;
}

} // namespace

waveselect::waveselect() {
    setWindowTitle("Wave Select");
    // A fixed tool window without control box or maximise button: only "Done" hides it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setGeometry(twipRect(2325, 1440, 6465, 4245));
    setFixedSize(twipsToPixels(6465), twipsToPixels(4245));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    wavenames = new QListWidget(central);
    wavenames->setGeometry(0, 0, twipsToPixels(6465), twipsToPixels(3960));
    // The directory is shown in position order as it is: no sorting of the list's own.
    wavenames->setSortingEnabled(false);
    wavenames->setSelectionMode(QAbstractItemView::SingleSelection);
    wavenames->setViewMode(QListView::ListMode);
    wavenames->setFlow(QListView::TopToBottom);
    wavenames->setWrapping(true);
    wavenames->setUniformItemSizes(true);
    wavenames->setTextElideMode(Qt::ElideNone); // a column clips its long entries, as the list always did
    wavenames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wavenames->setStyleSheet("QListWidget { color: cyan; background: black; }");
    const int rowHeight = wavenames->fontMetrics().height() + 2;
    wavenames->setGridSize(QSize((twipsToPixels(6465) - 4) / WaveListColumns, rowHeight));
    // Every click sends, also on the entry already selected: the synthesizer may play another wave
    // since.
    forms::onEntryChosen(wavenames, [this](int) { wavenamesClick(); });

    SSCommand1 = bottomButton(central, "Restore", 0, 1425);
    SSCommand3 = bottomButton(central, "Edit Wave Sequence", 1440, 2505);
    SSCommand2 = bottomButton(central, "Done", 3960, 2505);
    SSCommand3->setEnabled(false);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2Click(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3Click(); });
}

void waveselect::onLoad() {
    ShowDirectory(true);
    stateChanges().showDataOn(this, *this, StateChange::Patch | StateChange::Banks);
}

QString waveselect::waveName(int waveListIndex) const {
    return state().WaveNames.entry(waveListIndex);
}

void waveselect::ShowDirectory(bool clearSelection) {
    const forms::WindowFill filling(this, {wavenames});
    forms::showEntries(wavenames, state().WaveNames.entries());
    if (clearSelection) SelectEntry(-1);
}

void waveselect::SelectEntry(int position) {
    forms::showChosenEntry(wavenames, position);
}

int waveselect::selectedPosition() const {
    const QList<QListWidgetItem*> selected = wavenames->selectedItems();
    return selected.isEmpty() ? -1 : wavenames->row(selected.first());
}

void waveselect::enableSequenceEditing(int position) {
    SSCommand3->setEnabled(position >= RomWaveCount);
}

void waveselect::wavenamesClick() {
    VelmoraState& s = state();
    if (!isOscillator(m_oscillator)) return;
    const int position = selectedPosition();
    const int k = m_oscillator;
    // The wave is chosen for the oscillator the list shows, which is the chosen one again.
    s.SelectedOscillator = k;
    const bool sent = SendWaveChoice(k);
    const auto choose = [k, position, name = waveName(position)](VelmoraState& chosen) {
        chosen.waveosc[k] = name;
        chosen.Osc[k].OscWaveIndex = position;
    };
    choose(s);
    if (sent) PatchEditWentOut(choose);
    enableSequenceEditing(position);
    // The oscillator's window names the wave.
    stateChanges().changed(StateChange::Patch, this);
}

bool waveselect::SendWaveChoice(int oscillator) {
    if (!isOscillator(oscillator)) return false;
    const int position = selectedPosition();
    if (position < 0) return false;
    const auto choice = waveChoiceOfEntry(waveName(position), position);
    if (!choice) return false;
    const int waveParameter = WaveParameterA + WaveParameterStep * oscillator;
    SendPatchParameterBytes(WsSending::Send, waveParameter, choice->wave);
    if (choice->bank) SendPatchParameterBytes(WsSending::Send, waveParameter - 1, *choice->bank);
    return true;
}

void waveselect::onActivate() {
    m_oscillator = state().SelectedOscillator;
    showData();
}

void waveselect::showData() {
    const forms::WindowFill filling(this);
    const VelmoraState& s = state();
    ShowDirectory(false);
    KeptEntry = isOscillator(m_oscillator) ? s.Osc[m_oscillator].OscWaveIndex : -1;
    ShowOscillatorWave();
    enableSequenceEditing(KeptEntry);
}

void waveselect::SSCommand1Click() {
    // Restore chooses the kept entry as a click does, also when it is the one selected.
    if (KeptEntry < 0 && selectedPosition() < 0) return;
    SelectEntry(KeptEntry);
    wavenamesClick();
}

void waveselect::ShowOscillatorWave() {
    if (!isOscillator(m_oscillator)) return;
    const forms::WindowFill selecting(this, {wavenames});
    SelectEntry(state().Osc[m_oscillator].OscWaveIndex);
}

void waveselect::SSCommand2Click() {
    hideForm();
}

void waveselect::SSCommand3Click() {
    // The hourglass stays until the sequence is decoded.
    showWaitPointer();
    OpenWaveSequenceEditor(modelOfSetting(state().SynthModel));
}

void waveselect::RefreshWaveSequence() {
    if (SSCommand3->isEnabled()) SSCommand3Click();
}

bool waveselect::onKeyPress(int) {
    return true;
}

void WaveCellClick(int oscillator) {
    if (!isOscillator(oscillator)) return;
    VelmoraState& s = state();
    s.SelectedOscillator = oscillator;
    // A choice, not a change of the patch: the wave list shows the oscillator chosen now when it is
    // activated.
    forms().waveselect->showForm();
}

} // namespace velmora
