/*
 * Draws one horizontal bar per row over faint octave lines and reports mouse events in the same
 * units the bars use. Horizontally a unit is one step of kScaleWidth, vertically one row. Setters
 * store a bar and request a repaint; toPixels and toUnits are inverse mappings and must change
 * together.
 */
#include "halvane/editors/ZoneBarPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace halvane {

namespace {

// Rows sit at the middle of eight equal stripes: row r spans r - 0.5 .. r + 0.5.
constexpr double kFirstStripeTop = -0.5;
const QColor kBarColour(0x00, 0xC0, 0xC0);

} // namespace

X3ZoneBarPicture::X3ZoneBarPicture(QWidget* parent) : QWidget(parent) {
    setMinimumSize(kScaleWidth, kRows * 6);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    for (Bar& bar : m_bars)
        bar.colour = kBarColour;
}

void X3ZoneBarPicture::setBarEnds(int row, double x1, double x2) {
    if (row < 0 || row >= kRows) return;
    m_bars[std::size_t(row)].x1 = x1;
    m_bars[std::size_t(row)].x2 = x2;
    update();
}

void X3ZoneBarPicture::setBarStart(int row, double x1) {
    if (row < 0 || row >= kRows) return;
    // The row is tested here too, because the other end is read from m_bars before setBarEnds
    // makes its own test.
    setBarEnds(row, x1, m_bars[std::size_t(row)].x2);
}

void X3ZoneBarPicture::setBarEnd(int row, double x2) {
    if (row < 0 || row >= kRows) return;
    setBarEnds(row, m_bars[std::size_t(row)].x1, x2);
}

void X3ZoneBarPicture::setBarColour(int row, const QColor& colour) {
    if (row < 0 || row >= kRows) return;
    m_bars[std::size_t(row)].colour = colour;
    update();
}

QPointF X3ZoneBarPicture::toUnits(const QPointF& pixel) const {
    // At least 1, so a widget of no size does not divide by zero.
    const double w = qMax(1, width()), h = qMax(1, height());
    // With eight rows in 80 pixels, y = 35 gives -0.5 + 35 * 8 / 80 = 3, the middle of row 3.
    return {pixel.x() * kScaleWidth / w, kFirstStripeTop + pixel.y() * kRows / h};
}

QPointF X3ZoneBarPicture::toPixels(double x, double row) const {
    return {x * width() / kScaleWidth, (row - kFirstStripeTop) * height() / kRows};
}

void X3ZoneBarPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double stripe = double(height()) / kRows;
    // The octaves as faint marks, so a zone can be read against the keyboard.
    painter.setPen(QPen(QColor(48, 48, 48), 1));
    for (int note = 0; note <= kScaleWidth; note += 12)
        painter.drawLine(toPixels(note, kFirstStripeTop), toPixels(note, kRows + kFirstStripeTop));
    for (int row = 0; row < kRows; ++row) {
        const Bar& bar = m_bars[std::size_t(row)];
        // Half a stripe thick but at least 2 pixels. The flat cap ends the bar exactly at x1 and
        // x2; a square one would lengthen it.
        painter.setPen(QPen(bar.colour, qMax(2.0, stripe / 2), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(toPixels(bar.x1, row), toPixels(bar.x2, row));
    }
}

void X3ZoneBarPicture::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button(), toUnits(event->position()));
}

void X3ZoneBarPicture::mouseMoveEvent(QMouseEvent* event) {
    // A move has no single causing button, so the set of held buttons is passed. Without mouse
    // tracking, Qt delivers moves only while a button is down.
    emit moved(event->buttons(), toUnits(event->position()));
}

} // namespace halvane
