/*
 * Turns envelope values, known by control index, into four handle squares and the lines between
 * them, and turns a dragged pointer back into values. The numbers for this sit in layouts, each
 * built once and copied into the control, and the free functions that place handles, build lines
 * and answer a drag read them. A redraw takes values through readValue, places the handles,
 * derives the lines from them and schedules a paint. A drag runs the other way, from pixels to
 * units to a time and level handed to writeValue, followed by a redraw, so readValue has to return
 * what writeValue just stored.
 */
#include "halvane/editors/EnvelopeGraph.h"

#include "platform/forms/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtGlobal>
#include <cmath>

namespace halvane {

namespace {

using Start = X3EnvelopeLineRule::Start;
using End = X3EnvelopeLineRule::End;

// The handles are squares of 105 x 120 twips.
constexpr double kHandleWidthPixels = forms::twipsToFractionalPixels(105),
                 kHandleHeightPixels = forms::twipsToFractionalPixels(120);
// A level l puts its handle's Top at 96 - l; a pointer at y means the level 100 - y.
constexpr double kDrawnLevelZero = 96, kDraggedLevelZero = 100;
constexpr int kLongestTime = 99, kHighestLevel = 99;

const QColor kBackground(16, 24, 32), kAxis(96, 112, 128), kLine(0, 255, 0), kSustain(128, 255, 128),
    kHandle(255, 255, 160);

// fixedTop starts at 0, so a layout that passes -1 as the level has to set it afterwards, or the
// handle sits at the top edge.
X3EnvelopeHandleRule timed(int time, int level, int countsFrom, double drawnFrom, double draggedFrom) {
    return {time, level, countsFrom, drawnFrom, draggedFrom, 0};
}

X3EnvelopeLineRule toHandle(int handle, double x, double y) {
    X3EnvelopeLineRule line;
    line.endHandle = handle;
    line.endAt = {x, y};
    return line;
}

// The height comes from the line's own start, so the 0 in endAt and the default end handle have no
// effect here.
X3EnvelopeLineRule along(End end, double x, bool insideSolid = false) {
    X3EnvelopeLineRule line;
    line.end = end;
    line.endAt = {x, 0};
    line.insideSolid = insideSolid;
    return line;
}

// Works on a copy, so it can wrap toHandle inside a list. A fixed start also cuts the line loose
// from the end of the one before.
X3EnvelopeLineRule startingAt(X3EnvelopeLineRule line, double x, double y) {
    line.start = Start::Fixed;
    line.startAt = {x, y};
    return line;
}

// The VDF and VDA graphs share their handles but for the release level: attack, decay and slope
// count from the handle before, the release from 100 units after the slope's end.
X3EnvelopeLayout filterOrAmplifier(int firstControl, bool releaseLevel) {
    X3EnvelopeLayout layout;
    // Each time adds to an earlier handle's Left, so a longer attack pushes the rest of the
    // envelope right. With all four times at 99 the last Left is 5 + 3 * 99 + 97 + 99 = 498, still
    // inside the 505 units.
    layout.handles[0] = timed(firstControl, firstControl + 1, -1, 5, 5);
    layout.handles[1] = timed(firstControl + 2, firstControl + 3, 0, 0, 0);
    layout.handles[2] = timed(firstControl + 4, firstControl + 5, 1, 0, 0);
    // Drawn from 97 but dragged from 100: a pointer 3 units right of the handle's Left gives back
    // the time it already has.
    layout.handles[3] = timed(firstControl + 6, releaseLevel ? firstControl + 7 : -1, 2, 97, 100);
    layout.handles[3].fixedTop = kDrawnLevelZero;
    return layout;
}

} // namespace

const X3EnvelopeLayout& X3VdfEnvelopeLayout() {
    static const X3EnvelopeLayout layout = [] {
        X3EnvelopeLayout vdf = filterOrAmplifier(18, true);
        vdf.scaleWidth = 505;
        vdf.scaleHeight = 205;
        vdf.lowestLevel = -kHighestLevel;
        // The y offset 6 turns a Top of 96 - level into 102 - level, so level 0 lies on the axis
        // at 102 and level 40 at 62. The sustain ends 103 units right of the slope handle's Left
        // (3 + 100); a release time of 0 ends there too (97 + 6), which makes that line vertical.
        // The last line aims far past the scale to reach the right edge.
        vdf.lines = {startingAt(toHandle(0, 3, 6), 8, 102),
                     toHandle(1, 3, 6),
                     toHandle(2, 3, 6),
                     along(End::RightBy, 100, true),
                     toHandle(3, 6, 6),
                     along(End::ToX, 5005)};
        vdf.axes = {QLineF(0, 102, 505, 102), QLineF(8, 0, 8, 205)};
        return vdf;
    }();
    return layout;
}

const X3EnvelopeLayout& X3VdaEnvelopeLayout() {
    static const X3EnvelopeLayout layout = [] {
        X3EnvelopeLayout vda = filterOrAmplifier(32, false);
        vda.scaleWidth = 505;
        vda.scaleHeight = 105;
        vda.lowestLevel = 0;
        X3EnvelopeLineRule release = toHandle(3, 6, 99);
        // With HandleX the 99 is an absolute y, the height of level 0, and no longer an offset
        // from the handle's Top.
        release.end = End::HandleX;
        vda.lines = {startingAt(toHandle(0, 3, 3), 8, 99), toHandle(1, 3, 3), toHandle(2, 3, 3),
                     along(End::RightBy, 100, true), release};
        vda.axes = {QLineF(0, 99, 505, 99), QLineF(8, 0, 8, 105)};
        return vda;
    }();
    return layout;
}

const X3EnvelopeLayout& X3PitchEgEnvelopeLayout() {
    static const X3EnvelopeLayout layout = [] {
        X3EnvelopeLayout peg;
        peg.scaleWidth = 405;
        peg.scaleHeight = 205;
        peg.lowestLevel = -kHighestLevel;
        peg.handles[0] = timed(-1, 10, -1, 5, 5);
        peg.handles[1] = timed(11, 12, 0, 0, 0);
        peg.handles[2] = timed(13, -1, 1, 0, 0);
        peg.handles[2].fixedTop = kDrawnLevelZero;
        peg.handles[3] = timed(14, 15, -1, 250, 251);
        X3EnvelopeLineRule attack = toHandle(1, 3, 6);
        // The first handle has a level but no time, so the line starts at a fixed x of 8 and only
        // its height follows that handle.
        attack.start = Start::HandleY;
        attack.startHandle = 0;
        attack.startAt = {8, 6};
        // The release starts at its own fixed point on the axis, x = 256, which is where its line
        // ends for time 0 and level 0 (250 + 6, 96 + 6). It is therefore not joined to the line
        // before it.
        peg.lines = {attack, toHandle(2, 3, 6), startingAt(toHandle(3, 6, 6), 256, 102), along(End::ToX, 500)};
        peg.axes = {QLineF(0, 102, 405, 102), QLineF(8, 0, 8, 205)};
        return peg;
    }();
    return layout;
}

X3EnvelopeHandlePositions X3PlaceEnvelopeHandles(const X3EnvelopeLayout& layout,
                                                 const X3EnvelopeValueReader& value) {
    X3EnvelopeHandlePositions handles{};
    // Handles are placed in index order, so countsFrom has to name a lower index; a higher one
    // would still read as 0.
    for (int k = 0; k < kX3EnvelopeHandleCount; ++k) {
        const X3EnvelopeHandleRule& rule = layout.handles[std::size_t(k)];
        const double from = rule.countsFrom >= 0 ? handles[std::size_t(rule.countsFrom)].x() : 0;
        const double left = from + rule.drawnFrom + (rule.timeControl >= 0 ? value(rule.timeControl) : 0);
        const double top =
            rule.levelControl >= 0 ? kDrawnLevelZero - value(rule.levelControl) : rule.fixedTop;
        handles[std::size_t(k)] = {left, top};
    }
    return handles;
}

QList<QLineF> X3EnvelopeLines(const X3EnvelopeLayout& layout, const X3EnvelopeHandlePositions& handles) {
    QList<QLineF> lines;
    // Starts at (0, 0), so the first rule of a layout needs a start other than Previous.
    QPointF previous;
    for (const X3EnvelopeLineRule& rule : layout.lines) {
        QPointF from = previous;
        if (rule.start == Start::Fixed) from = rule.startAt;
        if (rule.start == Start::HandleY)
            from = {rule.startAt.x(), handles[std::size_t(rule.startHandle)].y() + rule.startAt.y()};
        const QPointF& handle = handles[std::size_t(rule.endHandle)];
        QPointF to;
        switch (rule.end) {
        case End::Handle:
            to = handle + rule.endAt;
            break;
        case End::HandleX:
            to = {handle.x() + rule.endAt.x(), rule.endAt.y()};
            break;
        case End::RightBy:
            to = {from.x() + rule.endAt.x(), from.y()};
            break;
        case End::ToX:
            to = {rule.endAt.x(), from.y()};
            break;
        }
        lines << QLineF(from, to);
        previous = to;
    }
    return lines;
}

X3EnvelopeDrag X3DragEnvelopeHandle(const X3EnvelopeLayout& layout, int handle,
                                    const X3EnvelopeHandlePositions& handles, const QPointF& pointer) {
    X3EnvelopeDrag drag;
    if (handle < 0 || handle >= kX3EnvelopeHandleCount) return drag;
    const X3EnvelopeHandleRule& rule = layout.handles[std::size_t(handle)];
    // Halves go to the even neighbour; the limits come after the rounding.
    const auto whole = [](double value, int lowest, int highest) {
        // Limiting while the value is still a double keeps a pointer far outside the control from
        // overflowing the int. For example 42.5 gives 42, 43.5 gives 44 and -3.2 gives 0 for a
        // time.
        return int(qBound(double(lowest), std::nearbyint(value), double(highest)));
    };
    if (rule.timeControl >= 0) {
        const double origin =
            (rule.countsFrom >= 0 ? handles[std::size_t(rule.countsFrom)].x() : 0) + rule.draggedFrom;
        drag.time = whole(pointer.x() - origin, 0, kLongestTime);
    }
    if (rule.levelControl >= 0) drag.level = whole(kDraggedLevelZero - pointer.y(), layout.lowestLevel, kHighestLevel);
    return drag;
}

// ---- The control ----

X3EnvelopeGraph::X3EnvelopeGraph(const X3EnvelopeLayout& layout, QWidget* parent)
    : QWidget(parent), m_layout(layout) {
    setScale(layout.scaleWidth, layout.scaleHeight);
    // A child widget does not paint its palette's Window colour by itself, so without this the
    // background colour would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
}

void X3EnvelopeGraph::setScale(int width, int height) {
    // Changes only this control's copy of the layout, not the shared one. Handles and lines are
    // kept as they are until the next redraw.
    m_layout.scaleWidth = width;
    m_layout.scaleHeight = height;
    setFixedSize(width, height);
}

void X3EnvelopeGraph::redraw() {
    // Calling an empty std::function throws, so nothing is placed until the window has set its
    // reader.
    if (!readValue) return;
    m_handles = X3PlaceEnvelopeHandles(m_layout, readValue);
    m_lines = X3EnvelopeLines(m_layout, m_handles);
    update();
}

QRectF X3EnvelopeGraph::handleRect(int handle) const {
    // The size is given in pixels and converted, so a handle keeps its size on screen whatever the
    // scale.
    const QPointF size = toUnits({kHandleWidthPixels, kHandleHeightPixels});
    return {m_handles[std::size_t(handle)], QSizeF(size.x(), size.y())};
}

QPointF X3EnvelopeGraph::toUnits(const QPointF& pixels) const {
    return {pixels.x() * m_layout.scaleWidth / qMax(1, width()),
            pixels.y() * m_layout.scaleHeight / qMax(1, height())};
}

QPointF X3EnvelopeGraph::toPixels(const QPointF& units) const {
    return {units.x() * width() / qMax(1, m_layout.scaleWidth), units.y() * height() / qMax(1, m_layout.scaleHeight)};
}

void X3EnvelopeGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(width()) / qMax(1, m_layout.scaleWidth), double(height()) / qMax(1, m_layout.scaleHeight));
    // Width 0 is a cosmetic pen: one pixel wide whatever the painter's scale.
    painter.setPen(QPen(kAxis, 0));
    for (const QLineF& axis : m_layout.axes)
        painter.drawLine(axis);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // X3EnvelopeLines gives one line per rule in the same order, so the index finds the rule a
        // line came from.
        const bool sustain = std::size_t(i) < m_layout.lines.size() && m_layout.lines[std::size_t(i)].insideSolid;
        painter.setPen(QPen(sustain ? kSustain : kLine, sustain ? 2 : 1));
        painter.drawLine(m_lines.at(i));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kHandle);
    for (int k = 0; k < kX3EnvelopeHandleCount; ++k)
        painter.drawRect(handleRect(k));
}

