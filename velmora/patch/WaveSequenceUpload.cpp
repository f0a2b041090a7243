#include "velmora/patch/WaveSequenceWindow.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/WaitPointer.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

namespace velmora {

namespace {

const QString WaveSequenceFileFilter = QStringLiteral("(*.wss) WaveSequence |*.wss|");
const QString& LoadTitle = WaveSequenceLoadTitle;
const QString NotAWaveSequenceFileText = QStringLiteral("is not a valid WaveSequence file!");
constexpr int FirstTickDelay = 500;
constexpr int InsertTickDelay = 600;
constexpr int GroupTickDelay = 100;

// Upload steps: the first step, the inserts, the direction, the four loop values, the waves, the
// five value columns, the end.
enum : int {
    UploadFirstStep = 0,
    UploadInsert = 2,
    UploadDirection = 3,
    UploadLoopStart = 4,
    UploadLoopRpt = 7,
    UploadWaves = 8,
    UploadLevels = 9,
    UploadFines = 13,
};

const std::array<const char*, 5> ValuePhaseTexts{"Level ", "Duration ", "Cross Fade... ", "Semi Tune ", "Fine Tune "};
const std::array<WaveSequenceParameter, 5> ValuePhaseParameters{
    WaveSequenceParameter::StepLevel, WaveSequenceParameter::StepDuration, WaveSequenceParameter::StepCrossfade,
    WaveSequenceParameter::StepSemitone, WaveSequenceParameter::StepFine};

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
    WaveSequenceFileText = waveSequenceFileText(content);
    startInFolderOfLastFile();
    saveThroughDialog({"wss", "*.wss", WaveSequenceFileFilter, "Save Single WaveSequence"}, WaveSequenceFileText);
}

void waveseq::LoadSingleWaveSequence() {
    if (uploading()) return;
    startInFolderOfLastFile();
    const auto opened = openThroughDialog({"wss", "*.wss", WaveSequenceFileFilter, LoadTitle});
    if (!opened) return;
    // The file is read whole and checked before anything goes to the synthesizer: a reset followed
    // by a broken upload would leave the open sequence half rebuilt.
    const std::optional<QByteArray>& text = opened->content;
    const auto content = text ? parseWaveSequenceFile(*text) : std::nullopt;
    if (!content) {
        ShowMessage(opened->path + "\n" + NotAWaveSequenceFileText, LoadTitle);
        return;
    }
    WaveSequenceFileText = *text;
    m_upload = *content;
    // The upload rebuilds the sequence open now, and only that one, to its end.
    VelmoraState& s = state();
    s.WaveSequenceUploadTarget =
        VelmoraState::SequenceAddress{s.OpenWaveSequenceBank, s.OpenWaveSequenceNumber};
    // The bank the editor asked for holds what the synthesizer had before the upload: it no longer
    // answers the editor, so it arrives as one the synthesizer sent by itself and only lists.
    s.TransferState.end(tag::WaveSequenceEdit, RequestEnd::Replaced);
    UploadStep = UploadFirstStep;
    showWaitPointer();
    Timer2->setInterval(FirstTickDelay);
    setUploadLock(true);
    rcomClick();
    Timer2->start();
}

void waveseq::endUpload() {
    Timer2->stop();
    UploadStep = UploadIdle;
    state().WaveSequenceUploadTarget.reset();
    setUploadLock(false);
}

void waveseq::setUploadLock(bool locked) {
    centralWidget()->setEnabled(!locked);
    menuBar()->setEnabled(!locked);
}

void waveseq::Timer2Tick() {
    const int steps = int(m_upload.waves.size());
    QLabel* progress = StatusPanels[1];
    if (UploadStep == UploadFirstStep || UploadStep == UploadFirstStep + 1) {
        Timer2->setInterval(InsertTickDelay);
        const int wave = std::max(0, wvs->currentRow());
        {
            const UpdatingControlsScope emptying;
            sq->clear();
            sq->addItem(waveEntry(wave));
        }
        state().WaveSequenceWaves = {wave + FirstRomWaveNumber};
        selectStep(0);
        UploadStep = UploadInsert;
    } else if (UploadStep == UploadInsert) {
        if (sq->count() < steps) {
            progress->setText(QStringLiteral("Inserting ") + QString::number(steps) + QStringLiteral(" Steps"));
            insClick();
        } else {
            Timer2->setInterval(GroupTickDelay);
            UploadStep = UploadDirection;
        }
    } else if (UploadStep == UploadDirection) {
        limitLoopBarsToSteps();
        progress->setText("Direction...");
        const bool backForward = m_upload.direction != WaveLoopDirection::Forward;
        state().LoopDirection = backForward ? WaveLoopDirection::BackForward : WaveLoopDirection::Forward;
        drc->setText(loopDirectionCaption(state().LoopDirection));
        SendWaveSequenceParameter(WaveSequenceParameter::LoopDirection, signedValueText(backForward ? 1 : 0));
        tellSequenceEdited();
        UploadStep = UploadLoopStart;
    } else if (UploadStep >= UploadLoopStart && UploadStep <= UploadLoopRpt) {
        const struct {
            const char* text;
            QScrollBar* bar;
            WaveSequenceParameter parameter;
            int value;
        } loops[] = {{"Loop Start", loopstart, WaveSequenceParameter::LoopStart, m_upload.loopStart},
                     {"Loop End", loopend, WaveSequenceParameter::LoopEnd, m_upload.loopEnd},
                     {"Start Step", startstep, WaveSequenceParameter::StartStep, m_upload.startStep},
                     {"Loop Rpt", looprpt, WaveSequenceParameter::LoopRepeat, m_upload.repeat}};
        const auto& loop = loops[UploadStep - UploadLoopStart];
        progress->setText(loop.text);
        // A value the control already holds is sent all the same.
        if (loop.bar->value() == loop.value)
            loopControlChange(loop.parameter);
        else
            loop.bar->setValue(loop.value);
        if (UploadStep == UploadLoopRpt) {
            UploadCounter = 0;
            const UpdatingControlsScope clearing;
            sq->setCurrentRow(-1);
            sq->clearSelection();
            showStepList();
        }
        ++UploadStep;
    } else if (UploadStep == UploadWaves) {
        progress->setText("Writting Step Waves..");
        const int selected = selectedStep();
        if (selected < int(sq->count()) - 1) {
            {
                const UpdatingControlsScope clearing;
                wvs->clearSelection();
                wvs->setCurrentRow(-1);
            }
            selectStep(selected + 1);
            const int wave = UploadCounter < steps ? m_upload.waves[UploadCounter] : FirstRomWaveNumber;
            wvs->setCurrentRow(sequenceWaveRow(wave));
            wvsClick();
            ++UploadCounter;
        } else {
            state().WaveSequenceSteps = m_upload.columns;
            showEditedStep();
            tellSequenceEdited();
            UploadCounter = 0;
            UploadStep = UploadLevels;
        }
    } else if (UploadStep >= UploadLevels && UploadStep <= UploadFines) {
        const int phase = UploadStep - UploadLevels;
        if (UploadCounter < int(sq->count())) {
            progress->setText(ValuePhaseTexts[phase] + QString::number(UploadCounter));
            SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, plainValueText(UploadCounter + 1));
            const int value = state().WaveSequenceSteps.value(StepColumns[phase], UploadCounter);
            SendWaveSequenceParameter(ValuePhaseParameters[phase], plainValueText(value));
            ++UploadCounter;
        } else {
            UploadCounter = 0;
            UploadStep = UploadStep == UploadFines ? UploadLoaded : UploadStep + 1;
        }
    } else {
        showDefaultPointer();
        progress->setText("Loaded...");
        endUpload();
    }
}

} // namespace velmora
