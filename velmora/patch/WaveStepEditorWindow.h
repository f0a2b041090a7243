#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/data/WaveStepGraphs.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QString>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;

namespace velmora {

// "Wave Step Edit": the steps of the sequence open in the wave-sequence editor as six bar graphs
// (waves, level, duration, cross fade, semitone, fine), drawn with the mouse, set with a scroll bar
// and changed by functions on the selected bars. Every change is sent at once (a drawing when the
// button is released) and written into the open sequence of the state, which the editor shows. It
// reads that sequence when it is loaded and again whenever it changes (a bank decoded under it, an
// edit in the editor), and closes as soon as another window becomes active.
//
// The arrays are indexed by StepGraph; the tool rows exist for the five value graphs (not Waves).
class wse : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    wse();

    std::array<QFrame*, StepGraphCount> panels{};                // wp, lp, dp, cp, st, fta
    std::array<QWidget*, StepGraphCount> areas{};                // wev, lev, dur, cev, tun, fit
    std::array<QWidget*, StepGraphCount> strips{};               // whg, lhg, dhg, chg, shg, fhg
    std::array<QScrollBar*, StepGraphCount> valueBars{};         // wsv, VSl, vsd, VSc, vst, vsh
    std::array<QLabel*, StepGraphCount> labels{};                // wevp, levp, durp, cevp, tunp, fitp
    std::array<QLabel*, StepGraphCount> functionPanels{};        // lfun, dfun, cfun, sfun, ffun
    std::array<QListWidget*, StepGraphCount> functionLists{};    // lcb, dcb, ccb, scb, fcb
    std::array<QScrollBar*, StepGraphCount> amountBars{};        // lvs, dvs, cvs, svs, fvs
    std::array<QPushButton*, StepGraphCount> doButtons{};        // ldn, ddn, cdn, sdn, fdn
    std::array<QPushButton*, StepGraphCount> resetButtons{};     // lres, dres, cres, sres, fres
    std::array<QPushButton*, StepGraphCount> selectAllButtons{}; // lsel, dsel, csel, ssel, fsel

    QLabel* gf = nullptr; // the update guard: "n" while code sets a scroll bar, "x" otherwise
    QFrame* lop = nullptr;
    QWidget* lpp = nullptr;     // the loop start marker's strip
    QWidget* lppp = nullptr;    // the loop end marker's strip
    QScrollBar* HS1 = nullptr;  // pans the graphs
    QLabel* lpx = nullptr;      // "Loop: 1 - 256"
    QScrollBar* avs1 = nullptr; // start step
    QLabel* avp1 = nullptr;
    QPushButton* Comr = nullptr; // "Direct"
    QLabel* drc = nullptr;       // "B/F" or "Frwd"
    QScrollBar* avs2 = nullptr;  // loop repeat
    QLabel* avp2 = nullptr;
    QScrollBar* VS = nullptr;    // the layouts
    QPushButton* comj = nullptr; // the controller window
    QPushButton* cmex = nullptr; // "Exit"

    int StepBarCount = 0;
    int TouchedStep = 0;
    std::array<int, StepGraphCount> CompressPercent{100, 100, 100, 100, 100, 100};
    std::array<StepBars, StepGraphCount> bars;
    std::array<std::optional<StepFunction>, StepGraphCount> chosenFunction;
    // The loop markers' x1 and x2, shared by both green lines.
    double loopX1 = 0;
    double loopX2 = 0;
    bool panned = false;

    // The mouse in a graph area, a selection strip and the marker strips, in twips of the area.
    void areaPress(StepGraph graph);
    void areaMove(StepGraph graph, double x, double y);
    void areaRelease(StepGraph graph);
    void stripPress(StepGraph graph);
    void stripMove(StepGraph graph, double x);
    void loopMarkerMove(bool start, double x);
    void loopMarkerRelease(bool start);

    void valueBarChange(StepGraph graph);
    void functionPanelClick(StepGraph graph);
    void chooseFunction(StepGraph graph, int item);
    void amountChange(StepGraph graph);
    void doClick(StepGraph graph);
    void resetClick(StepGraph graph);
    void selectAllClick(StepGraph graph);
    void avs1Change();
    void avs2Change();
    void ComrClick();
    void VSChange();
    void HS1Change();

    void SendSelectedSteps(StepGraph graph);
    void SendStepWaves();

    void onLoad() override;
    void onDeactivate() override;
    bool onKeyPress(int character) override;
    // The bars, the loop markers, start step, repeat and direction of the open sequence; sends nothing.
    void showData() override;

private:
    enum Reading { ReadingAtLoad, ReadingOnChange };
    void readSequence(Reading reading);
    QString loopText() const;
    void setGuardedValue(QScrollBar* bar, int value);
    void repaintGraph(StepGraph graph);
    const StepGraphShape& shape(StepGraph graph) const { return stepGraphShape(graph); }
    StepBars& barsOf(StepGraph graph) { return bars[std::size_t(graph)]; }
};

// The editor's "Wave Step Edit": at most 257 steps; the ROM-bank message; then the editor, loaded
// afresh from the wave-sequence editor and shown.
void OpenWaveStepEditor();

} // namespace velmora
