/*
 * Saves the open wave sequence to a file and loads one back by replaying it through the editor's
 * own controls. A load parses the whole file first and only then hands the content to m_upload,
 * which Timer2Tick drives onward. uploadBegins locks the window and resets the sequence, and
 * uploadEnded unlocks it. The step, loop and wave methods further down change the lists and scroll
 * bars from code and end in the same handlers a click uses.
 */
#include "velmora/patch/WaveSequenceWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ScreenHeight.h"
#include "velmora/State.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/Message.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>

namespace velmora {

namespace {

const QString WaveSequenceFileFilter = QStringLiteral("(*.wss) WaveSequence |*.wss|");
const QString& LoadTitle = WaveSequenceLoadTitle;
const QString NotAWaveSequenceFileText = QStringLiteral("is not a valid WaveSequence file!");

} // namespace

void waveseq::SaveSingleWaveSequence() {
    const VelmoraState& s = state();
    WaveSequenceFileContent content;
    content.direction = s.LoopDirection;
    content.loopStart = s.WaveLoopStart;
    content.loopEnd = s.WaveLoopEnd;
    content.startStep = s.WaveStartStep;
    content.repeat = s.WaveLoopRepeat;
    content.waves = s.WaveSequenceWaves;
    content.columns = s.WaveSequenceSteps;
    // Like every item save dialog it opens in the working folder, and leaves it where it was.
    saveThroughDialog({"wss", "*.wss", WaveSequenceFileFilter, "Save Single WaveSequence"},
                      waveSequenceFileText(content));
}

void waveseq::LoadSingleWaveSequence() {
    // Checked before the dialog opens, so a running upload is never restarted with other content.
    if (uploading()) return;
    startInFolderOfLastFile();
    const auto opened = openThroughDialog({"wss", "*.wss", WaveSequenceFileFilter, LoadTitle});
    if (!opened) return;
    // The file is read whole and checked before anything goes to the synthesizer: a reset followed
    // by a broken upload would leave the open sequence half rebuilt.
    const std::optional<QByteArray>& text = opened->content;
    // A file that could not be read and a text the parser rejects both end up empty here and get
    // the same message.
    const auto content = text ? parseWaveSequenceFile(*text) : std::nullopt;
    if (!content) {
        ShowMessage(opened->path + "\n" + NotAWaveSequenceFileText, LoadTitle);
        return;
    }
    m_upload->start(*content);
}

void waveseq::Timer2Tick() {
    m_upload->Timer2Tick();
}

void waveseq::uploadBegins() {
    showWaitPointer();
    setUploadLock(true);
    rcomClick();
}

void waveseq::uploadEnded(bool loaded) {
    if (loaded) {
        showDefaultPointer();
        showUploadProgress(QStringLiteral("Loaded..."));
    }
    setUploadLock(false);
}

// Disabling stops only mouse and keyboard input. Calls from code, such as setValue or
// setCurrentRow, still work on disabled widgets, so an upload can go on behind the lock.
void waveseq::setUploadLock(bool locked) {
    forms::windowContent(this)->setEnabled(!locked);
    menuBar()->setEnabled(!locked);
}

void waveseq::showUploadProgress(const QString& text) {
    StatusPanels[1]->setText(text);
}

int waveseq::listedSteps() const {
    return int(sq->count());
}

void waveseq::restartWithChosenWave() {
    // With no current row currentRow() is -1, which becomes row 0. The list entry takes the row,
    // the state the row plus FirstRomWaveNumber.
    const int wave = std::max(0, wvs->currentRow());
    {
        const forms::WindowFill emptying(this, {sq});
        sq->clear();
        sq->addItem(waveEntry(wave));
    }
    state().WaveSequenceWaves = {wave + FirstRomWaveNumber};
    selectStep(0);
}

void waveseq::insertStep() {
    insClick();
}

void waveseq::boundLoopToSteps() {
    limitLoopBarsToSteps();
}

// QScrollBar signals valueChanged only when its value differs, so for an equal value the handler
// is called directly.
void waveseq::setLoopValue(WaveSequenceParameter parameter, int value) {
    for (const LoopControl& control : loopControls()) {
        if (control.parameter != parameter) continue;
        // A value the bar already holds is sent all the same.
        if (control.bar->value() == value)
            loopControlChange(parameter);
        else
            control.bar->setValue(value);
    }
}

void waveseq::clearStepSelection() {
    const forms::WindowFill clearing(this);
    sq->setCurrentRow(-1);
    // Qt keeps the current row and the selection apart, so both are cleared.
    sq->clearSelection();
    showStepList();
}

void waveseq::chooseStepWave(int step, int wave) {
    selectStep(step);
    chooseWave(wave);
}

void waveseq::chooseWave(int wave) {
    {
        // The guard ends with this block, before the new row is set and wvsClick runs.
        const forms::WindowFill clearing(this);
        wvs->clearSelection();
        wvs->setCurrentRow(-1);
    }
    wvs->setCurrentRow(sequenceWaveRow(wave));
    wvsClick();
}

void waveseq::stepValuesReplaced() {
    showEditedStep();
    tellSequenceEdited();
}

} // namespace velmora
