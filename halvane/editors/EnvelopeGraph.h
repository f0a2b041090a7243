#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The envelope graph of the VDF, VDA and pitch EG windows: a picture box with a user scale (origin
// top left, y growing downwards), four handles at the envelope's corner points, the lines between
// them and two fixed axes. What a window's graph looks like and how its handles answer a drag is
// data (an X3EnvelopeLayout); the handle positions, the lines and the values a drag gives are plain
// functions of it, so they are worked out in one place and tested without a window.
namespace halvane {

constexpr int kX3EnvelopeHandleCount = 4;
constexpr int kX3NoHandle = -1;

// How one handle follows its values, and how a drag gives them back. A handle's Left is the Left
// of the handle it counts from (0 when none) + `drawnFrom` + its time; a drag's time is the
// pointer's x less (that Left + `draggedFrom`). Its Top is 96 - its level; a drag's level is 100
// less the pointer's y. A handle without a time keeps its x, one without a level its y.
struct X3EnvelopeHandleRule {
    int timeControl = -1;  // the control index of the handle's time; -1 none
    int levelControl = -1; // the control index of its level; -1 none
    int countsFrom = -1;   // the handle whose Left the time counts from; -1 from x = 0
    double drawnFrom = 0;
    double draggedFrom = 0;
    double fixedTop = 0; // the Top of a handle without a level
};

// One line control: where it starts and where it ends.
struct X3EnvelopeLineRule {
    enum class Start {
        Previous, // where the line before it ends
        Fixed,    // at (x, y)
        HandleY,  // at x, the handle's Top + y
    };
    enum class End {
        Handle,  // the handle's Left + x, its Top + y
        HandleX, // the handle's Left + x, at y
        RightBy, // x units right of the start, at the same height
        ToX,     // at x, at the same height
    };
    Start start = Start::Previous;
    int startHandle = 0;
    QPointF startAt;
    End end = End::Handle;
    int endHandle = 0;
    QPointF endAt;
    bool insideSolid = false; // the sustain, drawn apart from the others
};

struct X3EnvelopeLayout {
    int scaleWidth = 0;
    int scaleHeight = 0;
    int lowestLevel = 0; // a dragged level is limited to lowestLevel..99, a time to 0..99
    std::array<X3EnvelopeHandleRule, kX3EnvelopeHandleCount> handles{};
    std::vector<X3EnvelopeLineRule> lines;
    std::array<QLineF, 2> axes; // enx, eny
};

// The three windows' graphs.
const X3EnvelopeLayout& X3VdfEnvelopeLayout();
const X3EnvelopeLayout& X3VdaEnvelopeLayout();
const X3EnvelopeLayout& X3PitchEgEnvelopeLayout();

using X3EnvelopeHandlePositions = std::array<QPointF, kX3EnvelopeHandleCount>; // (Left, Top) each
using X3EnvelopeValueReader = std::function<int(int control)>;

// Where the handles stand for the values `value` gives by control index.
X3EnvelopeHandlePositions X3PlaceEnvelopeHandles(const X3EnvelopeLayout& layout, const X3EnvelopeValueReader& value);
// The line controls' end points for those handles.
QList<QLineF> X3EnvelopeLines(const X3EnvelopeLayout& layout, const X3EnvelopeHandlePositions& handles);

// What a drag of `handle` to `pointer` (user units) gives: its time and its level, each taken to the
// nearest integer (halves to the even neighbour) and limited; none for what the handle lacks.
struct X3EnvelopeDrag {
    std::optional<int> time;
    std::optional<int> level;
};
X3EnvelopeDrag X3DragEnvelopeHandle(const X3EnvelopeLayout& layout, int handle,
                                    const X3EnvelopeHandlePositions& handles, const QPointF& pointer);

// The graph control. Its values live in the window's value labels: `readValue` and `writeValue`
// reach them by control index. A left-button press on a handle starts a drag; each move writes the
// handle's time and level and redraws; the release reports the handle, which the window sends.
class X3EnvelopeGraph : public QWidget {
    Q_OBJECT
public:
    X3EnvelopeGraph(const X3EnvelopeLayout& layout, QWidget* parent = nullptr);

    X3EnvelopeValueReader readValue;
    std::function<void(int control, int value)> writeValue;

    // Sets the user scale; the control keeps one pixel per unit.
    void setScale(int width, int height);
    // Moves the handles and the lines to the values the labels hold now.
    void redraw();

    int draggedHandle() const { return m_dragged; }
    const X3EnvelopeHandlePositions& handles() const { return m_handles; }
    const QList<QLineF>& lines() const { return m_lines; }
    // A handle's square in user units.
    QRectF handleRect(int handle) const;
    const X3EnvelopeLayout& layout() const { return m_layout; }

    // The one mapping between the control's pixels and its user units.
    QPointF toUnits(const QPointF& pixels) const;
    QPointF toPixels(const QPointF& units) const;

signals:
    // The left button was released after a press on `handle`.
    void released(int handle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    X3EnvelopeLayout m_layout;
    X3EnvelopeHandlePositions m_handles{};
    QList<QLineF> m_lines;
    int m_dragged = kX3NoHandle;
};

} // namespace halvane
