#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/data/BankMap.h"
#include "velmora/data/WaveSequenceParameterMap.h"
#include "velmora/data/WaveSequenceSteps.h"
#include "velmora/patch/WaveSequenceUpload.h"
#include "velmora/play/ComputerKeyboard.h"
#include "velmora/midi/WaveSequenceUploads.h"

#include <QMap>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QTimer;

namespace velmora {

class PacedSendTimer;

struct VelmoraState;

// The wave-sequence editor: the steps of the open sequence, the values of the selected step, the
// loop and the modulation. Every change goes to the synthesizer at once and into the open sequence of
// the state (WaveSequenceState: its bank and number, waves, columns, loop, direction and
// modulation); the window draws that sequence, on opening and whenever it changes (a decode, another
// sequence opened, a bank that renames it, the step editor, a copy).
class waveseq : public PlayingForm, public forms::DataDisplay, private WaveSequenceUploadEditor {
    Q_OBJECT
public:
    waveseq();

    // The five step columns: slider k stands at StepSliderLeft + k * StepColumnSpacing pixels.
    static constexpr int StepSliderLeft = 250;
    static constexpr int StepColumnSpacing = 64;

    QListWidget* sq = nullptr;  // the steps
    QListWidget* nq = nullptr;  // their numbers "000" ..
    QScrollBar* vsq = nullptr;  // scrolls the step selection
    QListWidget* wvs = nullptr; // the 484 ROM waves; row p is wave p + 32
    QLabel* stp = nullptr;      // "Step:000"
    QLabel* stq = nullptr;
    // The five step sliders and their text boxes, in the columns' order: level, duration,
    // crossfade, semitone, fine (steplev, stepdur, stepcross, stepsemi, stepfine; sl, dur, cf, st, ft).
    std::array<QSlider*, 5> stepSliders{};
    std::array<QLineEdit*, 5> stepTexts{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr; // "Total Duration:"
    QScrollBar* loopstart = nullptr;
    QScrollBar* loopend = nullptr;
    QScrollBar* startstep = nullptr;
    QScrollBar* looprpt = nullptr;
    QLabel* sts = nullptr;
    QLabel* ets = nullptr;
    QLabel* sst = nullptr;
    QLabel* lrt = nullptr;
    QLabel* drc = nullptr; // "Forward" or "Back/Frwd"
    QPushButton* Comr = nullptr;
    QComboBox* srx = nullptr;
    QScrollBar* sourceam = nullptr;
    QLabel* srv = nullptr;
    QPushButton* ins = nullptr;
    QPushButton* ds = nullptr;
    QPushButton* rcom = nullptr;
    QPushButton* coms = nullptr;       // "Solo"
    QPushButton* cmdws = nullptr;      // "Wave Step Edit"
    QPushButton* ccm = nullptr;        // "Copy"
    QPushButton* SSCommand1 = nullptr; // "Print"
    QPushButton* wvok = nullptr;       // "Exit"
    QStatusBar* StatusBar = nullptr;
    std::array<QLabel*, 2> StatusPanels{}; // panel 1 free steps, panel 2 hints and progress
    QTimer* Timer1 = nullptr;              // shows the step commands again
    QTimer* Timer3 = nullptr;              // the paste's six messages, each its gap after the one before has left
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuSave = nullptr;  // "Save Single WaveSequence"
    QAction* mnuLoad = nullptr;  // "Load Single WaveSequence"
    QAction* mnuCopy = nullptr;  // "Copy Step"
    QAction* mnuPaste = nullptr; // "Paste Step"

    int EditStepIndex = 0;
    int PasteTick = 0;
    int PastedStep = 0; // the step the paste's ticks write

    // The hint of each control, shown in panel 2 when the pointer moves over it.
    QMap<QObject*, QString> hints;

    // The selected step of `sq`, -1 for none.
    int selectedStep() const override;
    // Selects step `position` of `sq` (none for -1); the selection handler runs.
    void selectStep(int position);

    // Shows the values of the edited step (EditStepIndex) in the sliders and their boxes, sending
    // nothing. Run wherever the step columns change (a selection, an insert, a paste, a reset, a file
    // loaded, a change told by another window), so that the next move of a slider starts from the
    // step's value and not from one the step no longer has. The sliders take edits while the edited
    // step exists: without steps (another sequence opened, its bank not here yet; a sequence always
    // keeps one step) nothing of the sequence shown before goes to the one opened.
    void showEditedStep();
    // The open sequence as the state holds it: caption, steps, loop, direction, modulation and the
    // edited step's values. Sends nothing.
    void showData() override;

    void sqClick();             // the selection handler
    void wvsClick();            // the wave choice for the selected step
    void stepSliderScroll(int column);
    void stepSliderChange(int column);
    void stepTextChange(int column);
    // The loop bars and the modulation amount: each control's cell and the state field it edits.
    struct LoopControl {
        WaveSequenceParameter parameter;
        QScrollBar* bar;
        QLabel* cell;
        int VelmoraState::*value;
    };
    std::array<LoopControl, 5> loopControls() const;
    void loopControlChange(WaveSequenceParameter parameter);
    void srxClick();
    void ComrClick();
    void vsqChange();
    void insClick();
    void dsClick();
    void rcomClick();
    void comsPress();
    void comsRelease();
    void CopyStep();
    void PasteStep();
    void Timer1Tick();
    void Timer3Tick();
    // Sends what is left of a paste at once: a step command renumbers the steps after it, and the
    // window's closing ends its timer.
    void finishPaste();
    void StatusBarClick();

    // "Save Single WaveSequence" and "Load Single WaveSequence"; the load starts the upload of the
    // file (WaveSequenceUpload), which rebuilds the open sequence on the synthesizer and here, and
    // shows it.
    void SaveSingleWaveSequence();
    void LoadSingleWaveSequence();
    // The upload's clock, made and ended with the window: the upload sets and starts it, and its
    // tick is the upload's.
    QTimer* Timer2 = nullptr;
    void Timer2Tick();
    bool uploading() const { return m_upload->running(); }
    // Label2 from the durations of all steps (the release of `stepdur`).
    void showTotalDuration();

    void onLoad() override;
    // "Wave Step Edit" shows this window's steps: it closes with it.
    void onUnload() override;
    bool onKeyPress(int character) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box: refused while an upload rebuilds the open sequence, which would stop halfway.
    void closeEvent(QCloseEvent* event) override;
    // A click on the window's background gives the normal pointer back (a bank that never came).
    void mousePressEvent(QMouseEvent* event) override;

public:
    // What the decode of a bank has the window do once it shows the decoded sequence: select its
    // first step (which sends the step select), clear the wave choice, count the free steps.
    void selectDecodedSequence();

private:
    // The open sequence was edited here: the windows that show it (the step editor) show it anew.
    void tellSequenceEdited();
    void showStepLabels(int position);
    // The list of steps from the waves of the open sequence; a list of as many steps keeps its
    // selection.
    void showStepList();
    // The loop, start-step and repeat bars, their labels, the direction and the modulation.
    void showLoopAndModulation();
    // Bounds the loop and start-step bars by the steps listed; a value beyond the steps is cut.
    void limitLoopBarsToSteps();
    void setStepText(int column, int value);
    void sendStepValue(int column);
    void restartCommandButtons(QPushButton* hidden);
    void showFileMenu();
    void showEditMenu();
    // The editor's side of the upload: see WaveSequenceUploadEditor.
    void uploadBegins() override;
    void uploadEnded(bool loaded) override;
    void showUploadProgress(const QString& text) override;
    int listedSteps() const override;
    void restartWithChosenWave() override;
    void insertStep() override;
    void boundLoopToSteps() override;
    void setLoopDirection(WaveLoopDirection direction) override;
    void setLoopValue(WaveSequenceParameter parameter, int value) override;
    void clearStepSelection() override;
    void chooseStepWave(int step, int wave) override;
    void stepValuesReplaced() override;
    // Chooses wave number `wave` for the selected step in the wave list, as a click on it does.
    void chooseWave(int wave);
    void setUploadLock(bool locked);
    std::unique_ptr<WaveSequenceUpload> m_upload;
    PacedSendTimer* m_pastePacing = nullptr; // Timer3's gaps, counted from departures
    QString waveEntry(int row) const;
};

// The wave directory's position of the open sequence, -1 before one was opened.
int OpenWaveSequencePosition();
// The editor's caption for the open sequence: " Wave Sequence: " and its directory entry (empty
// before a sequence was opened). Characters 19-20 hold the bank label, 22-23 the number.
QString OpenWaveSequenceCaption();

// "Edit Wave Sequence" for `model`: show the editor, select oscillator A's sequence form, name the
// bank and the sequence of SelectedOscillator's wave in the model's directory and ask for the bank
// for the editor to decode (its request's answer decodes it: DecodeWaveSequence).
void OpenWaveSequenceEditor(WsModel model);

// Panel 1 of the editor: the free steps of the held bank.
void CountFreeWaveSteps();

} // namespace velmora
