#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/data/EnvelopeGeometry.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QWidget>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace velmora {

class EnvelopeGraph;

// One oscillator's graph: axes, the five lines and the five point handles, painted from the window's
// model of that graph. Pointer events go to the window, which owns the drag.
class EnvelopeGraphPanel : public QWidget {
    Q_OBJECT
public:
    EnvelopeGraphPanel(EnvelopeGraph& window, int graph, QWidget* parent);
    QString caption; // the wave name of the graph's oscillator

    // The handle of point 1 .. 5 under a position in twips; 0 for none.
    int handleAt(QPoint twips) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    EnvelopeGraph& m_window;
    int m_graph;
};

// The envelope windows: one graph per oscillator and a slider panel for the graph being edited.
// `env` edits the amplitude envelope (four levels, its end point on the time axis), `enva`
// Envelope 1 (five levels). Every change sends the oscillator select of its graph and then its
// value, naming that graph's oscillator; a drag sends nothing until it is dropped. The window shows
// the patch tables whenever the patch changes under it, so a step starts from the value the
// synthesizer holds and stores no other graph values than the tables'.
class EnvelopeGraph : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    std::array<QFrame*, 4> p{};
    std::array<EnvelopeGraphPanel*, 4> en1{};
    std::array<QPushButton*, 4> cw{};
    std::array<QScrollBar*, 4> vt{};
    std::array<QLabel*, 4> ltp{};
    std::array<QScrollBar*, 5> vl{}; // vl[4] only in enva
    std::array<QLabel*, 5> llp{};
    QPushButton* cex = nullptr; // "Done"
    QMenu* mnuOptions = nullptr;
    QAction* mnuJoystick1 = nullptr;
    QAction* mnuJoystick2 = nullptr;
    QAction* mnuSwitch = nullptr; // env's mnuse, enva's mnus
    QAction* mnuExit = nullptr;

    std::array<EnvelopeGraphModel, 4> graphs{};
    int CurrentGraph = 0;
    int DraggedPoint = 1;

    EnvelopeKind kind() const { return m_kind; }

    void onLoad() override;
    void onActivate() override;
    bool onKeyPress(int character) override;
    // The graphs and the sliders of the graph being edited (CurrentGraph) from the tables.
    void showData() override;

    void cwClick(int graph);
    void vtChange(int index);
    void vlChange(int index);
    void cexClick();

    // The pointer at `twips` inside graph panel `graph` while a point is dragged, and the drop.
    void dragOver(int graph, QPoint twips);
    void drop();
    bool isDragging() const { return m_dragging; }
    void startDrag(int point);
    void hoverHandle(int point) { DraggedPoint = point; }
    // The graph panel under a position on the screen; -1 for none.
    int graphAt(QPoint global) const;

    void PlaceHandlesFromSliders();
    void DrawEnvelopeLines();
    void StoreSlidersToArrays();
    void LoadSlidersFromArrays();
    void SendMovedPoint();

protected:
    explicit EnvelopeGraph(EnvelopeKind kind);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnvelopeValues tableValues(int oscillator) const;
    void storeTableValues(int oscillator, const EnvelopeValues& values) const;
    void colourButtons(int blue);
    void setSliders(const EnvelopeValues& values);
    EnvelopeValues sliderValues() const;
    void sendSelect();

    EnvelopeKind m_kind;
    bool m_dragging = false;
};

class env : public EnvelopeGraph {
public:
    env() : EnvelopeGraph(EnvelopeKind::Amplitude) {}
};
class enva : public EnvelopeGraph {
public:
    enva() : EnvelopeGraph(EnvelopeKind::Envelope1) {}
};

} // namespace velmora