void X3EnvelopeGraph::mousePressEvent(QMouseEvent* event) {
    // Cleared on a press of any button, so a press beside the handles leaves nothing for the move
    // and release handlers to act on.
    m_dragged = kX3NoHandle;
    if (event->button() != Qt::LeftButton) return;
    const QPointF pointer = toUnits(event->position());
    // Where handles overlap, the lowest index is taken: with a decay time of 0 and equal levels,
    // the attack handle wins over the decay handle.
    for (int k = 0; k < kX3EnvelopeHandleCount; ++k) {
        const QRectF square = handleRect(k);
        // Strictly inside: a press on a handle's edge takes none.
        if (pointer.x() > square.left() && pointer.x() < square.right() && pointer.y() > square.top() &&
            pointer.y() < square.bottom()) {
            m_dragged = k;
            setCursor(Qt::CrossCursor);
            return;
        }
    }
}

void X3EnvelopeGraph::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragged == kX3NoHandle || !(event->buttons() & Qt::LeftButton) || !writeValue) return;
    const X3EnvelopeHandleRule& rule = m_layout.handles[std::size_t(m_dragged)];
    // Time and level both come from this one pointer position, worked out before the first write.
    // A value is present only if the handle has a control for it, so -1 is not passed to
    // writeValue.
    const X3EnvelopeDrag drag = X3DragEnvelopeHandle(m_layout, m_dragged, m_handles, toUnits(event->position()));
    if (drag.time) {
        writeValue(rule.timeControl, *drag.time);
        redraw();
    }
    if (drag.level) {
        writeValue(rule.levelControl, *drag.level);
        redraw();
    }
}

void X3EnvelopeGraph::mouseReleaseEvent(QMouseEvent*) {
    if (m_dragged == kX3NoHandle) return;
    // m_dragged stays set, so draggedHandle() still names this handle during the signal and until
    // the next press.
    emit released(m_dragged);
    unsetCursor();
}

} // namespace halvane
