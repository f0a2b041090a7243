#pragma once

#include "halvane/editors/EnvelopeGraph.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QStringList>
#include <map>
#include <vector>

class QCloseEvent;
class QComboBox;
class QGridLayout;
class QPushButton;
class QScrollBar;
class QSlider;

// The program editor's detail windows for the envelopes: the filter (VDF) and the amplifier (VDA)
// of one oscillator, and the common pitch EG (PEG). Each shows the program model when it becomes
// active and whenever the current program changes meanwhile (a dump, a file, another window), so a
// control never holds a value of the program before; every edit goes through SetProgramParameter
// or a byte setter of the model, which stores, sends and redraws the program editor's thumbnails.
// A handle dragged in the graph sends nothing until it is released.
namespace halvane {

// One slider row: a slider editing control `index`, its caption and the value label's tooltip.
struct X3EnvelopeSliderRow {
    int index;
    int minimum, maximum;
    const char* caption;
    const char* tip;
};

// What tells the VDF and VDA windows apart.
struct X3EnvelopeWindowPlan {
    const char* captionPrefix; // "VDF ", "VDA "
    int loadedEntry;           // their entry of WindowLoadedFlags
    const X3EnvelopeLayout* layout;
    std::vector<X3EnvelopeSliderRow> rows;
    int firstEnvelope;                      // the first envelope value's control index
    std::vector<const char*> envelopeNames; // the captions fp of the envelope values, in order
    int keyControl;                         // the keyboard track key
    int modeControl, otherModeControl;      // this window's and the other window's track mode
    bool modeInLowNibble;                   // the VDF mode is the low nibble of its byte
    QStringList modeNames;
    int firstSwitch; // the first of the eight time switch labels
    bool tiledWhole; // the background picture fills the window, not only the band and the side
    bool sliderNeedsSelection; // the vertical slider sends nothing before a value was selected
};

// The VDF and VDA windows share all their controls and differ only by their plan.
class X3FilterAmpWindow : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    explicit X3FilterAmpWindow(const X3EnvelopeWindowPlan& plan);

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void showData() override;

    // Redraws the graph from the value labels.
    void Lines();
    // Sends the values of the handle just dragged, time first.
    void Send_Env();

    // Shown for the envelope of `oscillator` (0 or 1).
    void showFor(int oscillator) {
        Tag = oscillator;
        showForm();
    }
    int Tag = 0; // the oscillator shown

    // Controls, named as the window names them.
    X3EnvelopeGraph* en = nullptr;
    std::map<int, QSlider*> mv;       // the slider rows
    std::map<int, X3ClickPanel*> md;  // their value labels
    std::map<int, X3ClickPanel*> mw;  // the envelope values
    std::map<int, X3ClickPanel*> fp;  // their captions
    std::map<int, X3ClickPanel*> YTYC; // the time switches
    QSlider* vs = nullptr;
    int vsTag = 0; // the control index the vertical slider edits
    QComboBox* Ckey = nullptr;
    QComboBox* mde = nullptr;
    QPushButton* SSCommand1 = nullptr; // "Exit"

    void selectEnvelopeValue(int index);
    void YTYC_Click(int index);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* tiled(QWidget* parent);
    void buildLayout();
    void vs_Change(int value);
    void mv_Change(int index, int value);
    void Ckey_Click(int position);
    void mde_Click(int position);
    int envelopeValue(int control) const;

    X3EnvelopeWindowPlan m_plan;
};

// The filter of one oscillator.
class VDF : public X3FilterAmpWindow {
    Q_OBJECT
public:
    VDF();
};

// The amplifier of one oscillator.
class VDA : public X3FilterAmpWindow {
    Q_OBJECT
public:
    VDA();
};

// The common pitch EG with the emphasis pair of each oscillator.
class PEG : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    PEG();

    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void showData() override;

    // Sends the values of the handle just dragged, time first.
    void Send_Env();

    X3EnvelopeGraph* en = nullptr;
    std::map<int, QScrollBar*> mv; // common 10..17
    std::map<int, QLabel*> ma;
    std::map<int, QScrollBar*> mH1, mH2; // oscillator 1 / 2, 55 and 56
    std::map<int, QLabel*> maH1, maH2;
    std::map<int, QLabel*> captionsH2; // " Emphasis 2", " Intensity 2"
    QPushButton* SSCommand1 = nullptr; // "Exit"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QScrollBar* addRow(QWidget* parent, QGridLayout* grid, int row, const char* caption, int minimum,
                       int maximum, QLabel** valueLabel, QLabel** captionLabel = nullptr);
};

} // namespace halvane
