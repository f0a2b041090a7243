#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/data/EnvelopeThumbnail.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace velmora {

// A black envelope thumbnail: cyan axes, green segments in the picture's own twips.
class EnvelopeThumbnail : public QFrame {
    Q_OBJECT
public:
    struct Line {
        ThumbnailSegment segment;
        Qt::PenStyle style = Qt::SolidLine;
    };
    EnvelopeThumbnail(QWidget* parent, QList<Line> axes);
    void setSegments(QList<Line> segments);
    const QList<Line>& segments() const { return m_segments; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<Line> m_axes;
    QList<Line> m_segments;
};

// Every per-oscillator parameter of oscillator k on one screen. Numbers are shown in value cells and
// edited in the dialog or envelope window a click on their panel opens; the source, bend-range and
// shape lists, the LFO sync boxes and the bus buttons are edited here. Activation makes k the
// oscillator being edited (EditOscillator and the select on the synthesizer) and refills every control
// from the tables without sending; the refill also runs whenever the patch changes under the window.
class OscillatorWindow : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    const int k;

    // The panels "AMP ENV" .. " A-B Pan" and, per panel, its caption labels.
    std::array<QFrame*, 9> Image1{};
    std::array<QList<QLabel*>, 9> captionLabels;

    std::array<QLabel*, 4> amptime{};
    std::array<QLabel*, 4> amplev{};
    std::array<QLabel*, 5> ampmode{};
    std::array<QLabel*, 5> filter{};
    std::array<QLabel*, 4> envtime{};
    std::array<QLabel*, 5> envlev{};
    std::array<QLabel*, 3> envmod{};
    std::array<QLabel*, 5> pitch{};
    std::array<QLabel*, 6> lfo1{};
    std::array<QLabel*, 6> lfo2{};
    std::array<QLabel*, 2> abpan{};

    QComboBox *asrc1, *asrc2, *fsrc1, *fsrc2, *pbend, *psrc1, *psrc2;
    QComboBox *las, *ladm, *larm, *lbs, *lbdm, *lbrm;
    QCheckBox *lfo1s, *lfo2s;
    QFrame* p;                       // " Bus "
    std::array<QPushButton*, 4> b{}; // b1 .. b4: effect buses A .. D
    std::array<QLabel*, 4> SSPanel1{};
    QPushButton* Exxxit;
    QLabel* Label1;              // the help line
    EnvelopeThumbnail* Picture2; // amplitude envelope
    EnvelopeThumbnail* Picture1; // Envelope 1

    void aegraph();
    void engraph();

    void onLoad() override;
    void onActivate() override;
    // The caption, the tabs and every control from the tables; sends nothing.
    void showData() override;
    bool onKeyPress(int character) override;

    // A list's change: sent and stored unless the controls are being filled.
    void listClick(QComboBox* list);
    // The press on a sync box (0 LFO 1, 1 LFO 2): sends the box's new state and keeps it.
    void syncMouseDown(int lfo);
    void busClick(int bus);
    // Opens the window of panel i (the envelope windows, the modulation dialogs).
    void OpenPanel(int panel);
    void TabClick(int tab);

protected:
    explicit OscillatorWindow(int oscillator);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTabs();
    void fill();
};

class oscil1 : public OscillatorWindow {
public:
    oscil1() : OscillatorWindow(0) {}
};
class oscil2 : public OscillatorWindow {
public:
    oscil2() : OscillatorWindow(1) {}
};
class oscil3 : public OscillatorWindow {
public:
    oscil3() : OscillatorWindow(2) {}
};
class oscil4 : public OscillatorWindow {
public:
    oscil4() : OscillatorWindow(3) {}
};

} // namespace velmora
