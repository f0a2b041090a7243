/*
 * Plays the content of a wave-sequence file onto the open sequence as a state machine driven by a
 * paced timer. start keeps a copy of the content, names the target in the shared state and lets
 * the editor reset; from then on each Timer2Tick does one small piece of the phase in m_step and
 * moves on when that phase is done. The structure comes first, through the editor's commands, and
 * the step values last, sent directly from the state's columns. The wave and value phases share
 * m_counter, so each leaves it at zero for the next. Both a finished and a stopped run leave
 * through end.
 */
#include "velmora/patch/WaveSequenceUpload.h"

#include "velmora/State.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/midi/PacedSendTimer.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/patch/PatchSender.h"

#include <QString>
#include <QTimer>

#include <array>

namespace velmora {

namespace {

constexpr int FirstTickDelay = 500;
constexpr int InsertTickDelay = 600;
constexpr int GroupTickDelay = 100;

// The run's steps: the first step, the inserts, the direction, the four loop values, the waves, the
// five value columns, the end.
enum : int {
    // Phases run in ascending order and the loop and value ones double as array indexes: loop
    // values are 3 to 6, waves 7, value columns 8 to 12, loaded 13. A phase added or moved must
    // keep these ranges in step with the arrays they index.
    UploadFirstStep = 0,
    UploadInsert = 1,
    UploadDirection,
    UploadLoopStart,
    UploadLoopRpt = UploadLoopStart + 3,
    UploadWaves,
    UploadLevels,
    UploadFines = UploadLevels + 4,
    UploadLoaded,
};

// Indexed by phase together with StepColumns and StepColumnParameters, so the order must match
// theirs.
const std::array<const char*, 5> ValuePhaseTexts{"Level ", "Duration ", "Cross Fade... ", "Semi Tune ",
                                                 "Fine Tune "};

} // namespace

WaveSequenceUpload::WaveSequenceUpload(WaveSequenceUploadEditor& editor, QTimer& clock)
    : m_editor(editor), m_clock(clock), m_pacing(new PacedSendTimer(clock, [this] { Timer2Tick(); })) {}

void WaveSequenceUpload::start(const WaveSequenceFileContent& content) {
    // Copied because the ticks read it long after this call has returned.
    m_content = content;
    VelmoraState& s = state();
    s.WaveSequenceUploadTarget =
        VelmoraState::SequenceAddress{s.OpenWaveSequenceBank, s.OpenWaveSequenceNumber};
    // The bank the editor asked for holds what the synthesizer had before the upload: it no longer
    // answers the editor, so it arrives as one the synthesizer sent by itself and only lists.
    s.TransferState.endRequest(std::exchange(s.OpenWaveSequenceRequest, 0), RequestEnd::Replaced);
    // Set before uploadBegins, so running() is already true when the editor is called.
    m_step = UploadFirstStep;
    m_clock.setInterval(FirstTickDelay);
    m_editor.uploadBegins();
    m_pacing->start();
}

void WaveSequenceUpload::stop() {
    // Without a run the editor must not hear of an end, so a repeated stop does nothing.
    if (running()) end(false);
}

void WaveSequenceUpload::end(bool loaded) {
    // The run is over in every respect, timer, phase and target, before the editor is told, so
    // whatever it does in reply finds no upload running.
    m_clock.stop();
    m_step = Idle;
    state().WaveSequenceUploadTarget.reset();
    m_editor.uploadEnded(loaded);
}

void WaveSequenceUpload::Timer2Tick() {
    const int steps = int(m_content.waves.size());
    if (m_step == UploadFirstStep) {
        m_clock.setInterval(InsertTickDelay);
        m_editor.restartWithChosenWave();
        m_step = UploadInsert;
    } else if (m_step == UploadInsert) {
        insertTick(steps);
    } else if (m_step == UploadDirection) {
        // The inserts have changed the number of steps, so the bars get their new bounds before
        // loopTick sets values on them.
        m_editor.boundLoopToSteps();
        m_editor.showUploadProgress(QStringLiteral("Direction..."));
        const bool backForward = m_content.direction != WaveLoopDirection::Forward;
        m_editor.setLoopDirection(backForward ? WaveLoopDirection::BackForward : WaveLoopDirection::Forward);
        m_step = UploadLoopStart;
    } else if (m_step >= UploadLoopStart && m_step <= UploadLoopRpt) {
        loopTick();
    } else if (m_step == UploadWaves) {
        wavesTick(steps);
    } else if (m_step >= UploadLevels && m_step <= UploadFines) {
        // The loaded phase has a tick of its own, so success is reported one paced gap after the
        // last value. A stray tick while idle matches no branch and does nothing.
        valuesTick();
    } else if (running()) {
        end(true);
    }
}

void WaveSequenceUpload::insertTick(int steps) {
    // The list starts at one step, so a file of 5 waves takes 4 inserting ticks; a fifth sends
    // nothing and only shortens the interval. A file of one wave or none inserts nothing.
    if (m_editor.listedSteps() < steps) {
        m_editor.showUploadProgress(QStringLiteral("Inserting ") + QString::number(steps) +
                                    QStringLiteral(" Steps"));
        m_editor.insertStep();
    } else {
        m_clock.setInterval(GroupTickDelay);
        m_step = UploadDirection;
    }
}

void WaveSequenceUpload::loopTick() {
    const struct {
        const char* text;
        WaveSequenceParameter parameter;
        int value;
    } loops[] = {{"Loop Start", WaveSequenceParameter::LoopStart, m_content.loopStart},
                 {"Loop End", WaveSequenceParameter::LoopEnd, m_content.loopEnd},
                 {"Start Step", WaveSequenceParameter::StartStep, m_content.startStep},
                 {"Loop Rpt", WaveSequenceParameter::LoopRepeat, m_content.repeat}};
    // The phase picks the row: phase 5 less 3 is row 2, the start step.
    const auto& loop = loops[m_step - UploadLoopStart];
    m_editor.showUploadProgress(QString::fromLatin1(loop.text));
    m_editor.setLoopValue(loop.parameter, loop.value);
    // wavesTick walks by the selection, so it must start from none selected (-1) for its first
    // wave to go to step 0.
    if (m_step == UploadLoopRpt) {
        m_counter = 0;
        m_editor.clearStepSelection();
    }
    ++m_step;
}

// One step a tick gets its wave, from the first; the steps the file does not name keep the first
// ROM wave.
void WaveSequenceUpload::wavesTick(int steps) {
    m_editor.showUploadProgress(QStringLiteral("Writting Step Waves.."));
    // The editor's selection is the position: each tick chooses the wave of the step after it,
    // which selects that step. With 3 steps listed it goes from -1 to 0, 1 and 2, and the fourth
    // tick moves on to the values.
    const int selected = m_editor.selectedStep();
    if (selected < m_editor.listedSteps() - 1) {
        const int wave = m_counter < steps ? m_content.waves[m_counter] : FirstRomWaveNumber;
        m_editor.chooseStepWave(selected + 1, wave);
        ++m_counter;
    } else {
        // Put in whole only now that no more steps are inserted, which would shift the columns;
        // valuesTick reads them back from the state.
        state().WaveSequenceSteps = m_content.columns;
        m_editor.stepValuesReplaced();
        m_counter = 0;
        m_step = UploadLevels;
    }
}

// One column a phase, one step a tick: the step selected, then its value of the column.
void WaveSequenceUpload::valuesTick() {
    const int phase = m_step - UploadLevels;
    if (m_counter < m_editor.listedSteps()) {
        m_editor.showUploadProgress(ValuePhaseTexts[phase] + QString::number(m_counter));
        // The synthesizer counts steps from 1, the columns from 0. Select and value go out in the
        // same tick, so the value lands on its own step.
        SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, plainValueText(m_counter + 1));
        const int value = state().WaveSequenceSteps.value(StepColumns[phase], m_counter);
        SendWaveSequenceParameter(StepColumnParameters[phase], plainValueText(value));
        ++m_counter;
    } else {
        // This tick sends nothing: a column of 3 steps takes 4 ticks, the last only turning to the
        // next column.
        m_counter = 0;
        m_step = m_step == UploadFines ? UploadLoaded : m_step + 1;
    }
}

} // namespace velmora
