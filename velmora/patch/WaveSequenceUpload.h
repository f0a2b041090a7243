#pragma once

#include "velmora/data/WaveSequenceParameterMap.h"
#include "velmora/data/WaveSequenceSteps.h"

class QString;
class QTimer;

namespace velmora {

class PacedSendTimer;

// The wave-sequence editor as an upload plays on it: the editor's own commands, each sending what
// the user's command sends, and what the editor shows of the run. The upload keeps the run; the
// editor keeps its controls.
class WaveSequenceUploadEditor {
public:
    virtual ~WaveSequenceUploadEditor() = default;

    // The upload begins: the editor resets the open sequence (its "Reset"), takes no input from the
    // user and shows the wait pointer.
    virtual void uploadBegins() = 0;
    // The upload ended: `loaded` after its last step, otherwise stopped where it was. The editor
    // takes input again.
    virtual void uploadEnded(bool loaded) = 0;
    virtual void showUploadProgress(const QString& text) = 0;

    // The steps the editor lists, and the one selected (-1 for none).
    virtual int listedSteps() const = 0;
    virtual int selectedStep() const = 0;

    // The list starts again from one step, of the wave chosen in the wave list, and selects it.
    virtual void restartWithChosenWave() = 0;
    // "<< Insert Step" at the selected step.
    virtual void insertStep() = 0;
    // The loop and start-step bars bounded by the steps listed.
    virtual void boundLoopToSteps() = 0;
    virtual void setLoopDirection(WaveLoopDirection direction) = 0;
    // A loop bar (loop start, loop end, start step, repeat) set to `value`; the value is sent also
    // when the bar holds it already.
    virtual void setLoopValue(WaveSequenceParameter parameter, int value) = 0;
    // No step selected, the list shown anew.
    virtual void clearStepSelection() = 0;
    // Selects `step` and chooses wave number `wave` for it in the wave list.
    virtual void chooseStepWave(int step, int wave) = 0;
    // The step columns of the open sequence were replaced: the edited step shows its values.
    virtual void stepValuesReplaced() = 0;
};

// The upload of a wave-sequence file: it rebuilds the open sequence, and only that one, on the
// synthesizer and in its editor, one group of messages a tick of `clock` (500 ms to the first step,
// 600 ms for each step inserted, then 100 ms a group, each counted from when the messages before
// have left on the cable): a reset and the first step, the steps
// inserted, the direction, the four loop values, each step's wave, then the five step values of
// every step. While it runs the state names its target (WaveSequenceUploadTarget): what would move
// the synthesizer's edit target away asks RefusedWhileWaveSequenceUploads first.
class WaveSequenceUpload {
public:
    // `clock` paces the run: its time runs Timer2Tick once the gap since the messages before has
    // passed (a test may call Timer2Tick itself).
    WaveSequenceUpload(WaveSequenceUploadEditor& editor, QTimer& clock);

    // Starts rebuilding the open sequence as `content` holds it.
    void start(const WaveSequenceFileContent& content);
    bool running() const { return m_step != Idle; }
    // The run's next step.
    void Timer2Tick();
    // Ends the run where it is (its editor goes); nothing when none runs.
    void stop();

private:
    void insertTick(int steps);
    void loopTick();
    void wavesTick(int steps);
    void valuesTick();
    void end(bool loaded);

    static constexpr int Idle = -1;
    WaveSequenceUploadEditor& m_editor;
    QTimer& m_clock;
    PacedSendTimer* m_pacing; // goes with the clock
    WaveSequenceFileContent m_content;
    int m_step = Idle;
    int m_counter = 0;
};

} // namespace velmora
