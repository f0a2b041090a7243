#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/data/VectorDrawing.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QFrame>
#include <QMap>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

namespace velmora {

// The mix envelope drawing: paints the segments it is given, in twips scaled to pixels.
class VectorMixPanel : public QFrame {
    Q_OBJECT
public:
    explicit VectorMixPanel(QWidget* parent);
    VectorDrawing drawing = vectorDrawingAtLoad();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The vector envelope editor: the two mix panels, the drawing, the four segment times, the loop,
// the repeat count, the two modulation sources and amounts per axis and the point resets. Every
// change goes to the synthesizer at once; the display routine refills the controls from the tables
// and sends nothing, at activation and whenever the patch changes under the window.
class vec : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    vec();

    QFrame* Image1 = nullptr;                   // "A - C MIX"
    QFrame* Image2 = nullptr;                   // "B - D MIX"
    std::array<std::array<QLabel*, 2>, 5> La{}; // La[point][panel]: La1(0) .. La5(1)
    std::array<QLabel*, 5> acmixp{};
    std::array<QLabel*, 5> bdmixp{};
    VectorMixPanel* my = nullptr;
    std::array<QScrollBar*, 4> tv{}; // tv1 .. tv4
    std::array<QLabel*, 4> t{};      // t1 .. t4
    QLabel* rpt = nullptr;
    QScrollBar* HScroll5 = nullptr;
    QPushButton* lp = nullptr;
    QLabel* lpl = nullptr;
    std::array<QComboBox*, 4> msr{}; // msra1, msra2, msrc1, msrc2
    std::array<QLabel*, 4> msrr{};
    std::array<QScrollBar*, 4> HScroll1{};
    std::array<QPushButton*, 5> Com{};
    QLabel* StatusBar1 = nullptr;  // the status bar's first panel
    QMap<QString, QFrame*> panels; // p(10), p(11), ... by their number as text

    // The description of each point (the tag of acmixp(p)).
    static QString pointDescription(int point);

    void onLoad() override;
    void onActivate() override;
    void showData() override;
    void onUnload() override;
    bool onKeyPress(int character) override;

    void tvChange(int segment); // 0 .. 3 for tv1 .. tv4
    void lpClick();
    void HScroll5Change();
    void msrClick(int list);
    void HScroll1Change(int index);
    void ComClick(int point);
    // Redraws the drawing from the tables and the time scroll bars (the dialogs ask for it).
    void redraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRepeat(); // the repeat count the bar shows

    QMap<QObject*, QString> m_hoverTexts;
    QFrame* m_pressedPanel = nullptr;
};

// The mix dialogs: five sliders, one per point, over the A-C (cxvac) or the B-D (cxvbd) axis. They
// show the patch's mix at activation and whenever the patch changes; "Restore" returns to that.
class VectorMixDialog : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    std::array<QSlider*, 5> vsa{};
    std::array<QLabel*, 5> sv{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* SSCommand1 = nullptr; // "Restore"
    QPushButton* SSCommand2 = nullptr; // "Done"
    std::array<int, 5> Remembered{};   // the slider values the display routine showed last

    void onLoad() override;
    void onActivate() override;
    void showData() override;
    bool onKeyPress(int character) override;
    void vsaChange(int point);
    void SSCommand1Click();
    void SSCommand2Click();

protected:
    explicit VectorMixDialog(bool acAxis);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_ac;
};

class cxvac : public VectorMixDialog {
public:
    cxvac() : VectorMixDialog(true) {}
};
class cxvbd : public VectorMixDialog {
public:
    cxvbd() : VectorMixDialog(false) {}
};

} // namespace velmora
